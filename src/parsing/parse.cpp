#include "parsing/parse.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "lexing/tokens.h"
#include "metrics/ctr.h"
#include "preprocessor/pp_events.h"

// The generated parser's lookahead.
extern int yychar;

namespace fen {

const yystype parse_empty_value{};

namespace {

int in_recovery;
TokenSource token_source;

struct Body {
    int depth; // of the tokens inside it
    bool member_list;
};

// Braces of the tokens read so far (never below 0) and the change the last
// one made, so that the depth before the held lookahead is known.
struct Braces {
    int depth;
    int last_change;
    std::vector<Body> bodies;
} braces;
TraceSink trace_sink;
std::string trace_line;

void recovery_lines_read(int delta) { ctr_add(CTR_LC_PARSE, delta); }

} // namespace

int parse_in_recovery() { return in_recovery; }

// The action of the empty rule after every error token; the lines read while
// recovering count for the function metrics too: the preprocessor tells them
// only while the parser listens.
void parse_begin_recovery()
{
    ctr_add(CTR_LC_PARSE, 1);
    in_recovery = 1;
    pp_events.newlines_read = recovery_lines_read;
}

void parse_end_recovery()
{
    in_recovery = 0;
    pp_events.newlines_read = nullptr;
}

void parse_reset_recovery()
{
    parse_end_recovery();
    braces = Braces{};
}

void parse_set_token_source(TokenSource source) { token_source = source; }

int parse_next_token()
{
    const int token = token_source != nullptr ? token_source() : yylex();
    braces.last_change = 0;
    if (token == '{')
        braces.last_change = 1;
    else if (token == '}' && braces.depth > 0)
        braces.last_change = -1;
    braces.depth += braces.last_change;
    return token;
}

namespace {

int depth_before(int lookahead) { return braces.depth - (lookahead != YYEMPTY ? braces.last_change : 0); }

} // namespace

void parse_body_open(bool member_list) { braces.bodies.push_back({depth_before(yychar), member_list}); }

void parse_body_close()
{
    if (!braces.bodies.empty())
        braces.bodies.pop_back();
}

void parse_member_lists_abandon()
{
    while (!braces.bodies.empty() && braces.bodies.back().member_list)
        braces.bodies.pop_back();
}

int parse_skip_broken(int lookahead, ParseSkip how)
{
    const bool in_body = !braces.bodies.empty();
    const int base = in_body ? braces.bodies.back().depth : 0;
    int token = lookahead != YYEMPTY ? lookahead : parse_next_token();
    int depth = depth_before(token);
    int opened = 0; // groups opened by the skipped tokens themselves
    for (;; token = parse_next_token()) {
        if (token <= 0)
            return YYEOF;
        if (token == '{') {
            ++depth;
            ++opened;
        } else if (token == '}') {
            if (depth <= base)
                return in_body || how == PARSE_SKIP_MEMBER ? token : YYEMPTY;
            --depth;
            if (opened > 0 && --opened == 0 && depth == base && how == PARSE_SKIP_CONSTRUCT) {
                token = parse_next_token();
                return token == ';' ? YYEMPTY : token;
            }
        } else if (token == ';' && depth <= base) {
            return how == PARSE_SKIP_MEMBER ? token : YYEMPTY;
        }
    }
}

void parse_set_trace_sink(TraceSink sink)
{
    trace_sink = sink;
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
