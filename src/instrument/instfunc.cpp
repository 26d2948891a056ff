/*
 * Keeps one numbered record per function name and turns the records into a Tcl list for the
 * instrumentation script. Records enter through function_table_get, which stores them in the name
 * table; the creation list and the list of indexed callees only point at them, so a record has to
 * leave both when it is deleted. The setters and instfunc_collect_mcdc_records fill a record, and
 * instfunc_publish reads the records out in creation order. Copies stand outside the table and the
 * creation list and share the MC/DC rows of their original. instfunc_reset_all empties the
 * creation list, so publishing has to come before it.
 */
#include "instrument/instfunc.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <tcl.h>

#include "instrument/mcdc_record.h"
#include "support/htab.h"
#include "support/mem.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {

// Owns the records: freeing the table hands each value to instfunc_free. Its key texts serve as
// the records' names, so a name is valid only as long as the table.
HashTable* function_table = nullptr;
HashTable* static_function_set = nullptr;

namespace {

FEN_POOL(InstFunc_pool, InstFunc, 20);

struct InstFuncState {
    SList* created = nullptr; // every numbered record, in creation order
    int32_t next_number = 1;
    // The records given a callee index since the last reset, so that a reset
    // at every function begin costs the callees, not every record of the file.
    std::vector<InstFunc*> indexed;
};

InstFuncState instfunc_state;

// Without this, instfunc_reset_callee_index would write through a pointer to a deleted record.
void forget_indexed(InstFunc* record) {
    std::erase(instfunc_state.indexed, record);
}

constexpr int32_t FunctionTableBuckets = 1999;

// Creates the table at its first use, so an insertion also works before instfunc_tables_init.
HashTable* table_of(HashTable** table) {
    if (!*table) *table = htab_new(FunctionTableBuckets);
    return *table;
}

void free_mcdc_list(InstFunc* record) {
    if (!record->mcdc_records) return;
    // A copy has list cells of its own but borrows the rows, so only the cells go. The original
    // frees the rows too, after which the list of a copy must not be read.
    if (record->copy) {
        slist_free(record->mcdc_records);
    } else {
        slist_free_all(record->mcdc_records);
    }
    record->mcdc_records = nullptr;
}

// Gives six items: position, line, decision id, condition count, outcome and vector. A missing
// vector becomes an empty string, which keeps the item count fixed for the script.
Tcl_Obj* mcdc_element(int32_t position, const McdcRecord* row) {
    Tcl_Obj* element = Tcl_NewListObj(0, nullptr);
    for (int32_t value : {position, row->line, row->decision_id, row->condition_count, row->outcome}) {
        Tcl_ListObjAppendElement(nullptr, element, Tcl_NewIntObj(value));
    }
    Tcl_ListObjAppendElement(nullptr, element, Tcl_NewStringObj(row->vector ? row->vector : "", -1));
    return element;
}

// Gives nine items in a fixed order: display name, number, node count less one, calls, distinct
// callees, row count, the list of rows, and the two maxima. A node_count of 5 is published as 4.
Tcl_Obj* function_element(InstFunc* record) {
    Tcl_Obj* element = Tcl_NewListObj(0, nullptr);
    char* display_name = instfunc_display_name(record);
    Tcl_ListObjAppendElement(nullptr, element, Tcl_NewStringObj(display_name, -1));
    std::free(display_name);
    int32_t mcdc_count = record->mcdc_records ? slist_count(record->mcdc_records) : 0;
    for (int32_t value :
         {record->number, record->node_count - 1, record->call_count, record->distinct_callees, mcdc_count}) {
        Tcl_ListObjAppendElement(nullptr, element, Tcl_NewIntObj(value));
    }
    Tcl_Obj* rows = Tcl_NewListObj(0, nullptr);
    // Rows are numbered from 0 within their function, unlike the records, which start at 1.
    int32_t position = 0;
    for (SListCell* cell = record->mcdc_records ? record->mcdc_records->head : nullptr; cell; cell = cell->next) {
        Tcl_ListObjAppendElement(nullptr, rows, mcdc_element(position++, static_cast<McdcRecord*>(cell->element)));
    }
    Tcl_ListObjAppendElement(nullptr, element, rows);
    Tcl_ListObjAppendElement(nullptr, element, Tcl_NewIntObj(record->max_conditions));
    Tcl_ListObjAppendElement(nullptr, element, Tcl_NewIntObj(record->max_decision));
    return element;
}

} // namespace

