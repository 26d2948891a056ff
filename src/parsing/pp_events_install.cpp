/*
 * Plugs the front end's handlers into the preprocessor's event table. Macro announcements add
 * symbols to the unit scope, so a unit must have begun before they arrive.
 */
#include "parsing/pp_events_install.h"

#include "lexing/capture.h"
#include "lexing/lex.h"
#include "metrics/metrics.h"
#include "parsing/macro_symbol.h"

namespace fen {

namespace {

void object_macro(const char* name) {
    macro_symbol_new(name);
}

void function_macro(const char* name, char** parameters, int count) {
    macro_function_new(macro_symbol_new(name), parameters, count);
}

void macro_use(const char* text, int with_arguments) {
    if (with_arguments)
        ++function_metrics.MACP;
    else
        ++function_metrics.MACC;
    // The text goes to the capture whichever of the two counters grew.
    capture_source_add(text);
}

int use_counted_here() {
    // Both must hold: a use outside a function body, or at a token not from the file, is not
    // counted.
    return in_function_body && lex_token_from_file();
}

const char* message_file() {
    // Read anew at each call, so the name follows the lexer's current file.
    return lex_state.file_name;
}

} // namespace

void parse_add_pp_events(PpEvents& events) {
    events.annotated_object_macro = object_macro;
    events.annotated_function_macro = function_macro;
    events.annotated_macro_use = macro_use;
    events.use_counted_here = use_counted_here;
    events.message_file = message_file;
}

} // namespace fen
