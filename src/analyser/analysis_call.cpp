/*
 * Carries one analyser command line from its words to the optional compilation. The options fill
 * the shared job, the state left by an earlier line is replaced, and then each source is either
 * covered by the line's cache file or parsed in turn. The job, the macro names, the
 * instrumentation text and the use counts are process-wide, so calls must follow one another and
 * not overlap. The real compiler runs last, and only if no error was reported.
 */
#include "analyser/analysis_call.h"

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analyser/cache_line.h"
#include "analyser/ccopt.h"
#include "analyser/config_find.h"
#include "analyser/cppopt.h"
#include "analyser/incr.h"
#include "analyser/instname.h"
#include "analyser/job.h"
#include "analyser/options.h"
#include "analyser/parse_file.h"
#include "analyser/resname.h"
#include "lexing/capture.h"
#include "lexing/ignore.h"
#include "lexing/lex_macro.h"
#include "metrics/control_numbering.h"
#include "instrument/instgen_state.h"
#include "model/cache_files.h"
#include "preprocessor/usecount.h"
#include "support/datestamp.h"
#include "support/err.h"
#include "support/htab.h"
#include "support/path.h"
#include "support/slist.h"
#include "support/strbuf.h"
#include "support/sys.h"

namespace fen {

namespace {

constexpr int32_t MacroNameBuckets = 1999;
constexpr int32_t InstTextCapacity = 10000;

// Owns the macro name table; the lexer is given the same pointer, so the two must be changed
// together.
struct AnalyzerState {
    HashTable* macro_names;
};

AnalyzerState analyzer_state;

// A fresh set for every call: a list found for one line must not steer later lines.
void load_macro_names() {
    // The lexer lets go of the old table before it is freed, and is left without one if no list is
    // found.
    lex_set_macro_names(nullptr);
    htab_free(analyzer_state.macro_names, nullptr);
    analyzer_state.macro_names = nullptr;
    char* found = config_find(job_mac_file(), "FEN_CC_MAC", ".fen_cc.mac", "$FEN_UTIL");
    if (!found) return;
    // Recorded before the file is opened, so a list that cannot be read still counts as an input.
    incr_add_input(found);
    analyzer_state.macro_names = htab_new(MacroNameBuckets);
    if (FILE* list = path_open(found, "r", SEV_WARNING)) {
        std::string word;
        // End of file closes a word just as white space does, so a last name without a newline is
        // kept.
        for (int c = std::fgetc(list);; c = std::fgetc(list)) {
            if (c == EOF || std::isspace(c)) {
                // Runs of white space give empty words, which are skipped, as are repeated names.
                // The table serves as a set, with 1 stored for each name.
                if (!word.empty() && !htab_contains(analyzer_state.macro_names, word.c_str())) {
                    htab_insert(analyzer_state.macro_names, word.c_str(), reinterpret_cast<void*>(1));
                }
                word.clear();
                if (c == EOF) break;
            } else {
                word.push_back(static_cast<char>(c));
            }
        }
        std::fclose(list);
    }
    std::free(found);
    lex_set_macro_names(analyzer_state.macro_names);
}

// The file name is built from the tool and the dialect: tool x with dialect gnu looks for
// .x_gnu.ign. Finding none is no error.
void load_dialect_ignore_file() {
    char* dialect = parse_dialect_name_lower();
    std::string name = std::string(".") + lex_tool_name() + "_" + dialect + ".ign";
    std::free(dialect);
    char* found = config_find(nullptr, "FEN_CC_IGN", name.c_str(), "$FEN_UTIL");
    if (!found) return;
    ignore_read_file(found);
    std::free(found);
}

void reset_file_names() {
    if (parse_file_state.file_names) htab_free(parse_file_state.file_names, nullptr);
    parse_file_state.file_names = htab_new(31);
}

// Depends on instrumenting being set for this line already; without instrumentation the buffer is
// null.
void start_instrumentation_text() {
    strbuf_free(inst_text);
    inst_text = instrumenting ? strbuf_new(InstTextCapacity) : nullptr;
}

// The names of one source.
struct SourceNames {
    char* sta;
    char* mtr;
    char* dck;
    char* cb;
    char* inst;
    char* cache;
};

// Computes the names for the job's current source and adds the results to the job's lists. The
// inst name stays null unless the line instruments.
SourceNames name_source() {
    SourceNames names{resname_sta(), resname_mtr(), resname_dck(), resname_cb(), nullptr, resname_cache_dump_path()};
    job_add_dck(names.dck);
    job_add_sta(names.sta);
    job_add_mtr(names.mtr);
    if (instrumenting) {
        names.inst = instname_source();
        job_add_inst_source(names.inst);
    }
    return names;
}

// Goes through the addresses of the members so that each is nulled after its release; a name
// already handed over is null and freeing it does nothing.
void free_names(SourceNames& names) {
    for (char** name : {&names.sta, &names.mtr, &names.dck, &names.cb, &names.inst, &names.cache}) {
        std::free(*name);
        *name = nullptr;
    }
}

void add_files(std::vector<std::string>& command, const JobFileList& list) {
    if (!list.files) return;
    for (SListCell* cell = list.files->head; cell; cell = cell->next) {
        command.emplace_back(static_cast<const char*>(cell->element));
    }
}

// Every word as the line wrote it, so that the compiler gets what the user typed.
void compile_sources() {
    std::vector<std::string> command{job_compiler()};
    for (std::string& word : cppopt_words()) command.push_back(std::move(word));
    // An instrumented line compiles the generated sources in place of those it named.
    add_files(command, instrumenting ? analysis_job.inst_sources : analysis_job.sources);
    add_files(command, analysis_job.objects);
    const std::vector<std::string>& options = ccopt_words();
    command.insert(command.end(), options.begin(), options.end());
    // A failed compilation ends the whole program with the compiler's status, so nothing after it
    // in the call runs.
    int status = analysis_exit_status(sys_run(command));
    if (status != 0) {
        error("during compilation");
        program_exit(status);
    }
}

int run_call(int argc, char** argv) {
    // Counts belong to one call; a call cut short by a crash left its set behind.
    usecount_free_all();
    usecount_init();
    options_parse(argc, argv);
    incr_set_command_line(argc, argv);
    // Must follow options_parse, which supplies the answer, and precede the steps below that test
    // instrumenting.
    instrumenting = job_instrument();
    reset_file_names();
    load_macro_names();
    ctl_listing_init();
    capture_stop_all();
    start_instrumentation_text();
    load_dialect_ignore_file();
    analysis_run_sources();
    job_free_argv();
    ignore_free_all();
    usecount_free_all();
    return 0;
}

} // namespace

// Follows the shell's convention: a child killed by signal 11 gives 139, one that exits with 2
// gives 2.
int analysis_exit_status(int wait_status) {
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return WEXITSTATUS(wait_status);
}

// Starts the incremental tracking afresh before the line is run.
int analyzer_run(int argc, char** argv) {
    incr_init();
    return run_call(argc, argv);
}

// Same run without that fresh start, so whatever tracking state exists is carried on.
int analyzer_run_untracked(int argc, char** argv) {
    return run_call(argc, argv);
}

void analysis_run_sources() {
    bool announce = !analysis_job.batch && slist_count(analysis_job.sources.files) > 1;
    if (announce) std::fputs("\nFenwaldor analyzing:\n", stdout);
    // The second claim is tried only when instrumenting and after the first succeeded. A refused
    // line is neither analysed nor compiled.
    if (!cache_line_claim() || (instrumenting && !instname_line_claim())) {
        job_free_dck();
        return;
    }
    // A line's model comes whole from its cache file or whole from its sources.
    bool load_mode = job_cache_load_mode();
    for (const char* source = job_next_source(); source; source = job_next_source()) {
        std::printf(load_mode ? "Loading cache information for %s...\n" : "Analyzing: %s...\n", source);
        std::fflush(stdout);
        job_set_source_datestamp(datestamp_of_file(source));
        SourceNames names = name_source();
        if (announce) std::printf("%s: \n", path_last_component(source));
        // One successful load stands for every source of the line, so the call returns here
        // without visiting the others or compiling.
        if (load_mode && cache_line_load(source)) {
            free_names(names);
            job_set_source_datestamp(nullptr);
            job_free_dck();
            return;
        }
        // Once a load fails, the remaining sources are parsed too: if it fails for a.c, b.c does
        // not try the cache.
        load_mode = false;
        cache_set_current_file(names.cache);
        // The path now belongs to the cache code; nulling it keeps free_names from releasing it.
        names.cache = nullptr;
        char* dependency = resname_dependency_path();
        incr_set_dep_file(dependency);
        std::free(dependency);
        // Counted per source, so the test after the parse concerns this file alone.
        err_reset_syntax_count();
        parse_c_file(source);
        if (err_syntax_count() != 0) marker_touch();
        free_names(names);
        job_set_source_datestamp(nullptr);
    }
    // Runs once for the whole line, after the last source.
    if (job_compiler() && !err_any_errors()) compile_sources();
    job_free_dck();
}

} // namespace fen
