/*
 * Declares each declarator as soon as it is complete and returns the declaration statement in
 * result->node. With an initializer the work is split: the begin step runs at the '=' and stores
 * the statement in the mark, and the end step attaches the parsed expression to it. Either way the
 * declarator's name list is freed last.
 */
#include "parsing/init_decl.h"

#include "lexing/typedef_scope.h"
#include "lexing/yystype.h"
#include "instrument/instgen_const.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"
#include "parsing/expr_action.h"
#include "parsing/namelist.h"

namespace fen {

namespace {

// Both pointers are cleared after the free, so neither value still refers to the released list.
void names_end(yystype* result, yystype* declarator) {
    namelist_free(declarator->names);
    declarator->names = nullptr;
    result->names = nullptr;
}

} // namespace

void init_decl_initializer_begin(yystype* mark, yystype* declarator, const yystype* equals) {
    mark->node = declaration_declare_initialized(decl_state.decl_storage_bits, static_cast<Variable*>(declarator->node),
                                                 equals->file, equals->line);
    // The holder belongs to the declaration now, and the names its
    // declarator entered stay.
    declarator->node = nullptr;
    typedef_keep_entered();
    // Serves as a yes-or-no flag here: the end step leaves a constant context exactly when this
    // one entered it, without consulting decl_storage_bits again.
    mark->spec_bits = 0;
    if (decl_state.decl_storage_bits & SPEC_STATIC) {
        instgen_constant_begin();
        mark->spec_bits = 1;
    }
}

void init_decl_initializer_end(yystype* result, yystype* declarator, const yystype* mark, yystype* initializer) {
    if (mark->spec_bits) instgen_constant_end();
    expr_decide(initializer);
    auto* statement = static_cast<InstructionSymbol*>(mark->node);
    declaration_initialize(statement, static_cast<Expression*>(initializer->node));
    result->node = statement;
    names_end(result, declarator);
}

void init_decl_declare(yystype* result, yystype* declarator, const yystype* position) {
    result->node =
        declaration_declare(decl_state.decl_storage_bits, static_cast<Variable*>(declarator->node), nullptr,
                            position != nullptr ? position->file : nullptr, position != nullptr ? position->line : 0);
    typedef_keep_entered();
    names_end(result, declarator);
}

} // namespace fen
