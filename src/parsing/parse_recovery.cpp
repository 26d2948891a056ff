#include "parsing/parse_recovery.h"

#include <vector>

#include "lexing/lex.h"
#include "metrics/control_counters.h"
#include "parsing/grammar.tab.h"
#include "parsing/parse.h"
#include "preprocessor/pp_events.h"
#include "support/err.h"

namespace fen {

namespace {

struct Body {
    int32_t braces; // '{' open among the tokens inside it
    bool member_list;
};

// A place in the token stream: the tokens read, and whether the last of
// them is still held as the lookahead.
using Place = int64_t;

struct Recovery {
    int in_recovery = 0;
    bool stopped = false;
    // The brackets the tokens read have left open, innermost last, and the
    // braces among them; what the last token did to the braces, so that the
    // count before a held lookahead is known.
    std::vector<char> open;
    int32_t braces = 0;
    int32_t last_brace_change = 0;
    std::vector<Body> bodies;
    int64_t tokens_read = 0;
    // Where the last recovery began, and the height of the state it went
    // on from.
    Place last_place = -1;
    long last_below_error = 0;
} recovery;

void recovery_lines_read(int delta) {
    ctr_add(CTR_LC_PARSE, delta);
}

Place place_now(bool lookahead_held) {
    return recovery.tokens_read * 2 + (lookahead_held ? 1 : 0);
}

void close_through(char opener) {
    std::vector<char>& open = recovery.open;
    for (size_t at = open.size(); at-- > 0;) {
        if (open[at] == opener) {
            open.resize(at);
            return;
        }
        // A ')' or ']' never closes a brace it stands in.
        if (open[at] == '{') return;
    }
}

int32_t braces_before(bool lookahead_held) {
    return recovery.braces - (lookahead_held ? recovery.last_brace_change : 0);
}

// The parser's trace shows what a skip consumed.
void trace_skipped(int token) {
    if (yydebug) parse_trace_print(stderr, "Skipping token %d\n", token);
}

// The next token after a consumed one.
int skip_past(int token, yystype* value) {
    trace_skipped(token);
    return parse_next_token(value);
}

// A skip that stops before a token ends the construct there: an error at
// that token is the one the skip recovered from, met again.
int hand_back(int token) {
    recovery.last_place = place_now(true);
    return token;
}

// No brace is open above the bracket at index `at`.
bool outside_braces_above(size_t at) {
    for (size_t i = at + 1; i < recovery.open.size(); ++i)
        if (recovery.open[i] == '{') return false;
    return true;
}

} // namespace

int parse_in_recovery() {
    return recovery.in_recovery;
}

void parse_end_recovery() {
    recovery.in_recovery = 0;
    pp_events.newlines_read = nullptr;
}

void parse_reset_recovery() {
    parse_end_recovery();
    recovery = Recovery{};
}

bool parse_source_stopped() {
    if (!recovery.stopped && err_syntax_count() >= PARSE_SYNTAX_ERROR_LIMIT) {
        recovery.stopped = true;
        lex_report(SEV_SYNTAX, "too many syntax errors, the rest of the source is not analysed");
    }
    return recovery.stopped;
}

void parse_note_token(int token, yystype* value) {
    ++recovery.tokens_read;
    value->group_depth = static_cast<int32_t>(recovery.open.size());
    recovery.last_brace_change = 0;
    switch (token) {
    case '(':
    case '[': recovery.open.push_back(static_cast<char>(token)); break;
    case '{':
        recovery.open.push_back('{');
        recovery.last_brace_change = 1;
        break;
    case ')': close_through('('); break;
    case ']': close_through('['); break;
    case '}':
        if (recovery.braces > 0) {
            for (size_t at = recovery.open.size(); at-- > 0;) {
                if (recovery.open[at] == '{') {
                    recovery.open.resize(at);
                    break;
                }
            }
            recovery.last_brace_change = -1;
        }
        break;
    default: break;
    }
    recovery.braces += recovery.last_brace_change;
}

// The lines read while recovering count for the function metrics too: the
// preprocessor tells them only while the parser listens.
long parse_begin_recovery(long below_error, bool lookahead_held) {
    if (recovery.stopped) return -1;
    const Place place = place_now(lookahead_held);
    if (place == recovery.last_place) {
        if (below_error >= recovery.last_below_error) return recovery.last_below_error - 1;
    } else {
        ctr_add(CTR_LC_PARSE, 1);
    }
    recovery.last_place = place;
    recovery.last_below_error = below_error;
    recovery.in_recovery = 1;
    pp_events.newlines_read = recovery_lines_read;
    return below_error + 1;
}

bool parse_error_repeats(bool lookahead_held) {
    return place_now(lookahead_held) == recovery.last_place;
}

void parse_body_open(bool member_list, bool lookahead_held) {
    recovery.bodies.push_back({braces_before(lookahead_held), member_list});
}

void parse_body_close() {
    if (!recovery.bodies.empty()) recovery.bodies.pop_back();
}

void parse_member_lists_abandon() {
    while (!recovery.bodies.empty() && recovery.bodies.back().member_list) recovery.bodies.pop_back();
}

// Each token is either consumed or handed back as the lookahead the parser
// holds next; none is held after a consumed last token.
int parse_skip_broken(int lookahead, ParseSkip how, yystype* value) {
    const bool in_body = !recovery.bodies.empty();
    const int32_t base = in_body ? recovery.bodies.back().braces : 0;
    int token = lookahead != YYEMPTY ? lookahead : parse_next_token(value);
    int32_t depth = braces_before(token != YYEMPTY);
    int opened = 0; // groups opened by the skipped tokens themselves
    for (;; token = skip_past(token, value)) {
        if (token <= 0) return YYEOF;
        if (token == '{') {
            if (!in_body && how == PARSE_SKIP_STATEMENT) return hand_back(token);
            ++depth;
            ++opened;
        } else if (token == '}') {
            if (depth <= base && (in_body || how == PARSE_SKIP_MEMBER)) return hand_back(token);
            if (depth <= base) break;
            --depth;
            if (opened > 0 && --opened == 0 && depth == base && how != PARSE_SKIP_MEMBER) {
                token = skip_past(token, value);
                if (token != ';') return token;
                break;
            }
        } else if (token == ';' && depth <= base) {
            if (how == PARSE_SKIP_MEMBER) return hand_back(token);
            break;
        }
    }
    trace_skipped(token);
    return YYEMPTY;
}

int parse_skip_paren(int lookahead, ParseParen how, int32_t open_before, yystype* value) {
    const size_t paren = static_cast<size_t>(open_before);
    for (int token = lookahead != YYEMPTY ? lookahead : parse_next_token(value);; token = skip_past(token, value)) {
        if (token <= 0) return YYEOF;
        const bool was_inside = value->group_depth > open_before;
        const bool inside = recovery.open.size() > paren;
        if (token == ')' && was_inside && !inside) {
            trace_skipped(token);
            return YYEMPTY;
        }
        // Closed before the skip began, or by a '}' of an enclosing brace.
        if (!inside) return hand_back(token);
        if (token == ';' && outside_braces_above(paren)) return hand_back(token);
        if (token == '{' && how != PARSE_PAREN_EXPRESSION && recovery.open.size() == paren + 2) return hand_back(token);
    }
}

} // namespace fen
