#include "rules/rule_host.h"

#include "analyser/srcext.h"
#include "rules/rule_definition_file.h"
#include "support/err.h"
#include "support/wfile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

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

// The rule's position: CodeFile and CodeLine + the line within the rule + 1.
void print_rule_position(Tcl_Interp* interp, int line_in_rule) {
    const char* code_file = Tcl_GetVar(interp, "CodeFile", TCL_GLOBAL_ONLY);
    if (!code_file) return;
    int code_line = 0;
    Tcl_Obj* line = Tcl_GetVar2Ex(interp, "CodeLine", nullptr, TCL_GLOBAL_ONLY);
    if (line) Tcl_GetIntFromObj(nullptr, line, &code_line);
    std::fprintf(stderr, "%s(%d): ", code_file, code_line + line_in_rule + 1);
}

void print_position(Tcl_Interp* interp, const char* file, bool rule_position) {
    if (file)
        std::fprintf(stderr, "%s(%d): ", file, Tcl_GetErrorLine(interp));
    else if (rule_position)
        print_rule_position(interp, Tcl_GetErrorLine(interp));
}

// Tcl's names of the return codes, by their number.
constexpr const char* CodeNames[] = {"ok", "error", "return", "break", "continue"};

std::string code_name(int code) {
    return code >= 0 && code < static_cast<int>(std::size(CodeNames)) ? CodeNames[code] : std::to_string(code);
}

// One of the return options of the interpreter's last code, with a
// reference held for the caller, or NULL.
Tcl_Obj* return_option(Tcl_Interp* interp, int code, const char* name) {
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, code);
    Tcl_IncrRefCount(options);
    Tcl_Obj* key = Tcl_NewStringObj(name, -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* value = nullptr;
    if (Tcl_DictObjGet(nullptr, options, key, &value) != TCL_OK) value = nullptr;
    if (value) Tcl_IncrRefCount(value);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(options);
    return value;
}

// The code a "return -code ..." asked for.
int asked_code(Tcl_Interp* interp) {
    int code = TCL_OK;
    if (Tcl_Obj* value = return_option(interp, TCL_RETURN, "-code")) {
        Tcl_GetIntFromObj(nullptr, value, &code);
        Tcl_DecrRefCount(value);
    }
    return code;
}

// What a rule's top level ended with, when it is neither success nor an error.
std::string code_text(Tcl_Interp* interp, int code) {
    if (code == TCL_BREAK || code == TCL_CONTINUE) return "invoked \"" + code_name(code) + "\" outside of a loop";
    if (code == TCL_RETURN)
        return "invoked \"return -code " + code_name(asked_code(interp)) + "\" at the top level of the rule";
    return "ended with code " + code_name(code);
}

// The rule's text one top-level command at a time, so that a code other than
// an error is placed at the command that gave it; an error's line is made a
// line of the whole text, as when the text is run at once.
int eval_rule_text(Tcl_Interp* interp, const std::string& text, int* line) {
    const char* at = text.c_str();
    const char* end = at + text.size();
    *line = 1;
    Tcl_ResetResult(interp);
    while (at < end) {
        Tcl_Parse parse;
        if (Tcl_ParseCommand(interp, at, static_cast<int>(end - at), 0, &parse) != TCL_OK) {
            // Run, the text fails on the same command, with the error's information set.
            int code = Tcl_EvalEx(interp, at, static_cast<int>(end - at), 0);
            Tcl_SetErrorLine(interp, Tcl_GetErrorLine(interp) + *line - 1);
            return code;
        }
        *line += static_cast<int>(std::count(at, parse.commandStart, '\n'));
        const char* command = parse.commandStart;
        int size = parse.commandSize;
        Tcl_FreeParse(&parse);
        if (size == 0) break;
        int code = Tcl_EvalEx(interp, command, size, 0);
        if (code == TCL_ERROR) Tcl_SetErrorLine(interp, Tcl_GetErrorLine(interp) + *line - 1);
        if (code != TCL_OK) return code;
        *line += static_cast<int>(std::count(command, command + size, '\n'));
        at = command + size;
    }
    return TCL_OK;
}

void report_rule_code(Tcl_Interp* interp, int code, int line) {
    std::string result = Tcl_GetStringResult(interp);
    print_rule_position(interp, line);
    std::fflush(stderr);
    err_report(SEV_WARNING, "during tcl evaluation");
    std::fprintf(stderr, "%s\n", code_text(interp, code).c_str());
    if (!result.empty()) std::fprintf(stderr, "%s\n", result.c_str());
    std::fputs("(no tcl stack trace available)\n", stderr);
    std::fflush(stderr);
}

// The driver runs every rule through evalRule: once it is gone, the rules left
// would be skipped without a word.
struct HostState {
    // While checkRules runs; the interpreter's end deletes evalRule too.
    bool rules_running;
    int failed_rules;
    int files_not_run;  // rule files the driver could not read or parse
    bool driver_failed; // checkRules failed for another reason
};

HostState host_state;

void eval_rule_changed(ClientData, Tcl_Interp* interp, const char*, const char*, int) {
    if (!host_state.rules_running) return;
    print_rule_position(interp, 0);
    std::fflush(stderr);
    err_report(SEV_ERROR, "evalRule renamed or deleted by a rule, the rules after it cannot run");
}

