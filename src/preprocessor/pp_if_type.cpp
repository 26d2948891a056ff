/*
 * Answers sizeof(type) and _argt$(type) in #if conditions. read_type gathers the type's words and
 * stars as flag bits, groups_allow rejects impossible combinations, and the normalised bits are
 * looked up in a table for the size or code. A type that fails on the way is replaced by a special
 * name put into the input, and the lexer goes on from there. The sizes are shared by all
 * conditions and stay as the options set them until a reset.
 */
#include "preprocessor/pp_if_type.h"

#include <cctype>
#include <cstring>

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_if_eval.h"
#include "preprocessor/pp_if_lex.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_paste.h"
#include "preprocessor/pp_stream.h"

namespace fen {

namespace {

std::array<PpTypeSize, PpTypeSizeRows> sizes = PpDefaultTypeSizes;
// Function pointers use this row whatever they return. It is also the last row that an option can
// give a data size.
constexpr int FunctionPointerRow = 6;

struct TypeWord {
    const char* word;
    int32_t bits;
};

constexpr TypeWord TypeWords[] = {
    {"char", PPT_CHAR},     {"int", PPT_INT},           {"float", PPT_FLOAT},
    {"double", PPT_DOUBLE}, {"short", PPT_SHORT},       {"long", PPT_LONG},
    {"signed", PPT_SIGNED}, {"unsigned", PPT_UNSIGNED}, {"void", PPT_VOID},
};

// Two bits of one group make no type.
constexpr int32_t ExclusiveGroups[] = {
    PPT_FLOAT | PPT_DOUBLE | PPT_SHORT | PPT_LONG,
    PPT_CHAR | PPT_INT | PPT_FLOAT | PPT_DOUBLE,
    PPT_FLOAT | PPT_DOUBLE | PPT_SIGNED | PPT_UNSIGNED,
    PPT_CHAR | PPT_SHORT | PPT_LONG,
};

constexpr int32_t TypeBits =
    PPT_CHAR | PPT_INT | PPT_FLOAT | PPT_DOUBLE | PPT_SHORT | PPT_LONG | PPT_SIGNED | PPT_UNSIGNED | PPT_VOID;

// The _argt$ codes in order; the value is the 1-based position.
constexpr int32_t ArgtCodes[] = {
    PPT_UNSIGNED | PPT_CHAR,
    PPT_CHAR,
    PPT_UNSIGNED | PPT_SHORT,
    PPT_SHORT,
    PPT_UNSIGNED | PPT_INT,
    PPT_INT,
    PPT_UNSIGNED | PPT_LONG,
    PPT_LONG,
    PPT_FLOAT,
    PPT_DOUBLE,
    PPT_LONG | PPT_DOUBLE,
    PPT_POINTER,
};

// 0 marks a word that is no type word; read_type then treats the whole type as malformed, as with
// struct or a typedef name.
int32_t word_bits(const char* word) {
    for (const TypeWord& row : TypeWords) {
        if (std::strcmp(row.word, word) == 0) return row.bits;
    }
    return 0;
}

// The next non-blank character is consumed only when it is the expected one.
bool next_is(int expected) {
    int c = pp_skip_blanks();
    if (c == expected) return true;
    if (c != 0) pp_ungetc();
    return false;
}

// Reads "(type)" after sizeof or _argt$; false for a malformed type, whose
// text is skipped up to its closing parenthesis.
bool read_type(int32_t* bits) {
    *bits = 0;
    int c = pp_skip_blanks();
    if (c != '(') {
        if (c != 0) pp_ungetc();
        return false;
    }
    // Stays 1 as long as the type is well formed, so the first ')' ends it. After a fault the loop
    // only counts parentheses, to find the closing one and leave the rest of the condition
    // readable.
    int depth = 1;
    bool ok = true;
    for (;;) {
        c = pp_macro_replace(pp_skip_blanks_marks());
        if (c == '\n' || c == 0) {
            if (c != 0) pp_unget_char(c);
            return false;
        }
        // Empty parentheses set no bits and count as malformed.
        if (c == ')' && --depth == 0) return ok && *bits != 0;
        if (!ok) {
            if (c == '(') ++depth;
            continue;
        }
        if (pp_char_class(c) == PPC_IDENT) {
            if (pp_paste()) continue;
            int32_t word = word_bits(pp_name_buffer());
            ok = word != 0;
            *bits |= word;
        } else if (c == '*') {
            *bits |= PPT_POINTER;
        } else if (c == '(' && depth == 1) {
            // "(*)" or "(*)()": a function pointer.
            ok = next_is('*') && next_is(')');
            if (ok && next_is('(')) ok = next_is(')');
            // Whichever test failed, exactly one inner '(' is still open: the first one, or that
            // of the parameter list, as in int (*)(int).
            if (!ok) {
                ++depth;
                continue;
            }
            *bits |= PPT_FUNCTION_POINTER;
        } else {
            ok = false;
            if (c == '(') ++depth;
        }
    }
}

// Asks for at least one type word and at most one bit of each group: unsigned long int passes,
// short long fails. long double fails too, so pp_if_argt admits it separately.
bool groups_allow(int32_t bits) {
    if ((bits & TypeBits) == 0) return false;
    for (int32_t group : ExclusiveGroups) {
        if (!pp_single_bit(bits & group)) return false;
    }
    return true;
}

constexpr int32_t BaseTypeBits = PPT_CHAR | PPT_INT | PPT_FLOAT | PPT_DOUBLE | PPT_SHORT | PPT_LONG | PPT_VOID;

// short or long drop int, signed is dropped (unsigned too unless kept), and
// signed or unsigned alone is int.
int32_t normalised(int32_t bits, bool keep_unsigned) {
    // unsigned long int becomes unsigned long, or just long when unsigned is not kept; unsigned
    // alone becomes unsigned int, or int.
    if (bits & (PPT_SHORT | PPT_LONG)) bits &= ~PPT_INT;
    if ((bits & BaseTypeBits) == 0) bits |= PPT_INT;
    bits &= ~(PPT_SIGNED | PPT_POINTER);
    if (!keep_unsigned) bits &= ~PPT_UNSIGNED;
    return bits;
}

const PpTypeSize* size_row(int32_t bits) {
    for (const PpTypeSize& row : sizes) {
        if (row.bits == bits) return &row;
    }
    return nullptr;
}

int unsupported(const char* replacement, const char* form, int skip) {
    // The name becomes the next input, so a macro defined under it can supply the value; if there
    // is none, it counts as 0. The token read from it takes the place of the sizeof or _argt$
    // value.
    pp_push_string(replacement);
    pp_warning("not supported #if ... %s syntax (replaced by %s)", form, replacement);
    return pp_if_lex(skip);
}

int32_t size_of(int32_t bits) {
    // Comes first because the bits of the return type are still set and must not choose the row.
    if (bits & PPT_FUNCTION_POINTER) return sizes[FunctionPointerRow].pointer_size;
    const PpTypeSize* row = size_row(normalised(bits, false));
    if (!row) return -1;
    return (bits & PPT_POINTER) ? row->pointer_size : row->data_size;
}

int32_t argt_code(int32_t bits) {
    // Both kinds of pointer share the last code, 12. For other types unsigned matters: unsigned
    // gives 5, int 6 and unsigned long int 7.
    bits = (bits & (PPT_POINTER | PPT_FUNCTION_POINTER)) ? PPT_POINTER : normalised(bits, true);
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof(ArgtCodes) / sizeof(ArgtCodes[0])); ++i) {
        if (ArgtCodes[i] == bits) return i + 1;
    }
    return 0;
}

