// The frame of a function definition: what its head begins (the function in
// the model, its metrics, the PATH accumulators, the typedef scope of its
// parameters) and what the end of its body gives back.
#pragma once

#include "model/model_classes.h"

struct yystype;

namespace fen {

// After the declarator: the result keeps the function scope entered (none
// when the declarator declares no function) for decl_function_end. False,
// having begun nothing, when the declarator names something other than a
// function: the builder has reported it, and the parser recovers from what
// follows as from any error after a declarator, rather than reading the
// declarations after it as the parameters' declarations.
bool decl_function_begin(yystype* result, Type* specifiers, yystype* declarator);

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
