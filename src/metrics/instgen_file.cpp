#include "metrics/instgen_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "metrics/front_end_options.h"
#include "metrics/instgen_nest.h"
#include "metrics/instgen_state.h"
#include "metrics/insttemp.h"
#include "metrics/mcdc.h"
#include "support/err.h"
#include "support/path.h"
#include "support/wfile.h"

namespace fen {

FILE* function_table_file = nullptr;

namespace {

struct InstrumentedSource {
    bool open = false;
    char* header = nullptr; // the header the script writes
};

InstrumentedSource source;
InstgenScript script;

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

void forget_source() {
    std::free(source.header);
    source.header = nullptr;
    source.open = false;
}

} // namespace

void instgen_set_script(InstgenScript hooks) {
    script = hooks;
}

void instgen_open(const char* path, const char* header) {
    instgen_close();
    std::string include = include_line(header);
    if (include.empty())
        err_report_subject(SEV_ERROR, header, "Instrumented file refused: an #include line cannot name its header");
    if (include.empty() || refuse_input(path) || refuse_input(header)) return;
    inst_file = path_create(path, "w", SEV_FATAL);
    source.open = true;
    source.header = strdup(header);
    if (script.load) script.load(source.header);
    std::fputs(include.c_str(), inst_file);
}

void instgen_close() {
    if (!source.open) return;
    if (script.publish) script.publish();
    instgen_nest_unwind();
    if (inst_file) {
        std::fputs("\n", inst_file);
        wfile_close(&inst_file, SEV_ERROR);
    }
    // The source may have read the header's path since the copy was opened.
    bool may_write_header = !refuse_input(source.header);
    if (script.finish) script.finish(may_write_header);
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
