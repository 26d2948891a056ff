/*
 * Raises an expression's stored parenthesis count by one, leaving null alone.
 */
#include "parsing/expr_paren.h"

#include "model/model.h"

namespace fen {

void expr_paren_count_inc(Expression* expression) {
    if (expression == nullptr) return;
    Expression_set_parenCount(expression, Expression_get_parenCount(expression) + 1);
}

} // namespace fen
