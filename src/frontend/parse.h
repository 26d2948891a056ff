// Parser driver support that the generated parser does not give by itself:
// the in-recovery flag read by the character stream's line counting, the
// all-zero empty value of empty rules and error alternatives, where tokens
// come from, and the reduction trace.
#pragma once

#include <cstdio>

#include "frontend/yystype.h"

namespace fen {

extern const yystype parse_empty_value;

int parse_in_recovery();
void parse_begin_recovery();
void parse_end_recovery();
void parse_reset_recovery();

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
#define RECOVERED(value) \
    do { \
        (value) = ::fen::parse_empty_value; \
        ::fen::parse_end_recovery(); \
        yyerrok; \
    } while (0)
