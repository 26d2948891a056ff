// The text of the token being read, shared by the lexer's readers.
#pragma once

#include <cstdint>
#include <cstring>

#include "lexing/lex.h"

namespace fen {

inline int32_t lex_text_length = 0;

inline void lex_text_put(int c) {
    if (lex_text_length + 1 >= lex_state.token_capacity) lex_text_length = lex_grow_token_buffer(lex_text_length);
    lex_state.token[lex_text_length++] = static_cast<char>(c);
    lex_state.token[lex_text_length] = '\0';
}

inline void lex_text_append(const char* text, int32_t length) {
    while (lex_text_length + length >= lex_state.token_capacity)
        lex_text_length = lex_grow_token_buffer(lex_text_length);
    std::memcpy(lex_state.token + lex_text_length, text, static_cast<size_t>(length));
    lex_text_length += length;
    lex_state.token[lex_text_length] = '\0';
}

inline void lex_text_start(int c) {
    lex_text_length = 0;
    lex_text_put(c);
}

// Literal readers: the first character (or 'L' and the quote) is in the text;
// each fills the token's value.
int lex_number(int first, yystype* value);
int lex_char_constant(yystype* value);
int lex_string(yystype* value);

} // namespace fen
