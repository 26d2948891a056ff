// Conditional compilation: the stack of open #if levels and the conditional directives.
#pragma once

#include <cstdint>

namespace fen {

enum PpIfKind : int {
    PP_IF = 1,
    PP_IFDEF = 2,
    PP_IFNDEF = 3,
    PP_ELIF_RETEST = 4,
};

// pp_do_if results.
enum PpIfResult : int {
    PP_IF_SKIPPED = 2, // the enclosing text is inactive
    PP_IF_TESTED = 3,
    PP_IF_NO_ARGUMENT = 4,
};

inline constexpr int PpCondStackSize = 32; // entry 0 is the compiling state

int pp_cond_compiling();
// Open conditionals.
int pp_cond_depth();
void pp_cond_reset();

int pp_do_if(int kind);
void pp_do_elif();
void pp_do_else();
void pp_do_endif();

} // namespace fen
