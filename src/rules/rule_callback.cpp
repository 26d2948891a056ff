/*
 * Defines a Tcl value type that caches a callback script together with its ready-to-evaluate
 * command. Conversion builds both from the value's text; the script copy can restore the text
 * later, and the command is what callers evaluate.
 */
#include "rules/rule_callback.h"

#include "rules/rule_obj.h"

#include <cstring>

namespace fen {

namespace {

struct Callback {
    char* script;     // heap copy of the script text
    Tcl_Obj* command; // holds one reference
};

Callback* callback_of(Tcl_Obj* value) {
    return static_cast<Callback*>(value->internalRep.otherValuePtr);
}

char* copy_text(const char* text, size_t length) {
    char* copy = Tcl_Alloc(static_cast<unsigned>(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Takes over the script buffer and adds a reference to the command, so free_callback has one of
// each to release.
void install(Tcl_Obj* value, char* script, Tcl_Obj* command) {
    auto* callback = reinterpret_cast<Callback*>(Tcl_Alloc(sizeof(Callback)));
    callback->script = script;
    callback->command = command;
    Tcl_IncrRefCount(command);
    value->internalRep.otherValuePtr = callback;
    value->typePtr = &vdmsCallback_type;
}

void free_callback(Tcl_Obj* value) {
    Callback* callback = callback_of(value);
    Tcl_DecrRefCount(callback->command);
    Tcl_Free(callback->script);
    Tcl_Free(reinterpret_cast<char*>(callback));
}

void dup_callback(Tcl_Obj* source, Tcl_Obj* copy) {
    const Callback* callback = callback_of(source);
    // The copy gets its own script text but shares the command object through the reference count.
    install(copy, copy_text(callback->script, std::strlen(callback->script)), callback->command);
}

void update_callback_string(Tcl_Obj* value) {
    const char* script = callback_of(value)->script;
    rule_obj_set_string(value, script, std::strlen(script));
}

int set_callback_from_any(Tcl_Interp*, Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    char* script = copy_text(text, static_cast<size_t>(length));
    Tcl_Obj* command = Tcl_NewStringObj(text, length);
    // The script "visit -all" becomes "visit -all $__v_d_m_s__"; the variable is read only when
    // the command is evaluated.
    Tcl_AppendStringsToObj(command, " $", RULE_TRAVERSAL_VARIABLE, nullptr);
    // The old representation goes last, since Tcl_GetStringFromObj may have needed it to produce
    // the text.
    rule_obj_free_intrep(value);
    install(value, script, command);
    return TCL_OK;
}

} // namespace

const Tcl_ObjType vdmsCallback_type = {"vdmsCallback", free_callback, dup_callback, update_callback_string,
                                       set_callback_from_any};

Tcl_Obj* rule_get_callback_command(Tcl_Obj* script) {
    // The conversion accepts any text, so it needs neither an interpreter for messages nor a check
    // of the result.
    Tcl_ConvertToType(nullptr, script, &vdmsCallback_type);
    return callback_of(script)->command;
}

} // namespace fen
