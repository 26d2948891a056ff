/*
 * Both functions replace the interpreter's result with a message and return TCL_ERROR, so a caller
 * can return the call itself.
 */
#include "rules/rule_error.h"

#include <cstdarg>

namespace fen {

int rule_usage_error(Tcl_Interp* interp, Tcl_Obj* command_name, const char* usage) {
    Tcl_Obj* message = Tcl_NewStringObj("usage: ", -1);
    Tcl_AppendObjToObj(message, command_name);
    // No separator is added, so the usage text has to bring its own leading space.
    Tcl_AppendToObj(message, usage, -1);
    Tcl_SetObjResult(interp, message);
    return TCL_ERROR;
}

int rule_set_error_result(Tcl_Interp* interp, const char* first, ...) {
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, first, nullptr);
    va_list rest;
    va_start(rest, first);
    Tcl_AppendResultVA(interp, rest);
    va_end(rest);
    return TCL_ERROR;
}

} // namespace fen
