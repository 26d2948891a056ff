// The rule commands' wrapper: every rule command runs under a recovery point
// of its own, so that a crash inside it becomes a Tcl error, and no C++
// exception ever reaches Tcl.
#pragma once

#include <tcl.h>

namespace fen {

// One rule command under all its names. Handlers receive their row as client data.
struct RuleCommandSpec {
    const char* names[3]; // unused names are none
    Tcl_ObjCmdProc* handler;
    const char* usage; // appended to "usage: " and the command name
};

// Creates the command under each of the row's names, wrapped.
void rule_create_command(Tcl_Interp* interp, const RuleCommandSpec* spec);
int rule_cmd_wrapper(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

// The usage error of the command whose row is the client data.
int rule_command_usage_error(ClientData spec, Tcl_Interp* interp, Tcl_Obj* const objv[]);
// The same, with the reason that the interpreter's result holds (a class
// word that names no class, say) on the line after it.
int rule_command_usage_error_because(ClientData spec, Tcl_Interp* interp, Tcl_Obj* const objv[]);

// Evaluates a script in the current frame from inside a wrapped command. The
// command's recovery point is suspended meanwhile: a jump must never cross
// the interpreter's frames (commands in the script arm their own).
int rule_eval_nested(Tcl_Interp* interp, Tcl_Obj* script);

} // namespace fen
