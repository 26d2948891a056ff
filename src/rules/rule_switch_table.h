// The Tcl object type of a switchClass body: pairs of class pattern and
// action read into one action slot per class code (slot 0: "default").
#pragma once

#include <tcl.h>

#include "model/model_classes.h"

namespace fen {

struct ClassSwitchTable {
    Tcl_Obj* actions[CLASS_COUNT + 1]; // each non-empty slot holds one reference
};

extern const Tcl_ObjType vdmsSwitchClassTable_type;

int rule_get_switch_table(Tcl_Interp* interp, Tcl_Obj* body, const ClassSwitchTable** table);

} // namespace fen
