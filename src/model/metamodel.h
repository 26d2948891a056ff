// The metamodel tables: per class its name, class-of hook, roles and
// attributes, through which the rule engine reads any object generically.
// Row i of class_table is the class of code i; row 0 and the last row of
// every role and attribute array are all zero.
#pragma once

#include <cstdint>

#include <tcl.h>

#include "model/model_classes.h"

namespace fen {

struct AttributeRecord;

using ClassOfHook = uint32_t (*)(void* object);
using ModelGetter = void* (*)(void* object);
using AttributeGetter = Tcl_Obj* (*)(void* object);
using AttributeHook = Tcl_Obj* (*)(void* object, const AttributeRecord* record);

struct RoleRecord {
    const char* name;
    uint32_t target_class;
    ModelIterator iterate; // to-many roles
    ModelGetter get;       // to-one roles
    void* engine;          // the rule engine's own word
};

struct AttributeRecord {
    const char* name;
    AttributeGetter get;
    AttributeHook value;
    void* engine;
};

struct ClassRecord {
    const char* name;
    ClassOfHook class_of;
    uint32_t role_count;
    RoleRecord* roles;
    uint32_t attribute_count;
    AttributeRecord* attributes;
    void* engine;
};

extern ClassRecord class_table[CLASS_COUNT + 1];

// The setter of every to-one role that is a plain field, by the class that
// declares it; the table ends with an all-zero row.
struct RoleSetter {
    uint32_t class_code;
    const char* role;
    void* (*set)(void* object, void* value);
};
extern const RoleSetter role_setters[];
// Likewise the push-front add of every to-many role that is a plain list.
extern const RoleSetter role_adders[];

} // namespace fen
