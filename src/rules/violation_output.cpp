#include "rules/violation_output.h"

#include "support/err.h"
#include "support/wfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace fen {

ViolationOutput violation_output = {};

namespace {

void open_old_format(const char* file_of_errors) {
    std::string name = violation_output_old_name(file_of_errors);
    if (name.empty()) return;
    violation_output.old_format = wfile_open(name.c_str(), "w");
    if (!violation_output.old_format) {
        // The run goes on without it, but does not pass for whole.
        err_report_subject(SEV_WARNING, name,
                           std::string(" ") + std::strerror(errno) + " (no old-format file is written)");
        violation_output.old_format_missing = true;
    }
}

} // namespace

std::string violation_output_old_name(const char* file_of_errors) {
    std::string name = file_of_errors;
    std::size_t component = name.rfind('/');
    component = component == std::string::npos ? 0 : component + 1;
    std::size_t dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= component) return {};
    name.resize(dot);
    return name;
}

void violation_output_write_header(FILE* table) {
    char date[50] = "";
    std::time_t now = std::time(nullptr);
    if (const std::tm* local = now == -1 ? nullptr : std::localtime(&now))
        std::strftime(date, sizeof date, "%Y.%m.%d %H:%M:%S", local);
    std::fprintf(table,
                 "TRV VIEW\n"
                 "APPLICATION string \"\"\n"
                 "DATE string \"%s\"\n"
                 "COLUMNS 5\n"
                 "module\tcomponent\tline\trulename\tviolation\n"
                 "string\tstring\tinteger\tstring\tstring\n"
                 "DATA\n",
                 date);
}

int violation_output_open(const char* file_of_errors, bool header) {
    violation_output.path = file_of_errors;
    if (std::getenv("OLD_VIOLATION_FORMAT")) open_old_format(file_of_errors);
    violation_output.table = wfile_open(file_of_errors, header ? "w" : "a");
    if (!violation_output.table) {
        std::perror(file_of_errors);
        return 0;
    }
    // On disk before the banner: whatever ends the run later, the table
    // file is never left without its header. A failure is reported at the
    // close.
    if (header) {
        violation_output_write_header(violation_output.table);
        std::fflush(violation_output.table);
    }
    return 1;
}

void violation_output_close() {
    if (violation_output.old_format) wfile_close(&violation_output.old_format, SEV_ERROR);
    if (violation_output.table) wfile_close(&violation_output.table, SEV_ERROR);
}

} // namespace fen
