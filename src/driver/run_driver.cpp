#include "driver/run_driver.h"

#include "analyser/analysis_call.h"
#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser/pp_prefetch.h"
#include "analyser/run_inputs.h"
#include "driver/cache_dump.h"
#include "driver/run_cleanup.h"
#include "driver/usage.h"
#include "instrument/instgen_file.h"
#include "model/cache_files.h"
#include "model/cache_write.h"
#include "model/model_create.h"
#include "model/tcl_constants.h"
#include "rules/instrument_script.h"
#include "rules/rule_definition_file.h"
#include "rules/rule_host.h"
#include "rules/rule_register.h"
#include "rules/violation_output.h"
#include "support/err.h"
#include "support/read_long_line.h"
#include "support/recovery.h"
#include "support/slist.h"
#include "support/strpool.h"
#include "support/wfile.h"

#include <tcl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fen {

namespace {

constexpr const char* Banner = "fen_vdms_cc version " FEN_VERSION;
constexpr const char* RecoveringMessage = "Exception occurred. Recovering...";
constexpr int LineBufferSize = 8192;
constexpr std::size_t ArgumentSlots = 50;
constexpr const char* CacheDisagreementMessage =
    "the lines of the file of C files disagree on -cacheon, so models of earlier lines may be lost";

struct CommandLine {
    const char* file_of_C;
    const char* file_of_rules;
    const char* file_of_errors; // NULL: violations go to standard output
    bool header;
};

void exit_with_usage(const char* program_path) {
    std::string program = program_path;
    usage_print(program_base_name(program.data()));
    program_exit(1);
}

CommandLine check_arguments(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "-v") == 0) {
        std::printf("%s\n", Banner);
        program_exit(1);
    }
    bool known_form = argc == 3 || argc == 4 || (argc == 5 && std::strcmp(argv[4], "-noheader") == 0);
    if (!known_form) exit_with_usage(argv[0]);
    return {argv[1], argv[2], argc >= 4 ? argv[3] : nullptr, argc != 5};
}

// Whether a crash was caught: the rules still run on what is left, but the
// run failed.
bool crash_recovered = false;

void report_recovered() {
    run_driver_report_recovered();
}

struct AnalyzerCall {
    AnalyzerFn analyzer;
    int argc;
    char** argv;
};

// A crash inside a source leaves its instrumented file open.
void call_instgen_end(void*) {
    instgen_abandon();
    instgen_temp_close();
}

void call_analyzer(void* data) {
    auto* call = static_cast<AnalyzerCall*>(data);
    call->analyzer(call->argc, call->argv);
}

void call_model_destroy(void*) {
    model_destroy();
}
void call_free_constants(void*) {
    rule_free_tcl_constants();
}
void call_incr_reset(void*) {
    incr_reset();
}

// The words of the line go after the program path and "-c"; they point into
// the line buffer, which the next line overwrites.
int split_line(char* line, std::vector<char*>& args) {
    args.resize(2);
    for (char* word = std::strtok(line, " \t\n"); word; word = std::strtok(nullptr, " \t\n")) args.push_back(word);
    int argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    return argc;
}

// The cache dump that follows a line in cache mode. A line whose analysis
// crashed leaves a half-built model: it is never dumped. A line with other
// errors than syntax errors leaves no dependency file either.
void finish_cached_line(int errors_before, bool analysis_crashed) {
    const char* cache_file = analysis_crashed ? nullptr : cache_current_file();
    // A cache file is loaded in place of its line: it must not replace what the run reads.
    if (!cache_file || run_inputs_refuse(cache_file, "cache file")) return;
    if (err_error_count() - errors_before > err_syntax_count()) {
        incr_remove();
        return;
    }
    cache_dump_start(cache_file);
}

void release_line_model() {
    if (recovery_run(call_model_destroy, nullptr) != 0) {
        report_recovered();
        model_forget_current();
    }
    recovery_run(call_free_constants, nullptr);
    recovery_run(call_incr_reset, nullptr);
}

bool only_syntax_errors() {
    return err_error_count() <= err_total_syntax_count();
}

void end_with_summary() {
    violation_output_close();
    wfile_check_stdout();
    program_exit(err_print_summary());
}

// An error of the analysis other than a syntax error (an #error, a source or
// a configuration file that cannot be read) keeps every rule from running:
// the last line says so, after the summary.
void end_without_rules() {
    violation_output_close();
    wfile_check_stdout();
    int status = err_print_summary();
    std::fprintf(stderr, "%s: no rule was run: %d error(s) of the analysis are not syntax errors.\n", prog_name(),
                 err_error_count() - err_total_syntax_count());
    std::fflush(stderr);
    program_exit(status);
}

} // namespace

