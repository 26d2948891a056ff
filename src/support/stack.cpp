/*
 * Keeps values in nodes linked from the top down, with a cursor for walking them without popping.
 * A walk is stack_first, then stack_next while it returns 1, reading stack_current at each stop.
 * Pushing and popping work at the top and touch the cursor only when the stack was empty or the
 * cursor's node goes away. The three callbacks are never null after stack_new, so the other
 * functions call them unchecked.
 */
#include "support/stack.h"

#include <vector>

#include "support/err.h"
#include "support/mem.h"

namespace fen {

namespace {

FEN_POOL(stack_pool, Stack, 200);
FEN_POOL(stack_node_pool, StackNode, 1000);

} // namespace

Stack* stack_new(ReleaseFn release, EqualFn equal, CopyFn copy) {
    Stack* stack = pool_new<Stack>(stack_pool);
    if (stack) {
        stack->release = release ? release : cb_noop;
        stack->equal = equal ? equal : cb_same;
        stack->copy = copy ? copy : cb_identity;
    }
    return stack;
}

void stack_push(Stack* stack, void* value) {
    if (!mem_given(stack)) return;
    StackNode* node = pool_new<StackNode>(stack_node_pool);
    if (!node) return;
    node->value = value;
    node->next = stack->top;
    // The first node pushed gets the cursor and later pushes leave it there, so a stack built by
    // pushes alone has its cursor on the bottom.
    if (!stack->top) stack->cursor = node;
    stack->top = node;
}

void* stack_pop(Stack* stack) {
    if (!mem_given(stack)) return nullptr;
    StackNode* node = stack->top;
    if (!node) return nullptr;
    stack->top = node->next;
    // The cursor must not stay on a node about to be freed; it moves to the new top, or to null
    // with the last node.
    if (stack->cursor == node) stack->cursor = stack->top;
    void* value = node->value;
    pool_free(&stack_node_pool, node);
    return value;
}

int32_t stack_pop_free(Stack* stack) {
    if (!mem_given(stack)) return 0;
    if (!stack->top) return 0;
    void* value = stack_pop(stack);
    // The node is already gone, so release gets the address of this local copy and may clear it
    // freely.
    stack->release(&value);
    // Reports that a node was popped, even one holding a null value. stack_free loops on this
    // result, as a null from stack_pop would not tell the two apart.
    return 1;
}

void* stack_top(const Stack* stack) {
    if (!mem_given(stack)) return nullptr;
    return stack->top ? stack->top->value : nullptr;
}

// Null means either that the cursor is off the stack or that the value itself is null; the result
// of stack_first or stack_next tells which.
void* stack_current(const Stack* stack) {
    if (!mem_given(stack)) return nullptr;
    return stack->cursor ? stack->cursor->value : nullptr;
}

int32_t stack_is_empty(const Stack* stack) {
    if (!mem_given(stack)) return 1;
    return stack->top == nullptr;
}

int32_t stack_first(Stack* stack) {
    if (!mem_given(stack)) return 0;
    stack->cursor = stack->top;
    return stack->cursor != nullptr;
}

int32_t stack_next(Stack* stack) {
    if (!mem_given(stack)) return 0;
    if (!stack->cursor) return 0;
    stack->cursor = stack->cursor->next;
    return stack->cursor != nullptr;
}

int32_t stack_at_bottom(const Stack* stack) {
    if (!mem_given(stack)) return 0;
    return stack->cursor && !stack->cursor->next;
}

void* stack_remove(Stack* stack, const void* key) {
    if (!mem_given(stack)) return nullptr;
    StackNode* above = nullptr;
    for (StackNode* node = stack->top; node; above = node, node = node->next) {
        if (!stack->equal(key, node->value)) continue;
        if (above)
            above->next = node->next;
        else
            stack->top = node->next;
        // With a node above, the cursor steps back to it, so the next stack_next reaches the node
        // after the removed one.
        if (stack->cursor == node) stack->cursor = above;
        void* value = node->value;
        pool_free(&stack_node_pool, node);
        return value;
    }
    return nullptr;
}

int32_t stack_count_matching(const Stack* stack, const void* key) {
    if (!mem_given(stack)) return 0;
    int32_t count = 0;
    // Comparing with 0 makes any nonzero answer of the callback count as one.
    for (StackNode* node = stack->top; node; node = node->next) count += stack->equal(key, node->value) != 0;
    return count;
}

Stack* stack_dup(const Stack* stack) {
    // The copy also inherits release, so when release frees a value, the copy callback has to
    // produce a separate one.
    Stack* copy = stack_new(stack->release, stack->equal, stack->copy);
    if (!copy) return nullptr;
    // Nodes link only downwards, so the values are gathered first to be pushed in reverse.
    std::vector<void*> values;
    for (StackNode* node = stack->top; node; node = node->next) values.push_back(node->value);
    // From the bottom up, so the copy keeps the order and its cursor ends on its bottom.
    for (auto it = values.rbegin(); it != values.rend(); ++it) stack_push(copy, stack->copy(*it));
    return copy;
}

void stack_free(Stack** stack) {
    if (!stack || !*stack) return;
    while (stack_pop_free(*stack)) {
    }
    pool_free(&stack_pool, *stack);
    *stack = nullptr;
}

} // namespace fen
