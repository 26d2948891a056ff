// Error results of the rule commands.
#pragma once

#include <tcl.h>

namespace fen {

// TCL_ERROR with the result "usage: " + the command name as typed + usage.
int rule_usage_error(Tcl_Interp* interp, Tcl_Obj* command_name, const char* usage);
// TCL_ERROR with the result set to the concatenation of the strings up to
// the terminating nullptr.
int rule_set_error_result(Tcl_Interp* interp, const char* first, ...);

} // namespace fen
