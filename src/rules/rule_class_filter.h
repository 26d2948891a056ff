// Class patterns and the Tcl object type of a class filter: a list of exact
// class names (only that class) and glob patterns (every class whose name
// matches), kept as one membership byte per class code.
#pragma once

#include <cstdint>

#include <tcl.h>

#include "model/model_classes.h"

namespace fen {

struct ClassFilter {
    uint8_t members[CLASS_COUNT + 1]; // 1 = member
};

extern const Tcl_ObjType vdmsClassFilter_type;

// Marks in `matched` the class the pattern names exactly, or else every class
// whose name matches it as a glob pattern; when none does, TCL_ERROR with
// "<pattern>: no such class" (with an interpreter).
int rule_match_class_pattern(Tcl_Interp* interp, Tcl_Obj* pattern, uint8_t matched[CLASS_COUNT + 1]);

int rule_get_class_filter(Tcl_Interp* interp, Tcl_Obj* value, const ClassFilter** filter);

} // namespace fen
