// Qualified names: Name lists the scopes of an object's name (innermost
// first) and the name itself; Object finds the object a qualified name
// denotes, reading it from the outermost element inwards.
#pragma once

#include <tcl.h>

namespace fen {

int rule_cmd_name(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

} // namespace fen
