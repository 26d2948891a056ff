// List: singly linked list with a cursor and per-list callbacks.
// Insertions return 1 when they added, 0 when an equal element was present;
// removals return 0 when they removed, 1 when there was nothing to remove.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct ListNode {
    ListNode* next;
    void* element;
};

struct List {
    int16_t unique;
    ListNode* head;
    ListNode* tail;
    ListNode* cursor;
    ReleaseFn release; // called with the address of a dropped element
    EqualFn equal;
    CopyFn copy;
};

// nullptr callbacks take the defaults cb_noop, cb_same, cb_identity.
List* list_new(int16_t unique, ReleaseFn release, EqualFn equal, CopyFn copy);
void list_free(List** list);

int32_t list_append(List* list, void* element);
int32_t list_prepend(List* list, void* element);
int32_t list_find(List* list, const void* key);
int32_t list_remove(List* list, const void* key);
int32_t list_remove_current(List* list);
int32_t list_remove_all(List* list, const void* key);
int32_t list_count_matching(const List* list, const void* key);

void list_goto(List* list, int32_t position);
void list_first(List* list);
void list_last(List* list);
int32_t list_next(List* list);
int32_t list_prev(List* list);
void* list_set_current(List* list, void* element);
int32_t list_current_equals(const List* list, const void* key);

int32_t list_count(const List* list);
int32_t list_is_empty(const List* list);
List* list_dup(const List* list);
// Moves the source's elements to the destination and frees the source.
List* list_concat(List* destination, List* source);
int32_t list_equal(const List* a, const List* b);

} // namespace fen
