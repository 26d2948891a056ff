// DList: doubly linked list with a cursor; same header layout and
// conventions as List.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct DListNode {
    DListNode* next;
    DListNode* prev;
    void* element;
};

struct DList {
    // Non-zero makes dlist_append_cursor refuse an element equal to one already held.
    int16_t unique;
    DListNode* head;
    DListNode* tail;
    // The current element; null when none is selected, as in an empty list after dlist_first.
    DListNode* cursor;
    ReleaseFn release;
    EqualFn equal;
    CopyFn copy;
};

DList* dlist_new(int16_t unique, ReleaseFn release, EqualFn equal, CopyFn copy);
void dlist_free(DList** list);

int32_t dlist_insert(DList* list, void* element);
int32_t dlist_append(DList* list, void* element);
// Adds before the cursor, or at the end without one, and makes the new element current. A refused
// duplicate returns 0 and selects the equal element.
int32_t dlist_append_cursor(DList* list, void* element);
int32_t dlist_remove(DList* list, const void* key);
int32_t dlist_remove_current(DList* list);
int32_t dlist_remove_all(DList* list, const void* key);
int32_t dlist_count_matching(const DList* list, const void* key);
int32_t dlist_find_last(DList* list, const void* key);

void dlist_first(DList* list);
void dlist_last(DList* list);
void* dlist_set_current(DList* list, void* element);
int32_t dlist_current_equals(const DList* list, const void* key);

int32_t dlist_count(const DList* list);
int32_t dlist_is_empty(const DList* list);
// Elements are copied by the list's copy callback, so the two lists share none unless that
// callback returns its argument.
DList* dlist_dup(const DList* list);
// Same elements (not copied), same mode and equality, default callbacks.
DList* dlist_light_dup(const DList* list);
DList* dlist_concat(DList* destination, DList* source);
int32_t dlist_equal(const DList* a, const DList* b);

} // namespace fen
