/*
 * Opens and closes the frame of a function definition around its body. The begin leaves the
 * entered function scope in result->node, and the end receives that value back as begun and pops
 * through it. The typedef scope and the path accumulators open in the begin and close in the end.
 */
#include "parsing/decl_function.h"

#include "instrument/inst_definition.h"
#include "instrument/instgen_state.h"
#include "lexing/typedef_scope.h"
#include "lexing/yystype.h"
#include "metrics/metrics.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/namelist.h"
#include "parsing/scope.h"
#include "parsing/stmt_state.h"
#include "preprocessor/pp_input.h"

namespace fen {

FunctionHead decl_function_begin(yystype* result, Type* specifiers, yystype* declarator, int lookahead) {
    auto* holder = static_cast<Variable*>(declarator->node);
    // This test comes before any state changes, so the parser can recover from an untouched
    // declaration. For "int f(int a) int b;" the lookahead is not '{' and the parameter has a
    // type, so nothing is begun.
    if (lookahead != '{' && declarator_is_prototype(holder)) return FUNCTION_HEAD_DECLARATIONS_AFTER_PROTOTYPE;
    const bool body_of_no_function = declarator_symbol(holder) != nullptr && !declarator_is_function(holder);
    result->node = function_definition_begin(decl_state.decl_storage_bits, specifiers, holder);
    if (body_of_no_function) return FUNCTION_HEAD_NO_FUNCTION;
    inst_definition_begin(declarator->name, declarator->first_line, decl_state.decl_static_seen != 0);
    // A function record takes the static flag of the specifiers.
    if (inst.function) decl_state.decl_static_seen = 0;
    stmt_state.begin_numbered = 0;
    declarator->name = nullptr;
    stmt_paths_enter_function();
    result->paths = 1.0F;
    decl_state_function_begin(declarator);
    return FUNCTION_BEGUN;
}

void decl_function_head_done() {
    metrics_parameters_done();
    if (instrumenting) instgen_flush(inst_text);
}

void decl_function_end(yystype* result, const yystype* begun, const yystype* body) {
    result->paths = stmt_function_path_count(body->paths);
    // A body that can run off its closing brace has one more exit than its return statements show.
    if (!body->ends_in_return) function_metrics.N_OUT += 1;
    inst_definition_end(pp_current_line(), result->paths, body->ends_in_return);
    metrics_reset_comments();
    // A declarator that declares no function entered no scope to leave.
    if (begun->node != nullptr) scope_pop_through(static_cast<Scope*>(begun->node));
    stmt_paths_leave_function();
    decl_state_function_end();
}

void decl_function_abandon(yystype* declarator) {
    // The name list is normally freed by decl_state_function_begin, which a broken head does not
    // reach.
    namelist_free(declarator->names);
    declarator->names = nullptr;
    decl_state_reset();
    typedef_scope_close();
}

} // namespace fen
