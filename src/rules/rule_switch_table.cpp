/*
 * Parses a switch body, a flat list of pattern and action pairs, into a table indexed by class
 * code. The table becomes the body's internal representation, so later switches on the same value
 * need no new parsing. Slot 0 holds the default action, and every filled slot owns one reference
 * to its action.
 */
#include "rules/rule_switch_table.h"

#include "rules/rule_class_filter.h"
#include "rules/rule_error.h"
#include "rules/rule_name_index.h"
#include "rules/rule_obj.h"

#include <cstring>

namespace fen {

namespace {

constexpr const char* DefaultPattern = "default";
constexpr const char* FallThrough = "-";

// Valid only while the value has the switch table type.
ClassSwitchTable* table_of(Tcl_Obj* value) {
    return static_cast<ClassSwitchTable*>(value->internalRep.otherValuePtr);
}

ClassSwitchTable* new_table() {
    auto* table = reinterpret_cast<ClassSwitchTable*>(Tcl_Alloc(sizeof(ClassSwitchTable)));
    // Zeroed slots count as empty, which lets a table be released after a parse that stopped
    // halfway.
    std::memset(table, 0, sizeof(ClassSwitchTable));
    return table;
}

void release_table(ClassSwitchTable* table) {
    for (Tcl_Obj* action : table->actions)
        if (action) Tcl_DecrRefCount(action);
    Tcl_Free(reinterpret_cast<char*>(table));
}

void free_switch_table(Tcl_Obj* value) {
    release_table(table_of(value));
}

void dup_switch_table(Tcl_Obj* source, Tcl_Obj* copy) {
    ClassSwitchTable* table = new_table();
    *table = *table_of(source);
    // The assignment copied only pointers, so the copy needs its own reference to each action.
    for (Tcl_Obj* action : table->actions)
        if (action) Tcl_IncrRefCount(action);
    copy->internalRep.otherValuePtr = table;
    copy->typePtr = &vdmsSwitchClassTable_type;
}

// Every filled slot as an exact class name (or "default") and its action:
// read back, it fills the same slots.
void update_switch_table_string(Tcl_Obj* value) {
    const ClassSwitchTable* table = table_of(value);
    Tcl_Obj* body = Tcl_NewListObj(0, nullptr);
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        if (table->actions[code]) {
            Tcl_ListObjAppendElement(nullptr, body, rule_class_name(code));
            Tcl_ListObjAppendElement(nullptr, body, table->actions[code]);
        }
    }
    if (table->actions[0]) {
        Tcl_ListObjAppendElement(nullptr, body, Tcl_NewStringObj(DefaultPattern, -1));
        Tcl_ListObjAppendElement(nullptr, body, table->actions[0]);
    }
    // The list is still unreferenced here; the helper takes a reference, copies the text and frees
    // the list.
    rule_obj_set_string_from_list(value, body);
}

bool is_fall_through(Tcl_Obj* action) {
    return std::strcmp(Tcl_GetString(action), FallThrough) == 0;
}

// The first pattern that covers a class decides its action.
void fill(ClassSwitchTable* table, uint32_t code, Tcl_Obj* action) {
    if (table->actions[code]) return;
    table->actions[code] = action;
    Tcl_IncrRefCount(action);
}

int read_pairs(Tcl_Interp* interp, int count, Tcl_Obj** elements, ClassSwitchTable* table) {
    if (count % 2 != 0) return rule_set_error_result(interp, "not an even number of element", nullptr);
    // As the last action is not "-", the search for an action below ends inside the array.
    if (count > 0 && is_fall_through(elements[count - 1]))
        return rule_set_error_result(interp, "missing last action", nullptr);
    bool default_seen = false;
    for (int i = 0; i < count; i += 2) {
        // Moves from action to action past each "-". In {A - B - C act}, the pattern A starts at
        // index 1 and goes through 3 to 5, so A, B and C all get act.
        int action_at = i + 1;
        while (is_fall_through(elements[action_at])) action_at += 2;
        Tcl_Obj* action = elements[action_at];
        const char* pattern = Tcl_GetString(elements[i]);
        if (std::strcmp(pattern, DefaultPattern) == 0) {
            if (default_seen) return rule_set_error_result(interp, "too many defaults", nullptr);
            default_seen = true;
            // The default may stand anywhere in the body, as slot 0 does not keep later patterns
            // from filling their own slots.
            fill(table, 0, action);
            continue;
        }
        // Starts empty for each pattern, so matches of an earlier one do not carry over.
        uint8_t matched[CLASS_COUNT + 1] = {};
        if (rule_match_class_pattern(interp, elements[i], matched) != TCL_OK) return TCL_ERROR;
        for (uint32_t code = 1; code <= CLASS_COUNT; ++code)
            if (matched[code]) fill(table, code, action);
    }
    return TCL_OK;
}

int set_switch_table_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    Tcl_Obj* list = rule_obj_text_copy(value);
    int count = 0;
    Tcl_Obj** elements = nullptr;
    ClassSwitchTable* table = new_table();
    int code = Tcl_ListObjGetElements(interp, list, &count, &elements);
    if (code == TCL_OK) code = read_pairs(interp, count, elements, table);
    // The elements belong to this copy, so it is released only after the pairs are read; the
    // actions live on through the table's references.
    Tcl_DecrRefCount(list);
    // On failure the value keeps its previous internal representation.
    if (code != TCL_OK) {
        release_table(table);
        return code;
    }
    rule_obj_install(value, &vdmsSwitchClassTable_type, table);
    return TCL_OK;
}

} // namespace

const Tcl_ObjType vdmsSwitchClassTable_type = {"vdmsSwitchClassTable", free_switch_table, dup_switch_table,
                                               update_switch_table_string, set_switch_table_from_any};

// The table still belongs to body and is valid only until that value is freed or converted to
// another type.
int rule_get_switch_table(Tcl_Interp* interp, Tcl_Obj* body, const ClassSwitchTable** table) {
    if (Tcl_ConvertToType(interp, body, &vdmsSwitchClassTable_type) != TCL_OK) return TCL_ERROR;
    *table = table_of(body);
    return TCL_OK;
}

} // namespace fen
