// The declaration and specifier rules: specifier lists merged into one model
// type, qualifiers collected into lists, and the ends of declarations.
#pragma once

struct yystype;

namespace fen {

// "specifier reserve": the finished type of the list.
void decl_spec_finish(yystype* result, const yystype* specifier, const yystype* reserve);
// "qualifiers specifier reserve": the same type, qualified.
void decl_spec_finish_qualified(yystype* result, const yystype* qualifiers, const yystype* specifier,
                                const yystype* reserve);
// The reserve after the specifiers: merged bits and the first type met.
void decl_spec_merge(yystype* result, const yystype* reserve, const yystype* specifier);
void decl_spec_merge_qualifiers(yystype* result, const yystype* reserve, const yystype* qualifiers);

// The newer qualifier in front of the list.
void decl_spec_link_qualifiers(yystype* result, const yystype* list, const yystype* qualifier);
void decl_spec_typedef_name(yystype* result, const yystype* name);
void decl_spec_typeof_expression(yystype* result, const yystype* keyword, const yystype* expression);
// typeof of a type name: the type as the operand expression, placed at '('.
void decl_spec_typeof_type(yystype* result, const yystype* keyword, const yystype* paren, const yystype* type_name);

// A block or old-style parameter declaration with its declarators; with
// modifiers only, the qualifiers make an implicit int base type.
void decl_spec_declaration(const yystype* specifiers, const yystype* declarators);
void decl_spec_modifier_declaration(const yystype* modifiers, const yystype* declarators);
// Declarations that declare no name: specifiers alone, modifiers alone, "...".
void decl_spec_specifiers_only();
void decl_spec_modifiers_only();
void decl_spec_ellipsis_declaration();

} // namespace fen
