/*
 * Hosts the Tcl interpreter that runs the instrumentation script, as three hooks handed to the
 * writer of the instrumented copy. Loading creates the interpreter, evaluates the script and sets
 * the variables it reads; publishing passes on the function records; finishing runs the Instrument
 * command if asked and releases everything. The hooks share one static host, so each load needs
 * its finish before the next load.
 */
#include "rules/instrument_script.h"

#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analyser/job.h"
#include "instrument/instfunc.h"
#include "instrument/instgen_file.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

constexpr const char* DefaultScript = "instrument.tcl";

struct ScriptHost {
    Tcl_Interp* interp = nullptr;
    char* script = nullptr;
    char* date = nullptr; // linked to zpv_date; Tcl's allocator, since a script may replace it
};

ScriptHost host;

void tcl_error() {
    error("during tcl evaluation");
    std::string location = std::string("\"") + (host.script ? host.script : "") + "\", line " +
                           std::to_string(Tcl_GetErrorLine(host.interp)) + ": ";
    err_write(location.c_str());
    if (*Tcl_GetStringResult(host.interp) == '\0') err_write("(no tcl error message available)\n");
    // Tcl's errorInfo starts with the error message itself, so the message is not written
    // separately.
    const char* trace = Tcl_GetVar(host.interp, "errorInfo", TCL_GLOBAL_ONLY);
    if (trace) {
        err_write(trace);
        err_write("\n");
    } else {
        err_write("(no tcl stack trace available)\n");
    }
}

// Why no script was found: the system's reason for the file the run was
// told to use (the variable's, the -tcl one, else the one of $FEN_UTIL).
void report_missing_script(const char* name) {
    const char* variable = std::getenv("FEN_INSTRUMENT_TCL");
    std::string wanted = variable ? variable : job_tcl_script() ? name : std::string("$FEN_UTIL/") + name;
    if (FILE* stream = path_open(wanted.c_str(), "r", SEV_ERROR)) std::fclose(stream);
}

void tcl_init() {
    // Tcl expects this call before an interpreter is created; it uses the program's path to find
    // its own files.
    Tcl_FindExecutable(prog_name());
    host.interp = Tcl_CreateInterp();
    const char* name = job_tcl_script() ? job_tcl_script() : DefaultScript;
    char* found = path_find(nullptr, "FEN_INSTRUMENT_TCL", name, 1, 1, "$FEN_UTIL");
    host.script = found ? path_expand(found, SEV_NONE) : nullptr;
    std::free(found);
    if (!host.script) report_missing_script(name);
    // A script that fails to evaluate ends the run, with the error summary as exit status.
    if (host.script && Tcl_EvalFile(host.interp, host.script) != TCL_OK) {
        tcl_error();
        program_exit(err_print_summary());
    }
    // Also covers a run where no script was found: the new interpreter has no such command.
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(host.interp, "Instrument", &info))
        err_fatal("No TCL command \"Instrument\" available for instrumentation");
}

void link_date() {
    const char* stamp = job_source_datestamp() ? job_source_datestamp() : "";
    host.date = Tcl_Alloc(static_cast<unsigned>(std::strlen(stamp) + 1));
    // A missing datestamp becomes an empty string, so the linked variable still has text to show.
    std::strcpy(host.date, stamp);
    Tcl_LinkVar(host.interp, "zpv_date", reinterpret_cast<char*>(&host.date), TCL_LINK_STRING);
}

void release_interp() {
    if (host.interp) {
        // The link refers to host.date, so it is removed before that text is freed.
        Tcl_UnlinkVar(host.interp, "zpv_date");
        Tcl_DeleteInterp(host.interp);
    }
    host.interp = nullptr;
    Tcl_Free(host.date);
    host.date = nullptr;
    std::free(host.script);
    host.script = nullptr;
}

void load(const char* header, const char* header_file) {
    tcl_init();
    // Set after the script has been evaluated, so its top-level code cannot read these variables;
    // the Instrument command can.
    Tcl_SetVar(host.interp, "zpv_header", header, TCL_GLOBAL_ONLY);
    Tcl_SetVar(host.interp, "zpv_header_file", header_file, TCL_GLOBAL_ONLY);
    link_date();
}

void publish() {
    if (host.interp) instfunc_publish(host.interp);
}

// Returns true only if Instrument ran and succeeded. The interpreter is released in every case,
// also when run is false.
bool finish(bool run) {
    bool ran = false;
    if (run && host.interp) {
        ran = Tcl_Eval(host.interp, "Instrument") == TCL_OK;
        if (!ran) tcl_error();
    }
    release_interp();
    return ran;
}

} // namespace

void instrument_script_install() {
    instgen_set_script(InstgenScript{load, publish, finish});
}

} // namespace fen
