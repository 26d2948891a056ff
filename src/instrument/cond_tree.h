// Only tests build these trees: no grammar action builds a condition tree.
// Condition trees of decisions: the && / || / ! structure of a condition with
// its leaf texts, carried in the `cond_tree` and `probe_tree` of semantic
// values for the MC/DC description and the decision probe.
#pragma once

#include <cstdint>

namespace fen {

struct CondVector;

inline constexpr uint32_t COND_LEAF = 0;
inline constexpr uint32_t COND_OPERATOR = 1;

inline constexpr uint32_t COND_AND = 1;
inline constexpr uint32_t COND_OR = 2;
inline constexpr uint32_t COND_NOT = 3;

struct CondNode {
    uint32_t kind;    // COND_LEAF or COND_OPERATOR
    uint32_t op;      // 1 &&, 2 ||, 3 !; 0 for a leaf
    CondNode* parent; // set on the operands of an operator
    union {
        char* text;     // a leaf's own heap copy
        CondNode* left; // an operator's left operand; none for !
    };
    CondNode* right; // the right operand, the operand of !
    uint32_t leaf_index;
    CondVector* true_list;
    CondVector* false_list;
};

CondNode* cond_node_alloc();
// A NULL text gives an empty leaf.
CondNode* cond_new_leaf(const char* text);
CondNode* cond_new_binary(CondNode* left, CondNode* right, uint32_t op);
CondNode* cond_new_not(CondNode* operand);
// Frees a tree with its texts and vectors; null is ignored.
void cond_free(CondNode* node);

// An && or || node.
bool cond_is_binary(const CondNode* node);
uint32_t cond_text_length(const CondNode* node);
const char* cond_op_text(uint32_t op);
// New heap text: leaves as they are, "(a && b)", " !a".
char* cond_to_text(const CondNode* node);
// Puts a leaf's text in parentheses; other nodes are returned unchanged.
CondNode* cond_paren_leaf(CondNode* node);

} // namespace fen
