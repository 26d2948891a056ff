// Init-declarators: each one is declared the moment it is complete, so a
// later one of the same declaration finds it.
#pragma once

struct yystype;

namespace fen {

// Declares the declarator with the initializer's expression (none without
// one); the statement stands at the position's file and line, or at the
// declared name when there is no position. The declarator's parameter names
// end here.
void init_decl_declare(yystype* result, yystype* declarator, yystype* initializer, const yystype* position);

} // namespace fen
