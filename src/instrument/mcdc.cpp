/*
 * Turns a condition tree into the text record of its MC/DC vectors. mcdc_write_description drives
 * the work: the leaves are numbered, each node gets one list of vectors that make it true and one
 * that make it false, built from its children's lists, and the root's lists are rendered and
 * written out. Numbering has to come first, because a leaf's number is its position in every
 * vector. Each node owns its two lists, so combining lists always yields fresh copies. Rendering
 * also appends a row per vector, so it is not free of side effects.
 */
#include "instrument/mcdc.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "instrument/cond_tree.h"
#include "instrument/condvec.h"
#include "instrument/instgen_state.h"
#include "instrument/mcdc_record.h"
#include "support/mem.h"

namespace fen {

FILE* mcdc_file = nullptr;

namespace {

// Only the leaf's own position is set, the others stay "don't care": with count 3, index 1 and the
// true value this is "-1-".
CondVector* leaf_vector(int32_t count, uint32_t index, uint8_t value) {
    CondVector* vector = condvec_new_dontcare(count);
    condvec_set(vector, static_cast<int32_t>(index), value);
    return vector;
}

// Pushes copies of the list's vectors onto the front of *result, reversing them.
void push_copies(CondVector** result, int32_t* length, const CondVector* list) {
    // The length belongs to the caller and runs on across calls, so the cap can bound several
    // lists together.
    for (; list && *length < McdcVectorCap; list = list->next, ++*length) {
        CondVector* copy = condvec_copy(list);
        copy->next = *result;
        *result = copy;
    }
}

void collect_leaves(const CondNode* node, char** texts) {
    if (!node) return;
    if (node->kind == COND_LEAF) {
        // Borrowed from the node, and valid as an index only once the leaves are numbered.
        texts[node->leaf_index] = node->text;
        return;
    }
    collect_leaves(node->left, texts);
    collect_leaves(node->right, texts);
}

int32_t count_leaves(const CondNode* node) {
    if (!node) return 0;
    if (node->kind == COND_LEAF) return 1;
    return count_leaves(node->left) + count_leaves(node->right);
}

} // namespace

int32_t mcdc_number_leaves(CondNode* node, uint32_t* counter) {
    if (!node) return 0;
    if (node->kind == COND_LEAF) {
        // Left before right, so a && (b || c) numbers a, b, c as 0, 1, 2. The counter is shared by
        // the whole recursion.
        node->leaf_index = (*counter)++;
        return 1;
    }
    int32_t left = mcdc_number_leaves(node->left, counter);
    return left + mcdc_number_leaves(node->right, counter);
}

int32_t mcdc_prepare(CondNode* tree) {
    if (!tree) return 0;
    uint32_t counter = 0;
    int32_t count = mcdc_number_leaves(tree, &counter);
    mcdc_compute(tree, count);
    return count;
}

void mcdc_compute(CondNode* node, int32_t count) {
    if (!node) return;
    // Lists from an earlier run are released first, so a tree can be computed again.
    condvec_list_free(node->true_list);
    condvec_list_free(node->false_list);
    if (node->kind == COND_LEAF) {
        node->true_list = leaf_vector(count, node->leaf_index, COND_TRUE);
        node->false_list = leaf_vector(count, node->leaf_index, COND_FALSE);
        return;
    }
    // A negation swaps its operand's lists. They are copied because the operand keeps and later
    // frees its own. The operand may hang on either side.
    if (node->op == COND_NOT) {
        CondNode* operand = node->left ? node->left : node->right;
        mcdc_compute(operand, count);
        node->true_list = operand ? condvec_list_copy(operand->false_list) : nullptr;
        node->false_list = operand ? condvec_list_copy(operand->true_list) : nullptr;
        return;
    }
    mcdc_compute(node->left, count);
    mcdc_compute(node->right, count);
    const CondVector* left_true = node->left ? node->left->true_list : nullptr;
    const CondVector* left_false = node->left ? node->left->false_list : nullptr;
    const CondVector* right_true = node->right ? node->right->true_list : nullptr;
    const CondVector* right_false = node->right ? node->right->false_list : nullptr;
    // Under short-circuit evaluation an AND is false either when the left side is false, with the
    // right never evaluated, or when the left is true and the right false. For a && b the true
    // list is "11" and the false list is "10", "0-".
    if (node->op == COND_AND) {
        node->true_list = mcdc_vlist_cross(left_true, right_true);
        CondVector* crossed = mcdc_vlist_cross(left_true, right_false);
        node->false_list = mcdc_vlist_concat(left_false, crossed);
        condvec_list_free(crossed);
    } else {
        // The mirror image of AND: a || b is true for "01" and "1-", and false only for "00".
        CondVector* crossed = mcdc_vlist_cross(left_false, right_true);
        node->true_list = mcdc_vlist_concat(left_true, crossed);
        condvec_list_free(crossed);
        node->false_list = mcdc_vlist_cross(left_false, right_false);
    }
}

CondVector* mcdc_vlist_concat(const CondVector* a, const CondVector* b) {
    CondVector* result = nullptr;
    int32_t length = 0;
    push_copies(&result, &length, a);
    CondVector* front = nullptr;
    // Counting goes on from a's length, so both lists share one cap: after 1000 vectors of a, at
    // most 24 of b are added.
    int32_t front_length = length;
    push_copies(&front, &front_length, b);
    if (!front) return result;
    CondVector* tail = front;
    while (tail->next) tail = tail->next;
    tail->next = result;
    return front;
}

CondVector* mcdc_vlist_cross(const CondVector* a, const CondVector* b) {
    CondVector* result = nullptr;
    int32_t length = 0;
    for (; a; a = a->next) {
        for (const CondVector* v = b; v && length < McdcVectorCap; v = v->next, ++length) {
            CondVector* fresh = condvec_copy(v);
            int32_t shared = a->byte_count < v->byte_count ? a->byte_count : v->byte_count;
            // The operands of a node cover different leaves, so at each position at most one side
            // holds a real value. The merge relies on "don't care" leaving the other byte
            // unchanged under AND, which turns "1-" and "-0" into "10".
            for (int32_t i = 0; i < shared; ++i)
                fresh->values[i] = static_cast<uint8_t>(fresh->values[i] & a->values[i]);
            fresh->next = result;
            result = fresh;
        }
    }
    return result;
}

char* mcdc_vlist_text(const CondVector* list, int32_t outcome, int32_t line, int32_t id, int32_t count) {
    std::string running;
    int32_t vectors = 0;
    for (; list; list = list->next) {
        char* text = condvec_to_string(list);
        running += ':';
        running += text;
        ++vectors;
        // The row keeps the text pointer and frees it later, so it must not be freed here.
        mcdc_record_append(outcome, text, line, id, count);
    }
    // The count goes in front but is known only after the loop: "10" and "0-" give "2:10:0-", an
    // empty list gives "0".
    return strdup((std::to_string(vectors) + running).c_str());
}

char* mcdc_vlists_text(const CondNode* tree, int32_t line, int32_t id, int32_t count) {
    char* true_text = mcdc_vlist_text(tree ? tree->true_list : nullptr, 1, line, id, count);
    char* false_text = mcdc_vlist_text(tree ? tree->false_list : nullptr, 0, line, id, count);
    // For a && b this is "1:11:2:10:0-"; the counts tell a reader where the true list stops.
    std::string text = std::string(true_text) + ":" + false_text;
    std::free(true_text);
    std::free(false_text);
    return strdup(text.c_str());
}

char** mcdc_collect_leaves(const CondNode* tree) {
    int32_t count = count_leaves(tree);
    // The extra slot leaves a NULL after the last text and keeps the array non-empty for a tree
    // without leaves.
    auto** texts = static_cast<char**>(mem_zeroed(static_cast<size_t>(count) + 1, sizeof(char*)));
    collect_leaves(tree, texts);
    return texts;
}

// Inside the record's quoted text a field-level backslash is itself doubled,
// so that "\\" (a backslash) and "\:" (a colon) read back apart after the
// string's own unquoting.
void mcdc_write_escaped(FILE* stream, const char* text) {
    // NULL is written as an empty text. A quote needs only the string's own escape, so it gets one
    // backslash, while a colon gets two and a backslash becomes four.
    for (const char* c = text ? text : ""; *c; ++c) {
        switch (*c) {
        case '"': std::fputs("\\\"", stream); break;
        case ':': std::fputs("\\\\:", stream); break;
        case '\\': std::fputs("\\\\\\\\", stream); break;
        default: std::fputc(*c, stream);
        }
    }
}

int32_t mcdc_write_description(int32_t number, CondNode* tree, int32_t line, int32_t context) {
    // The rows and the record both carry this number; decision_id itself is raised only at the
    // end, also when no file is open.
    int32_t id = inst.decision_id + 1;
    int32_t count = mcdc_prepare(tree);
    if (count > inst.max_conditions) inst.max_conditions = count;
    char* vectors = mcdc_vlists_text(tree, line, id, count);
    char** leaves = mcdc_collect_leaves(tree);
    char* decision = cond_to_text(tree);
    if (FILE* stream = mcdc_file) {
        // The separator is written before a record, not after it, so the first one has no comma in
        // front and the last none behind.
        std::fprintf(stream, std::ftell(stream) == 0 ? "\n{1, %d, " : ",\n{1, %d, ", number);
        std::fprintf(stream, "\"%d:%d:%d:%d:", id, line, context, count);
        for (int32_t i = 0; i < count; ++i) {
            mcdc_write_escaped(stream, leaves[i]);
            std::fputc(':', stream);
        }
        bool compound = cond_is_binary(tree);
        // A decision that is not binary gets its parentheses here, so the text x ends the record
        // as (x).
        std::fprintf(stream, compound ? "%s:" : "%s:(", vectors);
        mcdc_write_escaped(stream, decision);
        std::fputs(compound ? "\"}" : ")\"}", stream);
    }
    ++inst.decision_id;
    std::free(vectors);
    std::free(decision);
    std::free(leaves);
    return count;
}

} // namespace fen
