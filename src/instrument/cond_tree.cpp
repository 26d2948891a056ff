/*
 * Builds, measures, prints and frees condition trees whose nodes come from a pool. A node's kind
 * decides which member of its union is valid, so the functions test it before touching text or
 * left. Operators own their operands, and freeing the root releases the whole tree.
 */
#include "instrument/cond_tree.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "instrument/condvec.h"
#include "support/mem.h"

namespace fen {

namespace {

FEN_POOL(CondNode_pool, CondNode, 1000);

} // namespace

bool cond_is_binary(const CondNode* node) {
    return node && node->kind == COND_OPERATOR && (node->op == COND_AND || node->op == COND_OR);
}

CondNode* cond_node_alloc() {
    return pool_new<CondNode>(CondNode_pool);
}

CondNode* cond_new_leaf(const char* text) {
    CondNode* node = cond_node_alloc();
    node->kind = COND_LEAF;
    // The leaf always gets its own heap copy, even for null, so the later strlen and free calls
    // have a string to work on.
    node->text = strdup(text ? text : "");
    return node;
}

CondNode* cond_new_binary(CondNode* left, CondNode* right, uint32_t op) {
    CondNode* node = cond_node_alloc();
    node->kind = COND_OPERATOR;
    node->op = op;
    node->left = left;
    node->right = right;
    // Operands may be null, as the left one is for a negation, so the parent link is set only on
    // those that exist.
    if (left) left->parent = node;
    if (right) right->parent = node;
    return node;
}

CondNode* cond_new_not(CondNode* operand) {
    return cond_new_binary(nullptr, operand, COND_NOT);
}

void cond_free(CondNode* node) {
    if (!node) return;
    // text and left share storage: freeing by the wrong kind would treat a node as a string or a
    // string as a node.
    if (node->kind == COND_LEAF) {
        std::free(node->text);
    } else {
        cond_free(node->left);
        cond_free(node->right);
    }
    condvec_list_free(node->true_list);
    condvec_list_free(node->false_list);
    pool_free(&CondNode_pool, node);
}

uint32_t cond_text_length(const CondNode* node) {
    if (!node) return 0;
    if (node->kind == COND_LEAF) return static_cast<uint32_t>(std::strlen(node->text));
    // Two characters for " !"; a negation adds no parentheses.
    if (node->op == COND_NOT) return cond_text_length(node->right) + 2;
    // Six is two parentheses plus the four characters of " && " or " || ": "a" and "bc" give 1 + 2
    // + 6 = 9, the length of "(a && bc)".
    return cond_text_length(node->left) + cond_text_length(node->right) + 6;
}

const char* cond_op_text(uint32_t op) {
    switch (op) {
    case COND_AND: return " && ";
    case COND_OR: return " || ";
    case COND_NOT: return " !";
    default: return "";
    }
}

// Each level returns heap text that its caller frees, here the recursive step itself. A negated "a
// && b" comes out as " !(a && b)".
char* cond_to_text(const CondNode* node) {
    if (!node) return strdup("");
    if (node->kind == COND_LEAF) return strdup(node->text);
    char* right = cond_to_text(node->right);
    std::string text;
    if (cond_is_binary(node)) {
        char* left = cond_to_text(node->left);
        text = std::string("(") + left + cond_op_text(node->op) + right + ")";
        std::free(left);
    } else {
        text = std::string(cond_op_text(node->op)) + right;
    }
    std::free(right);
    return strdup(text.c_str());
}

// Changes the leaf in place and returns the same node, so "a" becomes "(a)" and earlier pointers
// to the old text are no longer valid.
CondNode* cond_paren_leaf(CondNode* node) {
    if (!node || node->kind != COND_LEAF) return node;
    std::string text = std::string("(") + node->text + ")";
    std::free(node->text);
    node->text = strdup(text.c_str());
    return node;
}

} // namespace fen
