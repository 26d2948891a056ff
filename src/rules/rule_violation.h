// The rule commands that report violations: Violation on a model object
// (or the words "none", "error", "application"), ViolationRaw on a path and line.
#pragma once

#include <tcl.h>

namespace fen {

int rule_cmd_violation(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_violation_raw(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

} // namespace fen
