#include "analyser/parse_file.h"

#include <cctype>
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
#include "analyser/program_path.h"
#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "lexing/lex_macro.h"
#include "lexing/tokens.h"
#include "metrics/entstore.h"
#include "metrics/front_end_options.h"
#include "metrics/instgen_file.h"
#include "metrics/instgen_state.h"
#include "parsing/front_end_file.h"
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

bool list_holds(const SList* list, const char* path) {
    for (const SListCell* cell = list ? list->head : nullptr; cell; cell = cell->next) {
        if (same_file(static_cast<const char*>(cell->element), path)) return true;
    }
    return false;
}

// A source of the line or a file it has read (headers, definitions, ignore file).
bool read_by_analysis(const char* path) {
    return list_holds(analysis_job.sources.files, path) || list_holds(incr_inputs(), path);
}

void end_source() {
    htab_clear(parse_file_state.file_names, 1);
    std::free(parse_file_state.source_name);
    parse_file_state.source_name = nullptr;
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
    std::string name = std::string(".") + (tool ? tool : "") + "_" + (platform ? platform : "") + "_" + dialect + ".def";
    std::free(dialect);
    char* found = config_find(definitions, "FEN_CC_DEF", name.c_str(), "$FEN_UTIL");
    if (!definitions && found) job_set_def_file(found);
    if (!full && found) predef_read_file(found, pp_add_include_dir, pp_def_macro, pp_def_assert);
    std::free(found);
    // The options pass moves the words it keeps to the front of the vector it
    // is given; the copy must still hold each word once to free it.
    std::vector<char*> words(options, options + option_count);
    pp_do_options(option_count, words.data());
    cppopt_free_copy(options);
    bool expands_everything = lex_get_macro_mode() == 1 && !lex_macro_names() && !ignore_file_name();
    if (instrumenting && !expands_everything) pp_set_macro_dump(inst_file);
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
        if (ignore_file_name()) ignore_set_echo(inst_text);
    }
}

void parse_file_cleanup() {
    instgen_close();
    instgen_temp_close();
    front_end_end_file();
    pp_reset();
    front_end_options = FrontEndOptions{};
}

void parse_c_file(const char* path) {
    const char* current = enter_file_name(path);
    incr_add_main_input(current);
    parse_file_state.source_name = source_name_of(current);
    FILE* probe = path_open_file(current, "r", SEV_ERROR);
    if (!probe) {
        end_source();
        return;
    }
    std::fclose(probe);
    parse_file_init();
    int full = job_full_preprocessing();
    parse_load_definitions(job_def_file(), lex_tool_name(), job_platform_name(), cppopt_count(), cppopt_copy(), full);
    PpOpened opened = pp_job_open_source(current, full);
    if (opened == PP_LISTING_WRITTEN) program_exit(0);
    if (opened == PP_OPENED) {
        entstore_init_hook();
        incr_add_input(ignore_file_name());
        incr_add_input(job_def_file());
        unit_begin(pp_main_file());
        yyparse();
        if (instrumenting) instgen_close();
        unit_end();
    }
    parse_file_cleanup();
    pp_assert_table_free();
    end_source();
}

} // namespace fen
