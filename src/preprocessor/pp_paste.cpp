/*
 * Joins the name just read with what follows a paste code and pushes the result back as input, so
 * that it is read again as one piece. Without a paste code the character read is given back and
 * nothing changes.
 */
#include "preprocessor/pp_paste.h"

#include <cctype>
#include <string>

#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/pp_work.h"

namespace fen {

int pp_paste() {
    if (!pp_standard_mode()) return 0;
    int c = pp_getc();
    if (c != PP_MARK_PASTE) {
        if (c != 0) pp_ungetc();
        return 0;
    }
    // Copied first, because reading the next name overwrites the name buffer.
    std::string joined = pp_name_buffer();
    c = pp_macro_replace(pp_getc());
    if (pp_char_class(c) == PPC_DIGIT) {
        // A following paste code is given back, so a chain of pastes can go on.
        for (; c != 0 && c != '\n' && c != PP_MARK_PASTE; c = pp_getc()) pp_save_work(&joined, c);
        if (c != 0) pp_ungetc();
    } else if (pp_char_class(c) == PPC_IDENT) {
        for (const char* p = pp_name_buffer(); *p; ++p) pp_save_work(&joined, *p);
    } else {
        if (std::isprint(c)) {
            pp_error("strange character '%c' after #", c);
        } else {
            pp_error("strange character (%d.) after #", c);
        }
        if (c != 0) pp_ungetc();
    }
    // After an error the name alone is pushed, and 1 is still returned.
    pp_push_string(joined.c_str());
    return 1;
}

} // namespace fen
