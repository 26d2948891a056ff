/*
 * Finishes numbers, character constants and strings after read_token has put their opening
 * characters into the token buffer. Each reader appends to that buffer, gives back the character
 * that ended the token if it does not belong to it, and copies the text into the value. Malformed
 * literals are reported through lex_report, yet a token is still returned so that parsing can go
 * on.
 */
#include <cctype>
#include <cstring>

#include "lexing/lex_text.h"
#include "lexing/token_text.h"
#include "lexing/tokens.h"
#include "model/model.h"
#include "preprocessor/pp_input.h"
#include "support/err.h"

namespace fen {

namespace {

bool is_letter_or_digit(int c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool is_exponent(int c, bool hex) {
    // In a hexadecimal number 'e' is a digit, so only 'p' can open the exponent.
    return hex ? (c == 'p' || c == 'P') : (c == 'e' || c == 'E' || c == 'p' || c == 'P');
}

// Reads the suffix backwards from the end, so order and case do not matter: "10UL" and "10lu" both
// give one long and unsigned. The size of the number plays no part.
void* integer_type(const char* text, size_t length) {
    bool is_unsigned = false;
    int longs = 0;
    for (size_t i = length; i > 0 && std::strchr("uUlL", text[i - 1]); --i) {
        if (text[i - 1] == 'u' || text[i - 1] == 'U') {
            is_unsigned = true;
        } else {
            ++longs;
        }
    }
    const ModelBuiltins& b = model_builtins;
    if (longs >= 2) return is_unsigned ? b.TypeUnsignedLongLong : b.TypeLongLong;
    if (longs == 1) return is_unsigned ? b.TypeUnsignedLong : b.TypeLong;
    return is_unsigned ? b.TypeUnsignedInt : b.TypeInt;
}

// Works like integer_type on the letters f and l: "1.5f" is float and "1.5L" long double. Neither
// or both give double.
void* floating_type(const char* text, size_t length) {
    bool has_f = false, has_l = false;
    for (size_t i = length; i > 0 && std::strchr("fFlL", text[i - 1]); --i) {
        if (text[i - 1] == 'f' || text[i - 1] == 'F') {
            has_f = true;
        } else {
            has_l = true;
        }
    }
    if (has_f && !has_l) return model_builtins.TypeFloat;
    if (has_l && !has_f) return model_builtins.TypeLongDouble;
    return model_builtins.TypeDouble;
}

void syntax_error(const char* message) {
    lex_report(SEV_SYNTAX, message);
}

// "..", or '.' alone: the first '.' is in the text.
int after_dot(int next) {
    if (next != '.') {
        lex_ungetc(next);
        return '.';
    }
    int third = lex_getc();
    if (third == '.') {
        lex_text_put('.');
        lex_text_put('.');
        return POINT_POINT_POINT;
    }
    // Two dots are no token. Giving back the third character first and the '.' last makes the '.'
    // the next one read: "..x" yields '.', then '.', then x.
    syntax_error("parse error at `..'");
    lex_ungetc(third);
    lex_ungetc('.');
    return '.';
}

// Quoted text up to a closing quote that no unpaired backslash precedes; an
// unescaped newline or the end of input ends it too. true when closed.
bool read_quoted(int quote) {
    // Set while the quoted text is read; every way out of the loop is a break, so it is cleared
    // below in all cases.
    pp_in.in_string = 1;
    bool escaped = false;
    bool closed = false;
    for (;;) {
        int c = lex_getc();
        if (c == 0) break;
        if (c == '\n' && !escaped) {
            // The newline goes back so that the lexer still sees the start of the next line and
            // can find a directive there.
            lex_ungetc(c);
            break;
        }
        lex_text_put(c);
        if (c == quote && !escaped) {
            closed = true;
            break;
        }
        // A backslash that is itself escaped does not escape what follows: after two backslashes a
        // quote closes the text, after one it does not.
        escaped = c == '\\' && !escaped;
    }
    pp_in.in_string = 0;
    return closed;
}

} // namespace

// Collects the digits first, noting errors on the way, then the exponent and suffix, and derives
// the type from the complete text. The messages come after the digit loop, so each kind appears at
// most once for a number.
int lex_number(int first, yystype* value) {
    bool hex = false, binary = false, floating = false, bad_float = false, nondigit = false;
    int digits = 0;
    int c = first;
    if (first == '.') {
        c = lex_getc();
        if (!std::isdigit(c)) return after_dot(c);
        floating = true;
        lex_text_put(c);
        ++digits;
    } else if (first == '0') {
        c = lex_getc();
        if (c == 'x' || c == 'X') {
            hex = true;
            lex_text_put(c);
        } else if (c == 'b' || c == 'B') {
            binary = true;
            lex_text_put(c);
        } else {
            // The leading 0 counts as a digit, so "0" alone is valid, while "0x" with nothing
            // behind it ends with digits at 0 and is reported.
            ++digits;
            lex_ungetc(c);
        }
    } else {
        ++digits;
    }
    bool exponent = false;
    for (;;) {
        c = lex_getc();
        if (c == '.') {
            // In "1.2.3" the second '.' finds floating already set. Reading goes on, so the whole
            // text becomes one bad token instead of several.
            if (floating || binary) bad_float = true;
            floating = true;
            lex_text_put(c);
            continue;
        }
        if (!is_letter_or_digit(c)) break;
        // Suffix letters end the digits. An 'f' does so only after a '.', so it stays a digit in
        // 0xff. The end of input, 0, has left the loop above, which matters because strchr would
        // find the terminator for it.
        if (std::strchr("lLuU", c) || (floating && (c == 'f' || c == 'F'))) break;
        bool digit = std::isdigit(c) || binary || (hex && std::isxdigit(c));
        if (!digit && is_exponent(c, hex)) {
            exponent = true;
            floating = true;
            break;
        }
        if (!digit) nondigit = true;
        lex_text_put(c);
        if (digit) ++digits;
    }
    if (bad_float) syntax_error("invalid floating constant");
    if (nondigit) syntax_error("nondigits in number");
    if (digits == 0) syntax_error("invalid numeric constant");
    // c still holds the exponent letter, which is not yet in the text. For "1e+5" this adds "e+",
    // and the loop below takes the 5.
    if (exponent) {
        lex_text_put(c);
        c = lex_getc();
        if (c == '+' || c == '-') {
            lex_text_put(c);
            c = lex_getc();
        }
    }
    while (is_letter_or_digit(c)) {
        lex_text_put(c);
        c = lex_getc();
    }
    lex_ungetc(c);
    const char* text = lex_state.token;
    size_t length = static_cast<size_t>(lex_text_length);
    // After a bad floating constant node stays empty, as yystype's reset left it; the text is
    // still set.
    if (!bad_float) value->node = floating ? floating_type(text, length) : integer_type(text, length);
    value->text = token_text_dup_n(text, length);
    return CONSTANT;
}

int lex_char_constant(yystype* value) {
    size_t opening = static_cast<size_t>(lex_text_length);
    bool closed = read_quoted('\'');
    // opening covers the quote and a prefix, so a closed constant that adds just one character is
    // empty. L'a' starts at 2 and ends at 4; L'' ends at 3 and is reported.
    if (!closed || static_cast<size_t>(lex_text_length) == opening + 1) syntax_error("invalid character constant");
    value->node = model_builtins.TypeInt;
    // The literal's value, in a function body and at file level alike.
    value->text = token_text_dup(lex_state.token);
    return CONSTANT;
}

// The buffer already holds the opening quote, and a prefix if there is one, so the copied text
// starts with them. Each literal is a token of its own; neighbouring strings are not joined here.
int lex_string(yystype* value) {
    read_quoted('"');
    value->text = token_text_dup(lex_state.token);
    return STRING;
}

} // namespace fen