void instfunc_tables_init() {
    instfunc_tables_free();
    table_of(&function_table);
    table_of(&static_function_set);
}

void instfunc_tables_free() {
    // The records leave the creation list at once rather than one search each.
    slist_free(instfunc_state.created);
    // With the list gone, instfunc_delete skips its search in it. This has to come before the
    // tables are freed, as that deletes each record.
    instfunc_state.created = nullptr;
    instfunc_state.indexed.clear();
    htab_free(function_table, instfunc_free);
    htab_free(static_function_set, nullptr);
    function_table = nullptr;
    static_function_set = nullptr;
}

// The set is searched by key alone, so no value is stored with the name.
void instfunc_static_add(const char* name) {
    if (name) htab_insert(table_of(&static_function_set), name, nullptr);
}

int instfunc_static_contains(const char* name) {
    return name && static_function_set && htab_contains(static_function_set, name);
}

// Finds the record of the name or makes, numbers and stores a new one. *created is cleared first,
// so it reads 0 for a NULL name and for a record that existed already.
InstFunc* function_table_get(const char* name, int* created) {
    if (created) *created = 0;
    if (!name) return nullptr;
    HashTable* table = table_of(&function_table);
    if (auto* found = static_cast<InstFunc*>(htab_lookup(table, name))) return found;
    InstFunc* record = instfunc_new();
    // The table returns its own key text, which the record borrows; instfunc_delete therefore does
    // not free the name.
    record->name = const_cast<char*>(static_cast<const char*>(htab_insert(table, name, record)));
    if (created) *created = 1;
    return record;
}

InstFunc* instfunc_alloc() {
    return pool_new<InstFunc>(InstFunc_pool);
}

// Numbers the record and appends it to the creation list, which instfunc_alloc alone does not do.
InstFunc* instfunc_new() {
    InstFunc* record = instfunc_alloc();
    record->number = instfunc_state.next_number++;
    record->callee_index = -1;
    if (!instfunc_state.created) instfunc_state.created = slist_new(instfunc_equal);
    slist_append(instfunc_state.created, record);
    return record;
}

// Uses instfunc_alloc, so the copy repeats the original's number without taking a new one or being
// published. The name stays shared, while the base is duplicated because instfunc_delete frees it
// for every record.
InstFunc* instfunc_copy(const InstFunc* record) {
    if (!record) return nullptr;
    InstFunc* copy = instfunc_alloc();
    copy->name = record->name;
    copy->local = record->local;
    copy->base = record->base ? str_dup(record->base) : nullptr;
    copy->number = record->number;
    copy->node_count = record->node_count;
    copy->call_count = record->call_count;
    copy->callee_index = record->callee_index;
    copy->max_conditions = record->max_conditions;
    copy->max_decision = record->max_decision;
    copy->mcdc_records = slist_copy(record->mcdc_records);
    slist_set_equal(copy->mcdc_records, nullptr);
    // Tells free_mcdc_list to leave the shared rows alone.
    copy->copy = 1;
    return copy;
}

// For a local record only the part of the base behind its last slash counts: base "src/util.c" and
// name "init" give "util.c/init". The caller frees the result.
char* instfunc_display_name(const InstFunc* record) {
    const char* name = record->name ? record->name : "";
    if (!record->local) return str_dup(name);
    const char* base = record->base ? record->base : "";
    const char* slash = std::strrchr(base, '/');
    std::string display = std::string(slash ? slash + 1 : base) + "/" + name;
    return str_dup(display.c_str());
}

