// Init-declarators: each one is declared the moment its declarator is
// complete, so its own initializer and a later one of the same declaration
// find it.
#pragma once

#include <cstdint>

struct yystype;

namespace fen {

// Declares the declarator without an initializer; the statement stands at
// the position's file and line, or at the declared name when there is no
// position. The declarator's parameter names end here.
void init_decl_declare(yystype* result, yystype* declarator, const yystype* position);

// At the '=' of an initializer: declares the declarator, so that its
// initializer sees the declared name, with the statement at the '='; the
// mark (a mid-rule value) keeps the statement and whether a static
// declaration's constant context was entered.
void init_decl_initializer_begin(yystype* mark, yystype* declarator, const yystype* equals);
// After the initializer: the statement takes it; the declarator's parameter
// names end here.
void init_decl_initializer_end(yystype* result, yystype* declarator, const yystype* mark, yystype* initializer);

} // namespace fen
