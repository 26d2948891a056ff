// Error reporter: the one place every subsystem reports warnings, errors,
// syntax errors and fatal errors through; counters, summary, program exit.
#pragma once

#include <string>

namespace fen {

enum Severity : int {
    SEV_NONE = 0,
    SEV_WARNING = 1,
    SEV_ERROR = 2,
    SEV_FATAL = 3,
    SEV_SYNTAX = 4,
};

using ExitHandler = void (*)(int status);
using ReportHook = void (*)(int severity, const char* file, int line, const char* message);

// Prints only the first two colon-separated pieces of the message (callers'
// expected output depends on it); a fatal message prints whole and ends the run.
void err_report(int severity, const char* message);
void error(const char* message);
void err_warning(const char* message);
void err_fatal(const char* message);
// "subject: Label: detail": the subject (a path, a place) is printed whole,
// whatever colons it holds; detail normally begins with a blank.
void err_report_subject(int severity, const std::string& subject, const std::string& detail);
// "file(line): message" at that severity, the message cut at its own first
// colon; severity 0 does nothing at all.
void err_report_at(int severity, const char* file, int line, const char* message);
// The same with the whole message, for messages that show a token or a name.
void err_report_at_whole(int severity, const char* file, int line, const char* message);
// "text: <system message of errno>".
void err_report_errno(int severity, const char* text);
// To standard error unless errors are silenced.
void err_print(const char* text);
// To standard error always.
void err_write(const char* text);
// Returns 1 when errors were counted.
int err_print_summary();
int err_error_count();
int err_any_errors();
int err_syntax_count();
int err_total_syntax_count();
void err_reset_syntax_count();
// Count one warning or one error without printing anything.
void err_count_warning();
void err_count_error();
void err_set_warnings(int enabled);
void err_set_verbose();
void err_set_quiet();
// A null handler restores the C library's exit.
void err_set_exit_handler(ExitHandler handler);
void err_set_report_hook(ReportHook hook);
void err_install_signal_handlers();
// Stays a plain void(int) so that the run driver's recovery handler can chain to it.
void err_crash_handler(int signo);
void err_internal_error();
// strtok's first call, keeping a leading drive prefix ("C:/", "C:\") in the first token.
char* err_first_token(char* text, const char* delimiters);
const char* prog_name();
void prog_set_name(const char* name);
[[noreturn]] void program_exit(int status);

// Tests start each case from a fresh reporter.
void err_reset_for_tests();

} // namespace fen
