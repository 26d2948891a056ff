#include "parsing/init_decl.h"

#include "lexing/typedef_scope.h"
#include "lexing/yystype.h"
#include "metrics/instgen_const.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"
#include "parsing/expr_action.h"
#include "parsing/namelist.h"

namespace fen {

uint32_t init_decl_initializer_begin()
{
    if ((decl_state.decl_storage_bits & SPEC_STATIC) == 0)
        return 0;
    instgen_constant_begin();
    return 1;
}

void init_decl_initializer_end(uint32_t entered)
{
    if (entered)
        instgen_constant_end();
}

void init_decl_declare(yystype* result, yystype* declarator, yystype* initializer, const yystype* position)
{
    Expression* value = nullptr;
    if (initializer != nullptr) {
        expr_decide(initializer);
        value = static_cast<Expression*>(initializer->node);
    }
    result->node = declaration_declare(decl_state.decl_storage_bits, static_cast<Variable*>(declarator->node), value,
                                       position != nullptr ? position->file : nullptr,
                                       position != nullptr ? position->line : 0);
    typedef_keep_entered();
    namelist_free(declarator->names);
    declarator->names = nullptr;
    result->names = nullptr;
}

} // namespace fen
