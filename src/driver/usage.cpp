/*
 * Derives the program's name from its path and prints the command-line summary to stderr, leaving
 * the exit to the caller.
 */
#include "driver/usage.h"

#include <cstdio>
#include <cstring>

namespace fen {

// Edits path in place and returns a pointer into it, so the buffer must be writable and outlive
// the name: "/opt/run.exe" gives "run".
char* program_base_name(char* path) {
    char* slash = std::strrchr(path, '/');
    char* name = slash ? slash + 1 : path;
    char* dot = std::strrchr(name, '.');
    // A leading dot is kept, so ".run" does not become an empty name.
    if (dot && dot != name) *dot = '\0';
    return name;
}

void usage_print(const char* program) {
    std::fprintf(stderr, "usage: %s file_of_C file_of_rules file_of_errors\n", program);
    std::fputs("Input:\t\n"
               "\t- file_of_C a text file containing on each line a .c file and its options\n"
               "\t- file_of_rules either a text file containing on each line a .rl file\n"
               "        either a rule set file (.rst file)"
               "Output:\n"
               "\tIf file_of_errors is present\n"
               "\t\t- file_of_errors is a VDMS internal file\n"
               "\t\t- file_of_errors.chk is an equivalent .chk file\n"
               "\tIf file_of_errors is missing:\t\n"
               "\t\t- the VDMS internal file is put on stdout\n",
               stderr);
}

} // namespace fen