bool is_long_double(int32_t bits) {
    return (bits & TypeBits) == (PPT_LONG | PPT_DOUBLE);
}

// Each run of digits sets the next row and all other characters only separate, so "2,4" sets rows
// 0 and 1 and leaves the rest alone. Numbers after the last permitted row are ignored.
void set_sizes(const char* text, int rows, int32_t PpTypeSize::*field) {
    int row = 0;
    const char* p = text;
    while (*p && row < rows) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        int32_t value = 0;
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) value = value * 10 + (*p - '0');
        sizes[static_cast<size_t>(row++)].*field = value;
    }
}

} // namespace

int pp_single_bit(int32_t value) {
    // Subtracting 1 and masking clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8. Zero
    // passes as well, which groups_allow needs for groups the type does not touch.
    uint32_t bits = static_cast<uint32_t>(value);
    return (bits & (bits - 1)) == 0 ? 1 : 0;
}

int pp_if_sizeof(int skip) {
    int32_t bits = 0;
    // -1 covers both a malformed type and one without a row; 0 is accepted as a size.
    int32_t size = read_type(&bits) && groups_allow(bits) ? size_of(bits) : -1;
    if (size < 0) return unsupported("__ON_SIZEOF_NOT_SUPPORTED__", "sizeof()", skip);
    pp_if_value = size;
    return PPOP_VALUE;
}

int pp_if_argt(int skip) {
    int32_t bits = 0;
    int32_t code = 0;
    if (read_type(&bits) && (groups_allow(bits) || is_long_double(bits))) code = argt_code(bits);
    if (code == 0) return unsupported("__ON_ARGTDOLLAR_NOT_SUPPORTED__", "argt$()", skip);
    pp_if_value = code;
    return PPOP_VALUE;
}

void pp_type_sizes_reset() {
    sizes = PpDefaultTypeSizes;
}

void pp_type_sizes_option(const char* text) {
    // A leading '*' selects the pointer sizes, for every row of the table; without it data sizes
    // fill rows 0 to 6. Successive options add up, since rows that are not given keep their
    // values.
    if (*text == '*') {
        set_sizes(text + 1, PpTypeSizeRows, &PpTypeSize::pointer_size);
    } else {
        set_sizes(text, FunctionPointerRow + 1, &PpTypeSize::data_size);
    }
}

} // namespace fen
