/*
 * Builds the type of a type name by joining specifiers or qualifiers to an abstract declarator's
 * chain. Such a type declares nothing, so parameter names and parameter holders are released along
 * the way and only the types remain.
 */
#include "parsing/decl_type_name.h"

#include "lexing/yystype.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/namelist.h"
#include "parsing/type_name.h"
#include "parsing/type_qualify.h"

namespace fen {

void decl_type_name(yystype* result, const yystype* specifiers, const yystype* abstract) {
    Type* type =
        type_name_from_declarator(static_cast<Type*>(specifiers->node), static_cast<Variable*>(abstract->node));
    type_free_param_decls(type);
    result->node = type;
}

void decl_type_name_qualified(yystype* result, const yystype* qualifiers, const yystype* abstract) {
    // The chain is built without a base, which leaves its innermost slot empty for the deep
    // qualification to fill.
    Type* chain = type_name_from_declarator(nullptr, static_cast<Variable*>(abstract->node));
    Type* type = type_apply_qualifiers_deep(static_cast<Qualifier*>(qualifiers->node), chain);
    type_free_param_decls(type);
    result->node = type;
}

void decl_type_name_function(yystype* result, const yystype* inner, const yystype* paren, const yystype* saved,
                             const yystype* parameters) {
    namelist_free(parameters->names);
    Variable* holder = inner != nullptr ? static_cast<Variable*>(inner->node) : nullptr;
    decl_state_restore_after_parameters(saved, inner != nullptr ? nullptr : paren);
    holder = declarator_add_function(holder, static_cast<Variable*>(parameters->node), paren->file, paren->line);
    // With no inner declarator the function becomes the holder's first level, and
    // declarator_add_function leaves the parameter holders on such a level, so they are released
    // here.
    if (inner == nullptr) declarator_free_param_decls(holder);
    result->node = holder;
}

} // namespace fen
