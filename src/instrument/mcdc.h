// MC/DC vectors of a condition tree under short-circuit evaluation, their text
// forms and the description record of one decision.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct CondNode;
struct CondVector;

// The description file of the current source; NULL without -cond.
extern FILE* mcdc_file;

// Longest vector list a node keeps: the lists grow exponentially with chained
// conditions, and the vectors past it are dropped.
inline constexpr int32_t McdcVectorCap = 1024;

int32_t mcdc_number_leaves(CondNode* node, uint32_t* counter);
// Numbers the leaves from 0 and computes every node's lists; the leaf count.
int32_t mcdc_prepare(CondNode* tree);
void mcdc_compute(CondNode* node, int32_t count);
// Copies of b's vectors in reverse order, then copies of a's in reverse order.
CondVector* mcdc_vlist_concat(const CondVector* a, const CondVector* b);
// Each pair's value bytes ANDed, pushed onto the front.
CondVector* mcdc_vlist_cross(const CondVector* a, const CondVector* b);
// "count:v1:v2..."; appends one MC/DC row per vector.
char* mcdc_vlist_text(const CondVector* list, int32_t outcome, int32_t line, int32_t id, int32_t count);
// The true list's text, ':', the false list's text.
char* mcdc_vlists_text(const CondNode* tree, int32_t line, int32_t id, int32_t count);
// Leaf texts in leaf order (the leaves' own texts); free the array only.
char** mcdc_collect_leaves(const CondNode* tree);
void mcdc_write_escaped(FILE* stream, const char* text);
// Writes the decision's record to mcdc_file (when open) and raises
// decision_id; the condition count.
int32_t mcdc_write_description(int32_t number, CondNode* tree, int32_t line, int32_t context);

} // namespace fen
