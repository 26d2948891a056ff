/*
 * Runs the per-file hooks of the front end's layers in a fixed order. The two functions belong in
 * pairs around one source file: typedef scopes, instfunc tables and the lexer are begun in one and
 * ended in the other.
 */
#include "parsing/front_end_file.h"

#include "instrument/instfunc.h"
#include "instrument/instgen_state.h"
#include "lexing/lex.h"
#include "lexing/typedef_scope.h"
#include "metrics/control_numbering.h"
#include "metrics/metrics.h"
#include "parsing/parse_recovery.h"
#include "parsing/stmt_state.h"

namespace fen {

void front_end_begin_file() {
    typedef_scope_begin_file();
    instfunc_tables_init();
    stmt_state_begin_file();
    ctl_begin_file();
    parse_reset_recovery();
    metrics_file_init();
    instgen_begin_file();
    lex_begin_file();
}

void front_end_end_file() {
    typedef_scope_end_file();
    instfunc_tables_free();
    lex_end_file();
    instfunc_reset_all();
}

} // namespace fen
