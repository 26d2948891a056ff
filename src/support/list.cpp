/*
 * Keeps elements in a singly linked chain with a cursor, passing most of the work to the shared
 * chain functions together with the pools that nodes and lists come from. Most operations first
 * check their list with mem_given, which raises a fatal error for null; if the program goes on,
 * they return 0 or null. list_free and list_dup accept null quietly. Finding and moving set the
 * cursor that the operations on the current element then use.
 */
#include "support/list.h"

#include "support/chain.h"
#include "support/err.h"
#include "support/mem.h"

namespace fen {

namespace {

FEN_POOL(list_pool, List, 1000);
FEN_POOL(list_node_pool, ListNode, 1000);

} // namespace

List* list_new(int16_t unique, ReleaseFn release, EqualFn equal, CopyFn copy) {
    List* list = pool_new<List>(list_pool);
    if (list) chain_init(list, unique, release, equal, copy);
    return list;
}

// Takes the address of the caller's pointer so that it can be cleared; a second call then does
// nothing.
void list_free(List** list) {
    if (!list || !*list) return;
    chain_free(*list, list_node_pool, list_pool, true);
    *list = nullptr;
}

int32_t list_append(List* list, void* element) {
    if (!mem_given(list)) return 0;
    return chain_add(list, list_node_pool, element, true, false);
}

int32_t list_prepend(List* list, void* element) {
    if (!mem_given(list)) return 0;
    return chain_add(list, list_node_pool, element, false, false);
}

int32_t list_find(List* list, const void* key) {
    if (!mem_given(list)) return 0;
    // The key is the callback's first argument and the element its second, which matters when the
    // two differ in type. A failed search leaves the cursor where it was.
    ListNode* node = chain_find_first(list, [&](const void* e) { return list->equal(key, e) != 0; });
    if (!node) return 0;
    list->cursor = node;
    return 1;
}

int32_t list_remove(List* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_remove(list, list_node_pool, key);
}

int32_t list_remove_current(List* list) {
    if (!mem_given(list)) return 0;
    return chain_remove_current(list, list_node_pool);
}

int32_t list_remove_all(List* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_remove_all(list, list_node_pool, key);
}

int32_t list_count_matching(const List* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_count_matching(list, key);
}

void list_goto(List* list, int32_t position) {
    if (!mem_given(list)) return;
    ListNode* node = list->head;
    // Positions count from 1: position 3 follows next twice, and 1 or less stays at the head. A
    // position past the end leaves the cursor null.
    for (int32_t i = 1; node && i < position; ++i) node = node->next;
    list->cursor = node;
}

void list_first(List* list) {
    if (!mem_given(list)) return;
    list->cursor = list->head;
}

void list_last(List* list) {
    if (!mem_given(list)) return;
    list->cursor = list->tail;
}

int32_t list_next(List* list) {
    if (!mem_given(list)) return 0;
    return chain_next(list);
}

int32_t list_prev(List* list) {
    if (!mem_given(list)) return 0;
    return chain_prev(list);
}

void* list_set_current(List* list, void* element) {
    if (!mem_given(list)) return nullptr;
    return chain_set_current(list, element);
}

int32_t list_current_equals(const List* list, const void* key) {
    if (!mem_given(list)) return 0;
    return chain_current_equals(list, key);
}

int32_t list_count(const List* list) {
    if (!mem_given(list)) return 0;
    return chain_count(list);
}

int32_t list_is_empty(const List* list) {
    if (!mem_given(list)) return 0;
    return list->head == nullptr;
}

List* list_dup(const List* list) {
    if (!list) return nullptr;
    List* copy = list_new(list->unique, list->release, list->equal, list->copy);
    if (!copy) return nullptr;
    for (ListNode* n = list->head; n; n = n->next) {
        // A null from the copy callback counts as exhausted memory, so the callback must return
        // non-null for each element. On failure the partly filled copy is freed and the source
        // stays as it was.
        void* element = list->copy(n->element);
        if (!element) {
            err_fatal("Insufficient memory allocation.");
            list_free(&copy);
            return nullptr;
        }
        list_append(copy, element);
    }
    return copy;
}

List* list_concat(List* destination, List* source) {
    if (!mem_given(destination) || !mem_given(source)) return nullptr;
    return chain_concat(destination, source, list_append, list_node_pool, list_pool);
}

int32_t list_equal(const List* a, const List* b) {
    return chain_equal(a, b);
}

} // namespace fen
