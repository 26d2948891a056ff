// The Tcl object type of a model object handle. Its text is "application",
// the empty string for the null object, or "i.<class code>.<address in hex>";
// the handle always carries the most specific class of its object.
#pragma once

#include <cstdint>

#include <tcl.h>

namespace fen {

struct ClassRecord;

struct RuleHandle {
    void* object;        // none for the null object
    uint32_t class_code; // 0 for the null object
};

extern const Tcl_ObjType vdmsObj_type;

// The class code refined to the object's concrete class.
uint32_t vdmsObj_refine(void* object, uint32_t class_code);
// The shared null object for none, else a new handle value.
Tcl_Obj* vdmsObj_new(void* object, uint32_t class_code);
// Turns an unshared value into a handle in place.
void vdmsObj_set(Tcl_Obj* value, void* object, uint32_t class_code);
// Reads a value as a handle; with an interpreter, a failure leaves
// "<text>: ill formed object id" in its result.
int vdmsObj_get(Tcl_Interp* interp, Tcl_Obj* value, RuleHandle* handle);

} // namespace fen
