// Break, continue, return, goto and __leave. Break and continue hand the
// running count to the innermost loop or switch, return to the function's
// return count; each leaves no path behind it. A goto or __leave makes the
// count undefined.
#pragma once

#include "lexing/yystype.h"

namespace fen {

void stmt_break(yystype* result, const yystype* keyword, const yystype* semicolon);
void stmt_continue(yystype* result, const yystype* keyword, const yystype* semicolon);
// expression is null for a return without one.
void stmt_return(yystype* result, const yystype* keyword, yystype* expression, const yystype* semicolon);
void stmt_goto(yystype* result, const yystype* keyword, yystype* label, const yystype* semicolon);
void stmt_leave(yystype* result, const yystype* semicolon);

} // namespace fen
