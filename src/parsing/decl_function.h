// The frame of a function definition: what its head begins (the function in
// the model, its metrics, the PATH accumulators, the typedef scope of its
// parameters) and what the end of its body gives back.
#pragma once

#include "model/model_classes.h"

struct yystype;

namespace fen {

// After the declarator, with the lookahead: the result keeps the function
// scope entered (none when the declarator declares no function) for
// decl_function_end. A head that cannot begin a definition begins nothing;
// the parser recovers from what follows as from any error after a
// declarator, rather than reading the declarations after it as the
// parameters' declarations.
enum FunctionHead {
    FUNCTION_BEGUN,
    // The declarator names something other than a function; the builder
    // has reported it.
    FUNCTION_HEAD_NO_FUNCTION,
    // Declarations follow a prototype (a ';' is missing, most likely): a
    // syntax error at the lookahead.
    FUNCTION_HEAD_DECLARATIONS_AFTER_PROTOTYPE,
};
FunctionHead decl_function_begin(yystype* result, Type* specifiers, yystype* declarator, int lookahead);

// After the old-style parameter declarations: the parameter count is fixed
// and the function head goes to the instrumented source.
void decl_function_head_done();

// After the body: publishes the metrics and pops the scopes down to and
// including the one the begin entered.
void decl_function_end(yystype* result, const yystype* begun, const yystype* body);

// A broken function head: the declaration state starts afresh and the
// innermost typedef scope closes.
void decl_function_abandon(yystype* declarator);

} // namespace fen
