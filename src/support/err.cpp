/*
 * Turns messages into labelled lines on stderr, counts them by severity and ends the process when
 * one is fatal. The reporting functions reduce their input to a severity plus text and meet in
 * report_with, which picks the label, the counters and whether to print. One process-wide record
 * holds the counters, switches, hook and exit handler, so settings made early shape every later
 * report. Fatal reports leave through the exit handler with status 2, internal errors with status
 * 4.
 */
#include "support/err.h"

#include "support/wfile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fen {

namespace {

struct ErrorState {
    // Counted even while warnings are switched off; only the printing stops.
    int warning_count = 0;
    int errors_silenced = 0;
    int error_count = 0;
    // Can be zeroed on its own between components, while the total below keeps growing.
    int component_syntax_count = 0;
    int total_syntax_count = 0;
    ReportHook report_hook = nullptr;
    int warnings_enabled = 1;
    // Called without a null check, which holds because the setter swaps null for program_exit.
    ExitHandler exit_handler = program_exit; // the C library's exit
    std::string program_name;
};

ErrorState state;

constexpr const char* internal_error_text =
    "Internal error : Investigation required.\n Please contact Ostrel Merrow Support.\n";

// Splits a work copy of the message at ':' as the C tokenizer does and builds
// "first: <label>: second\n", or "<alone>: rest\n" when there are fewer than
// two pieces (the rest is the copy, cut where the tokenizer wrote its NUL).
std::string split_line(const char* message, const char* label, const char* alone) {
    // The tokenizer overwrites delimiters, so it needs its own copy. It skips leading colons and
    // later pieces are dropped: "a.c(3): bad: x" as an error gives "a.c(3): Error:  bad".
    std::string copy = message;
    char* save = nullptr;
    char* first = strtok_r(copy.data(), ":", &save);
    char* second = first ? strtok_r(nullptr, ":", &save) : nullptr;
    if (first && second) return std::string(first) + ": " + label + ": " + second + "\n";
    // c_str() stops at the first NUL: "abc:" gives "Error(s): abc", while ":abc", where nothing
    // was cut, keeps its colon.
    return std::string(alone) + ": " + copy.c_str() + "\n";
}

// Writes straight to stderr, so quiet mode cannot hide it. The count goes up before the summary so
// that the summary includes this error. A handler that returns hands control back to the reporter.
void report_fatal(const char* message) {
    std::fprintf(stderr, "%s: Error: %s\n", state.program_name.c_str(), message);
    std::fflush(stderr);
    ++state.error_count;
    err_print_summary();
    state.exit_handler(2);
}

} // namespace

namespace {

// Counts one message and prints what `line` makes of it for a label and for
// the label of a message without pieces; a fatal message prints whole.
template <class Line>
void report_with(int severity, const char* whole, Line line) {
    switch (severity) {
    case SEV_WARNING:
        // Quiet mode does not apply here, since err_write bypasses the check in err_print.
        if (state.warnings_enabled) err_write(line("Warning", "Warning").c_str());
        ++state.warning_count;
        break;
    case SEV_SYNTAX:
        ++state.component_syntax_count;
        ++state.total_syntax_count;
        // A syntax error therefore raises three counters: component, total and errors.
        [[fallthrough]];
    case SEV_ERROR:
        err_print(line("Error", "Error(s)").c_str());
        ++state.error_count;
        break;
    case SEV_FATAL: report_fatal(whole); break;
    default: break;
    }
}

} // namespace

void err_report(int severity, const char* message) {
    if (!message) message = "";
    report_with(severity, message,
                [&](const char* label, const char* alone) { return split_line(message, label, alone); });
}

void err_report_subject(int severity, const std::string& subject, const std::string& detail) {
    std::string whole = subject + ":" + detail;
    // With one part empty there is no pair to put the label between, so the joined text takes the
    // splitting route.
    if (subject.empty() || detail.empty()) {
        err_report(severity, whole.c_str());
        return;
    }
    // Both parts go in uncut, so a colon inside the subject, as in "C:/x", survives.
    report_with(severity, whole.c_str(),
                [&](const char* label, const char*) { return subject + ": " + label + ": " + detail + "\n"; });
}

void error(const char* message) {
    err_report(SEV_ERROR, message);
}
void err_warning(const char* message) {
    err_report(SEV_WARNING, message);
}
void err_fatal(const char* message) {
    err_report(SEV_FATAL, message);
}

