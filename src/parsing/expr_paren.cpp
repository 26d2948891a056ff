#include "parsing/expr_paren.h"

#include "model/model.h"

namespace fen {

void expr_paren_count_inc(Expression* expression)
{
    if (expression == nullptr)
        return;
    int count = 0;
    bool readable =
        expression->parenCount != nullptr && Tcl_GetIntFromObj(nullptr, expression->parenCount, &count) == TCL_OK;
    Expression_set_parenCount(expression, readable ? count + 1 : 0);
}

} // namespace fen
