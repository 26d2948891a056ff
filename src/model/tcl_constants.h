// The shared Tcl constants: values that model attributes and rule commands
// share instead of making one per object. They are created right after a
// model's fixed content and released right after that model is deleted.
#pragma once

#include <cstdint>

#include <tcl.h>

namespace fen {

inline constexpr int RULE_STORAGE_CLASS_COUNT = 6;
// Counts up to this share one list element; larger ones get a value of their own.
inline constexpr int32_t RULE_SMALL_INT_MAX = 65535;

struct RuleConstants {
    bool ready;
    Tcl_HashTable names; // spelling -> the one shared Tcl string of that name
    Tcl_Obj** numbered;  // the same values by the number of their interned text, made on first use
    uint32_t numbered_room;
    Tcl_Obj* one;
    Tcl_Obj* zero;
    Tcl_Obj* empty_string;
    Tcl_Obj* storage_classes[RULE_STORAGE_CLASS_COUNT]; // "static" .. "extern inline"
    Tcl_Obj* small_ints;                                // element i is the integer i; grows on demand
    Tcl_Obj* null_object;                               // the handle of no object: an empty, untyped value
    const Tcl_ObjType* list_type;
};

extern RuleConstants rule_constants;

void rule_init_tcl_constants();
void rule_free_tcl_constants();

// The shared value of a spelling (no reference added for the caller).
Tcl_Obj* rule_name_value(const char* text);
// The same for the number of an interned text of the global pool.
Tcl_Obj* rule_name_value_numbered(uint32_t number);
// The shared integer n for 0 <= n <= RULE_SMALL_INT_MAX, else a new integer
// value; no reference added for the caller either way.
Tcl_Obj* rule_small_int(int32_t n);

} // namespace fen
