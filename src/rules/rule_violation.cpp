/*
 * Carries out two Tcl commands that each write one violation record. Both refuse a rule name or
 * message holding a newline before anything is written, then hand their values to violation_write
 * and leave an empty result on success. For a model object, localize first finds the file, path
 * and line through attribute and role lookups, and violation_component then looks for the function
 * to name with them. The raw command skips both steps and takes path and line from its caller.
 */
#include "rules/rule_violation.h"

#include "model/model.h"
#include "rules/rule_command.h"
#include "rules/rule_error.h"
#include "rules/rule_name_types.h"
#include "rules/vdms_obj.h"
#include "rules/violation.h"
#include "rules/violation_component.h"

#include <cstring>
#include <string>

namespace fen {

namespace {

// The path is a copy, so it outlives the Tcl value it was read from. An object without a file has
// a null file and an empty path.
struct Localization {
    std::string path;
    File* file;
    int32_t line;
};

// The rule name and the message may not hold a newline: each is one line of the outputs.
int check_texts(Tcl_Interp* interp, Tcl_Obj* command, const char* rule, const char* message) {
    if (std::strchr(rule, '\n'))
        return rule_set_error_result(interp, Tcl_GetString(command), ": ruleName may not contain '\\n'", nullptr);
    if (std::strchr(message, '\n'))
        return rule_set_error_result(interp, Tcl_GetString(command), ": message may not contain '\\n'", nullptr);
    return TCL_OK;
}

// Null with ok set means that the attribute exists but gave no value. Callers finish with a result
// by raising and lowering its reference count, which frees a value nobody else holds and leaves
// one held elsewhere as it was.
Tcl_Obj* attribute_value(Tcl_Interp* interp, void* object, Tcl_Obj* object_value, const char* name, bool* ok) {
    Tcl_Obj* name_value = Tcl_NewStringObj(name, -1);
    Tcl_IncrRefCount(name_value);
    RuleHandle handle{};
    const AttributeRecord* attribute = nullptr;
    *ok = rule_lookup_attribute(interp, name_value, object_value, &handle, &attribute) == TCL_OK && attribute;
    Tcl_DecrRefCount(name_value);
    return *ok ? attribute->value(object, attribute) : nullptr;
}

// The file and line of the object, through its "line" attribute, "file" role
// and the file's "pathname", as a rule would read them.
bool localize(Tcl_Interp* interp, const RuleHandle& handle, Tcl_Obj* object_value, Localization* where) {
    if (!handle.object) return false;
    bool ok = true;
    if (handle.class_code == CLASS_File) {
        where->file = static_cast<File*>(handle.object);
        where->line = 1;
    } else {
        Tcl_Obj* line = attribute_value(interp, handle.object, object_value, "line", &ok);
        int number = 0;
        if (!ok) return false;
        if (line && Tcl_GetIntFromObj(nullptr, line, &number) == TCL_OK)
            where->line = number;
        else
            where->line = 0;
        if (line) {
            Tcl_IncrRefCount(line);
            Tcl_DecrRefCount(line);
        }
        const NameRecord* file_role = rule_find_role_name("file");
        const RoleRecord* role = file_role ? rule_role_of_class(file_role, handle.class_code) : nullptr;
        // Only a to-one role has get: a class whose "file" role is missing or leads to many
        // objects has no localization.
        if (!role || !role->get) return false;
        where->file = static_cast<File*>(role->get(handle.object));
    }
    where->path.clear();
    // An object whose role yields no file still counts as localized: the path stays empty and ok
    // is still true from the line lookup.
    if (where->file) {
        Tcl_Obj* file_value = vdmsObj_new(where->file, CLASS_File);
        Tcl_IncrRefCount(file_value);
        Tcl_Obj* path = attribute_value(interp, where->file, file_value, "pathname", &ok);
        // The text is copied before the value is released below, which may free it.
        if (ok && path) where->path = Tcl_GetString(path);
        if (path) {
            Tcl_IncrRefCount(path);
            Tcl_DecrRefCount(path);
        }
        Tcl_DecrRefCount(file_value);
    }
    return ok;
}

} // namespace

int rule_cmd_violation(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 3 && objc != 4) return rule_command_usage_error(spec, interp, objv);
    const char* rule = Tcl_GetString(objv[2]);
    const char* message = objc == 4 ? Tcl_GetString(objv[3]) : "";
    if (check_texts(interp, objv[0], rule, message) != TCL_OK) return TCL_ERROR;
    const char* word = Tcl_GetString(objv[1]);
    Tcl_ResetResult(interp);
    if (std::strcmp(word, "none") == 0) {
        violation_write("", "", -1, rule, message);
        return TCL_OK;
    }
    if (std::strcmp(word, "error") == 0) {
        violation_write("", "", -2, rule, message);
        return TCL_OK;
    }
    // The application object's handle has this word as its text, so passing the object itself also
    // ends here and not in localize.
    if (std::strcmp(word, "application") == 0) {
        violation_write(nullptr, nullptr, 0, rule, message);
        return TCL_OK;
    }
    RuleHandle handle{};
    if (vdmsObj_get(interp, objv[1], &handle) != TCL_OK) return TCL_ERROR;
    Localization where{};
    // The empty string reads as the null object, which localize refuses, so it ends in this error
    // too.
    if (!localize(interp, handle, objv[1], &where))
        return rule_set_error_result(interp, Tcl_GetString(objv[0]), ": ", word, ": no localization", nullptr);
    std::string component;
    bool has_component = violation_component(handle.object, handle.class_code, where.file, where.line, &component);
    violation_write(where.path.c_str(), has_component ? component.c_str() : nullptr, where.line, rule, message);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int rule_cmd_violation_raw(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    int line = 0;
    // The word count is tested first, so objv[2] is read only when it exists. A line that is no
    // integer gives the usage error.
    if ((objc != 4 && objc != 5) || Tcl_GetIntFromObj(nullptr, objv[2], &line) != TCL_OK)
        return rule_command_usage_error(spec, interp, objv);
    const char* rule = Tcl_GetString(objv[3]);
    const char* message = objc == 5 ? Tcl_GetString(objv[4]) : "";
    if (check_texts(interp, objv[0], rule, message) != TCL_OK) return TCL_ERROR;
    // The line is passed on without a range check: a negative one, such as -1, reaches only the
    // tabular file.
    violation_write(Tcl_GetString(objv[1]), nullptr, line, rule, message);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

} // namespace fen
