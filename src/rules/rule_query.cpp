/*
 * Answers rule commands about single model objects. The usual path is to check the argument count,
 * turn the object argument into a RuleHandle with vdmsObj_get, and store the answer as the
 * interpreter's result. Small helpers carry the parts that several commands share: yes or no
 * answers, comparing two handles, and accepting either an object or a class name. The null object
 * is valid input for these commands and leads to an empty or a truth result, not to an error.
 */
#include "rules/rule_query.h"

#include "model/tcl_constants.h"
#include "rules/rule_class_filter.h"
#include "rules/rule_command.h"
#include "rules/rule_error.h"
#include "rules/rule_name_index.h"
#include "rules/rule_name_types.h"
#include "rules/rule_switch_table.h"
#include "rules/vdms_obj.h"

#include <cstdio>

namespace fen {

namespace {

// Reuses the shared one and zero objects once they are ready and creates a Boolean object before
// that. It returns TCL_OK so that callers can end with it.
int set_truth(Tcl_Interp* interp, bool truth) {
    if (rule_constants.ready)
        Tcl_SetObjResult(interp, truth ? rule_constants.one : rule_constants.zero);
    else
        Tcl_SetObjResult(interp, Tcl_NewBooleanObj(truth));
    return TCL_OK;
}

// The class code an argument names, as an object (0 for the null object) or
// as a class name.
int class_of_object_or_name(Tcl_Interp* interp, Tcl_Obj* value, uint32_t* class_code) {
    // Both attempts run without an interpreter, so a value that is a class name leaves no message
    // from the failed object reading. Only when both fail is one common message set.
    RuleHandle handle{};
    if (vdmsObj_get(nullptr, value, &handle) == TCL_OK) {
        *class_code = handle.class_code;
        return TCL_OK;
    }
    if (rule_get_class(nullptr, value, class_code) == TCL_OK) return TCL_OK;
    return rule_set_error_result(interp, Tcl_GetString(value), ": no such object or class", nullptr);
}

// The names function is called with code 0 for the null object, so it has to accept that code.
int names_of(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], Tcl_Obj* (*names)(uint32_t)) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    uint32_t class_code = 0;
    if (class_of_object_or_name(interp, objv[1], &class_code) != TCL_OK) return TCL_ERROR;
    Tcl_SetObjResult(interp, names(class_code));
    return TCL_OK;
}

// Compares addresses only, so two null objects are the same object.
bool same_object(const RuleHandle& a, const RuleHandle& b) {
    return a.object == b.object;
}
// Compares exact class codes; an object of a subclass does not match one of its base class.
bool same_class(const RuleHandle& a, const RuleHandle& b) {
    return a.class_code == b.class_code;
}

int compare_handles(Tcl_Interp* interp, Tcl_Obj* first, Tcl_Obj* second,
                    bool (*same)(const RuleHandle&, const RuleHandle&)) {
    RuleHandle a{};
    RuleHandle b{};
    // Each handle is copied out, so the comparison does not depend on the arguments keeping their
    // internal representations. The first argument that fails stops the command.
    if (vdmsObj_get(interp, first, &a) != TCL_OK || vdmsObj_get(interp, second, &b) != TCL_OK) return TCL_ERROR;
    return set_truth(interp, same(a, b));
}

int answer_null(Tcl_Interp* interp, Tcl_Obj* value) {
    RuleHandle handle{};
    if (vdmsObj_get(interp, value, &handle) != TCL_OK) return TCL_ERROR;
    return set_truth(interp, handle.object == nullptr);
}

} // namespace

// With the right argument count, the text goes to stderr alone and the command still fails, so the
// script sees an error with an empty message.
int rule_cmd_internal_error(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    std::fprintf(stderr, "InternalError: %s\n", Tcl_GetString(objv[1]));
    std::fflush(stderr);
    Tcl_ResetResult(interp);
    return TCL_ERROR;
}

int rule_cmd_get(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    const AttributeRecord* attribute = nullptr;
    if (rule_lookup_attribute(interp, objv[2], objv[1], &handle, &attribute) != TCL_OK) return TCL_ERROR;
    // The lookup succeeds without an attribute for the null object. That case and an attribute
    // that returns no value both end in an empty result.
    Tcl_Obj* value = attribute ? attribute->value(handle.object, attribute) : nullptr;
    if (value)
        Tcl_SetObjResult(interp, value);
    else
        Tcl_ResetResult(interp);
    return TCL_OK;
}

