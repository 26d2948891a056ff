/*
 * Lets Tcl values remember the name record or class code their text stands for, so a word used
 * again need not be searched again. Tcl_ConvertToType calls the set functions when a value is not
 * yet of the wanted type; they search the name index and store the hit in the value. The lookup
 * functions then combine such a name with an object's class to reach one table row. Role and
 * attribute names convert only after the index is built.
 */
#include "rules/rule_name_types.h"

#include "rules/rule_error.h"
#include "rules/rule_obj.h"

#include <cstring>

namespace fen {

namespace {

using NameFinder = const NameRecord* (*)(const char* name);

void update_name_string(Tcl_Obj* value) {
    const char* name = static_cast<const NameRecord*>(value->internalRep.otherValuePtr)->name;
    rule_obj_set_string(value, name, std::strlen(name));
}

int set_name_from_any(Tcl_Interp* interp, Tcl_Obj* value, const Tcl_ObjType* type, NameFinder find,
                      const char* failure) {
    // The text is fetched before the old internal form is replaced, as it may exist only through
    // that form.
    const char* text = Tcl_GetString(value);
    const NameRecord* record = find(text);
    if (!record) {
        if (interp) rule_set_error_result(interp, text, failure, nullptr);
        return TCL_ERROR;
    }
    rule_obj_install(value, type, const_cast<NameRecord*>(record));
    return TCL_OK;
}

int set_role_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    return set_name_from_any(interp, value, &vdmsRole_type, rule_find_role_name, ": no such role");
}

int set_attribute_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    return set_name_from_any(interp, value, &vdmsAtt_type, rule_find_attribute_name, ": no such attribute");
}

void update_class_string(Tcl_Obj* value) {
    const char* name = class_table[value->internalRep.longValue].name;
    rule_obj_set_string(value, name, std::strlen(name));
}

int set_class_from_any(Tcl_Interp* interp, Tcl_Obj* value) {
    const char* text = Tcl_GetString(value);
    uint32_t class_code = rule_find_class(text);
    if (!class_code) {
        if (interp) rule_set_error_result(interp, text, ": no such class", nullptr);
        return TCL_ERROR;
    }
    // The old form goes only after the search has succeeded, so an unknown name leaves it in
    // place. The code stored is never 0.
    rule_obj_free_intrep(value);
    value->internalRep.longValue = class_code;
    value->typePtr = &vdmsClass_type;
    return TCL_OK;
}

int get_name(Tcl_Interp* interp, Tcl_Obj* value, const Tcl_ObjType* type, const NameRecord** name) {
    if (Tcl_ConvertToType(interp, value, type) != TCL_OK) return TCL_ERROR;
    *name = static_cast<const NameRecord*>(value->internalRep.otherValuePtr);
    return TCL_OK;
}

// The named record of the object's class, or the "no such ... for class" error.
int lookup_in_class(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* object, RuleHandle* handle, const Tcl_ObjType* type,
                    const char* missing, const void** record) {
    *record = nullptr;
    // The object is resolved first, so a bad object is reported ahead of a bad name.
    if (vdmsObj_get(interp, object, handle) != TCL_OK) return TCL_ERROR;
    // A null object is a success without a row, and the name is not even checked, so callers have
    // to allow for a null record.
    if (!handle->object) return TCL_OK;
    const NameRecord* name_record = nullptr;
    if (get_name(interp, name, type, &name_record) != TCL_OK) return TCL_ERROR;
    *record = name_record->records[handle->class_code];
    // A name converts if any class has it, yet this class may lack it: a role of class 5 asked of
    // class 7 finds records[7] null and fails here.
    if (!*record)
        return rule_set_error_result(interp, name_record->name, missing, class_table[handle->class_code].name, nullptr);
    return TCL_OK;
}

} // namespace

// No free or duplicate function is needed: the internal form is a pointer to a lasting record or a
// plain number, which Tcl copies as it is.
const Tcl_ObjType vdmsRole_type = {"vdmsRole", nullptr, nullptr, update_name_string, set_role_from_any};
const Tcl_ObjType vdmsAtt_type = {"vdmsAtt", nullptr, nullptr, update_name_string, set_attribute_from_any};
const Tcl_ObjType vdmsClass_type = {"vdmsClass", nullptr, nullptr, update_class_string, set_class_from_any};

int rule_get_class(Tcl_Interp* interp, Tcl_Obj* value, uint32_t* class_code) {
    if (Tcl_ConvertToType(interp, value, &vdmsClass_type) != TCL_OK) return TCL_ERROR;
    *class_code = static_cast<uint32_t>(value->internalRep.longValue);
    return TCL_OK;
}

int rule_lookup_role(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* object, RuleHandle* handle, const RoleRecord** role) {
    const void* record = nullptr;
    int code = lookup_in_class(interp, name, object, handle, &vdmsRole_type, ": no such role for class ", &record);
    *role = static_cast<const RoleRecord*>(record);
    return code;
}

int rule_lookup_attribute(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* object, RuleHandle* handle,
                          const AttributeRecord** attribute) {
    const void* record = nullptr;
    int code = lookup_in_class(interp, name, object, handle, &vdmsAtt_type, ": no such attribute for class ", &record);
    *attribute = static_cast<const AttributeRecord*>(record);
    return code;
}

} // namespace fen
