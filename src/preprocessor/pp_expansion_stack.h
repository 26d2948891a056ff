// The expansion position stack: one entry per active macro expansion. While it
// is not empty the tokens come from macro text.
#pragma once

#include <cstdint>

namespace fen {

struct PpExpansionEntry {
    void* model_slot;
    int32_t expansion_count; // expansions started in the file when this one began
};

void pp_push_expansion(void* model_slot, int32_t expansion_count);
// Removes the top entry, remembering it for pp_repush_position.
void pp_pop_expansion();
// Restores the entry popped last (a code 2 was given back).
void pp_repush_position();
int pp_expansion_stack_empty();
int32_t pp_expansion_stack_size();
// The entry that many places below the top, NULL beyond the bottom.
const PpExpansionEntry* pp_expansion_below_top(int32_t places);
void pp_expansion_stack_clear();

} // namespace fen
