/*
 * Keeps the active expansions in one vector and the entries popped from it in a second, so that a
 * pop can be undone. Pops are undone in reverse order, and popping or restoring from an empty
 * vector does nothing. A clear empties both, after which nothing can be restored.
 */
#include "preprocessor/pp_expansion_stack.h"

#include <cstddef>
#include <vector>

namespace fen {

namespace {

struct ExpansionStack {
    std::vector<PpExpansionEntry> entries;
    std::vector<PpExpansionEntry> popped; // most recent last
};

ExpansionStack stack;

} // namespace

void pp_push_expansion(void* model_slot, int32_t expansion_count) {
    stack.entries.push_back({model_slot, expansion_count});
}

void pp_pop_expansion() {
    if (stack.entries.empty()) return;
    stack.popped.push_back(stack.entries.back());
    stack.entries.pop_back();
}

void pp_repush_position() {
    if (stack.popped.empty()) return;
    stack.entries.push_back(stack.popped.back());
    stack.popped.pop_back();
}

int pp_expansion_stack_empty() {
    return stack.entries.empty() ? 1 : 0;
}

int32_t pp_expansion_stack_size() {
    return static_cast<int32_t>(stack.entries.size());
}

// Place 0 is the top: with 3 entries, place 1 is index 3 - 1 - 1 = 1. The pointer is good only
// until the stack changes.
const PpExpansionEntry* pp_expansion_below_top(int32_t places) {
    if (places < 0 || places >= pp_expansion_stack_size()) return nullptr;
    return &stack.entries[stack.entries.size() - 1 - static_cast<size_t>(places)];
}

void pp_expansion_stack_clear() {
    stack.entries.clear();
    stack.popped.clear();
}

} // namespace fen
