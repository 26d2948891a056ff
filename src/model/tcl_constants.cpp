/*
 * Keeps one set of shared Tcl values for the rules, each held by a reference of its own.
 * Everything lives in rule_constants, and the init function must run before any lookup, because
 * the lookups use its hash table and list unchecked. Names are made on first use and found by
 * spelling, or by pool number through an array that caches the same values. The free function
 * drops it all, after which init can build a new set.
 */
#include "model/tcl_constants.h"

#include <cstdlib>
#include <cstring>

#include "support/mem.h"
#include "support/strpool.h"

namespace fen {

RuleConstants rule_constants;

namespace {

// Tcl makes a value with a count of zero; this reference keeps it alive when a borrower takes and
// drops its own.
Tcl_Obj* held(Tcl_Obj* value) {
    Tcl_IncrRefCount(value);
    return value;
}

void release(Tcl_Obj** slot) {
    if (*slot) Tcl_DecrRefCount(*slot);
    *slot = nullptr;
}

constexpr const char* kStorageClassNames[RULE_STORAGE_CLASS_COUNT] = {
    "static", "extern", "register", "inline", "static inline", "extern inline",
};

} // namespace

void rule_init_tcl_constants() {
    RuleConstants& k = rule_constants;
    if (k.ready) return;
    Tcl_InitHashTable(&k.names, TCL_STRING_KEYS);
    k.one = held(Tcl_NewIntObj(1));
    k.zero = held(Tcl_NewIntObj(0));
    k.empty_string = held(Tcl_NewObj());
    for (int i = 0; i < RULE_STORAGE_CLASS_COUNT; ++i)
        k.storage_classes[i] = held(Tcl_NewStringObj(kStorageClassNames[i], -1));
    k.small_ints = held(Tcl_NewListObj(0, nullptr));
    k.null_object = held(Tcl_NewObj());
    k.list_type = Tcl_GetObjType("list");
    k.ready = true;
}

void rule_free_tcl_constants() {
    RuleConstants& k = rule_constants;
    if (!k.ready) return;
    release(&k.small_ints);
    release(&k.empty_string);
    // Deleting a Tcl hash table frees its entries but not the values they point to, so each
    // reference is dropped first.
    Tcl_HashSearch search;
    for (Tcl_HashEntry* entry = Tcl_FirstHashEntry(&k.names, &search); entry; entry = Tcl_NextHashEntry(&search))
        Tcl_DecrRefCount(static_cast<Tcl_Obj*>(Tcl_GetHashValue(entry)));
    Tcl_DeleteHashTable(&k.names);
    // The array only borrows its values from names, so it is freed without dropping references.
    std::free(k.numbered);
    k.numbered = nullptr;
    k.numbered_room = 0;
    // Made afresh for the next model, so released here too: nothing outlives it.
    release(&k.one);
    release(&k.zero);
    for (Tcl_Obj*& value : k.storage_classes) release(&value);
    release(&k.null_object);
    k.ready = false;
}

Tcl_Obj* rule_name_value(const char* text) {
    int created = 0;
    Tcl_HashEntry* entry = Tcl_CreateHashEntry(&rule_constants.names, text, &created);
    if (created) Tcl_SetHashValue(entry, held(Tcl_NewStringObj(text, -1)));
    return static_cast<Tcl_Obj*>(Tcl_GetHashValue(entry));
}

Tcl_Obj* rule_name_value_numbered(uint32_t number) {
    RuleConstants& k = rule_constants;
    if (number >= k.numbered_room) {
        uint32_t room = k.numbered_room ? k.numbered_room : 1024;
        while (room <= number) room *= 2;
        // Room doubles until the number fits: from 1024, number 5000 gives 8192. Only the new tail
        // is zeroed, as null marks a value not made yet.
        auto* grown = static_cast<Tcl_Obj**>(mem_resize(k.numbered, room * sizeof(Tcl_Obj*)));
        std::memset(grown + k.numbered_room, 0, (room - k.numbered_room) * sizeof(Tcl_Obj*));
        k.numbered = grown;
        k.numbered_room = room;
    }
    if (!k.numbered[number]) {
        const char* text = strpool_global_text(number);
        if (!text) return nullptr;
        k.numbered[number] = rule_name_value(text);
    }
    return k.numbered[number];
}

Tcl_Obj* rule_small_int(int32_t n) {
    if (n < 0 || n > RULE_SMALL_INT_MAX) return Tcl_NewIntObj(n);
    Tcl_Obj* list = rule_constants.small_ints;
    int length = 0;
    Tcl_Obj** elements = nullptr;
    // One call for the common case: every expression made takes the shared 0.
    Tcl_ListObjGetElements(nullptr, list, &length, &elements);
    if (n < length) return elements[n];
    // Fills every gap so that element i stays the integer i: with length 3 and n = 5 it appends 3,
    // 4 and 5. Appending can move the element array, so the value is fetched from the list again.
    for (int i = length; i <= n; ++i) Tcl_ListObjAppendElement(nullptr, list, Tcl_NewIntObj(i));
    Tcl_Obj* value = nullptr;
    Tcl_ListObjIndex(nullptr, list, n, &value);
    return value;
}

} // namespace fen