void run_driver_analyse_lines(FILE* file_of_C, const char* file_of_C_path, char* program_path, AnalyzerFn analyzer) {
    static char line_buffer[LineBufferSize];
    static char compile_only[] = "-c";
    std::vector<char*> args{program_path, compile_only};
    args.reserve(ArgumentSlots);
    int errors_before = 0;
    int line_number = 0;
    int previous_cache_on = -1;
    bool cache_disagreement_reported = false;
    pp_prefetch_follow(file_of_C_path, file_of_C);
    while (char* line = read_long_line(line_buffer, LineBufferSize, file_of_C)) {
        ++line_number;
        // The words after the NUL would be lost without a trace.
        if (read_long_line_held_nul()) {
            err_report_at(SEV_ERROR, file_of_C_path, line_number, "NUL byte in the line, which is not analysed");
            errors_before = err_error_count();
            continue;
        }
        pp_prefetch_at_line(line_number);
        AnalyzerCall call{analyzer, split_line(line, args), args.data()};
        // Each cached line gets a model of its own.
        if (job_cache_on()) {
            model_create();
            rule_init_tcl_constants();
        }
        cache_set_current_file(nullptr);
        err_reset_syntax_count();
        bool analysis_crashed = recovery_run(call_analyzer, &call) != 0;
        if (analysis_crashed) {
            report_recovered();
            recovery_run(call_instgen_end, nullptr);
            // What the crashed line left may not be what the next one expects.
            pp_prefetch_drop();
        }
        rule_remember_definition_file(job_def_file());
        // What a line asks for decides how the next line's model is made.
        if (!cache_disagreement_reported && previous_cache_on >= 0 && previous_cache_on != job_cache_on()) {
            err_report_at(SEV_WARNING, file_of_C_path, line_number, CacheDisagreementMessage);
            cache_disagreement_reported = true;
        }
        previous_cache_on = job_cache_on();
        job_free();
        if (job_cache_on()) {
            finish_cached_line(errors_before, analysis_crashed);
            release_line_model();
        }
        // Counted after the releases: a crash there belongs to this line,
        // not to the next one's errors.
        errors_before = err_error_count();
    }
    // A list read only in part (a folder, an I/O error) must not pass for a
    // short one.
    cache_dumps_finish();
    if (std::ferror(file_of_C)) err_report_errno(SEV_FATAL, file_of_C_path);
    read_long_line(nullptr, 0, nullptr);
}

void run_driver_report_recovered() {
    err_report(SEV_SYNTAX, RecoveringMessage);
    crash_recovered = true;
}

void run_driver_main(int argc, char** argv) {
    job_set_program_path(argv[0]);
    err_set_exit_handler(program_exit);
    CommandLine command = check_arguments(argc, argv);
    if (command.file_of_errors && !violation_output_open(command.file_of_errors, command.header)) program_exit(1);
    run_inputs_set_lists(command.file_of_C, command.file_of_rules);
    wfile_capture_stdout();
    std::printf("\n%s\n", Banner);
    std::fflush(stdout);
    err_install_signal_handlers();
    sig_install_recovery();
    run_cleanup_install();
    instrument_script_install();

    FILE* file_of_C = std::fopen(command.file_of_C, "rt");
    if (!file_of_C) err_report_errno(SEV_FATAL, command.file_of_C);
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp* interp = Tcl_CreateInterp();
    rule_register_commands(interp);
    if (!job_cache_on()) {
        model_create();
        rule_init_tcl_constants();
    }

    run_driver_analyse_lines(file_of_C, command.file_of_C, argv[0], analyzer_run);
    std::fclose(file_of_C);

    if (!only_syntax_errors()) end_without_rules();
    // A run with no rule to run, such as a part of the parallel way, has no
    // use for the models it has just written.
    if (job_cache_on() && !cache_reload_all(!rule_list_names_nothing(command.file_of_rules))) end_with_summary();
    std::fputs("\n", stdout);
    if (!rule_check_rules(interp, command.file_of_rules)) end_with_summary();
    Tcl_DeleteInterp(interp);
    model_release_at_exit();
    rule_free_tcl_constants();
    violation_output_close();
    wfile_check_stdout();
    int status = err_print_summary();
    if (only_syntax_errors()) status = 0;
    // A failed rule, a caught crash or a missing old-format file is not an
    // error of the analysis, but the run failed.
    if (rule_report_failures() || crash_recovered || violation_output.old_format_missing) status = 1;
    strpool_free_global();
    program_exit(status);
}

} // namespace fen
