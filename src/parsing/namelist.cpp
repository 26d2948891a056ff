/*
 * Builds and frees linked lists of copied names. The shared end node does not come from the pool,
 * so freeing has to stop at it.
 */
#include "parsing/namelist.h"

#include "support/mem.h"
#include "support/str.h"

namespace fen {

namespace {
FEN_POOL(namelist_pool, NameList, 256);
NameList shared_empty;
} // namespace

NameList* namelist_empty() {
    return &shared_empty;
}

int namelist_is_end(const NameList* list) {
    return list == nullptr || list == &shared_empty;
}

NameList* namelist_cons(NameList* list, const char* name) {
    // An unnamed parameter adds no node, and the result is still never null.
    if (name == nullptr) return list != nullptr ? list : &shared_empty;
    NameList* node = pool_new<NameList>(namelist_pool);
    node->next = list;
    node->name = str_dup(name);
    return node;
}

NameList* namelist_merge(NameList* first, NameList* second) {
    // Takes over both lists: unless first is null, second is freed, even when first is the shared
    // empty node.
    if (first == nullptr) return second;
    namelist_free(second);
    return first;
}

void namelist_free(NameList* list) {
    while (!namelist_is_end(list)) {
        NameList* next = list->next;
        str_free(&list->name);
        pool_free(&namelist_pool, list);
        list = next;
    }
}

} // namespace fen
