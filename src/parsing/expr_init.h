// Initializers as expressions: a braced list applies the compound-initializer
// operator to its elements, a designated element the designated-initializer
// operator to its designator chain and its value. A member designator is
// looked up in the last struct or union type of the declaration.
#pragma once

#include "lexing/yystype.h"

namespace fen {

// The braces' list of elements; none for empty braces.
void expr_init_braces(yystype* result, yystype* list);
void expr_init_designated(yystype* result, const yystype* equals, const yystype* value);
// The chain so far becomes the first operand of the newest designator.
void expr_init_chain(yystype* result, const yystype* chain, const yystype* designator);
void expr_init_index_designator(yystype* result, const yystype* index);
void expr_init_member_designator(yystype* result, const yystype* member);

} // namespace fen
