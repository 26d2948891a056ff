// The type-name rules: a specifier type put into an abstract declarator.
#pragma once

struct yystype;

namespace fen {

void decl_type_name(yystype* result, const yystype* specifiers, const yystype* abstract);
// Qualifiers alone: they land on the innermost base, an implicit int.
void decl_type_name_qualified(yystype* result, const yystype* qualifiers, const yystype* abstract);
// The function level of an abstract declarator keeps no parameter holders
// and no parameter names; without an inner declarator the '(' also saved
// the storage bits.
void decl_type_name_function(yystype* result, const yystype* inner, const yystype* paren, const yystype* saved,
                             const yystype* parameters);

} // namespace fen
