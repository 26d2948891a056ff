#include "metrics/instgen_file.h"

#include <tcl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "analyser/instname.h"
#include "analyser/job.h"
#include "metrics/front_end_options.h"
#include "metrics/instfunc.h"
#include "metrics/instgen_nest.h"
#include "metrics/instgen_state.h"
#include "metrics/mcdc.h"
#include "metrics/insttemp.h"
#include "support/err.h"
#include "support/path.h"
#include "support/wfile.h"

namespace fen {

FILE* function_table_file = nullptr;

namespace {

constexpr const char* DefaultScript = "instrument.tcl";

struct InstrumentedSource {
    bool open = false;
    char* path = nullptr;   // the copy
    char* header = nullptr; // the header the script writes
    Tcl_Interp* interp = nullptr;
    char* script = nullptr;
    char* date = nullptr; // linked to zpv_date; Tcl's allocator, since a script may replace it
};

InstrumentedSource source;

struct TempFile {
    FILE* stream = nullptr;
    std::string path;
};

TempFile temp_files[2];

bool refuse_input(const char* path) {
    if (!front_end_options.reads_file || !front_end_options.reads_file(path)) return false;
    err_report_subject(SEV_ERROR, path, "Instrumented file refused: it would overwrite a file read by the analysis");
    return true;
}

void tcl_error() {
    error("during tcl evaluation");
    std::string location = std::string("\"") + (source.script ? source.script : "") +
                           "\", line " + std::to_string(Tcl_GetErrorLine(source.interp)) + ": ";
    err_write(location.c_str());
    if (*Tcl_GetStringResult(source.interp) == '\0') err_write("(no tcl error message available)\n");
    const char* trace = Tcl_GetVar(source.interp, "errorInfo", TCL_GLOBAL_ONLY);
    if (trace) {
        err_write(trace);
        err_write("\n");
    } else {
        err_write("(no tcl stack trace available)\n");
    }
}

void tcl_init() {
    Tcl_FindExecutable(prog_name());
    source.interp = Tcl_CreateInterp();
    const char* name = job_tcl_script() ? job_tcl_script() : DefaultScript;
    char* found = path_find(nullptr, "FEN_INSTRUMENT_TCL", name, 1, 1, "$FEN_UTIL");
    source.script = found ? path_expand(found, SEV_NONE) : nullptr;
    std::free(found);
    if (source.script && Tcl_EvalFile(source.interp, source.script) != TCL_OK) {
        tcl_error();
        program_exit(err_print_summary());
    }
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(source.interp, "Instrument", &info))
        err_fatal("No TCL command \"Instrument\" available for instrumentation");
}

// What would end or change a header name before the compiler reads it: a
// line end, or a trigraph, which a strict ISO compile replaces even there.
bool breaks_header_name(std::string_view text) {
    if (text.find_first_of("\n\r") != std::string_view::npos) return true;
    for (size_t at = text.find("??"); at != std::string_view::npos; at = text.find("??", at + 1)) {
        if (at + 2 < text.size() && std::string_view("=(/)'<!>-").find(text[at + 2]) != std::string_view::npos)
            return true;
    }
    return false;
}

// The #include line by which the compiler finds the header from the copy,
// which stands in the same directory: its file name in quotes, or, for a name
// holding a double quote, its absolute path in angle brackets (neither form
// knows an escape). Empty when neither can name it.
std::string include_line(const char* header) {
    const char* slash = std::strrchr(header, '/');
    std::string_view name = slash ? slash + 1 : header;
    if (breaks_header_name(name)) return "";
    if (name.find('"') == std::string_view::npos) return "#include \"" + std::string(name) + "\"\n";
    std::error_code error;
    std::string path = std::filesystem::absolute(header, error).string();
    if (error || path.find('>') != std::string::npos || breaks_header_name(path)) return "";
    return "#include <" + path + ">\n";
}

void write_include(const std::string& line) {
    std::fputs(line.c_str(), inst_file);
    Tcl_SetVar(source.interp, "zpv_header", source.header, TCL_GLOBAL_ONLY);
}

void link_date() {
    const char* stamp = job_source_datestamp() ? job_source_datestamp() : "";
    source.date = Tcl_Alloc(static_cast<unsigned>(std::strlen(stamp) + 1));
    std::strcpy(source.date, stamp);
    Tcl_LinkVar(source.interp, "zpv_date", reinterpret_cast<char*>(&source.date), TCL_LINK_STRING);
}

void release_interp() {
    if (source.interp) {
        Tcl_UnlinkVar(source.interp, "zpv_date");
        Tcl_DeleteInterp(source.interp);
    }
    source.interp = nullptr;
    Tcl_Free(source.date);
    source.date = nullptr;
    std::free(source.script);
    source.script = nullptr;
}

void forget_source() {
    std::free(source.path);
    source.path = nullptr;
    std::free(source.header);
    source.header = nullptr;
    source.open = false;
}

} // namespace

void instgen_open(const char* path) {
    instgen_close();
    char* header = instname_header();
    std::string include = include_line(header);
    if (include.empty())
        err_report_subject(SEV_ERROR, header, "Instrumented file refused: an #include line cannot name its header");
    if (include.empty() || refuse_input(path) || refuse_input(header)) {
        std::free(header);
        return;
    }
    inst_file = path_create(path, "w", SEV_FATAL);
    source.open = true;
    source.path = strdup(path);
    source.header = header;
    tcl_init();
    write_include(include);
    link_date();
}

void instgen_close() {
    if (!source.open) return;
    if (source.interp) instfunc_publish(source.interp);
    instgen_nest_unwind();
    if (inst_file) {
        std::fputs("\n", inst_file);
        wfile_close(&inst_file, SEV_ERROR);
    }
    // The source may have read the header's path since the copy was opened.
    if (!refuse_input(source.header) && Tcl_Eval(source.interp, "Instrument") != TCL_OK) tcl_error();
    release_interp();
    forget_source();
}

void instgen_temp_open() {
    instgen_temp_close();
    if (!instrumenting || front_end_options.no_condition) return;
    for (int which : {INST_FUNCTION_TABLE, INST_MCDC_DESCRIPTIONS}) {
        char* name = path_temp_name();
        FILE* stream = name ? path_open(name, "w", SEV_ERROR) : nullptr;
        if (stream) {
            temp_files[which] = TempFile{stream, name};
            insttemp_set(which, stream, name);
        }
        std::free(name);
    }
    function_table_file = temp_files[INST_FUNCTION_TABLE].stream;
    mcdc_file = temp_files[INST_MCDC_DESCRIPTIONS].stream;
}

void instgen_temp_close() {
    for (int which : {INST_FUNCTION_TABLE, INST_MCDC_DESCRIPTIONS}) {
        TempFile& file = temp_files[which];
        if (file.stream && insttemp_stream(which) == file.stream) {
            std::fclose(file.stream);
            std::remove(file.path.c_str());
            insttemp_forget(which);
        }
        file = TempFile{};
    }
    function_table_file = nullptr;
    mcdc_file = nullptr;
}

} // namespace fen
