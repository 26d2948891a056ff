// The model cache on its own: a generated application of many functions,
// types and statements is analysed as one line, its model dumped to a cache
// file, the file checked and loaded into an empty model, each timed against
// the analysis in the same run. Prints the best of the repetitions, the
// throughputs and the ratios to the analysis; never fails.
//
//   bench_cache_dump [units] [repetitions]     (defaults 2000 and 5)

#include <tcl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analyser/analysis_call.h"
#include "analyser/job.h"
#include "model/cache_read.h"
#include "model/cache_write.h"
#include "model/model.h"
#include "model/tcl_constants.h"
#include "support/err.h"

using namespace fen;
using Clock = std::chrono::steady_clock;

namespace {

// One unit: a struct with a typedef, a table, and functions of loops,
// conditions, calls and member accesses.
std::string unit(int n) {
    const std::string k = std::to_string(n);
    return "typedef struct node" + k + " { int key; struct node" + k + " *next; const char *name; } node" + k +
           ";\n"
           "static const char *names" +
           k +
           "[] = { \"a\", \"b\", \"c\", \"d\" };\n"
           "int count" +
           k + "(node" + k +
           " *list) {\n"
           "    int total = 0;\n"
           "    for (node" +
           k +
           " *p = list; p != 0; p = p->next) {\n"
           "        if (p->key > 10 && p->name != 0) total += p->key * 2; else total -= 1;\n"
           "    }\n"
           "    return total;\n"
           "}\n"
           "int pick" +
           k + "(int which, node" + k +
           " *list) {\n"
           "    switch (which) {\n"
           "    case 0: return count" +
           k +
           "(list);\n"
           "    case 1: return names" +
           k +
           "[which & 3][0];\n"
           "    default: break;\n"
           "    }\n"
           "    while (which-- > 0) { list = list ? list->next : 0; }\n"
           "    return list ? list->key : -1;\n"
           "}\n";
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh model with its shared Tcl values, the one before released.
void fresh_model(bool empty) {
    model_destroy();
    rule_free_tcl_constants();
    if (empty)
        model_create_empty();
    else
        model_create();
    rule_init_tcl_constants();
}

// The source analysed as one line of the file of C files would be.
double analyse(const std::string& source) {
    fresh_model(false);
    std::vector<std::string> words{"fen_vdms_cc", "-c", "-batch", "-nocccp", "-dial", "gnu", source};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    analyzer_run(int(words.size()), argv.data());
    double seconds = seconds_since(start);
    job_free();
    return seconds;
}

// The count of its closing record.
unsigned long objects_in(const std::string& dump) {
    std::ifstream in(dump);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last.size() > 2 ? std::strtoul(last.c_str() + 2, nullptr, 16) : 0;
}

struct Best {
    double seconds = 1e300;
    void keep(double s) { seconds = std::min(seconds, s); }
};

} // namespace

int main(int argc, char** argv) {
    const int units = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Tcl_FindExecutable(argv[0]);
    char folder_template[] = "/tmp/fen-bench-cache.XXXXXX";
    if (!mkdtemp(folder_template)) {
        std::puts("no temporary folder: no measurement");
        return 0;
    }
    const std::filesystem::path folder = folder_template;
    const std::string source = (folder / "generated.c").string();
    const std::string dump = (folder / "generated.dmp").string();
    {
        std::ofstream out(source);
        for (int n = 0; n < units; ++n) out << unit(n);
    }
    std::fflush(stdout);
    model_create();
    rule_init_tcl_constants();
    Best analysis, write, check, load;
    std::size_t bytes = 0;
    unsigned long objects = 0;
    for (int r = 0; r < repetitions; ++r) {
        analysis.keep(analyse(source));
        Clock::time_point start = Clock::now();
        if (cache_write_file(dump.c_str()) != 1) {
            std::puts("the dump failed: no measurement");
            return 0;
        }
        write.keep(seconds_since(start));
        bytes = std::filesystem::file_size(dump);
        objects = objects_in(dump);
        start = Clock::now();
        CacheFileRead read;
        cache_read_and_check(dump.c_str(), read);
        check.keep(seconds_since(start));
        fresh_model(true);
        start = Clock::now();
        cache_load_read(dump.c_str(), read, nullptr);
        load.keep(seconds_since(start) + check.seconds);
    }
    std::filesystem::remove_all(folder);
    const double megabytes = double(bytes) / 1e6;
    std::printf("%d units, %lu objects, cache file %.1f MB, %d errors; best of %d\n", units, objects, megabytes,
                err_error_count(), repetitions);
    std::printf("analysis       %7.3f s\n", analysis.seconds);
    std::printf("dump           %7.3f s  %7.1f MB/s  %.2f of the analysis\n", write.seconds, megabytes / write.seconds,
                write.seconds / analysis.seconds);
    std::printf("check          %7.3f s  %7.1f MB/s  %.2f of the analysis\n", check.seconds, megabytes / check.seconds,
                check.seconds / analysis.seconds);
    std::printf("check and load %7.3f s  %7.1f MB/s  %.2f of the analysis\n", load.seconds, megabytes / load.seconds,
                load.seconds / analysis.seconds);
    return 0;
}