int rule_cmd_attributes_of(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return names_of(spec, interp, objc, objv, rule_class_attribute_names);
}

int rule_cmd_roles_of(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return names_of(spec, interp, objc, objv, rule_class_role_names);
}

int rule_cmd_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    if (vdmsObj_get(interp, objv[1], &handle) != TCL_OK) return TCL_ERROR;
    // The null object has no class to name, so the result is emptied.
    if (handle.object)
        Tcl_SetObjResult(interp, rule_class_name(handle.class_code));
    else
        Tcl_ResetResult(interp);
    return TCL_OK;
}

int rule_cmd_classes(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 1) return rule_command_usage_error(spec, interp, objv);
    Tcl_SetObjResult(interp, rule_class_name_list());
    return TCL_OK;
}

// The object is the last argument and the classes come before it: with objc 4, the filters are
// objv[1] and objv[2] and the object is objv[3].
int rule_cmd_is_class_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    if (vdmsObj_get(interp, objv[objc - 1], &handle) != TCL_OK) return TCL_ERROR;
    bool member = false;
    // The loop goes on after a match so that every class argument is still checked; a bad one
    // fails the command even if an earlier one matched.
    for (int i = 1; i < objc - 1; ++i) {
        const ClassFilter* filter = nullptr;
        if (rule_get_class_filter(interp, objv[i], &filter) != TCL_OK) return TCL_ERROR;
        member = member || (handle.object && filter->members[handle.class_code]);
    }
    return set_truth(interp, member);
}

int rule_cmd_switch_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) return rule_command_usage_error(spec, interp, objv);
    RuleHandle handle{};
    const ClassSwitchTable* table = nullptr;
    // The body is parsed before the null test, so a malformed body is an error for the null object
    // too.
    if (vdmsObj_get(interp, objv[1], &handle) != TCL_OK || rule_get_switch_table(interp, objv[2], &table) != TCL_OK)
        return TCL_ERROR;
    Tcl_ResetResult(interp);
    // The null object runs no action, not even the default one.
    if (!handle.object) return TCL_OK;
    // The slot of the object's own class comes first, and slot 0 holds the default action.
    Tcl_Obj* action = table->actions[handle.class_code] ? table->actions[handle.class_code] : table->actions[0];
    if (!action) return TCL_OK;
    return rule_eval_nested(interp, action);
}

int rule_cmd_is_null_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return rule_command_usage_error(spec, interp, objv);
    return answer_null(interp, objv[1]);
}

int rule_cmd_is_same_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) return rule_command_usage_error(spec, interp, objv);
    return compare_handles(interp, objv[1], objv[2], same_object);
}

int rule_cmd_is_same_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3) return rule_command_usage_error(spec, interp, objv);
    return compare_handles(interp, objv[1], objv[2], same_class);
}

int rule_cmd_vdms_obj(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    // The table is static because Tcl caches a pointer to it in the option argument.
    static const char* const options[] = {"equal", "sameclass", "null", nullptr};
    // The order must follow the options array, since Tcl_GetIndexFromObj returns an index into it.
    enum Option { EQUAL, SAMECLASS, NULL_OBJECT };
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option arg ?arg ...?");
        return TCL_ERROR;
    }
    int option = 0;
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "option", 0, &option) != TCL_OK) return TCL_ERROR;
    // The count includes the command word and the option: "VdmsObj null o" has 3 words, "VdmsObj
    // equal o1 o2" has 4.
    int wanted = option == NULL_OBJECT ? 3 : 4;
    if (objc != wanted) return rule_command_usage_error(spec, interp, objv);
    switch (option) {
    case EQUAL: return compare_handles(interp, objv[2], objv[3], same_object);
    case SAMECLASS: return compare_handles(interp, objv[2], objv[3], same_class);
    default: return answer_null(interp, objv[2]);
    }
}

// Accepts any arguments and leaves the interpreter's result untouched.
int rule_cmd_breakpoint(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    return TCL_OK;
}

} // namespace fen
