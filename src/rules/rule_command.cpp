#include "rules/rule_command.h"

#include "rules/rule_error.h"
#include "support/recovery.h"

namespace fen {

namespace {

// A rule command that runs a script keeps its C frames until the script
// returns, and Tcl's recursion limit, which a rule may raise, does not weigh
// them: past this many rule commands inside each other the innermost fails,
// long before the C stack runs out.
constexpr int MaxNestedCommands = 1000;
int nested_commands = 0;

struct WrappedCall {
    const RuleCommandSpec* spec;
    Tcl_Interp* interp;
    int objc;
    Tcl_Obj* const* objv;
    int result;
};

void run_handler(void* data) {
    auto* call = static_cast<WrappedCall*>(data);
    try {
        call->result =
            call->spec->handler(const_cast<RuleCommandSpec*>(call->spec), call->interp, call->objc, call->objv);
    } catch (...) {
        call->result = rule_set_error_result(call->interp, Tcl_GetString(call->objv[0]), ": internal error", nullptr);
    }
}

} // namespace

void rule_create_command(Tcl_Interp* interp, const RuleCommandSpec* spec) {
    for (const char* name : spec->names)
        if (name) Tcl_CreateObjCommand(interp, name, rule_cmd_wrapper, const_cast<RuleCommandSpec*>(spec), nullptr);
}

int rule_cmd_wrapper(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (nested_commands == MaxNestedCommands) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: too many nested rule commands (more than %d)",
                                               Tcl_GetString(objv[0]), MaxNestedCommands));
        Tcl_SetErrorCode(interp, "TCL", "LIMIT", "STACK", nullptr);
        return TCL_ERROR;
    }
    WrappedCall call{static_cast<const RuleCommandSpec*>(spec), interp, objc, objv, TCL_ERROR};
    // A crash jumps back to this command's own recovery point (nested scripts
    // suspend it), so the count is always given back.
    ++nested_commands;
    int signo = recovery_run(run_handler, &call);
    --nested_commands;
    if (signo == 0) return call.result;
    Tcl_SetErrorCode(interp, "SIGNAL", Tcl_SignalId(signo), Tcl_SignalMsg(signo), nullptr);
    Tcl_AddErrorInfo(interp, "During command ");
    Tcl_AddErrorInfo(interp, Tcl_GetString(objv[0]));
    Tcl_AddErrorInfo(interp, ": ");
    Tcl_AddErrorInfo(interp, Tcl_SignalMsg(signo));
    return TCL_ERROR;
}

int rule_command_usage_error(ClientData spec, Tcl_Interp* interp, Tcl_Obj* const objv[]) {
    return rule_usage_error(interp, objv[0], static_cast<const RuleCommandSpec*>(spec)->usage);
}

int rule_command_usage_error_because(ClientData spec, Tcl_Interp* interp, Tcl_Obj* const objv[]) {
    Tcl_Obj* reason = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(reason);
    rule_command_usage_error(spec, interp, objv);
    Tcl_AppendStringsToObj(Tcl_GetObjResult(interp), "\n", Tcl_GetString(reason), nullptr);
    Tcl_DecrRefCount(reason);
    return TCL_ERROR;
}

int rule_eval_nested(Tcl_Interp* interp, Tcl_Obj* script) {
    Tcl_IncrRefCount(script);
    sigjmp_buf* suspended = recovery_suspend();
    int code = Tcl_EvalObjEx(interp, script, 0);
    recovery_resume(suspended);
    Tcl_DecrRefCount(script);
    return code;
}

} // namespace fen
