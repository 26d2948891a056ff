// The declarator rules: each level of a declarator is added to the holder
// that carries the declared name, which travels up with the name's text and
// position and the parameter names of its first function declarator.
#pragma once

struct yystype;

namespace fen {

// The name of a declarator; it enters the typedef-name scope while the
// declaration declares typedef names.
void decl_declarator_name(yystype* result, const yystype* name);
// A typedef name redeclared as an ordinary name hides the typedef name.
void decl_declarator_typedef_name(yystype* result, const yystype* name);

void decl_declarator_qualified(yystype* result, const yystype* qualifiers, const yystype* inner);
// "* qualifiers inner": a pointer level carrying the qualifiers; no inner
// declarator in an abstract one.
void decl_declarator_pointer(yystype* result, const yystype* star, const yystype* qualifiers, const yystype* inner);
// "inner [ size ]"; no inner declarator in an abstract one, no size for [].
// A constant size loses its call probes (expr_unprobe_calls).
void decl_declarator_array(yystype* result, const yystype* inner, const yystype* bracket, const yystype* size,
                           yystype* lookahead);
// "inner [ qualifiers size ]", the size being nothing for "[const]" and "[*]".
void decl_declarator_qualified_array(yystype* result, const yystype* inner, const yystype* bracket,
                                     const yystype* qualifiers, const yystype* size);

// The words of C99's parameter arrays between the brackets ("[static const
// 5]", "[*]") exist in the dialects that know C99's restrict. Each check says
// whether the word may stand there; a refused qualifier is released.
bool decl_array_bracket_qualifier(yystype* qualifier);
bool decl_array_bracket_static(yystype* storage);
bool decl_array_bracket_star();

// Before the parameter list of a named declarator: the flags are saved, and a
// function declared static or inline joins the file's static-function set.
void decl_declarator_parameters_open(yystype* saved, yystype* paren, const yystype* declarator);
// After it: the function level, and the parameter names of the first
// function level applied to the name.
void decl_declarator_function(yystype* result, const yystype* inner, const yystype* paren, const yystype* saved,
                              const yystype* parameters);
// A parameter's own function level keeps neither parameter holders nor names.
void decl_declarator_parameter_function(yystype* result, const yystype* inner, const yystype* paren,
                                        const yystype* saved, const yystype* parameters);

} // namespace fen
