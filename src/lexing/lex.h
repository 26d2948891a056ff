// The lexer: turns the preprocessor's character stream into the grammar's
// tokens (lexing/tokens.h) and fills the semantic value it is handed for
// each. yylex and yyerror are the parser's interface and live outside the
// namespace, as the generated parser expects.
#pragma once

#include <cstdint>
#include <string>

#include "lexing/yystype.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_stream.h"

// Every field of `value` that the token does not set is emptied.
int yylex(yystype* value);
void yyerror(const char* message);

namespace fen {

inline constexpr int LexEndOfInput = -1;
inline constexpr int LexMacroName = -2; // macro decision: keep as MIDENTIFICATEUR
inline constexpr int LexReadAgain = -3; // macro decision: the token comes from what follows

// Value-initialised at the start of each file.
struct LexState {
    char* token = nullptr; // text of the current token
    int32_t token_capacity = 0;
    std::string last_identifier{};
    int prefetched = '\n'; // -1 when empty; a file starts at a line start
    int end_of_input = 0;
    const char* file_name = ""; // interned; where messages are reported
    int token_from_file = 1;    // the token does not come from macro expansion text
    int previous_token = -1;
    int brace_after_paren = 0; // the last '{' read came right after a '(': a statement expression opens
    int pending_macro = 0;
    int statement_start_line = 0;
    int directive_name_mode = 0;
    int echo_suspended = 0;
    int own_expansions = 0;     // expansions of the own preprocessor being read
    int expansions_started = 0; // expansions whose first token is still to come
};

extern LexState lex_state;

// The next character of the stream; the end of an expansion is consumed on the way.
inline int lex_getc() {
    int c;
    while ((c = pp_getc()) == PP_MARK_EXPANSION_END) pp_pop_expansion();
    return c;
}
void lex_ungetc(int c);
void lex_prefetch_char();
int lex_skip_blank(int c);
int32_t lex_grow_token_buffer(int32_t position);
void lex_report(int severity, const char* message);
void lex_warning(const char* message);

inline int lex_token_from_file() {
    return lex_state.token_from_file;
}
const char* lex_last_identifier();
// The file name of messages is taken again from the preprocessor.
void lex_refresh_file_name();

// Per-file set-up: token buffer, end-of-input flag, directive-name mode, and
// a newline to read first, so that the first line starts like every other.
void lex_begin_file();
void lex_end_file();

} // namespace fen
