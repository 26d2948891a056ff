// The parser's error recovery beside what the generated parser does: which
// brackets the tokens read have left open, the skips that consume what is
// left of a broken construct, and the guard that keeps a recovery from
// failing at the same place again and again.
#pragma once

#include <cstdint>

#include "lexing/yystype.h"

namespace fen {

// The flag that the character stream asks while it counts lines.
int parse_in_recovery();
void parse_end_recovery();
// A file starts with nothing open, recovered or stopped.
void parse_reset_recovery();

// A source that has given this many syntax errors is read no further: the
// parser sees the end of its input, reports nothing more and keeps what its
// actions built.
inline constexpr int PARSE_SYNTAX_ERROR_LIMIT = 1000;
// Whether the source is read no further; the first call that finds the
// limit reached says so in one more message.
bool parse_source_stopped();

// Every token read passes here, so that the skips know the brackets it
// opens or closes; its value gets the number of brackets open before it.
void parse_note_token(int token, yystype* value);

// The action after every error token, given the index of the state below
// it on the parser's stack and whether a lookahead is held. Returns the
// index of the top state to keep: that state when the recovery may go on
// here; a lower one when the last recovery at this very place went on from
// a state at this height or above it, and so ended nowhere: the search for a
// state that takes the error token must go on below it; -1 when nothing is
// left to search.
long parse_begin_recovery(long below_error, bool lookahead_held);
// An error found where the last recovery went on from is that error again.
bool parse_error_repeats(bool lookahead_held);

// The skips consume what is left of a broken construct, from the held
// lookahead (or the next token when none is held) on; each returns the
// lookahead that the parser holds next, its value in the parser's `value`.
enum ParseSkip {
    // Up to and with the ';' of its body's level, or the '}' that closes a
    // brace group it opened (and a ';' right behind it); never the '}' of
    // its body.
    PARSE_SKIP_CONSTRUCT,
    // A statement or block declaration: as a construct in a body; outside
    // every body it is an old-style parameter declaration, which also ends
    // before the '{' of the function's body.
    PARSE_SKIP_STATEMENT,
    // Up to the ';' or '}' of the member list, which stays for the list.
    PARSE_SKIP_MEMBER,
};
// The bodies that braces open (blocks, member lists) are where a skip of a
// construct starts counting from; a lookahead the parser holds past the '{'
// is not in the body's count.
void parse_body_open(bool member_list, bool lookahead_held);
void parse_body_close();
// A broken declaration outside every member list leaves none open.
void parse_member_lists_abandon();
int parse_skip_broken(int lookahead, ParseSkip how, yystype* value);

// What is left inside a parenthesis whose '(' had `open_before` brackets
// open before it: up to and with its ')', or up to a ';' that stands in it
// outside braces, or a '}' that closes a brace opened before it. The
// parenthesis of a condition or a parameter list also ends before a '{'
// that stands right in it, where a body begins; an expression takes it as a
// group.
enum ParseParen {
    PARSE_PAREN_EXPRESSION,
    PARSE_PAREN_HEAD,
};
int parse_skip_paren(int lookahead, ParseParen how, int32_t open_before, yystype* value);

} // namespace fen

// For the grammar's actions. The empty rule after every error token: where
// the last recovery at this place went on and failed, the stack is cut back
// below that state and the search for one that takes the error token goes
// on from there. A source read no further ends the parse.
#define START_RECOVERY(value)                                                                   \
    do {                                                                                        \
        EMPTY(value);                                                                           \
        const long fen_keep = ::fen::parse_begin_recovery(yyssp - yyss - 1, yychar != YYEMPTY); \
        if (fen_keep < 0) YYABORT;                                                              \
        if (fen_keep < yyssp - yyss) {                                                          \
            YYPOPSTACK(yyssp - yyss - fen_keep);                                                \
            YYERROR;                                                                            \
        }                                                                                       \
    } while (0)
// A skip that reaches the end of input ends the parse as the parser ends one
// that recovers into the end of input.
#define SKIP_BROKEN(how)                                                \
    do {                                                                \
        yychar = ::fen::parse_skip_broken(yychar, ::fen::how, &yylval); \
        if (yychar == YYEOF) YYABORT;                                   \
    } while (0)
#define SKIP_PAREN(how, open)                                                              \
    do {                                                                                   \
        yychar = ::fen::parse_skip_paren(yychar, ::fen::how, (open).group_depth, &yylval); \
        if (yychar == YYEOF) YYABORT;                                                      \
    } while (0)
// A skip ends the recovery: an error after it is a new one, reported at once.
#define SKIPPED()                    \
    do {                             \
        ::fen::parse_end_recovery(); \
        yyerrok;                     \
    } while (0)
// The end of an error alternative: empty value, recovery over, next error
// reported at once.
#define RECOVERED(value)                    \
    do {                                    \
        (value) = ::fen::parse_empty_value; \
        ::fen::parse_end_recovery();        \
        yyerrok;                            \
    } while (0)
