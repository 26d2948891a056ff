/*
 * Decides what becomes of the identifier in the token buffer: kept, reported as an unexpanded
 * macro name, or replaced by what is read next. An ignore sequence is tried first, then the
 * macro-list setting, and only then an expansion. Mode and name table are shared state that the
 * setters replace; the table is only borrowed, so it must outlive its use here.
 */
#include "lexing/lex_macro.h"

#include <cstdio>

#include "lexing/capture.h"
#include "lexing/ignore.h"
#include "lexing/lex.h"
#include "lexing/lex_text.h"
#include "lexing/tokens.h"
#include "instrument/instgen_state.h"
#include "metrics/metrics.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_args.h"
#include "preprocessor/pp_expand.h"
#include "support/htab.h"
#include "support/strbuf.h"

namespace fen {

namespace {

struct MacroListState {
    int mode;
    HashTable* names;
};

MacroListState macro_list{1, nullptr};

} // namespace

bool lex_macro_kept(const char* name) {
    // Without a table no name counts as listed: mode 1 then keeps none, and any other mode keeps
    // them all.
    bool listed = macro_list.names && htab_contains(macro_list.names, name);
    return macro_list.mode == 1 ? listed : !listed;
}

void lex_set_macro_mode(int mode) {
    macro_list.mode = mode;
}

int lex_get_macro_mode() {
    return macro_list.mode;
}

void lex_set_macro_names(HashTable* names) {
    macro_list.names = names;
}

HashTable* lex_macro_names() {
    return macro_list.names;
}

const char* lex_tool_name() {
    return "fen_cc";
}

int lex_macro_decision(int from_file, int line) {
    const char* name = lex_state.token;
    if (ignore_may_start(name, static_cast<size_t>(lex_text_length))) {
        int keep_c = 0;
        int end_of_input = 0;
        int32_t echo_start = ignore_echo_mark();
        if (ignore_match(name, &keep_c, &end_of_input)) {
            // The next read meets this newline before whatever follows the skipped sequence.
            lex_ungetc('\n');
            ignore_echo_skipped(echo_start, false);
            return LexReadAgain;
        }
        if (end_of_input) ignore_warn_unterminated(lex_state.file_name, line);
    }
    if (lex_macro_kept(name)) {
        if (!pp_is_macro_call(name)) return 0;
        if (instrumenting) lex_state.pending_macro = 1;
        return LexMacroName;
    }
    // The preprocessor reads the call's arguments below the lexer: the token text stays.
    char** arguments = pp_expand_by_name(name);
    if (!arguments) return 0;
    ++lex_state.own_expansions;
    // The counter was raised just above, so 1 means it stood at 0. At 2 or more the expansion
    // still starts but is neither captured nor counted.
    if (lex_state.own_expansions == 1 && !pp_macro_text() && in_function_body && from_file) {
        capture_macro_call(name, arguments);
        if (arguments[0] != PpObjectLikeMark) {
            ++function_metrics.MACP;
        } else {
            ++function_metrics.MACC;
        }
    }
    ++lex_state.expansions_started;
    return LexReadAgain;
}

} // namespace fen
