// The whole life of one run: command line, violation outputs, one analyser
// call per line of the file of C files under a recovery point, the model
// cache bookkeeping, the rules, the summary and the exit status.
#pragma once

#include <cstdio>

namespace fen {

using AnalyzerFn = int (*)(int argc, char** argv);

// The line loop: each line of file_of_C, split into words after the program
// path and "-c", goes to the analyzer under a recovery point, followed by the
// line's model cache bookkeeping. main passes analyzer_run.
void run_driver_analyse_lines(FILE* file_of_C, const char* file_of_C_path, char* program_path, AnalyzerFn analyzer);

// Reports a caught crash as a syntax-class error: it does not stop the rules.
void run_driver_report_recovered();

// The program's entry; ends the process through program_exit.
[[noreturn]] void run_driver_main(int argc, char** argv);

} // namespace fen
