// Role traversal: GetRole follows a to-one role; MapRole follows a chain of
// roles with filters, counts the objects reached and runs an action on each.
#pragma once

#include <tcl.h>

namespace fen {

int rule_cmd_map_role(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_get_role(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

} // namespace fen
