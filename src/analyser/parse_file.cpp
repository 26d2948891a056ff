#include "analyser/parse_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "analyser/config_find.h"
#include "analyser/cppopt.h"
#include "analyser/incr.h"
#include "analyser/instname.h"
#include "analyser/job.h"
#include "analyser/pp_job.h"
#include "analyser/run_inputs.h"
#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "lexing/lex_macro.h"
#include "metrics/entstore.h"
#include "metrics/front_end_options.h"
#include "instrument/instgen_file.h"
#include "instrument/instgen_state.h"
#include "parsing/front_end_file.h"
#include "parsing/grammar.tab.h"
#include "parsing/scope.h"
#include "preprocessor/pp_assert.h"
#include "preprocessor/pp_include.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_macro_dump.h"
#include "preprocessor/pp_options.h"
#include "preprocessor/pp_source.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/predef.h"
#include "support/err.h"
#include "support/htab.h"
#include "support/path.h"
#include "support/slist.h"

namespace fen {

ParseFileState parse_file_state;

namespace {

char* source_name_of(const char* path) {
    const char* name = path_last_component(path);
    const char* dot = std::strrchr(name, '.');
    return strndup(name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
}

// Keys are the paths; the value only marks presence.
const char* enter_file_name(const char* path) {
    if (!parse_file_state.file_names) parse_file_state.file_names = htab_new(31);
    return static_cast<const char*>(htab_insert(parse_file_state.file_names, path, reinterpret_cast<void*>(1)));
}

bool same_file(const char* a, const char* b) {
    std::error_code error;
    return a && b && std::filesystem::equivalent(a, b, error);
}

const char* held_in(const SList* list, const char* path) {
    for (const SListCell* cell = list ? list->head : nullptr; cell; cell = cell->next) {
        const char* name = static_cast<const char*>(cell->element);
        if (same_file(name, path)) return name;
    }
    return nullptr;
}

// A source of the line or a file it has read (headers, definitions, ignore
// file), or a file the run reads (the lists, the sources of earlier lines).
std::string read_by_analysis(const char* path) {
    if (const char* source = held_in(analysis_job.sources.files, path)) return std::string("the source ") + source;
    if (const char* input = held_in(incr_inputs(), path))
        return std::string("the file ") + input + " the analysis reads";
    return run_inputs_replaced_by(path);
}

int errors_but_syntax() {
    return err_error_count() - err_total_syntax_count();
}

void end_source() {
    htab_clear(parse_file_state.file_names, 1);
    std::free(parse_file_state.source_name);
    parse_file_state.source_name = nullptr;
}

void warn_unreadable_definitions(const char* path) {
    char* expanded = path_expand(path, SEV_NONE);
    std::error_code error;
    bool folder = expanded && std::filesystem::is_directory(expanded, error);
    FILE* stream = expanded && !folder ? std::fopen(expanded, "r") : nullptr;
    std::string reason = folder ? std::strerror(EISDIR) : std::strerror(expanded ? errno : ENOENT);
    if (stream) std::fclose(stream);
    std::free(expanded);
    err_report_subject(SEV_WARNING, path, " cannot read the definitions file (" + reason + ")");
}

} // namespace

char* parse_dialect_name_lower() {
    std::string name = lex_get_dialect_name() ? lex_get_dialect_name() : "";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strdup(name.c_str());
}

void parse_load_definitions(const char* definitions, const char* tool, const char* platform, int option_count,
                            char** options, int full) {
    char* dialect = parse_dialect_name_lower();
    std::string name =
        std::string(".") + (tool ? tool : "") + "_" + (platform ? platform : "") + "_" + dialect + ".def";
    std::free(dialect);
    // A file named with -ddef is the one read, as the outside preprocessor
    // reads it: one that cannot be is a warning in both modes.
    char* found = definitions ? (path_readable(definitions) ? strdup(definitions) : nullptr)
                              : config_find(nullptr, "FEN_CC_DEF", name.c_str(), "$FEN_UTIL");
    if (definitions && !found && !full) warn_unreadable_definitions(definitions);
    if (!definitions && found) job_set_def_file(found);
    if (!full && found) predef_read_file(found, pp_add_include_dir, pp_def_macro, pp_def_assert);
    std::free(found);
    // The options pass moves the words it keeps to the front of the vector it
    // is given; the copy must still hold each word once to free it.
    std::vector<char*> words(options, options + option_count);
    pp_do_options(option_count, words.data());
    cppopt_free_copy(options);
    bool expands_everything = lex_get_macro_mode() == 1 && !lex_macro_names() && !ignore_file_name();
    if (instrumenting && !expands_everything && inst_file) pp_set_macro_dump(instgen_directive);
}

void parse_file_init() {
    pp_job_install_events();
    front_end_options = FrontEndOptions{parse_file_state.source_name, job_no_condition() != 0, read_by_analysis};
    pp_reset();
    pp_comment_stats_reset();
    front_end_begin_file();
    if (instrumenting) {
        instgen_temp_open();
        char* copy = instname_source();
        char* header = instname_header();
        instgen_open(copy, header);
        std::free(copy);
        std::free(header);
    }
    // Set for every source: an earlier line's buffer is gone.
    ignore_set_echo(instrumenting && ignore_file_name() ? inst_text : nullptr);
}

void parse_file_cleanup() {
    instgen_abandon();
    instgen_temp_close();
    front_end_end_file();
    pp_reset();
    front_end_options = FrontEndOptions{};
}

void parse_c_file(const char* path) {
    const char* current = enter_file_name(path);
    incr_add_main_input(current);
    run_inputs_add_source(current);
    parse_file_state.source_name = source_name_of(current);
    FILE* probe = path_open_file(current, "r", SEV_ERROR);
    if (!probe) {
        end_source();
        return;
    }
    std::fclose(probe);
    // An error in the source's analysis or its preprocessing leaves no copy
    // of it; syntax errors, which cost only their construct, do not count.
    const int errors_before = errors_but_syntax();
    parse_file_init();
    int full = job_full_preprocessing();
    parse_load_definitions(job_def_file(), lex_tool_name(), job_platform_name(), cppopt_count(), cppopt_copy(), full);
    // Option -E writes the listing and ends the run.
    bool listing = full && pp_preprocess_only();
    if (listing && run_inputs_refuse(pp_listing_name(current).c_str(), "listing")) program_exit(err_print_summary());
    PpOpened opened = pp_job_open_source(current, full);
    if (opened == PP_LISTING_WRITTEN) program_exit(0);
    if (opened == PP_LISTING_FAILED) program_exit(err_print_summary());
    if (opened == PP_OPENED) {
        entstore_init_hook();
        incr_add_input(ignore_file_name());
        incr_add_input(job_def_file());
        unit_begin(pp_main_file());
        yyparse();
        if (instrumenting && errors_but_syntax() == errors_before && !pp_source_flawed()) instgen_close();
        unit_end();
    }
    parse_file_cleanup();
    pp_assert_table_free();
    end_source();
}

} // namespace fen
