/*
 * Stores and finds values by stepping through a trie, one character per level, with nodes taken
 * from a pool. Adding and removing work on links, the pointers that hold a node, so a node can be
 * spliced in or out without a search for its parent. A node whose value is the dictionary itself
 * holds none, which tells a mere prefix from a stored key. The walk keeps its current key on the
 * dictionary, so a callback must not start a second walk of the same one.
 */
#include "support/dico.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/dqbuf.h"
#include "support/err.h"
#include "support/mem.h"
#include "support/str.h"

namespace fen {

namespace {

FEN_POOL(dico_node_pool, DicoNode, 1000);

constexpr const char* kNullPointer = "Attempt to handle null pointer.";

bool usable(const Dico* dico) {
    if (dico) return true;
    err_fatal(kNullPointer);
    return false;
}

bool usable(const Dico* dico, const char* key) {
    if (dico && key) return true;
    err_fatal(kNullPointer);
    return false;
}

// Fixes the sibling order whether plain char is signed or not: byte 0xE9 counts as -23 and sorts
// before 'a'.
int8_t key_char(char c) {
    return static_cast<int8_t>(c);
}

// The first byte alone picks the bucket, so a bucket holds at most one node. The cast keeps byte
// 0xE9 at index 233 instead of -23.
DicoNode** bucket_link(Dico* dico, const char* key) {
    return &dico->buckets[static_cast<unsigned char>(key[0])];
}

// The link of a sorted sibling chain that holds the node of character c, or
// where that node belongs.
DicoNode** seek_link(DicoNode** link, int8_t c) {
    while (*link && (*link)->ch < c) link = &(*link)->next;
    return link;
}

bool holds(const DicoNode* node, int8_t c) {
    return node && node->ch == c;
}

DicoNode* node_new(Dico* dico, int8_t c, DicoNode* next) {
    DicoNode* node = pool_new<DicoNode>(dico_node_pool);
    node->ch = c;
    node->next = next;
    node->value = dico;
    return node;
}

// Loops over siblings and recurses into children, so the depth of the recursion is bounded by the
// longest key.
void free_subtree(Dico* dico, DicoNode* node) {
    while (node) {
        if (node->value != dico) dico->free_value(&node->value);
        free_subtree(dico, node->child);
        DicoNode* next = node->next;
        pool_free(&dico_node_pool, node);
        node = next;
    }
}

struct Walk {
    Dico* dico;
    DicoWalkFn callback;
    int32_t dropped;
};

// Visits a sibling chain. Nodes left with neither value nor children go only
// from the end of the chain: one that still has a sibling after it stays.
void walk_chain(Walk& walk, DicoNode** link) {
    Dico* dico = walk.dico;
    DicoNode** kept_end = link; // the link after the last node that stays
    for (DicoNode* node; (node = *link); link = &node->next) {
        dqbuf_append_char(dico->walk_key, static_cast<char>(node->ch));
        if (node->value != dico) {
            // The value is visited before the children, which puts "ab" ahead of "abc".
            void* kept = walk.callback(dico, node->value);
            if (kept == dico) {
                dico->free_value(&node->value);
                node->value = dico;
                ++walk.dropped;
            } else {
                node->value = kept;
            }
        }
        walk_chain(walk, &node->child);
        dqbuf_drop_last(dico->walk_key);
        // Tested after the children were walked, since that may have emptied the child link. Of
        // siblings a, b and c where only b keeps a value, c is freed and a stays as an empty node.
        if (node->value != dico || node->child) kept_end = &node->next;
    }
    for (DicoNode* node = *kept_end; node;) {
        DicoNode* next = node->next;
        pool_free(&dico_node_pool, node);
        node = next;
    }
    *kept_end = nullptr;
}

// The walk callback has no argument for context, so dico_dump passes its print callback through
// this variable.
DicoPrintFn dump_print;

void* dump_entry(Dico* dico, void* value) {
    printf("%s -> %u\n", dico_current_key(dico), static_cast<unsigned>(reinterpret_cast<uintptr_t>(value)));
    if (dump_print) dump_print(value);
    return value;
}

} // namespace

Dico* dico_new(ReleaseFn free_value) {
    Dico* dico = static_cast<Dico*>(mem_alloc(sizeof(Dico)));
    memset(dico->buckets, 0, sizeof dico->buckets);
    dico->free_value = free_value ? free_value : cb_noop;
    dico->walk_key = nullptr;
    return dico;
}

int32_t dico_append(Dico* dico, const char* key, void* value) {
    if (!usable(dico, key) || !*key) return 0;
    DicoNode** link = bucket_link(dico, key);
    if (!*link) *link = node_new(dico, key_char(key[0]), nullptr);
    DicoNode* node = *link;
    for (const char* p = key + 1; *p; ++p) {
        link = seek_link(&node->child, key_char(*p));
        // The new node takes over what the link held, which keeps the chain sorted: c added
        // between a and d goes into a's next and points to d.
        if (!holds(*link, key_char(*p))) *link = node_new(dico, key_char(*p), *link);
        node = *link;
    }
    // A node with a value was there before this call, and so was its whole path: refusing leaves
    // the trie as it was.
    if (node->value != dico) return 0;
    node->value = value;
    return 1;
}

// A bare prefix counts as present: with only "abc" stored, setting "ab" succeeds and turns it into
// a key.
int32_t dico_set(Dico* dico, const char* key, void* value) {
    DicoNode* node = dico_find_node(dico, key);
    if (!node) return 1;
    node->value = value;
    return 0;
}

void* dico_get(Dico* dico, const char* key) {
    DicoNode* node = dico_find_node(dico, key);
    return node ? node->value : dico;
}

int32_t dico_contains(Dico* dico, const char* key) {
    return dico_get(dico, key) != dico;
}

DicoNode* dico_find_node(Dico* dico, const char* key) {
    if (!usable(dico, key) || !*key) return nullptr;
    DicoNode* node = *bucket_link(dico, key);
    for (const char* p = key + 1; node && *p; ++p) {
        DicoNode* child = *seek_link(&node->child, key_char(*p));
        node = holds(child, key_char(*p)) ? child : nullptr;
    }
    return node;
}

int32_t dico_remove(Dico* dico, const char* key) {
    if (!usable(dico, key) || !*key) return 1;
    DicoNode** link = bucket_link(dico, key);
    DicoNode* node = *link;
    if (!node) return 1;
    // The link to the top of the branch of nodes that serve only this key.
    DicoNode** branch = link;
    for (const char* p = key + 1; *p; ++p) {
        // A node with a value, or with more than one child, serves other keys and must stay, so
        // the branch to cut starts below it. With "abc" and "abx" stored, removing "abc" frees
        // just the node of c; with "abc" alone, all three nodes go.
        bool shared = node->value != dico || (node->child && node->child->next);
        link = seek_link(&node->child, key_char(*p));
        if (!holds(*link, key_char(*p))) return 1;
        if (shared) branch = link;
        node = *link;
    }
    if (node->value == dico) return 1;
    dico->free_value(&node->value);
    node->value = dico;
    // Longer keys still run through this node, so it loses its value and keeps its place.
    if (node->child) return 0;
    DicoNode* top = *branch;
    *branch = top->next;
    // Below its top the branch is a single path of nodes without siblings.
    while (top) {
        DicoNode* below = top->child;
        pool_free(&dico_node_pool, top);
        top = below;
    }
    return 0;
}

int32_t dico_walk(Dico* dico, DicoWalkFn callback) {
    if (!usable(dico)) return 0;
    Walk walk{dico, callback, 0};
    dico->walk_key = dqbuf_new();
    for (DicoNode*& bucket : dico->buckets) walk_chain(walk, &bucket);
    dqbuf_free(&dico->walk_key);
    return walk.dropped;
}

const char* dico_current_key(Dico* dico) {
    if (!usable(dico) || !dico->walk_key) return nullptr;
    return dqbuf_text(dico->walk_key);
}

// Nodes go back to the pool, the root to the heap it came from.
void dico_free(Dico** dico) {
    if (!dico || !*dico) return;
    for (DicoNode* bucket : (*dico)->buckets) free_subtree(*dico, bucket);
    free(*dico);
    *dico = nullptr;
}

void dico_dump(Dico* dico, DicoPrintFn print) {
    dump_print = print;
    dico_walk(dico, dump_entry);
    dump_print = nullptr;
}

} // namespace fen
