// Stack: linked stack with a cursor that walks from the top to the bottom.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct StackNode {
    void* value;
    StackNode* next; // towards the bottom
};

struct Stack {
    ReleaseFn release; // called with the address of a value
    EqualFn equal;     // (key, value)
    CopyFn copy;
    StackNode* top;
    StackNode* cursor;
};

// nullptr callbacks take the defaults cb_noop, cb_same, cb_identity.
Stack* stack_new(ReleaseFn release, EqualFn equal, CopyFn copy);
void stack_push(Stack* stack, void* value);
void* stack_pop(Stack* stack);
int32_t stack_pop_free(Stack* stack);
void* stack_top(const Stack* stack);
void* stack_current(const Stack* stack);
int32_t stack_is_empty(const Stack* stack);
int32_t stack_first(Stack* stack);
int32_t stack_next(Stack* stack);
int32_t stack_at_bottom(const Stack* stack);
void* stack_remove(Stack* stack, const void* key);
int32_t stack_count_matching(const Stack* stack, const void* key);
Stack* stack_dup(const Stack* stack);
// Frees every value through the release callback and clears the variable.
void stack_free(Stack** stack);

} // namespace fen
