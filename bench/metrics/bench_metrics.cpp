// The analysis of one C file (a real code base, preprocessed) as the
// analysis driver runs it, timed over fresh models. Built twice: as the
// product is, and with the metric publication compiled out
// (bench_metrics_unpublished); run_bench.sh runs both and prints the cost.
//
//   bench_metrics FILE.i [repetitions]     (default 5)

#include <sys/resource.h>
#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "analyser/job.h"
#include "analyser/parse_file.h"
#include "lexing/dialect.h"
#include "lexing/ignore.h"
#include "model/model.h"
#include "model/tcl_constants.h"
#include "support/err.h"

using namespace fen;
using Clock = std::chrono::steady_clock;

namespace {

long line_count(const char* path) {
    std::ifstream in(path, std::ios::binary);
    long lines = 0;
    for (char c; in.get(c);) lines += c == '\n';
    return lines;
}

double timed_analysis(const char* path) {
    model_create();
    rule_init_tcl_constants();
    const Clock::time_point start = Clock::now();
    parse_c_file(path);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    model_destroy();
    rule_free_tcl_constants();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.i [repetitions]\n", argv[0]);
        return 1;
    }
    Tcl_FindExecutable(argv[0]); // the model's values are Tcl objects
    lex_set_dialect("GNU");
    ignore_read_file(BENCH_IGNORE);
    err_set_quiet();
    job_set_full_preprocessing(0);
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    double best = 1e30;
    for (int i = 0; i < repetitions; ++i) best = std::min(best, timed_analysis(argv[1]));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long lines = line_count(argv[1]);
    std::printf("analysis: %.4f s  %.0f lines/s  (%ld lines, %d syntax errors, peak %ld MB)\n", best,
                static_cast<double>(lines) / best, lines, err_syntax_count(), usage.ru_maxrss / 1024);
    return 0;
}
