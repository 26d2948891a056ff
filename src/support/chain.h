// Internal: the code List and DList share. Both headers have the same layout;
// DList nodes also link backwards, which these templates keep up to date.
#pragma once

#include <cstdint>
#include <type_traits>

#include "support/cb.h"
#include "support/mem.h"

namespace fen {

template <class Node>
concept ChainLinksBack = requires(Node* n) {
    n->prev;
};

template <class Header>
void chain_init(Header* h, int16_t unique, ReleaseFn release, EqualFn equal, CopyFn copy) {
    h->unique = unique;
    h->release = release ? release : cb_noop;
    h->equal = equal ? equal : cb_same;
    h->copy = copy ? copy : cb_identity;
}

template <class Header, class Node>
Node* chain_before(const Header* h, Node* node) {
    if constexpr (ChainLinksBack<Node>) {
        return node->prev;
    } else {
        Node* before = nullptr;
        for (Node* n = h->head; n != node; n = n->next) before = n;
        return before;
    }
}

template <class Header, class Node>
void chain_link_after(Header* h, Node* node, Node* before) {
    Node* after = before ? before->next : h->head;
    node->next = after;
    if (before)
        before->next = node;
    else
        h->head = node;
    if (!after) h->tail = node;
    if constexpr (ChainLinksBack<Node>) {
        node->prev = before;
        if (after) after->prev = node;
    }
}

template <class Header, class Node>
void chain_unlink(Header* h, Node* node, Node* before) {
    Node* after = node->next;
    if (before)
        before->next = after;
    else
        h->head = after;
    if (!after) h->tail = before;
    if constexpr (ChainLinksBack<Node>) {
        if (after) after->prev = before;
    }
}

// First node (from the head) whose element satisfies match.
template <class Header, class Match>
auto chain_find_first(const Header* h, Match match) {
    for (auto n = h->head; n; n = n->next) {
        if (match(n->element)) return n;
    }
    return decltype(h->head){};
}

// Last node whose element satisfies match.
template <class Header, class Match>
auto chain_find_last(const Header* h, Match match) {
    decltype(h->head) found{};
    if constexpr (ChainLinksBack<std::remove_pointer_t<decltype(h->head)>>) {
        for (auto n = h->tail; n && !found; n = n->prev) {
            if (match(n->element)) found = n;
        }
    } else {
        for (auto n = h->head; n; n = n->next) {
            if (match(n->element)) found = n;
        }
    }
    return found;
}

template <class Header>
auto chain_new_node(PoolDesc& pool, void* element) {
    using Node = std::remove_pointer_t<decltype(Header::head)>;
    Node* node = pool_new<Node>(pool);
    if (node) node->element = element;
    return node;
}

// Adds at the tail or the head unless a unique list already holds an equal
// element (which then gets the cursor): 1 when added, else 0. The cursor goes
// to a new node only when the list was empty.
template <class Header>
int32_t chain_add(Header* h, PoolDesc& pool, void* element, bool at_tail, bool search_from_tail) {
    if (h->unique && h->head) {
        auto same = [&](const void* e) { return h->equal(e, element) != 0; };
        if (auto found = search_from_tail ? chain_find_last(h, same) : chain_find_first(h, same)) {
            h->cursor = found;
            return 0;
        }
    }
    auto node = chain_new_node<Header>(pool, element);
    if (!node) return 0;
    const bool was_empty = !h->head;
    chain_link_after(h, node, at_tail ? h->tail : nullptr);
    if (was_empty) h->cursor = node;
    return 1;
}

// Unlinks and drops a node: the release callback gets its element's address.
// A cursor on it moves to the previous node when cursor_to_previous or when
// the node was the tail, else to the next one.
template <class Header, class Node>
void chain_drop(Header* h, PoolDesc& pool, Node* node, bool cursor_to_previous) {
    Node* before = chain_before(h, node);
    if (h->cursor == node) h->cursor = cursor_to_previous || !node->next ? before : node->next;
    chain_unlink(h, node, before);
    h->release(&node->element);
    pool_free(&pool, node);
}

template <class Header>
int32_t chain_remove(Header* h, PoolDesc& pool, const void* key) {
    auto node = chain_find_first(h, [&](const void* e) { return h->equal(key, e) != 0; });
    if (!node) return 1;
    chain_drop(h, pool, node, false);
    return 0;
}

template <class Header>
int32_t chain_remove_current(Header* h, PoolDesc& pool) {
    if (!h->cursor) return 1;
    chain_drop(h, pool, h->cursor, true);
    return 0;
}

template <class Header>
int32_t chain_remove_all(Header* h, PoolDesc& pool, const void* key) {
    int32_t result = 1;
    while (chain_remove(h, pool, key) == 0) result = 0;
    return result;
}

template <class Header>
int32_t chain_count_matching(const Header* h, const void* key) {
    int32_t count = 0;
    for (auto n = h->head; n; n = n->next) count += h->equal(key, n->element) != 0;
    return count;
}

template <class Header>
int32_t chain_count(const Header* h) {
    int32_t count = 0;
    for (auto n = h->head; n; n = n->next) ++count;
    return count;
}

template <class Header>
int32_t chain_next(Header* h) {
    if (!h->cursor) return 0;
    h->cursor = h->cursor->next;
    return 1;
}

template <class Header>
int32_t chain_prev(Header* h) {
    if (!h->cursor) return 0;
    h->cursor = chain_before(h, h->cursor);
    return 1;
}

template <class Header>
void* chain_set_current(Header* h, void* element) {
    if (!h->cursor) return nullptr;
    void* old = h->cursor->element;
    h->cursor->element = element;
    return old;
}

template <class Header>
int32_t chain_current_equals(const Header* h, const void* key) {
    return h->cursor ? h->equal(h->cursor->element, key) : 0;
}

template <class Header>
int32_t chain_equal(const Header* a, const Header* b) {
    if (a == b) return 1;
    if (!a || !b) return 0;
    auto x = a->head;
    auto y = b->head;
    for (; x && y; x = x->next, y = y->next) {
        if (!a->equal(x->element, y->element)) return 0;
    }
    return !x && !y;
}

// Returns every node to its pool, releasing the elements when asked, then the header.
template <class Header>
void chain_free(Header* h, PoolDesc& node_pool, PoolDesc& header_pool, bool release_elements) {
    for (auto n = h->head; n;) {
        auto next = n->next;
        if (release_elements) h->release(&n->element);
        pool_free(&node_pool, n);
        n = next;
    }
    pool_free(&header_pool, h);
}

// Appends the source's elements to the destination (a unique destination
// drops the ones it refuses) and frees the source's nodes and header.
template <class Header, class Append>
Header* chain_concat(Header* destination, Header* source, Append append, PoolDesc& node_pool, PoolDesc& header_pool) {
    if (!source || destination == source) return destination;
    if (!destination) return source;
    for (auto n = source->head; n; n = n->next) append(destination, n->element);
    chain_free(source, node_pool, header_pool, false);
    return destination;
}

} // namespace fen
