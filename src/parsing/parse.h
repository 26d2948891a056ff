// Parser driver support that the generated parser does not give by itself:
// the in-recovery flag read by the character stream's line counting, the
// all-zero empty value of empty rules and error alternatives, where tokens
// come from, and the reduction trace.
#pragma once

#include <cstdio>

#include "lexing/yystype.h"

namespace fen {

extern const yystype parse_empty_value;

int parse_in_recovery();
void parse_begin_recovery();
void parse_end_recovery();
void parse_reset_recovery();

// Error recovery skips what is left of a broken declaration, statement or
// member, counting braces in the tokens the parser reads. The bodies that
// braces open (blocks, member lists) are where a skip starts counting from.
enum ParseSkip {
    // Up to and with the ';' of its body's level, or the '}' that closes a
    // brace group it opened (and a ';' right behind it); never the '}' of
    // its body.
    PARSE_SKIP_CONSTRUCT,
    // Up to the ';' or '}' of the member list, which stays for the list.
    PARSE_SKIP_MEMBER,
};
void parse_body_open(bool member_list);
void parse_body_close();
// A broken declaration outside every member list leaves none open.
void parse_member_lists_abandon();
// From the held lookahead (or the next token when none is held) to the end
// of the broken construct; returns the lookahead the parser holds next.
int parse_skip_broken(int lookahead, ParseSkip how);

// The parser reads its tokens from yylex unless a source is set (tests feed
// token lists this way); null restores yylex.
using TokenSource = int (*)();
void parse_set_token_source(TokenSource source);
int parse_next_token();

// The parser's trace, line by line, goes to the sink while one is set.
using TraceSink = void (*)(const char* line);
void parse_set_trace_sink(TraceSink sink);
void parse_trace_print(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void parse_trace_token(FILE* stream, const yystype* value);

} // namespace fen

// For the grammar's actions: an empty rule's value, and the end of an error
// alternative (empty value, recovery over, next error reported at once).
#define EMPTY(value) ((value) = ::fen::parse_empty_value)
// A syntax error that an action finds: reported as the parser reports its
// own (not within three shifts of the last one), then recovered the same way.
#define SYNTAX_ERROR() \
    do { \
        if (yyerrstatus == 0) { \
            ++yynerrs; \
            yyerror("syntax error"); \
        } \
        YYERROR; \
    } while (0)
// A skip that reaches the end of input ends the parse as the parser ends one
// that recovers into the end of input.
#define SKIP_BROKEN(how) \
    do { \
        yychar = ::fen::parse_skip_broken(yychar, ::fen::how); \
        if (yychar == YYEOF) \
            YYABORT; \
    } while (0)
#define RECOVERED(value) \
    do { \
        (value) = ::fen::parse_empty_value; \
        ::fen::parse_end_recovery(); \
        yyerrok; \
    } while (0)
