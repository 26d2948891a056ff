/*
 * Builds the expression nodes of an initializer step by step, each function leaving its node in
 * result for the next one to pick up. For .a[2] = v, the select of a becomes the first operand of
 * the index by 2, and that chain becomes the first operand of the designated initializer, with v
 * as the second.
 */
#include "parsing/expr_init.h"

#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/expr_action.h"
#include "parsing/expr_build.h"
#include "parsing/expr_member.h"

namespace fen {

namespace {

Expression* expr(const yystype* value) {
    return static_cast<Expression*>(value->node);
}

} // namespace

void expr_init_braces(yystype* result, yystype* list) {
    Expression* elements = nullptr;
    if (list != nullptr) {
        expr_decide(list);
        elements = expr(list);
    }
    result->node = expr_initializer_list_new(elements, result->file, result->line);
}

// On entry result already holds the finished designator chain; its node is read as the first
// operand before being overwritten with the new expression.
void expr_init_designated(yystype* result, const yystype* equals, const yystype* value) {
    result->node = expr_operator_new(model_builtins.FunctionDesignatedInit, expr(result), expr(value), nullptr,
                                     equals->file, equals->line);
}

void expr_init_chain(yystype* result, const yystype* chain, const yystype* designator) {
    result->node = expr_add_operand(static_cast<ExpressionComplex*>(designator->node), expr(chain));
}

void expr_init_index_designator(yystype* result, const yystype* index) {
    result->node =
        expr_operator_new(model_builtins.FunctionIndex, expr(index), nullptr, nullptr, result->file, result->line);
}

void expr_init_member_designator(yystype* result, const yystype* member) {
    ExpressionSymbol* field =
        expr_type_member_new(static_cast<Type*>(decl_state.last_struct_type), member->name, member->file, member->line);
    result->node =
        expr_operator_new(model_builtins.FunctionSelect, field, nullptr, nullptr, result->file, result->line);
}

} // namespace fen
