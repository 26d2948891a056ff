// The metamodel name index: per distinct role name and per distinct attribute
// name one record with that name's row in every class, the class names as
// Tcl values, and each class's roles and attributes sorted by name.
#pragma once

#include <cstdint>
#include <vector>

#include <tcl.h>

#include "model/metamodel.h"

namespace fen {

struct NameRecord {
    const char* name;
    Tcl_Obj* name_value; // holds one reference
    // Per class code, that class's RoleRecord (or AttributeRecord) of this name.
    const void* records[CLASS_COUNT + 1];
};

// Builds the index once; later calls do nothing.
void rule_build_name_index();

// Binary searches; none (0) when the name is unknown.
const NameRecord* rule_find_role_name(const char* name);
const NameRecord* rule_find_attribute_name(const char* name);
uint32_t rule_find_class(const char* name);

inline const RoleRecord* rule_role_of_class(const NameRecord* name, uint32_t class_code) {
    return static_cast<const RoleRecord*>(name->records[class_code]);
}

// The class name value of a class code (the index holds its reference).
inline Tcl_Obj* rule_class_name(uint32_t class_code) {
    return static_cast<Tcl_Obj*>(class_table[class_code].engine);
}
// The 146 class names in class-code order.
Tcl_Obj* rule_class_name_list();
// A class's roles (attributes) sorted by name; of two roles of one name the
// to-many one comes first.
const std::vector<const RoleRecord*>& rule_class_roles(uint32_t class_code);
const std::vector<const AttributeRecord*>& rule_class_attributes(uint32_t class_code);
// Their names in that order as one Tcl list (the index holds its reference);
// class code 0, the null object, has none.
Tcl_Obj* rule_class_role_names(uint32_t class_code);
Tcl_Obj* rule_class_attribute_names(uint32_t class_code);

} // namespace fen
