/*
 * Carries out the declarator rules of the parser: each action takes the holder from the inner
 * value's node, has a level added to it and stores the outcome in the result's node. A function
 * level needs two steps, the opening one that saves the declaration flags and the closing one that
 * restores them. Names update the typedef scope or the metrics on the way, and array sizes settle
 * which calls keep their instrumentation.
 */
#include "parsing/decl_declarator.h"

#include "instrument/instfunc.h"
#include "instrument/instgen.h"
#include "lexing/dialect.h"
#include "lexing/yystype.h"
#include "metrics/metrics.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/expr_action.h"
#include "parsing/namelist.h"
#include "parsing/vla.h"

namespace fen {

namespace {

// Null stands for an absent declarator, as in an abstract one, and is passed on as a null holder.
Variable* holder_of(const yystype* value) {
    return value != nullptr ? static_cast<Variable*>(value->node) : nullptr;
}

void function_level(yystype* result, const yystype* inner, const yystype* paren, const yystype* saved,
                    const yystype* parameters) {
    decl_state_restore_after_parameters(saved, paren);
    result->node = declarator_add_function(holder_of(inner), holder_of(parameters), paren->file, paren->line);
}

} // namespace

void decl_declarator_name(yystype* result, const yystype* name) {
    // Only names outside a typedef declaration count towards the function's declarators.
    if (decl_state.typedef_decl)
        decl_state_name_declared(name->name);
    else
        ++function_metrics.declarator_count;
    result->node = declarator_from_identifier(name->name, name->file, name->line);
    result->names = nullptr;
}

void decl_declarator_typedef_name(yystype* result, const yystype* name) {
    if (!decl_state.typedef_decl) ++function_metrics.declarator_count;
    decl_state_name_redeclared(name->name);
    result->node = declarator_from_identifier(name->name, name->file, name->line);
    result->names = nullptr;
}

void decl_declarator_qualified(yystype* result, const yystype* qualifiers, const yystype* inner) {
    result->node = declarator_apply_qualifiers(static_cast<Qualifier*>(qualifiers->node), holder_of(inner));
}

void decl_declarator_pointer(yystype* result, const yystype* star, const yystype* qualifiers, const yystype* inner) {
    result->node = declarator_add_qualified_pointer(holder_of(inner), static_cast<Qualifier*>(qualifiers->node),
                                                    star->file, star->line);
}

void decl_declarator_array(yystype* result, const yystype* inner, const yystype* bracket, const yystype* size,
                           yystype* lookahead) {
    // An empty [] and a size without an expression both give null here, and are then treated like
    // a constant bound.
    Expression* length = size != nullptr ? static_cast<Expression*>(size->node) : nullptr;
    // A variable length is evaluated, and its calls keep their probes.
    if (length == nullptr || expr_constant_bound(length)) expr_unprobe_calls(size, lookahead);
    result->node = declarator_add_array(holder_of(inner), length, bracket->file, bracket->line);
}

void decl_declarator_array_decided(yystype* result, yystype* inner, const yystype* bracket, yystype* size,
                                   yystype* lookahead) {
    // With no size to decide on, as in [], the inner value is used. The decisions end before the
    // array level is built.
    expr_decide(size != nullptr ? size : inner);
    instgen_end_decisions();
    decl_declarator_array(result, inner, bracket, size, lookahead);
}

// Unlike in the plain array rule, size itself must not be null: a missing bound is a null node
// inside it.
void decl_declarator_qualified_array(yystype* result, const yystype* inner, const yystype* bracket,
                                     const yystype* qualifiers, const yystype* size) {
    result->node =
        declarator_add_qualified_array(holder_of(inner), static_cast<Expression*>(size->node),
                                       static_cast<Qualifier*>(qualifiers->node), bracket->file, bracket->line);
}

bool decl_array_bracket_star() {
    return dialect_has_c99_declarators();
}

bool decl_array_bracket_qualifier(yystype* qualifier) {
    if (decl_array_bracket_star()) return true;
    Qualifier_delete(static_cast<Qualifier*>(qualifier->node));
    // Cleared so that the value no longer points at the deleted qualifier.
    qualifier->node = nullptr;
    return false;
}

// The word is judged by its bits alone, so another storage class is refused in every dialect.
bool decl_array_bracket_static(yystype* storage) {
    storage->node = nullptr;
    return (storage->spec_bits & SPEC_STATIC) != 0 && decl_array_bracket_star();
}

void decl_declarator_parameters_open(yystype* saved, yystype* paren, const yystype* declarator) {
    decl_state_save_for_parameters(saved, paren);
    // A declarator without a name has nothing to add to the set.
    if (decl_state.decl_static_seen && declarator->name != nullptr) instfunc_static_add(declarator->name);
}

void decl_declarator_function(yystype* result, const yystype* inner, const yystype* paren, const yystype* saved,
                              const yystype* parameters) {
    function_level(result, inner, paren, saved, parameters);
    // Reads inner directly, so inner must not be null here, although the function level itself
    // would take a null one.
    result->names = namelist_merge(inner->names, parameters->names);
}

void decl_declarator_parameter_function(yystype* result, const yystype* inner, const yystype* paren,
                                        const yystype* saved, const yystype* parameters) {
    function_level(result, inner, paren, saved, parameters);
    // The function level has just stored the holder in result, so its parameter declarations can
    // be freed from there. The names go too, since they are not passed on to the result.
    declarator_free_param_decls(holder_of(result));
    namelist_free(parameters->names);
}

} // namespace fen
