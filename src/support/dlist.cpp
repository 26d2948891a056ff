/*
 * Implements the doubly linked list by handing shared chain functions this list's types and its
 * two pools, one for list headers and one for nodes. Most calls first check the list with
 * mem_given and return 0 or null without one. The cursor is a single position kept in the list:
 * searches and dlist_append_cursor move it and the calls on the current element use it, so any of
 * them in between changes what the next one acts on.
 */
#include "support/dlist.h"

#include "support/chain.h"
#include "support/err.h"
#include "support/mem.h"

namespace fen {

namespace {

FEN_POOL(dlist_pool, DList, 1000);
FEN_POOL(dlist_node_pool, DListNode, 1000);

// A new list with the given one's mode and equality, holding its elements
// (copied by its duplicate callback when asked), with the cursor on its head.
DList* copy_list(const DList* list, ReleaseFn release, CopyFn copy, bool copy_elements) {
    if (!list) return nullptr;
    DList* result = dlist_new(list->unique, release, list->equal, copy);
    if (!result) return nullptr;
    for (DListNode* n = list->head; n; n = n->next) {
        void* element = copy_elements ? list->copy(n->element) : n->element;
        // A null element, copied or taken as it is, abandons the duplicate: the part built so far
        // is freed and the caller gets null.
        if (!element) {
            err_fatal("Insufficient memory allocation.");
            dlist_free(&result);
            return nullptr;
        }
        DListNode* node = chain_new_node<DList>(dlist_node_pool, element);
        if (!node) break;
        // Linking at the tail keeps the order. Equality is not tested again, even in unique mode.
        chain_link_after(result, node, result->tail);
    }
    result->cursor = result->head;
    return result;
}

} // namespace

DList* dlist_new(int16_t unique, ReleaseFn release, EqualFn equal, CopyFn copy) {
    DList* list = pool_new<DList>(dlist_pool);
    if (list) chain_init(list, unique, release, equal, copy);
    return list;
}

void dlist_free(DList** list) {
    if (!list || !*list) return;
    chain_free(*list, dlist_node_pool, dlist_pool, true);
    *list = nullptr;
}

int32_t dlist_insert(DList* list, void* element) {
    if (!mem_given(list)) return 0;
    return chain_add(list, dlist_node_pool, element, false, false);
}

int32_t dlist_append(DList* list, void* element) {
    if (!mem_given(list)) return 0;
    return chain_add(list, dlist_node_pool, element, true, true);
}

// The element goes in front of the cursor: with a and c held and the cursor on c, adding b gives
// a, b, c and leaves the cursor on b.
int32_t dlist_append_cursor(DList* list, void* element) {
    if (!mem_given(list)) return 0;
    if (!list->cursor) {
        const int32_t added = dlist_append(list, element);
        if (added) list->cursor = list->tail;
        return added;
    }
    if (list->unique) {
        // The stored element is passed first here, but the key first in dlist_find_last; an
        // equality callback that treats its two arguments differently must allow for both.
        if (DListNode* found = chain_find_last(list, [&](const void* e) { return list->equal(e, element) != 0; })) {
            list->cursor = found;
            return 0;
        }
    }
    DListNode* node = chain_new_node<DList>(dlist_node_pool, element);
    if (!node) return 0;
    chain_link_after(list, node, list->cursor->prev);
    list->cursor = node;
    return 1;
}

int32_t dlist_remove(DList* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_remove(list, dlist_node_pool, key);
}

int32_t dlist_remove_current(DList* list) {
    if (!mem_given(list)) return 0;
    return chain_remove_current(list, dlist_node_pool);
}

int32_t dlist_remove_all(DList* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_remove_all(list, dlist_node_pool, key);
}

int32_t dlist_count_matching(const DList* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_count_matching(list, key);
}

int32_t dlist_find_last(DList* list, const void* key) {
    if (!mem_given(list)) return 0;
    // A null key deselects and counts as success, whereas a search that finds nothing returns 0
    // and leaves the cursor alone.
    if (!key) {
        list->cursor = nullptr;
        return 1;
    }
    DListNode* node = chain_find_last(list, [&](const void* e) { return list->equal(key, e) != 0; });
    if (!node) return 0;
    list->cursor = node;
    return 1;
}

void dlist_first(DList* list) {
    if (!mem_given(list)) return;
    list->cursor = list->head;
}

void dlist_last(DList* list) {
    if (!mem_given(list)) return;
    list->cursor = list->tail;
}

void* dlist_set_current(DList* list, void* element) {
    if (!mem_given(list)) return nullptr;
    return chain_set_current(list, element);
}

int32_t dlist_current_equals(const DList* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_current_equals(list, key);
}

int32_t dlist_count(const DList* list) {
    if (!mem_given(list)) return 0;
    return chain_count(list);
}

int32_t dlist_is_empty(const DList* list) {
    if (!mem_given(list)) return 0;
    return list->head == nullptr;
}

DList* dlist_dup(const DList* list) {
    // The test must come first, because the list's callbacks are read before copy_list can check
    // it.
    return list ? copy_list(list, list->release, list->copy, true) : nullptr;
}

DList* dlist_light_dup(const DList* list) {
    // The elements are shared, so no release callback is passed on; they must outlive the light
    // copy.
    return copy_list(list, nullptr, nullptr, false);
}

DList* dlist_concat(DList* destination, DList* source) {
    if (!mem_given(destination) || !mem_given(source)) return nullptr;
    return chain_concat(destination, source, dlist_append, dlist_node_pool, dlist_pool);
}

int32_t dlist_equal(const DList* a, const DList* b) {
    return chain_equal(a, b);
}

} // namespace fen