// Also accepts a copy: it is not in the creation list, so the removal there finds nothing.
void instfunc_delete(InstFunc** record) {
    if (!record || !*record) return;
    InstFunc* doomed = *record;
    if (instfunc_state.created) slist_remove(instfunc_state.created, doomed);
    if (doomed->callee_index != -1) forget_indexed(doomed);
    std::free(doomed->base);
    free_mcdc_list(doomed);
    pool_free(&InstFunc_pool, doomed);
    *record = nullptr;
}

// Adapter for the table's destructor; only the local pointer is set to NULL here.
void instfunc_free(void* record) {
    auto* doomed = static_cast<InstFunc*>(record);
    instfunc_delete(&doomed);
}

// Compares by address, so that removing one record from the creation list cannot take out another
// one with the same name.
int instfunc_equal(const void* a, const void* b) {
    return a == b;
}

void instfunc_set_node_count(InstFunc* record, int32_t value) {
    record->node_count = value;
}

void instfunc_set_call_count(InstFunc* record, int32_t value) {
    record->call_count = value;
}

void instfunc_set_max_conditions(InstFunc* record, int32_t value) {
    record->max_conditions = value;
}

void instfunc_set_max_decision(InstFunc* record, int32_t value) {
    record->max_decision = value;
}

void instfunc_mcdc_list_new(InstFunc* record) {
    free_mcdc_list(record);
    // Identity: the rows begin with a line number, not a name.
    record->mcdc_records = slist_new(nullptr);
    // Lets slist_free_all in free_mcdc_list release the rows along with the cells.
    slist_set_destructor(record->mcdc_records, mcdc_record_free);
}

void instfunc_add_mcdc_record(InstFunc* record, McdcRecord* row) {
    if (!record->mcdc_records) instfunc_mcdc_list_new(record);
    slist_append(record->mcdc_records, row);
}

// Empties the row array into the record, so it has to run before the next function begins:
// instgen_function_begin sets the row count to 0.
void instfunc_collect_mcdc_records(InstFunc* record) {
    for (int32_t i = 0; i < mcdc_rows.count; ++i) {
        McdcRecord& row = mcdc_rows.rows[i];
        McdcRecord* kept = mcdc_record_new();
        *kept = row;
        // The assignment copied only the vector's pointer. Clearing it here leaves the kept row as
        // its one holder before the array slot is used again.
        row.vector = nullptr;
        instfunc_add_mcdc_record(record, kept);
    }
    mcdc_rows.count = 0;
}

// Restarts the numbering together with the list but leaves the records in the function table
// alive.
void instfunc_reset_all() {
    instfunc_state.next_number = 1;
    slist_free(instfunc_state.created);
    instfunc_state.created = nullptr;
    instfunc_state.indexed.clear();
}

void instfunc_set_callee_index(InstFunc* record, int32_t index) {
    // Only the step away from -1 adds the record, so one whose index is changed later is not
    // listed twice.
    if (record->callee_index == -1) instfunc_state.indexed.push_back(record);
    record->callee_index = index;
}

void instfunc_reset_callee_index() {
    for (InstFunc* record : instfunc_state.indexed) record->callee_index = -1;
    instfunc_state.indexed.clear();
}

// Searches by list position, which matches the record number only while the numbering began at 1
// with this list and no record has been removed from it.
InstFunc* instfunc_nth(int32_t number) {
    return instfunc_state.created ? static_cast<InstFunc*>(slist_nth(instfunc_state.created, number)) : nullptr;
}

// Without any record the variable is still set, to an empty list.
void instfunc_publish(Tcl_Interp* interp) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (SListCell* cell = instfunc_state.created ? instfunc_state.created->head : nullptr; cell; cell = cell->next) {
        Tcl_ListObjAppendElement(nullptr, list, function_element(static_cast<InstFunc*>(cell->element)));
    }
    Tcl_SetVar2Ex(interp, "zpv_func", nullptr, list, TCL_GLOBAL_ONLY);
}

} // namespace fen
