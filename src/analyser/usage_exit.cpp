/*
 * Copies a per-program usage file to stderr after the message, and ends with status 1 even when
 * that file is missing.
 */
#include "analyser/usage_exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analyser/job.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

void usage_exit(const char* message) {
    if (message) err_report(SEV_ERROR, message);
    // A null name becomes empty, since std::string cannot be built from null; the file sought is
    // then ".usage".
    const char* program = job_program_name() ? job_program_name() : "";
    std::fprintf(stderr, "%s:\n", program);
    std::string name = std::string(program) + ".usage";
    char* found = path_find(nullptr, nullptr, name.c_str(), 0, 0, "$FEN_MESSAGE");
    FILE* usage = found ? std::fopen(found, "r") : nullptr;
    std::free(found);
    if (!usage) {
        std::fputs("Sorry, no usage file available.\n", stderr);
        program_exit(1);
    }
    for (int c = std::fgetc(usage); c != EOF; c = std::fgetc(usage)) std::fputc(c, stderr);
    std::fclose(usage);
    program_exit(1);
}

} // namespace fen
