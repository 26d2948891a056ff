// SList: singly linked list with a cursor, a count, an optional ordering and
// an optional uniqueness rule; the general list of the whole program.
// Elements are non-null pointers: 0 means "nothing" and "end of iteration".
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct SListCell {
    void* element;
    SListCell* next;
};

struct SList {
    SListCell* head;
    SListCell* cursor;
    SListCell* before_cursor; // the cell before the cursor, or none
    SListCell* tail;
    int32_t count;
    int32_t unique;
    EqualFn equal;     // (element, key); nullptr compares by identity
    OrderFn order;     // when set, slist_add keeps the list sorted
    DestroyFn destroy; // used by slist_free_all; default free
};

SList* slist_new(EqualFn equal);
void slist_set_equal(SList* list, EqualFn equal);
void slist_set_order(SList* list, OrderFn order);
void slist_set_destructor(SList* list, DestroyFn destroy);
void slist_set_unique(SList* list);

void slist_clear(SList* list);
// Frees the cells and the header, not the elements.
void slist_free(SList* list);
// Frees every element through the destructor, then the cells and the header.
void slist_free_all(SList* list);

// 1-based position of the new element, or -1 when refused by a unique list.
int32_t slist_add(SList* list, void* element);
void slist_append(SList* list, void* element);
void slist_prepend(SList* list, void* element);
// Without a cursor both append at the tail.
void slist_insert_after(SList* list, void* element);
void slist_insert_before(SList* list, void* element);

void* slist_first(SList* list);
void* slist_next(SList* list);
void* slist_goto(SList* list, int32_t position);
void* slist_goto_element(SList* list, const void* element);
void* slist_nth(const SList* list, int32_t position);
int32_t slist_index_of(const SList* list, const void* element);
int32_t slist_contains(const SList* list, const void* element);
void* slist_find(const SList* list, const void* key);
void* slist_find_name(const SList* list, const char* name);
int32_t slist_count(const SList* list);

// Removal leaves the cursor nowhere.
int32_t slist_remove(SList* list, const void* element);
int32_t slist_remove_if(SList* list, PredicateFn predicate, DestroyFn destroy);
void slist_remove_all_of(SList* list, SList* other);

SList* slist_copy(SList* source);
void slist_sort(SList* list, OrderFn order);

// Records whose first field is a pointer to a NUL-terminated name.
int slist_equal_names(const void* a, const void* b);
void slist_free_element(void* element);
void slist_keep_element(void* element);

} // namespace fen
