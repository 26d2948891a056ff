// The Tcl object type of a MapRole script: a command prefix to which the
// traversal variable is appended as the last argument. Its internal
// representation keeps the command text ready to evaluate.
#pragma once

#include <tcl.h>

namespace fen {

// The variable in the caller's frame that holds the object reached.
inline constexpr const char* RULE_TRAVERSAL_VARIABLE = "__v_d_m_s__";

extern const Tcl_ObjType vdmsCallback_type;

// The command to evaluate: the script, " $" and the traversal variable. The
// value keeps it as long as it keeps this type; hold a reference to use it longer.
Tcl_Obj* rule_get_callback_command(Tcl_Obj* script);

} // namespace fen
