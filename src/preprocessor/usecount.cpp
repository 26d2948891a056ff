/*
 * Counts macro uses in three dictionaries, one per use kind, each mapping a macro name to a list
 * of records. The single set lives in usecount_state: usecount_init makes it once, usecount_set
 * makes it on demand, and usecount_free_all drops it so that a later call starts afresh. Records
 * come from a pool, and the lists and dictionaries release them through the callbacks installed
 * here.
 */
#include "preprocessor/usecount.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "support/dico.h"
#include "support/err.h"
#include "support/mem.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {

namespace {

FEN_POOL(usecount_pool, UseCount, 256);

// The position of a kind here is its index in UseCountSet::by_kind, so both orders must agree.
constexpr int32_t Kinds[] = {USE_WITHOUT_ARGUMENTS, USE_WITH_ARGUMENTS, USE_NO_USER};

struct UseCountState {
    int enabled;
    UseCountSet* set;
};

UseCountState usecount_state{0, nullptr};

// Destroys a dictionary value; the list in turn frees its records with the destructor set in
// usecount_add.
void free_list(void** slot) {
    slist_free_all(static_cast<SList*>(*slot));
    *slot = nullptr;
}

// A record without a name stands for the empty name.
const char* name_of(const UseCount* record) {
    return record->name ? record->name : "";
}

UseCount* record_new() {
    auto* record = pool_new<UseCount>(usecount_pool);
    record->count = 1;
    return record;
}

} // namespace

void usecount_set_enabled(int enabled) {
    usecount_state.enabled = enabled;
}

int usecount_enabled() {
    return usecount_state.enabled;
}

void usecount_init() {
    if (usecount_state.set) return;
    auto* set = static_cast<UseCountSet*>(mem_alloc(sizeof(UseCountSet)));
    for (Dico*& dico : set->by_kind) dico = dico_new(free_list);
    usecount_state.set = set;
}

void usecount_free_all() {
    UseCountSet* set = usecount_state.set;
    if (!set) return;
    for (Dico*& dico : set->by_kind) dico_free(&dico);
    std::free(set);
    usecount_state.set = nullptr;
}

// Made on demand too, so that a use counted before the call set it up is not fatal.
UseCountSet* usecount_set() {
    usecount_init();
    return usecount_state.set;
}

Dico* usecount_dico(UseCountSet* set, int kind) {
    if (!set) {
        err_fatal("Attempt to handle null pointer.");
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        if (Kinds[i] == kind) return set->by_kind[i];
    }
    err_fatal("Counter type error.");
    return nullptr;
}

// The caller passes the switch in; usecount_state.enabled is not consulted here.
void usecount_add(UseCountSet* set, int kind, const char* name, int enabled) {
    if (!enabled) return;
    Dico* dico = usecount_dico(set, kind);
    if (!dico) return;
    auto* list = static_cast<SList*>(dico_get(dico, name));
    // dico_get answers with the dictionary itself when the name is missing, since NULL could not
    // be told from a stored null value.
    if (list == static_cast<void*>(dico)) {
        list = slist_new(usecount_equal);
        slist_set_destructor(list, usecount_free);
        dico_append(dico, name, list);
    }
    // Only the tail record is tried, and only while it has kind 0 and no name. Three uses in a row
    // thus leave one record with count 3, and a tail of another sort makes the next use start a
    // new record.
    auto* last = list->tail ? static_cast<UseCount*>(list->tail->element) : nullptr;
    if (last && last->kind == 0 && !*name_of(last)) {
        // Stops at 32767 instead of overflowing the 16-bit count.
        if (last->count < std::numeric_limits<int16_t>::max()) ++last->count;
        return;
    }
    slist_append(list, record_new());
}

// The count is left out, so records that differ only in it are equal.
int usecount_equal(const void* a, const void* b) {
    auto* y = static_cast<const UseCount*>(b);
    return usecount_match(static_cast<const UseCount*>(a), name_of(y), y->kind);
}

int usecount_match(const UseCount* record, const char* name, int32_t kind) {
    return record->kind == kind && std::strcmp(name_of(record), name ? name : "") == 0;
}

void* usecount_copy(void* record) {
    auto* from = static_cast<const UseCount*>(record);
    auto* copy = pool_new<UseCount>(usecount_pool);
    copy->name = str_dup(from->name);
    copy->kind = from->kind;
    copy->count = from->count;
    return copy;
}

void usecount_clear(UseCount* record) {
    str_free(&record->name);
    record->kind = 0;
    record->count = 0;
}

void usecount_free(void* record) {
    // The name is released first, as the pool takes back only the record itself.
    usecount_clear(static_cast<UseCount*>(record));
    pool_free(&usecount_pool, record);
}

} // namespace fen
