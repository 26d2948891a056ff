// The rule commands that ask the model about single objects: attributes,
// classes, the roles and attributes a class offers, class membership,
// identity, and switchClass.
#pragma once

#include <tcl.h>

namespace fen {

// All of these have Tcl's object command signature: objv[0] is the command word, objc counts it,
// and spec is passed on to the usage error.
int rule_cmd_internal_error(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// An empty result means a null object or an attribute without a value; an unknown attribute name
// is an error.
int rule_cmd_get(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// Takes an object or a class name, as does the roles command below.
int rule_cmd_attributes_of(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_roles_of(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_classes(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_is_class_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// Without a matching pattern or a default, it succeeds with an empty result.
int rule_cmd_switch_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_is_null_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_is_same_object(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_is_same_class(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// Offers the same three tests as the separate commands above, chosen by its first argument.
int rule_cmd_vdms_obj(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int rule_cmd_breakpoint(ClientData spec, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

} // namespace fen
