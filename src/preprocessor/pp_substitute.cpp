/*
 * Expands a macro call by copying the replacement text byte by byte into a new source, putting
 * arguments where the text holds parameter marks. The put helpers append through one
 * ExpansionText, which carries the write position and the macro name for the overflow message. The
 * arguments must already be collected, since they are read from pp_args. The closing NUL is
 * written last, after trailing blanks may have been stripped.
 */
#include "preprocessor/pp_substitute.h"

#include "preprocessor/pp_args.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"

namespace fen {

namespace {

struct ExpansionText {
    char* text;
    int32_t length;
    const char* macro_name;
};

void put(ExpansionText* out, int c) {
    // One byte stays reserved for the closing NUL, so at most 8191 characters fit.
    if (out->length + 1 >= PpExpansionBufferSize) {
        pp_fatal("out of space in macro \"%s\" arg expansion", out->macro_name);
        return;
    }
    out->text[out->length++] = static_cast<char>(c);
}

void put_text(ExpansionText* out, const char* text) {
    for (const char* p = text; *p; ++p) put(out, *p);
}

// The argument as a string literal.
void put_stringized(ExpansionText* out, const char* argument) {
    put(out, '"');
    char previous = 0;
    for (const char* p = argument; *p; ++p) {
        // A line break and the blanks after it become one space, which keeps the literal on one
        // line.
        if (*p == '\n') {
            put(out, ' ');
            while (p[1] == ' ' || p[1] == '\t') ++p;
            previous = ' ';
            continue;
        }
        if ((*p == '"' || *p == '\'') && previous != '\\') put(out, '\\');
        put(out, *p);
        previous = *p;
    }
    put(out, '"');
}

// The argument of a reference "code, index + 1", or NULL when the call has none.
const char* argument_of(unsigned char index_byte) {
    // The stored byte is one more than the index, so that index 0 is not taken for the end of the
    // text.
    int index = index_byte - 1;
    return index >= 0 && index < pp_arg_count() ? pp_args()[index] : nullptr;
}

void strip_trailing(ExpansionText* out) {
    while (out->length > 0) {
        char last = out->text[out->length - 1];
        if (pp_char_class(last) != PPC_BLANK && last != PP_MARK_EXPANSION_END) break;
        --out->length;
    }
}

} // namespace

PpSource* pp_expansion_source_new(const char* name) {
    return pp_source_new(PpExpansionBufferSize, name);
}

void pp_substitute(PpMacro* macro) {
    // Read before the expansion source is made, because that one becomes the current input.
    PpSource* below = pp_in.current;
    bool inside_text = pp_standard_mode() && below && !below->stream;
    PpSource* source = pp_expansion_source_new(macro->name);
    ExpansionText out{pp_source_text(source), 0, macro->name};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(macro->text ? macro->text : "");
    if (inside_text) {
        while (pp_char_class(*p) == PPC_BLANK) ++p;
    }
    while (*p) {
        unsigned char c = *p++;
        bool stringized = c == PpStringizeMark && *p == PpParamMark;
        if (stringized) c = *p++;
        // A mark with nothing after it is copied as an ordinary character, so the scan does not
        // step past the NUL.
        if ((c == PpParamMark || c == PpPastedParamMark) && *p) {
            const char* argument = argument_of(*p++);
            // With no matching argument, a stringized reference still gives "" while the other
            // kinds give nothing.
            if (stringized) {
                put_stringized(&out, argument ? argument : "");
            } else if (argument && c == PpPastedParamMark) {
                put_text(&out, argument); // joined to the text before it
            } else if (argument) {
                put(&out, PP_MARK_ARG_START);
                put_text(&out, argument);
                put(&out, PP_MARK_ARG_END);
            }
            continue;
        }
        put(&out, c);
    }
    if (inside_text) strip_trailing(&out);
    out.text[out.length] = '\0';
}

} // namespace fen
