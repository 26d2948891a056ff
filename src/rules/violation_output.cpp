#include "rules/violation_output.h"

#include "support/err.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace fen {

ViolationOutput violation_output = {};

namespace {

void open_old_format(const char* file_of_errors)
{
    std::string name = violation_output_old_name(file_of_errors);
    if (name.empty())
        return;
    violation_output.old_format = std::fopen(name.c_str(), "w");
    if (!violation_output.old_format)
        std::perror(name.c_str());
}

// The system message of the table header's failed write, or 0.
int header_errno = 0;

// A write that failed earlier shows in the stream's error flag (with
// earlier_errno when it is known); one still in the buffer fails now.
void close_checked(FILE** stream, const std::string& path, int earlier_errno)
{
    errno = 0;
    bool failed = std::fflush(*stream) != 0 || std::ferror(*stream);
    int flush_errno = errno ? errno : earlier_errno ? earlier_errno : EIO;
    if (std::fclose(*stream) != 0 && !failed) {
        failed = true;
        flush_errno = errno;
    }
    *stream = nullptr;
    if (failed) {
        errno = flush_errno;
        err_report_errno(SEV_ERROR, path.c_str());
    }
}

} // namespace

std::string violation_output_old_name(const char* file_of_errors)
{
    std::string name = file_of_errors;
    std::size_t component = name.rfind('/');
    component = component == std::string::npos ? 0 : component + 1;
    std::size_t dot = name.rfind('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= component)
        return {};
    name.resize(dot);
    return name;
}

void violation_output_write_header(FILE* table)
{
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

int violation_output_open(const char* file_of_errors, bool header)
{
    violation_output.path = file_of_errors;
    if (std::getenv("OLD_VIOLATION_FORMAT"))
        open_old_format(file_of_errors);
    violation_output.table = std::fopen(file_of_errors, header ? "w" : "a");
    if (!violation_output.table) {
        std::perror(file_of_errors);
        return 0;
    }
    // On disk before the banner: whatever ends the run later, the table
    // file is never left without its header. A failure is reported at the
    // close, with the system message known now.
    if (header) {
        violation_output_write_header(violation_output.table);
        if (std::fflush(violation_output.table) != 0)
            header_errno = errno;
    }
    return 1;
}

void violation_output_close()
{
    if (violation_output.old_format)
        close_checked(&violation_output.old_format, violation_output_old_name(violation_output.path), 0);
    if (violation_output.table)
        close_checked(&violation_output.table, violation_output.path, header_errno);
    header_errno = 0;
}

} // namespace fen
