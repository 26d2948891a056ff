// Helpers shared by the rule engine's Tcl object types.
#pragma once

#include <cstddef>
#include <cstring>

#include <tcl.h>

namespace fen {

// Frees whatever internal representation the value holds (call it only once
// the new one is computed) and leaves it untyped.
inline void rule_obj_free_intrep(Tcl_Obj* value) {
    if (value->typePtr && value->typePtr->freeIntRepProc) value->typePtr->freeIntRepProc(value);
    value->typePtr = nullptr;
}

// Replaces the value's internal representation by a computed one.
inline void rule_obj_install(Tcl_Obj* value, const Tcl_ObjType* type, void* representation) {
    rule_obj_free_intrep(value);
    value->internalRep.otherValuePtr = representation;
    value->typePtr = type;
}

// Gives an untyped-string value the text as its string representation.
inline void rule_obj_set_string(Tcl_Obj* value, const char* text, size_t length) {
    value->bytes = Tcl_Alloc(static_cast<unsigned>(length + 1));
    std::memcpy(value->bytes, text, length);
    value->bytes[length] = '\0';
    value->length = static_cast<int>(length);
}

// The string representation of a list built with the list API.
inline void rule_obj_set_string_from_list(Tcl_Obj* value, Tcl_Obj* list) {
    Tcl_IncrRefCount(list);
    int length = 0;
    const char* text = Tcl_GetStringFromObj(list, &length);
    rule_obj_set_string(value, text, static_cast<size_t>(length));
    Tcl_DecrRefCount(list);
}

// A private copy of the value's text, holding one reference, to read as a
// list: reading the value itself would replace its internal representation
// while the new one is being computed.
inline Tcl_Obj* rule_obj_text_copy(Tcl_Obj* value) {
    int length = 0;
    const char* text = Tcl_GetStringFromObj(value, &length);
    Tcl_Obj* copy = Tcl_NewStringObj(text, length);
    Tcl_IncrRefCount(copy);
    return copy;
}

} // namespace fen
