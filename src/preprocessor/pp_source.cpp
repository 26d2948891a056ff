#include "preprocessor/pp_source.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "analyser/cppopt.h"
#include "analyser/job.h"
#include "frontend/dialect.h"
#include "frontend/file_registry.h"
#include "frontend/lex_macro.h"
#include "preprocessor/pp_builtin.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "support/err.h"
#include "support/path.h"
#include "support/sys.h"

namespace fen {

namespace {

constexpr int32_t NameBufferSize = 50;

struct SourceState {
    int full;
    int preprocess_only;
    File* main_file;
};

SourceState source_state{1, 0, nullptr};

bool escaped_in_option(char c) {
    return std::strchr("\t\n $()*:;?[]{}", c) != nullptr;
}

// Characters the shell would take apart get a backslash, outside quotes.
void append_escaped(std::string& command, const char* text) {
    char quote = 0;
    int backslashes = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        bool escaped = backslashes % 2 == 1;
        if (!escaped && (c == '"' || c == '\'')) {
            if (!quote) {
                quote = c;
            } else if (quote == c) {
                quote = 0;
            }
        }
        if (!quote && !escaped && escaped_in_option(c)) command.push_back('\\');
        command.push_back(c);
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
}

void append_quoted_file(std::string& command, const char* prefix, const char* path) {
    command += prefix;
    command += '"';
    command += path;
    command += "\" ";
}

std::string lower_case(const char* text) {
    std::string lowered = text ? text : "";
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

std::string option_text() {
    std::string text = " -C -dial " + lower_case(lex_get_dialect_name()) + " ";
    if (pp_standard_mode()) text += "-trigraphs ";
    if (!pp_dollar_allowed()) text += "-$ ";
    if (const char* definitions = job_def_file()) append_quoted_file(text, "-ddef ", definitions);
    const char* macro_list = job_mac_file();
    if (lex_get_macro_mode() == 0) {
        text += "-mode=noexp ";
        if (macro_list) append_quoted_file(text, "-mac ", macro_list);
    } else if (macro_list) {
        append_quoted_file(text, "-mode=exp -mac ", macro_list);
    }
    char** options = cppopt_copy();
    for (int i = 1; i < cppopt_count(); ++i) {
        if (options[i] && options[i][0]) pp_append_option(text, options[i]);
    }
    cppopt_free_copy(options);
    return text;
}

int open_direct(const char* name) {
    pp_init_builtin_macros();
    FILE* stream = path_open(name, "r", SEV_ERROR);
    if (!stream) return 0;
    pp_push_file(stream, name);
    pp_in.current->file = file_of_path(name);
    return 1;
}

int open_full(const char* name) {
    bool listing = source_state.preprocess_only != 0;
    char* output = listing ? strdup(pp_listing_name(name).c_str()) : path_temp_name();
    std::string command = pp_full_command(name, output);
    if (sys_system(command.c_str()) != 0) {
        err_print(("Warning(s) or error(s) found at preprocessing time: " + command + "\n").c_str());
        err_count_warning();
    }
    if (listing) {
        std::free(output);
        program_exit(0);
        return 0;
    }
    FILE* stream = path_open(output, "r", SEV_ERROR);
    if (!stream) {
        std::remove(output);
        std::free(output);
        return 0;
    }
    pp_push_file(stream, output);
    pp_in.temp_source = pp_in.current;
    pp_in.temp_path = output;
    // Until the first line marker the text is the source's own.
    pp_in.current->reported_name = strdup(name);
    return 1;
}

} // namespace

void pp_append_option(std::string& command, const char* option) {
    command += "  ";
    if (option[0] == '"' && option[1] == '/') {
        command += "\"-";
        command += option + 2;
        return;
    }
    const char* rest = option;
    if (option[0] == '/') {
        command += '-';
        rest = option + 1;
    }
    if (rest[0] == '"' || rest[0] == '\'') {
        command += rest;
    } else {
        append_escaped(command, rest);
    }
}

std::string pp_listing_name(const char* source) {
    std::string name = source;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name + ".lst";
}

std::string pp_full_command(const char* source, const char* output) {
    std::string command = "full_prepro" + option_text() + " ";
    append_quoted_file(command, "", source);
    command += " ";
    command += output;
    command += " ";
    return command;
}

int pp_open_source(const char* name, int full) {
    source_state.full = full;
    int opened = full ? open_full(name) : open_direct(name);
    if (!opened) return 0;
    source_state.main_file = file_of_path(name);
    if (full) pp_in.current->file = source_state.main_file;
    pp_name_buffer_init(NameBufferSize);
    return 1;
}

int pp_full_mode() {
    return source_state.full;
}

File* pp_main_file() {
    return source_state.main_file;
}

void pp_set_preprocess_only(int on) {
    source_state.preprocess_only = on;
}

int pp_preprocess_only() {
    return source_state.preprocess_only;
}

} // namespace fen
