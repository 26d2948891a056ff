// Function records: one per function name met in the file (defined or
// called), numbered from 1 per file in creation order, published to the
// instrumentation script as the Tcl list zpv_func.
#pragma once

#include <cstdint>

struct Tcl_Interp;

namespace fen {

struct HashTable;
struct McdcRecord;
struct SList;

struct InstFunc {
    char* name;               // the function table's key text
    int32_t local;            // "main", or declared static or inline in this file
    char* base;               // local records: the analysed file's base name; else NULL
    int32_t number;           // 1, 2, 3 ... in creation order within the file
    int32_t node_count;       // control node counter at the function's end
    int32_t call_count;       // CALL at the function's end
    int32_t callee_index;     // position among the current function's distinct callees, -1 when not called by it
    int32_t distinct_callees; // at the function's end
    int32_t copy;             // made by instfunc_copy: the MC/DC rows are shared
    SList* mcdc_records;      // of McdcRecord, or NULL
    int32_t max_conditions;
    int32_t max_decision;
};

// Per-file tables: name -> InstFunc, and the names declared static or inline
// at a function declarator (values unused).
extern HashTable* function_table;
extern HashTable* static_function_set;

// Fresh tables for a file (the per-file set-up).
void instfunc_tables_init();
// Frees both tables, the records through instfunc_free.
void instfunc_tables_free();
// The static-function set, filled at function declarators.
void instfunc_static_add(const char* name);
int instfunc_static_contains(const char* name);

// created may be NULL; a NULL name gives NULL.
InstFunc* function_table_get(const char* name, int* created);

InstFunc* instfunc_alloc();
InstFunc* instfunc_new();
InstFunc* instfunc_copy(const InstFunc* record);
// A new heap text: "base/name" for a local record, else a copy of the name.
char* instfunc_display_name(const InstFunc* record);
void instfunc_delete(InstFunc** record);
void instfunc_free(void* record);
int instfunc_equal(const void* a, const void* b);
void instfunc_set_node_count(InstFunc* record, int32_t value);
void instfunc_set_call_count(InstFunc* record, int32_t value);
void instfunc_set_max_conditions(InstFunc* record, int32_t value);
void instfunc_set_max_decision(InstFunc* record, int32_t value);
void instfunc_mcdc_list_new(InstFunc* record);
void instfunc_add_mcdc_record(InstFunc* record, McdcRecord* row);
// Moves the rows of the MC/DC row array into the record.
void instfunc_collect_mcdc_records(InstFunc* record);
void instfunc_reset_all();
// Every callee index is set here, so that the reset finds the ones it must clear.
void instfunc_set_callee_index(InstFunc* record, int32_t index);
void instfunc_reset_callee_index();
// 1-based; NULL for 0 or past the end.
InstFunc* instfunc_nth(int32_t number);
// Sets the global Tcl variable zpv_func.
void instfunc_publish(Tcl_Interp* interp);

} // namespace fen
