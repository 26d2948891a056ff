/*
 * Answers requests for function records with empty results: lookup, allocation and copying give
 * null, and the setters leave a record as it is.
 */
#include "frontend/instfunc.h"

#include "support/str.h"

namespace fen {

HashTable* function_table = nullptr;
HashTable* static_function_set = nullptr;

void instfunc_tables_init() {}
void instfunc_tables_free() {}
void instfunc_static_add(const char*) {}
int instfunc_static_contains(const char*) { return 0; }
InstFunc* function_table_get(const char*, int* created) {
    // The caller may pass null for created; otherwise 0 tells it that the null result is not a new
    // entry.
    if (created) *created = 0;
    return nullptr;
}
InstFunc* instfunc_alloc() { return nullptr; }
InstFunc* instfunc_new() { return nullptr; }
InstFunc* instfunc_copy(const InstFunc*) { return nullptr; }
// A null record is replaced by empty text before the copy, so name is read from a real record
// only.
char* instfunc_display_name(const InstFunc* record) { return str_dup(record ? record->name : ""); }
// Clears the caller's pointer but does not release the record it pointed to.
void instfunc_delete(InstFunc** record) { *record = nullptr; }
void instfunc_free(void*) {}
int instfunc_equal(const void* a, const void* b) { return a == b; }
void instfunc_set_node_count(InstFunc*, int32_t) {}
void instfunc_set_call_count(InstFunc*, int32_t) {}
void instfunc_set_max_conditions(InstFunc*, int32_t) {}
void instfunc_set_max_decision(InstFunc*, int32_t) {}
void instfunc_mcdc_list_new(InstFunc*) {}
void instfunc_add_mcdc_record(InstFunc*, McdcRecord*) {}
void instfunc_collect_mcdc_records(InstFunc*) {}
void instfunc_reset_all() {}
void instfunc_reset_callee_index() {}
InstFunc* instfunc_nth(int32_t) { return nullptr; }
void instfunc_publish(Tcl_Interp*) {}

} // namespace fen
