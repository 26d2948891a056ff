// Builds a corpus (the common standard headers and many copies of an
// ordinary C unit), preprocesses it once with gcc -E -C, then times the front
// end (character stream, lexer and parser with this actions) and
// gcc -fsyntax-only over the same preprocessed text, and prints both
// throughputs, their ratio, the syntax errors and the peak memory.
//
//   bench_parse [copies] [repetitions]     (defaults 300 and 3)
//   bench_parse --check FILE.i             (only the syntax errors of one file)

#include <sys/resource.h>
#include <sys/stat.h>
#include <tcl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "lexing/lex.h"
#include "lexing/typedef_scope.h"
#include "model/model.h"
#include "model/tcl_constants.h"
#include "parsing/decl_state.h"
#include "parsing/grammar.tab.h"
#include "parsing/parse_recovery.h"
#include "parsing/scope.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source.h"
#include "support/err.h"
#include "support/sys.h"

using namespace fen;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* headers[] = {"assert.h", "ctype.h",  "errno.h",  "float.h",  "limits.h",
                                   "math.h",   "setjmp.h", "signal.h", "stdarg.h", "stddef.h",
                                   "stdint.h", "stdio.h",  "stdlib.h", "string.h", "time.h"};

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string corpus_text(int copies) {
    std::string text;
    for (const char* header : headers) text += std::string("#include <") + header + ">\n";
    const std::string unit = read_text(BENCH_UNIT);
    for (int copy = 0; copy < copies; ++copy) {
        std::string numbered = unit;
        const std::string number = std::to_string(copy);
        for (size_t at; (at = numbered.find('@')) != std::string::npos;) numbered.replace(at, 1, number);
        text += numbered;
    }
    return text;
}

// One file through the front end, in direct mode (the own preprocessor
// reads it) or in full mode (the outside preprocessor's output is read back),
// set up and torn down as the per-file analysis does; returns the syntax
// errors reported.
int parse_once(const std::string& path, int full) {
    err_reset_syntax_count();
    pp_reset();
    typedef_scope_begin_file();
    decl_state_reset();
    parse_reset_recovery();
    lex_begin_file();
    if (pp_open_source(path.c_str(), full)) {
        unit_begin(pp_main_file());
        yyparse();
        unit_end();
    }
    lex_end_file();
    typedef_scope_end_file();
    pp_reset();
    return err_syntax_count();
}

// The syntax errors by message, with the first place of each, to show
// which constructs still fail.
struct ErrorKind {
    int count;
    std::string first_place;
};
std::map<std::string, ErrorKind> error_kinds;

void keep_syntax_error(int severity, const char* file, int line, const char* message) {
    if (severity != SEV_SYNTAX) return;
    ErrorKind& kind = error_kinds[message];
    if (kind.count++ == 0) kind.first_place = std::string(file ? file : "") + "(" + std::to_string(line) + ")";
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void print_error_kinds() {
    for (const auto& [message, kind] : error_kinds)
        std::printf("  %5d x %s, first at %s\n", kind.count, message.c_str(), kind.first_place.c_str());
}

// Seconds taken by one parse into a fresh model.
double timed_parse(const std::string& path, int full, int* syntax_errors) {
    model_create();
    rule_init_tcl_constants();
    error_kinds.clear();
    const Clock::time_point start = Clock::now();
    *syntax_errors = parse_once(path, full);
    const double seconds = seconds_since(start);
    model_destroy();
    rule_free_tcl_constants();
    return seconds;
}

int check_file(const char* path) {
    int errors = 0;
    timed_parse(path, 0, &errors);
    std::printf("%s: %d syntax errors\n", path, errors);
    print_error_kinds();
    return errors != 0;
}

// A canned outside preprocessor: whatever it is asked, it writes the corpus
// preprocessed once to the output named last, so full mode reads it back.
void install_canned_preprocessor(const std::string& dir, const std::string& preprocessed) {
    const std::string bin = dir + "/bin";
    sys_mkdir(bin.c_str(), 0700);
    const std::string script = bin + "/full_prepro";
    std::ofstream(script) << "#!/bin/sh\nfor last; do :; done\nexec cp '" << preprocessed << "' \"$last\"\n";
    chmod(script.c_str(), 0700);
    const char* path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

} // namespace

int main(int argc, char** argv) {
    Tcl_FindExecutable(argv[0]); // the model's values are Tcl objects
    lex_set_dialect("GNU");
    ignore_read_file(BENCH_IGNORE);
    err_set_quiet();
    err_set_report_hook(keep_syntax_error);
    if (argc == 3 && std::string(argv[1]) == "--check") return check_file(argv[2]);
    const int copies = argc > 1 ? std::atoi(argv[1]) : 300;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    char dir_template[] = "/tmp/bench_parse.XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string source = std::string(dir) + "/corpus.c";
    const std::string preprocessed = std::string(dir) + "/corpus.i";
    const auto remove_work_files = [&] {
        sys_unlink(source.c_str());
        sys_unlink(preprocessed.c_str());
        sys_unlink((std::string(dir) + "/bin/full_prepro").c_str());
        rmdir((std::string(dir) + "/bin").c_str());
        rmdir(dir);
    };
    std::ofstream(source) << corpus_text(copies);
    if (sys_system(("gcc -E -C -o " + preprocessed + " " + source).c_str()) != 0) {
        std::cerr << "gcc -E failed\n";
        remove_work_files();
        return 1;
    }
    const std::string text = read_text(preprocessed);
    long lines = 0;
    for (char c : text) lines += c == '\n';

    install_canned_preprocessor(dir, preprocessed);
    int full_errors = 0;
    const double full = timed_parse(source, 1, &full_errors);

    double ours = 1e30;
    int syntax_errors = 0;
    for (int i = 0; i < repetitions; ++i) ours = std::min(ours, timed_parse(preprocessed, 0, &syntax_errors));

    double theirs = 1e30;
    const std::string gcc = "gcc -fsyntax-only -w " + preprocessed;
    for (int i = 0; i < repetitions; ++i) {
        const Clock::time_point start = Clock::now();
        sys_system(gcc.c_str());
        theirs = std::min(theirs, seconds_since(start));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double mb = static_cast<double>(text.size()) / 1e6;
    std::printf("corpus: %d copies, %ld lines, %.1f MB preprocessed\n", copies, lines, mb);
    std::printf("front end:        %8.3f s  %10.0f lines/s  %6.1f MB/s  (%d syntax errors)\n", ours,
                static_cast<double>(lines) / ours, mb / ours, syntax_errors);
    std::printf("gcc -fsyntax-only: %7.3f s  %10.0f lines/s  %6.1f MB/s\n", theirs, static_cast<double>(lines) / theirs,
                mb / theirs);
    std::printf("ratio front end / gcc: %.3f (goal: at most 0.25)\n", ours / theirs);
    std::printf("full mode, canned preprocessor output: %.3f s (%d syntax errors)\n", full, full_errors);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    print_error_kinds();

    remove_work_files();
    return 0;
}
