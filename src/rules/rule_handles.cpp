#include "rules/rule_handles.h"

#include "model/tcl_constants.h"

#include <tcl.h>

namespace fen {

namespace {

struct HandleRegistry {
    bool ready;
    Tcl_HashTable handles; // object -> class code
    // The null object of the constants this registry belongs to. One reference
    // is held, so a later set of constants cannot reuse its address.
    Tcl_Obj* owner;
    uint32_t epoch;
};

HandleRegistry registry;

void empty_registry() {
    if (registry.ready) Tcl_DeleteHashTable(&registry.handles);
    Tcl_InitHashTable(&registry.handles, TCL_ONE_WORD_KEYS);
    registry.ready = true;
}

} // namespace

uint32_t rule_handles_epoch() {
    Tcl_Obj* owner = rule_constants.ready ? rule_constants.null_object : nullptr;
    if (owner != registry.owner || !registry.ready) {
        empty_registry();
        if (owner) Tcl_IncrRefCount(owner);
        if (registry.owner) Tcl_DecrRefCount(registry.owner);
        registry.owner = owner;
        ++registry.epoch;
    }
    return registry.epoch;
}

void rule_handles_record(const void* object, uint32_t class_code) {
    rule_handles_epoch();
    int created = 0;
    Tcl_HashEntry* entry = Tcl_CreateHashEntry(&registry.handles, static_cast<const char*>(object), &created);
    Tcl_SetHashValue(entry, reinterpret_cast<ClientData>(static_cast<uintptr_t>(class_code)));
}

uint32_t rule_handles_lookup(const void* object) {
    rule_handles_epoch();
    Tcl_HashEntry* entry = Tcl_FindHashEntry(&registry.handles, static_cast<const char*>(object));
    return entry ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Tcl_GetHashValue(entry))) : 0;
}

} // namespace fen
