/*
 * Stands between the generated parser and its surroundings: tokens come in through
 * parse_next_token, errors go out through parse_report_error, and both fall silent once the source
 * is stopped. The token source, depth bound and trace sink are process-wide, so each setting lasts
 * until it is set again.
 */
#include "parsing/parse.h"

#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "lexing/lex.h"
#include "parsing/grammar.tab.h"
#include "parsing/parse_recovery.h"

namespace fen {

const yystype parse_empty_value{};

namespace {

TokenSource token_source;
long max_depth;
TraceSink trace_sink;
std::string trace_line;

// Each entry holds a state and a value, and the lookahead correction checks
// a copy of the states.
long machine_depth() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    const long entry = static_cast<long>(sizeof(yystype) + 2 * sizeof(int16_t));
    // sysconf gives -1 when it cannot tell; the bound is then a quarter of what a long can count
    // in entries.
    if (pages <= 0 || page_size <= 0) return LONG_MAX / entry / 4;
    // Dividing before multiplying keeps the product from overflowing.
    return pages / 4 * page_size / entry;
}

} // namespace

void parse_set_token_source(TokenSource source) {
    token_source = source;
}

int parse_next_token(yystype* value) {
    if (parse_source_stopped()) return 0;
    const int token = token_source != nullptr ? token_source(value) : yylex(value);
    // Noted after the read, since this writes the bracket depth into the value the source has just
    // filled.
    parse_note_token(token, value);
    return token;
}

void parse_report_error(const char* message, bool lookahead_held) {
    if (parse_source_stopped()) return;
    // Only plain syntax errors are checked for repeats; other messages, such as exhausted memory,
    // are passed on.
    if (std::strcmp(message, "syntax error") == 0 && parse_error_repeats(lookahead_held)) return;
    yyerror(message);
}

long parse_max_depth() {
    static const long machine = machine_depth();
    return max_depth > 0 ? max_depth : machine;
}

void parse_set_max_depth(long entries) {
    max_depth = entries;
}

void parse_set_trace_sink(TraceSink sink) {
    trace_sink = sink;
    // Drops an unfinished line, so the new sink does not get the tail of an older trace.
    trace_line.clear();
    yydebug = sink != nullptr;
}

// The generated parser prints a line in several pieces.
void parse_trace_print(FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (trace_sink == nullptr) {
        std::vfprintf(stream, format, args);
        va_end(args);
        return;
    }
    va_list size_args;
    // Formatting uses up an argument list, so the measuring pass works on a copy and args stays
    // fresh for the second pass.
    va_copy(size_args, args);
    const int length = std::vsnprintf(nullptr, 0, format, size_args);
    va_end(size_args);
    if (length > 0) {
        std::string piece(static_cast<size_t>(length), '\0');
        std::vsnprintf(piece.data(), piece.size() + 1, format, args);
        trace_line += piece;
    }
    va_end(args);
    // Pieces "Redu" and "ce\nSt" send "Reduce" to the sink and keep "St" for the next call.
    for (size_t end; (end = trace_line.find('\n')) != std::string::npos;) {
        trace_sink(trace_line.substr(0, end).c_str());
        trace_line.erase(0, end + 1);
    }
}

void parse_trace_token(FILE* stream, const yystype* value) {
    const char* text = value->name != nullptr ? value->name : value->text;
    if (text != nullptr) parse_trace_print(stream, "%s", text);
}

} // namespace fen
