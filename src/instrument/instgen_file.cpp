#include "instrument/instgen_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "metrics/front_end_options.h"
#include "instrument/instgen_nest.h"
#include "instrument/instgen_state.h"
#include "instrument/insttemp.h"
#include "instrument/mcdc.h"
#include "metrics/metrics.h"
#include "support/err.h"
#include "support/path.h"
#include "support/pending_file.h"
#include "support/strbuf.h"
#include "support/wfile.h"

namespace fen {

FILE* function_table_file = nullptr;

namespace {

// One copy under way: its two files by their final names, and the pending
// files they are written into until both are whole.
struct InstrumentedSource {
    bool open = false;
    std::string path;
    std::string header;
    PendingFile copy;
    PendingFile header_file;
};

InstrumentedSource source;
InstgenScript script;
// Whether the copy's text so far ends a line: a directive must begin one.
bool copy_at_line_start = true;

// The pending files of the copy under way, for a signal handler.
const char* volatile temp_in_progress = nullptr;
const char* volatile header_temp_in_progress = nullptr;

struct TempFile {
    FILE* stream = nullptr;
    std::string path;
};

TempFile temp_files[2];

bool refuse_input(const char* path) {
    std::string input = front_end_options.read_file_at ? front_end_options.read_file_at(path) : std::string();
    if (input.empty()) return false;
    err_report_subject(SEV_ERROR, path, "Instrumented file refused: it would overwrite " + input);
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

// The header's file is made before the script runs, so that its name is this
// run's and no other file's.
bool open_header_file() {
    if (!pending_file_open(source.header.c_str(), source.header_file)) {
        err_report_errno(SEV_FATAL, source.header.c_str());
        instgen_abandon();
        return false;
    }
    header_temp_in_progress = source.header_file.temp.c_str();
    return true;
}

void forget_source() {
    temp_in_progress = nullptr;
    header_temp_in_progress = nullptr;
    pending_file_abandon(source.copy);
    pending_file_abandon(source.header_file);
    source = InstrumentedSource{};
}

bool commit(PendingFile& file, const std::string& path) {
    if (pending_file_commit(file, path.c_str())) return true;
    err_report_errno(SEV_ERROR, path.c_str());
    return false;
}

// A header the script left empty is one it did not write: whatever the
// script did instead stands.
bool header_written() {
    struct stat status {};
    return fstat(source.header_file.fd, &status) == 0 && status.st_size > 0;
}

// The header first: a copy is never in place without the header it includes.
void put_in_place() {
    temp_in_progress = nullptr;
    header_temp_in_progress = nullptr;
    if (header_written() && !commit(source.header_file, source.header)) return;
    commit(source.copy, source.path);
}

} // namespace

void instgen_set_script(InstgenScript hooks) {
    script = hooks;
}

void instgen_write_file(const char* text) {
    if (!inst_file || !*text) return;
    std::fputs(text, inst_file);
    copy_at_line_start = text[std::strlen(text) - 1] == '\n';
}

void instgen_write(const char* text) {
    if (StrBuf* nest = instgen_nest_target()) {
        strbuf_add(nest, text);
    } else {
        instgen_write_file(text);
    }
}

void instgen_echo(const char* text) {
    if (in_function_body && inst_text) {
        strbuf_add(inst_text, text);
    } else {
        instgen_write_file(text);
    }
}

void instgen_directive(const char* line) {
    if (!instrumenting || !inst_file) return;
    if (in_function_body && inst_text) {
        strbuf_add_char(inst_text, '\n');
        strbuf_add(inst_text, line);
        strbuf_add_char(inst_text, '\n');
        return;
    }
    if (!copy_at_line_start) instgen_write_file("\n");
    instgen_write_file(line);
    instgen_write_file("\n");
}

void instgen_open(const char* path, const char* header) {
    instgen_abandon();
    std::string include = include_line(header);
    if (include.empty())
        err_report_subject(SEV_ERROR, header, "Instrumented file refused: an #include line cannot name its header");
    if (include.empty() || refuse_input(path) || refuse_input(header)) return;
    source.path = path;
    source.header = header;
    if (pending_file_open(path, source.copy)) inst_file = wfile_open_pending(path, source.copy);
    if (!inst_file) {
        err_report_errno(SEV_FATAL, path);
        pending_file_abandon(source.copy);
        return;
    }
    temp_in_progress = source.copy.temp.c_str();
    source.open = true;
    if (!open_header_file()) return;
    copy_at_line_start = true;
    if (script.load) script.load(source.header.c_str(), source.header_file.temp.c_str());
    instgen_write_file(include.c_str());
}

void instgen_close() {
    if (!source.open) return;
    if (script.publish) script.publish();
    instgen_nest_unwind();
    bool whole = true;
    if (inst_file) {
        instgen_write_file("\n");
        whole = wfile_close(&inst_file, SEV_ERROR) == 0;
    }
    // The source may have read the header's path since the copy was opened.
    whole = whole && !refuse_input(source.header.c_str());
    bool ran = script.finish ? script.finish(whole) : whole;
    if (whole && ran) put_in_place();
    forget_source();
}

void instgen_abandon() {
    if (!source.open) return;
    instgen_nest_unwind();
    if (inst_file) wfile_close(&inst_file, SEV_ERROR);
    if (script.finish) script.finish(false);
    forget_source();
}

void instgen_remove_temps_now() {
    if (const char* temp = temp_in_progress) unlink(temp);
    if (const char* temp = header_temp_in_progress) unlink(temp);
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
