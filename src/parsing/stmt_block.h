// Compound statements: the block scope opened at '{' and the block
// statement made of the list at '}'. The value of the opening brace carries
// its scope, so the close finds it even when error recovery skipped the end
// of an inner block or for statement and left their scopes open: those are
// closed first.
#pragma once

#include "lexing/yystype.h"
#include "model/model_classes.h"

namespace fen {

// Whether the parser holds a lookahead past the '{'.
void stmt_block_open(yystype* mark, const yystype* brace, bool lookahead_held);
void stmt_block_close_empty(yystype* result, const yystype* open, const yystype* close);
// A block with statements, after declarations or not.
void stmt_block_close(yystype* result, const yystype* open, const yystype* list, const yystype* close);
// A block whose content was lost to a syntax error.
void stmt_block_close_recovered(yystype* result, const yystype* open, const yystype* close);

// Closes the scopes open above the given one, when it is open; false when it
// is not on the scope stack.
bool stmt_scope_unwind_above(Scope* scope);

} // namespace fen
