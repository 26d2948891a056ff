// The host of the rule driver script: locates the driver under the
// installation root, publishes the Tcl globals it expects, loads it, adds
// evalRule and calls its checkRules with the file of rules.
#pragma once

#include <tcl.h>

namespace fen {

// 1 when the driver was loaded and checkRules called (whether or not it
// succeeded), 0 when the start-up script or the driver failed (reported as an error).
// While checkRules runs, Tcl's exit fails the rule that calls it.
int rule_check_rules(Tcl_Interp* interp, const char* file_of_rules);
// Whether the file of rules can be read and names no rule file: only blank
// lines and comments, as the driver reads a list. Such a run has no rule to
// run, and nothing the rules would read need be built for it.
bool rule_list_names_nothing(const char* file_of_rules);
// After rule_check_rules: when a rule failed, or checkRules failed (rule
// files it could not read or parse), prints on standard error how many
// rules failed and returns 1; else prints nothing and returns 0.
int rule_report_failures();
// evalRule script: evaluates the script in the caller's frame; a failure is
// reported as a warning at the rule's position and returned unchanged.
int rule_cmd_eval_rule(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// Reports the interpreter's failure on standard error: the position (the
// file and the error line, or with rule_position the rule's position from
// CodeFile and CodeLine), "during tcl evaluation" as an error or a warning,
// the error message when there is no stack trace, and the stack trace.
void rule_report_tcl_error(Tcl_Interp* interp, const char* file, bool rule_position, bool is_error);

} // namespace fen
