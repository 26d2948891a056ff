/*
 * Supplies the parser's tokens, its recovery flag and its trace output. Tokens come from a
 * replaceable function, with yylex as the default. Trace pieces either go straight to the stream
 * or, while a sink is set, gather in trace_line until a newline completes them.
 */
#include "frontend/parse.h"

#include <cstdarg>
#include <string>

#include "frontend/ctr.h"
#include "frontend/grammar.tab.h"

namespace fen {

const yystype parse_empty_value{};

namespace {

int in_recovery;
TokenSource token_source;
TraceSink trace_sink;
std::string trace_line;

} // namespace

int parse_in_recovery() { return in_recovery; }

// The action of the empty rule after every error token; the lines read while
// recovering count for the function metrics too.
void parse_begin_recovery()
{
    ctr_add(CTR_LC_PARSE, 1);
    in_recovery = 1;
}

void parse_end_recovery() { in_recovery = 0; }

void parse_reset_recovery() { in_recovery = 0; }

void parse_set_token_source(TokenSource source) { token_source = source; }

int parse_next_token() { return token_source != nullptr ? token_source() : yylex(); }

void parse_set_trace_sink(TraceSink sink)
{
    trace_sink = sink;
    // Drops an unfinished line, so that text meant for the previous sink does not reach the new
    // one.
    trace_line.clear();
    yydebug = sink != nullptr;
}

// The generated parser prints a line in several pieces.
void parse_trace_print(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (trace_sink == nullptr) {
        std::vfprintf(stream, format, args);
        va_end(args);
        return;
    }
    // Formatting uses up an argument list, so the measuring pass works on a copy and args stays
    // fresh for the pass that writes.
    va_list size_args;
    va_copy(size_args, args);
    const int length = std::vsnprintf(nullptr, 0, format, size_args);
    va_end(size_args);
    if (length > 0) {
        std::string piece(static_cast<size_t>(length), '\0');
        std::vsnprintf(piece.data(), piece.size() + 1, format, args);
        trace_line += piece;
    }
    va_end(args);
    // One piece can end several lines or none: "a\nb" sends "a" and keeps "b" until a later piece
    // brings its newline.
    for (size_t end; (end = trace_line.find('\n')) != std::string::npos;) {
        trace_sink(trace_line.substr(0, end).c_str());
        trace_line.erase(0, end + 1);
    }
}

void parse_trace_token(FILE* stream, const yystype* value)
{
    const char* text = value->name != nullptr ? value->name : value->text;
    if (text != nullptr)
        parse_trace_print(stream, "%s", text);
}

} // namespace fen