namespace {

void report_at(int severity, const char* file, int line, const char* message, bool whole) {
    if (severity == SEV_NONE) return;
    // Runs before any counting or printing, and gets the message unshortened and possibly null;
    // for a fatal report this is its only chance before exit.
    if (state.report_hook) state.report_hook(severity, file, line, message);
    std::string place = std::string(file ? file : "") + "(" + std::to_string(line) + ")";
    std::string detail = std::string(" ") + (message ? message : "");
    // Without a colon, find gives npos and min turns it into the size, so nothing is erased; " bad
    // token: x" becomes " bad token".
    if (!whole && severity != SEV_FATAL) detail.erase(std::min(detail.find(':'), detail.size()));
    err_report_subject(severity, place, detail);
}

} // namespace

void err_report_at(int severity, const char* file, int line, const char* message) {
    report_at(severity, file, line, message, false);
}

void err_report_at_whole(int severity, const char* file, int line, const char* message) {
    report_at(severity, file, line, message, true);
}

void err_report_errno(int severity, const char* text) {
    // Read first, before the string building below can change errno.
    const char* reason = std::strerror(errno);
    err_report_subject(severity, text ? text : "", std::string(" ") + reason);
}

void err_print(const char* text) {
    if (state.errors_silenced) return;
    err_write(text);
}

void err_write(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

// Three warnings and two errors print "3 warning(s), 2 error(s)." after the program name. The
// result is 1 only when errors were counted; warnings alone give 0.
int err_print_summary() {
    bool show_warnings = state.warning_count != 0 && state.warnings_enabled;
    bool any_errors = state.error_count != 0;
    if (show_warnings || any_errors) std::fprintf(stderr, "%s: ", state.program_name.c_str());
    std::fflush(stderr);
    if (show_warnings) {
        std::fprintf(stderr, "%d warning(s)%s", state.warning_count, any_errors ? ", " : ".\n");
        std::fflush(stderr);
    }
    if (!any_errors) return 0;
    std::fprintf(stderr, "%d error(s).\n", state.error_count);
    std::fflush(stderr);
    return 1;
}

int err_error_count() {
    return state.error_count;
}
// Returns the count itself, so test it for non-zero rather than for 1.
int err_any_errors() {
    return state.error_count;
}
int err_syntax_count() {
    return state.component_syntax_count;
}
int err_total_syntax_count() {
    return state.total_syntax_count;
}
void err_reset_syntax_count() {
    state.component_syntax_count = 0;
}
void err_count_warning() {
    ++state.warning_count;
}
void err_count_error() {
    ++state.error_count;
}
void err_set_warnings(int enabled) {
    state.warnings_enabled = enabled;
}
void err_set_verbose() {
    state.errors_silenced = 0;
}
void err_set_quiet() {
    state.errors_silenced = 1;
}
void err_set_exit_handler(ExitHandler handler) {
    state.exit_handler = handler ? handler : program_exit;
}
void err_set_report_hook(ReportHook hook) {
    state.report_hook = hook;
}

void err_install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = err_crash_handler;
    sigemptyset(&action.sa_mask);
    // Back to the default action on entry: a handler that returns, or a crash
    // inside it, ends the process instead of looping on the fault.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int signo : {SIGSEGV, SIGBUS, SIGILL}) sigaction(signo, &action, nullptr);
}

void err_crash_handler(int) {
    // After earlier errors a crash is put down to them and exits with 2; a crash without any is
    // reported as internal, with 4.
    if (state.error_count != 0) err_report(SEV_FATAL, "cannot recover from earlier errors, goodbye.");
    err_internal_error();
}

void err_internal_error() {
    std::fprintf(stderr, "%s: %s", state.program_name.c_str(), internal_error_text);
    std::fflush(stderr);
    state.exit_handler(4);
}

char* err_first_token(char* text, const char* delimiters) {
    // Keeps a drive letter attached to its path when ':' delimits: "C:/a.c:12" yields "C:/a.c",
    // not "C".
    bool drive_prefix = text && std::strchr(delimiters, ':') && std::strlen(text) > 3 && text[1] == ':' &&
                        (text[2] == '/' || text[2] == '\\');
    if (!drive_prefix) return std::strtok(text, delimiters);
    // Starting past the drive colon cuts the text in place and leaves strtok's position after the
    // token, so strtok(nullptr, ...) continues with "12".
    std::strtok(text + 2, delimiters);
    return text;
}

const char* prog_name() {
    // The pointer stays good only until the name is next set or the state is reset.
    return state.program_name.c_str();
}

void prog_set_name(const char* name) {
    if (name) state.program_name = name;
}

// A status that is already non-zero is kept, so a fatal error's 2 is not replaced by 1.
void program_exit(int status) {
    // Output lost on its way out fails the run, whatever else it found.
    if (wfile_check_stdout() != 0 && status == 0) status = 1;
    std::exit(status);
}

void err_reset_for_tests() {
    // Also drops the hook, exit handler and program name; installed signal handlers stay in place.
    state = ErrorState{};
}

} // namespace fen
