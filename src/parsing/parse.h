// Parser driver support that the generated parser does not give by itself:
// the all-zero empty value of empty rules and error alternatives, where
// tokens come from, how its errors are reported, how deep its stacks may
// grow, and the reduction trace. The error recovery is parse_recovery.h's.
#pragma once

#include <cstdio>

#include "lexing/yystype.h"

namespace fen {

extern const yystype parse_empty_value;

// The parser reads its tokens from yylex unless a source is set (tests feed
// token lists this way); null restores yylex. A source fills the value it
// is handed, as yylex does.
using TokenSource = int (*)(yystype* value);
void parse_set_token_source(TokenSource source);
// Every token goes through the recovery's bookkeeping; a source read no
// further gives the end of input.
int parse_next_token(yystype* value);

// The parser's messages ("syntax error", "memory exhausted") go to yyerror,
// except an error found again where the recovery from it went on (told by
// whether the parser holds a lookahead), and anything after a source was
// stopped.
void parse_report_error(const char* message, bool lookahead_held);

// The most entries the parser's stacks may grow to: a quarter of the
// machine's memory. Tests set a smaller bound; 0 restores it.
long parse_max_depth();
void parse_set_max_depth(long entries);

// The parser's trace, line by line, goes to the sink while one is set.
using TraceSink = void (*)(const char* line);
void parse_set_trace_sink(TraceSink sink);
void parse_trace_print(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void parse_trace_token(FILE* stream, const yystype* value);

} // namespace fen

// For the grammar's actions: an empty rule's value.
#define EMPTY(value) ((value) = ::fen::parse_empty_value)
// A syntax error that an action finds: reported as the parser reports its
// own (not within three shifts of the last one), then recovered the same way.
#define SYNTAX_ERROR()               \
    do {                             \
        if (yyerrstatus == 0) {      \
            ++yynerrs;               \
            yyerror("syntax error"); \
        }                            \
        YYERROR;                     \
    } while (0)