constexpr int EvalRuleTraces = TCL_TRACE_RENAME | TCL_TRACE_DELETE;

// Tcl's exit would end the run inside a rule: the rules after it would be
// lost and the run's status would be the rule's word.
int refuse_exit(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("exit is not allowed in a rule", -1));
    return TCL_ERROR;
}

// The driver's error code names how many rule files it could not run.
void note_driver_failure(Tcl_Interp* interp) {
    Tcl_Obj* code = return_option(interp, TCL_ERROR, "-errorcode");
    Tcl_Obj* kind = nullptr;
    Tcl_Obj* count = nullptr;
    int files = 0;
    if (code && Tcl_ListObjIndex(nullptr, code, 0, &kind) == TCL_OK && kind &&
        std::string_view(Tcl_GetString(kind)) == "FEN_RULE_FILES_NOT_RUN" &&
        Tcl_ListObjIndex(nullptr, code, 1, &count) == TCL_OK && count &&
        Tcl_GetIntFromObj(nullptr, count, &files) == TCL_OK && files > 0)
        host_state.files_not_run = files;
    else
        host_state.driver_failed = true;
    if (code) Tcl_DecrRefCount(code);
}

// What rules printed with puts: Tcl would flush it only at the exit, where a
// failed write goes unseen.
void flush_tcl_stdout() {
    Tcl_Channel channel = Tcl_GetStdChannel(TCL_STDOUT);
    if (channel && Tcl_Flush(channel) != TCL_OK) wfile_stdout_failed(Tcl_GetErrno());
}

} // namespace

void rule_report_tcl_error(Tcl_Interp* interp, const char* file, bool rule_position, bool is_error) {
    // The Tcl texts are copied first: reading the variables may change the result.
    std::string result = Tcl_GetStringResult(interp);
    const char* trace = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    std::string stack = trace ? trace : "";
    print_position(interp, file, rule_position);
    std::fflush(stderr);
    err_report(is_error ? SEV_ERROR : SEV_WARNING, "during tcl evaluation");
    if (result.empty()) std::fputs("(no tcl error message available)\n", stderr);
    if (trace) {
        std::fprintf(stderr, "%s\n", stack.c_str());
    } else {
        if (!result.empty()) std::fprintf(stderr, "%s\n", result.c_str());
        std::fputs("(no tcl stack trace available)\n", stderr);
    }
    std::fflush(stderr);
}

int rule_cmd_eval_rule(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        Tcl_Obj* message = Tcl_NewStringObj("usage: ", -1);
        Tcl_AppendObjToObj(message, objv[0]);
        Tcl_AppendToObj(message, " evalRule", -1);
        Tcl_SetObjResult(interp, message);
        return TCL_ERROR;
    }
    int line = 0;
    int code = eval_rule_text(interp, Tcl_GetString(objv[1]), &line);
    if (code != TCL_OK) {
        ++host_state.failed_rules;
        try {
            // errorInfo and the error line belong to the last error, maybe another rule's.
            if (code == TCL_ERROR)
                rule_report_tcl_error(interp, nullptr, true, false);
            else
                report_rule_code(interp, code, line);
        } catch (...) {
            std::fputs("evalRule: internal error\n", stderr);
        }
    }
    return code;
}

int rule_check_rules(Tcl_Interp* interp, const char* file_of_rules) {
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
    Tcl_TraceCommand(interp, "evalRule", EvalRuleTraces, eval_rule_changed, nullptr);
    Tcl_CreateObjCommand(interp, "exit", refuse_exit, nullptr, nullptr);
    host_state = HostState{};
    host_state.rules_running = true;
    Tcl_Obj* words[] = {Tcl_NewStringObj("checkRules", -1), Tcl_NewStringObj(file_of_rules, -1)};
    Tcl_Obj* call = Tcl_NewListObj(2, words);
    Tcl_IncrRefCount(call);
    int code = Tcl_EvalObjEx(interp, call, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(call);
    if (code != TCL_OK) {
        note_driver_failure(interp);
        rule_report_tcl_error(interp, driver.c_str(), false, false);
    }
    flush_tcl_stdout();
    host_state.rules_running = false;
    Tcl_UntraceCommand(interp, "evalRule", EvalRuleTraces, eval_rule_changed, nullptr);
    return 1;
}

bool rule_list_names_nothing(const char* file_of_rules) {
    std::ifstream list(file_of_rules);
    if (!list) return false;
    for (std::string line; std::getline(list, line);) {
        std::size_t first = line.find_first_not_of(" \t\r\f\v");
        if (first != std::string::npos && line[first] != '#') return false;
    }
    return !list.bad();
}

int rule_report_failures() {
    const HostState& state = host_state;
    if (state.failed_rules == 0 && state.files_not_run == 0 && !state.driver_failed) return 0;
    std::fprintf(stderr, "%s: %d rule(s) failed", prog_name(), state.failed_rules);
    if (state.files_not_run) std::fprintf(stderr, ", %d rule file(s) not run", state.files_not_run);
    if (state.driver_failed) std::fputs(", checkRules failed", stderr);
    std::fputs(".\n", stderr);
    std::fflush(stderr);
    return 1;
}

} // namespace fen
