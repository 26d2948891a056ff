// The Tcl object types of role, attribute and class names (their internal
// representation caches the name's record), and the per-class lookups of
// roles and attributes for an object.
#pragma once

#include <tcl.h>

#include "model/metamodel.h"
#include "rules/rule_name_index.h"
#include "rules/vdms_obj.h"

namespace fen {

extern const Tcl_ObjType vdmsRole_type;
extern const Tcl_ObjType vdmsAtt_type;
extern const Tcl_ObjType vdmsClass_type;

// With an interpreter, a failure leaves "<text>: no such class" in its result.
int rule_get_class(Tcl_Interp* interp, Tcl_Obj* value, uint32_t* class_code);

// The role (attribute) of that name in the object's class; none for the null
// object. An unknown name fails with "<text>: no such role", a class without
// it with "<name>: no such role for class <class>" (attribute likewise).
int rule_lookup_role(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* object, RuleHandle* handle, const RoleRecord** role);
int rule_lookup_attribute(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* object, RuleHandle* handle,
                          const AttributeRecord** attribute);

} // namespace fen
