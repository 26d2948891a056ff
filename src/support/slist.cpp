/*
 * Links cells that point at elements, and keeps head, tail, count and cursor in agreement through
 * each change. An insertion leaves the cursor on the new cell, while a removal or a sort resets
 * it, because the cell before the cursor may be gone or moved. A walk is slist_first, then
 * slist_next until null, and it uses the list's single cursor, so two walks over one list disturb
 * each other. slist_remove and the position lookups compare by identity; the equal callback serves
 * slist_find and the uniqueness rule.
 */
#include "support/slist.h"

#include <cstdlib>
#include <cstring>

#include "support/mem.h"

namespace fen {

namespace {

// Cells and headers have separate pools, so each must go back through pool_free with its own pool.
FEN_POOL(slist_cell_pool, SListCell, 100);
FEN_POOL(slist_pool, SList, 20);

SListCell* new_cell(void* element) {
    SListCell* cell = pool_new<SListCell>(slist_cell_pool);
    if (cell) cell->element = element;
    return cell;
}

// A new cell for an insertion beside the cursor; without a cursor the element
// is appended instead and there is no cell to link.
SListCell* cell_beside_cursor(SList* list, void* element) {
    // Null covers both an append already done and a failed allocation; the caller stops in either
    // case.
    if (!list->cursor) {
        slist_append(list, element);
        return nullptr;
    }
    return new_cell(element);
}

// The callback gets the element first and the key second, so a key may be of another type than the
// elements.
int is_equal(const SList* list, const void* element, const void* key) {
    return list->equal ? list->equal(element, key) : element == key;
}

const char* name_of(const void* record) {
    return *static_cast<const char* const*>(record);
}

// Two null names count as the same; a null never matches a text and never reaches strcmp.
bool same_name(const char* a, const char* b) {
    return a == b || (a && b && std::strcmp(a, b) == 0);
}

void forget_cursor(SList* list) {
    list->cursor = nullptr;
    list->before_cursor = nullptr;
}

// Detaches the first n cells of *rest and returns them sorted.
SListCell* sort_run(SListCell** rest, int32_t n, OrderFn order) {
    if (n == 0) return nullptr;
    if (n == 1) {
        SListCell* cell = *rest;
        *rest = cell->next;
        cell->next = nullptr;
        return cell;
    }
    // The halves (n + 1) / 2 and n / 2 add up to n: 5 cells split into 3 and 2. The first call
    // moves *rest past its own cells, so the second must come after it to start at the right cell.
    SListCell* a = sort_run(rest, (n + 1) / 2, order);
    SListCell* b = sort_run(rest, n / 2, order);
    // A dummy head on the stack spares a special case for the first merged cell.
    SListCell merged{};
    SListCell* last = &merged;
    while (a && b) {
        // Ties go to a, the earlier run: the sort is stable.
        SListCell** taken = order(b->element, a->element) ? &b : &a;
        last->next = *taken;
        last = *taken;
        *taken = (*taken)->next;
    }
    // One run is used up here; the other is already sorted and null-terminated, so it is linked on
    // whole.
    last->next = a ? a : b;
    return merged.next;
}

} // namespace

SList* slist_new(EqualFn equal) {
    SList* list = pool_new<SList>(slist_pool);
    // Only these two fields are set; the empty list relies on pool_new handing out the others
    // cleared.
    if (list) {
        list->equal = equal;
        list->destroy = std::free;
    }
    return list;
}

void slist_set_equal(SList* list, EqualFn equal) {
    list->equal = equal;
}

void slist_set_order(SList* list, OrderFn order) {
    list->order = order;
}

void slist_set_destructor(SList* list, DestroyFn destroy) {
    list->destroy = destroy;
}

void slist_set_unique(SList* list) {
    list->unique = 1;
}

void slist_clear(SList* list) {
    for (SListCell* cell = list->head; cell;) {
        // The link is read before the cell goes back to the pool.
        SListCell* next = cell->next;
        pool_free(&slist_cell_pool, cell);
        cell = next;
    }
    list->head = list->tail = nullptr;
    forget_cursor(list);
    list->count = 0;
}

void slist_free(SList* list) {
    if (!list) return;
    slist_clear(list);
    pool_free(&slist_pool, list);
}

void slist_free_all(SList* list) {
    if (!list) return;
    // Elements are destroyed while the cells are still intact for the walk. An element listed
    // twice would be destroyed twice.
    for (SListCell* cell = list->head; cell; cell = cell->next) {
        if (list->destroy) list->destroy(cell->element);
    }
    slist_free(list);
}

int32_t slist_add(SList* list, void* element) {
    if (!list->order) {
        if (list->unique && slist_find(list, element)) return -1;
        slist_append(list, element);
        // The element is now the tail, so the count is its 1-based position.
        return list->count;
    }
    SListCell* before = nullptr;
    SListCell* stop = list->head;
    int32_t position = 1;
    // Walks past the elements that order places before the new one. With a less-than order, adding
    // 20 to 10, 20, 30 stops at the old 20 and returns 2, so a new element goes ahead of its
    // equals. On a unique list the equality test comes first, which refuses that 20; cells beyond
    // the stopping point are not compared, so equal has to agree with order.
    for (; stop; before = stop, stop = stop->next, ++position) {
        if (list->unique && is_equal(list, stop->element, element)) return -1;
        if (!list->order(stop->element, element)) break;
    }
    SListCell* cell = new_cell(element);
    if (!cell) return -1;
    cell->next = stop;
    if (before)
        before->next = cell;
    else
        list->head = cell;
    // The walk ran off the end, or the list was empty, so the new cell is the last one.
    if (!stop) list->tail = cell;
    list->cursor = cell;
    list->before_cursor = before;
    ++list->count;
    return position;
}

void slist_append(SList* list, void* element) {
    SListCell* cell = new_cell(element);
    if (!cell) return;
    if (list->tail)
        list->tail->next = cell;
    else
        list->head = cell;
    // Must take the old tail before the next line replaces it; on an empty list it is null.
    list->before_cursor = list->tail;
    list->tail = cell;
    list->cursor = cell;
    ++list->count;
}

void slist_prepend(SList* list, void* element) {
    SListCell* cell = new_cell(element);
    if (!cell) return;
    cell->next = list->head;
    list->head = cell;
    if (!list->tail) list->tail = cell;
    list->cursor = cell;
    list->before_cursor = nullptr;
    ++list->count;
}

void slist_insert_after(SList* list, void* element) {
    SListCell* cell = cell_beside_cursor(list, element);
    if (!cell) return;
    cell->next = list->cursor->next;
    list->cursor->next = cell;
    // Inserting behind the last cell moves the tail along.
    if (list->tail == list->cursor) list->tail = cell;
    list->before_cursor = list->cursor;
    list->cursor = cell;
    ++list->count;
}

void slist_insert_before(SList* list, void* element) {
    SListCell* cell = cell_beside_cursor(list, element);
    if (!cell) return;
    // before_cursor needs no change, since the cell before the old cursor now precedes the new
    // one.
    cell->next = list->cursor;
    if (list->before_cursor)
        list->before_cursor->next = cell;
    else
        list->head = cell;
    list->cursor = cell;
    ++list->count;
}

void* slist_first(SList* list) {
    if (!list) return nullptr;
    list->before_cursor = nullptr;
    list->cursor = list->head;
    return list->cursor ? list->cursor->element : nullptr;
}

// Stepping off the last cell leaves no cursor, so further calls keep returning null and an
// insertion at that point appends.
void* slist_next(SList* list) {
    if (!list->cursor) return nullptr;
    list->before_cursor = list->cursor;
    list->cursor = list->cursor->next;
    return list->cursor ? list->cursor->element : nullptr;
}

// A position below 1 is taken as 1, but one beyond the count gives null and leaves the cursor
// where it was.
void* slist_goto(SList* list, int32_t position) {
    if (position < 1) position = 1;
    if (position > list->count) return nullptr;
    SListCell* before = nullptr;
    SListCell* cell = list->head;
    for (int32_t i = 1; i < position; ++i) {
        before = cell;
        cell = cell->next;
    }
    list->cursor = cell;
    list->before_cursor = before;
    return cell->element;
}

// Moves the cursor only when this very pointer is found, and records the cell before it so that
// slist_insert_before works from there.
void* slist_goto_element(SList* list, const void* element) {
    SListCell* before = nullptr;
    for (SListCell* cell = list->head; cell; before = cell, cell = cell->next) {
        if (cell->element == element) {
            list->cursor = cell;
            list->before_cursor = before;
            return cell->element;
        }
    }
    return nullptr;
}

// Unlike slist_goto it refuses positions below 1 and leaves the cursor alone, so it can be used
// during a walk.
void* slist_nth(const SList* list, int32_t position) {
    if (position < 1 || position > list->count) return nullptr;
    SListCell* cell = list->head;
    for (int32_t i = 1; i < position; ++i) cell = cell->next;
    return cell->element;
}

int32_t slist_index_of(const SList* list, const void* element) {
    int32_t position = 1;
    for (SListCell* cell = list->head; cell; cell = cell->next, ++position) {
        if (cell->element == element) return position;
    }
    return 0;
}

int32_t slist_contains(const SList* list, const void* element) {
    return slist_index_of(list, element) != 0;
}

void* slist_find(const SList* list, const void* key) {
    for (SListCell* cell = list->head; cell; cell = cell->next) {
        if (is_equal(list, cell->element, key)) return cell->element;
    }
    return nullptr;
}

void* slist_find_name(const SList* list, const char* name) {
    for (SListCell* cell = list->head; cell; cell = cell->next) {
        if (same_name(name_of(cell->element), name)) return cell->element;
    }
    return nullptr;
}

int32_t slist_count(const SList* list) {
    return list ? list->count : 0;
}

int32_t slist_remove(SList* list, const void* element) {
    SListCell* before = nullptr;
    int32_t position = 1;
    for (SListCell* cell = list->head; cell; before = cell, cell = cell->next, ++position) {
        if (cell->element != element) continue;
        if (before)
            before->next = cell->next;
        else
            list->head = cell->next;
        // When the only cell goes, before is null, and head and tail both end up null.
        if (list->tail == cell) list->tail = before;
        pool_free(&slist_cell_pool, cell);
        --list->count;
        forget_cursor(list);
        return position;
    }
    return 0;
}

int32_t slist_remove_if(SList* list, PredicateFn predicate, DestroyFn destroy) {
    int32_t removed = 0;
    SListCell* kept = nullptr;
    // link is the address of the pointer that leads to the current cell, either head or a next
    // field, so unlinking needs no case for the first cell. It advances only past kept cells.
    for (SListCell** link = &list->head; *link;) {
        SListCell* cell = *link;
        if (!predicate(cell->element)) {
            kept = cell;
            link = &cell->next;
            continue;
        }
        *link = cell->next;
        // A null destroy merely unlinks the element.
        if (destroy) destroy(cell->element);
        pool_free(&slist_cell_pool, cell);
        ++removed;
    }
    // The last kept cell is the new tail: keeping a and removing b and c leaves the tail at a.
    // With none kept it becomes null.
    list->tail = kept;
    list->count -= removed;
    forget_cursor(list);
    return removed;
}

void slist_remove_all_of(SList* list, SList* other) {
    // A list taken from itself is cleared at once, because slist_remove would reset the cursor
    // that the walk below depends on.
    if (list == other) {
        slist_clear(list);
        return;
    }
    // Each element of other removes at most one cell, the first holding that pointer. The walk
    // moves the cursor of other.
    for (void* e = slist_first(other); e && list->count > 0; e = slist_next(other)) slist_remove(list, e);
}

// The copy shares the elements, compares them by name and takes over neither order, uniqueness nor
// destructor. Only one of the two lists may free the elements; the other goes through slist_free.
// The source's cursor ends off the list.
SList* slist_copy(SList* source) {
    SList* copy = slist_new(slist_equal_names);
    if (!copy) return nullptr;
    for (void* e = slist_first(source); e; e = slist_next(source)) slist_append(copy, e);
    return copy;
}

void slist_sort(SList* list, OrderFn order) {
    if (!order) order = list->order;
    if (!order || !list->head) return;
    SListCell* rest = list->head;
    // sort_run takes exactly count cells, so count has to match the chain. Cells are relinked, not
    // copied, hence the walk below to find the new tail.
    list->head = sort_run(&rest, list->count, order);
    SListCell* last = list->head;
    while (last->next) last = last->next;
    list->tail = last;
    forget_cursor(list);
}

int slist_equal_names(const void* a, const void* b) {
    return same_name(name_of(a), name_of(b));
}

void slist_free_element(void* element) {
    std::free(element);
}

// As a destructor it lets slist_free_all drop the list while its elements live on.
void slist_keep_element(void*) {}

} // namespace fen
