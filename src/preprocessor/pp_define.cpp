/*
 * Processes #define and #undef lines, skipping them whole where text is not compiled. A definition
 * is only read through, between the begin and end of a macro dump entry, whereas #undef really
 * deletes from the macro table.
 */
#include "preprocessor/pp_define.h"

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_cond_stack.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_macro_dump.h"
#include "preprocessor/pp_stream.h"

namespace fen {

int pp_do_define() {
    if (!pp_cond_compiling()) {
        pp_skip_line();
        return 0;
    }
    if (pp_macro_dump_active()) pp_macro_dump_begin();
    // The last character read: a newline after a backslash continues the definition on the next
    // line.
    int previous = 0;
    int c;
    while ((c = pp_getc()) != 0 && !(c == '\n' && previous != '\\')) previous = c;
    // Left for pp_end_directive, whose skip would otherwise run on into the following line.
    if (c == '\n') pp_unget_char(c);
    pp_macro_dump_end_define();
    return 0;
}

int pp_do_undef() {
    if (!pp_cond_compiling()) {
        pp_skip_line();
        return 0;
    }
    int c = pp_skip_blanks();
    if (pp_char_class(c) != PPC_IDENT) {
        if (c != 0) pp_ungetc();
        pp_error("illegal #undef argument");
        return 1;
    }
    pp_read_name(c);
    pp_macro_delete(pp_name_buffer());
    pp_macro_dump_undef(pp_name_buffer());
    return 1;
}

void pp_end_directive() {
    pp_skip_line();
    pp_in.arg_end_count = 0;
    pp_expansion_stack_clear();
}

} // namespace fen
