#include "rules/rule_host.h"

#include "analyser/srcext.h"
#include "rules/rule_definition_file.h"
#include "support/err.h"

#include <cstdio>
#include <string>

namespace fen {

namespace {

// Sets RootDirectory, ScriptsDirectory and VdmsFile; its result is the driver's path.
constexpr const char* StartupScript =
    "if {[string equal $tcl_platform(platform) windows]} {\n"
    "    set RootDirectory [file dirname [file dirname [info nameofexecutable]]]\n"
    "} else {\n"
    "    set RootDirectory [file dirname [file dirname [file dirname [info nameofexecutable]]]]\n"
    "}\n"
    "set ScriptsDirectory [file join $RootDirectory Scripts]\n"
    "set VdmsFile [file nativename [file join $ScriptsDirectory fen_vdms_cc fen_vdms_cc.tcl]]";

void print_position(Tcl_Interp* interp, const char* file, bool rule_position)
{
    if (file) {
        std::fprintf(stderr, "%s(%d): ", file, Tcl_GetErrorLine(interp));
        return;
    }
    if (!rule_position)
        return;
    const char* code_file = Tcl_GetVar(interp, "CodeFile", TCL_GLOBAL_ONLY);
    if (!code_file)
        return;
    int code_line = 0;
    Tcl_Obj* line = Tcl_GetVar2Ex(interp, "CodeLine", nullptr, TCL_GLOBAL_ONLY);
    if (line)
        Tcl_GetIntFromObj(nullptr, line, &code_line);
    std::fprintf(stderr, "%s(%d): ", code_file, code_line + Tcl_GetErrorLine(interp) + 1);
}

} // namespace

void rule_report_tcl_error(Tcl_Interp* interp, const char* file, bool rule_position, bool is_error)
{
    // The Tcl texts are copied first: reading the variables may change the result.
    std::string result = Tcl_GetStringResult(interp);
    const char* trace = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    std::string stack = trace ? trace : "";
    print_position(interp, file, rule_position);
    std::fflush(stderr);
    err_report(is_error ? SEV_ERROR : SEV_WARNING, "during tcl evaluation");
    if (result.empty())
        std::fputs("(no tcl error message available)\n", stderr);
    if (trace) {
        std::fprintf(stderr, "%s\n", stack.c_str());
    } else {
        if (!result.empty())
            std::fprintf(stderr, "%s\n", result.c_str());
        std::fputs("(no tcl stack trace available)\n", stderr);
    }
    std::fflush(stderr);
}

int rule_cmd_eval_rule(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2) {
        Tcl_Obj* message = Tcl_NewStringObj("usage: ", -1);
        Tcl_AppendObjToObj(message, objv[0]);
        Tcl_AppendToObj(message, " evalRule", -1);
        Tcl_SetObjResult(interp, message);
        return TCL_ERROR;
    }
    int code = Tcl_EvalObjEx(interp, objv[1], 0);
    if (code != TCL_OK) {
        try {
            rule_report_tcl_error(interp, nullptr, true, false);
        } catch (...) {
            std::fputs("evalRule: internal error\n", stderr);
        }
    }
    return code;
}

int rule_check_rules(Tcl_Interp* interp, const char* file_of_rules)
{
    if (Tcl_Eval(interp, StartupScript) != TCL_OK) {
        rule_report_tcl_error(interp, nullptr, false, true);
        return 0;
    }
    std::string driver = Tcl_GetStringResult(interp);
    Tcl_SetVar(interp, "SourceSuffixes", srcext_list(), TCL_GLOBAL_ONLY);
    if (const char* definitions = rule_definition_file())
        Tcl_SetVar(interp, "DefinitionFile", definitions, TCL_GLOBAL_ONLY);
    if (Tcl_EvalFile(interp, driver.c_str()) != TCL_OK) {
        rule_report_tcl_error(interp, driver.c_str(), false, true);
        return 0;
    }
    Tcl_CreateObjCommand(interp, "evalRule", rule_cmd_eval_rule, nullptr, nullptr);
    Tcl_Obj* words[] = {Tcl_NewStringObj("checkRules", -1), Tcl_NewStringObj(file_of_rules, -1)};
    Tcl_Obj* call = Tcl_NewListObj(2, words);
    Tcl_IncrRefCount(call);
    int code = Tcl_EvalObjEx(interp, call, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(call);
    if (code != TCL_OK)
        rule_report_tcl_error(interp, driver.c_str(), false, false);
    return 1;
}

} // namespace fen
