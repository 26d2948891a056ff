// Init-declarators: each one is declared the moment it is complete, so a
// later one of the same declaration finds it.
#pragma once

#include <cstdint>

struct yystype;

namespace fen {

// Declares the declarator with the initializer's expression (none without
// one); the statement stands at the position's file and line, or at the
// declared name when there is no position. The declarator's parameter names
// end here.
void init_decl_declare(yystype* result, yystype* declarator, yystype* initializer, const yystype* position);

// The initializer of a declarator begins: a constant context when the
// declaration is static; 1 when it was entered, for init_decl_initializer_end.
uint32_t init_decl_initializer_begin();
void init_decl_initializer_end(uint32_t entered);

} // namespace fen
