/*
 * Turns the class table into structures that answer name questions by binary search and per-class
 * questions by array index. The build walks the classes once, points the engine fields of the
 * table's rows at shared name records or name values, and then derives the sorted vectors and Tcl
 * lists. It has to run first: before it, the role and attribute searches find nothing and the
 * lists are null. The class search reads the table alone.
 */
#include "rules/rule_name_index.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

namespace fen {

namespace {

struct ClassMembers {
    std::vector<const RoleRecord*> roles;
    std::vector<const AttributeRecord*> attributes;
    // Their names as one list each, answered to every call: Tcl copies a
    // shared list before a script changes it.
    Tcl_Obj* role_names;
    Tcl_Obj* attribute_names;
};

struct NameIndex {
    bool built;
    std::vector<NameRecord*> roles;      // sorted by name
    std::vector<NameRecord*> attributes; // sorted by name
    // Indexed directly by class code; slot 0 is the null object's, and its vectors stay empty.
    ClassMembers classes[CLASS_COUNT + 1];
    Tcl_Obj* class_names;
};

NameIndex index;

// The zeroed block leaves a null row for each class that lacks the name, which is how a lookup
// tells that it is missing. The record must stay at its address, because engine fields and Tcl
// values keep pointers to it.
NameRecord* new_name_record(const char* name) {
    auto* record = reinterpret_cast<NameRecord*>(Tcl_Alloc(sizeof(NameRecord)));
    std::memset(record, 0, sizeof(NameRecord));
    record->name = name;
    record->name_value = Tcl_NewStringObj(name, -1);
    Tcl_IncrRefCount(record->name_value);
    return record;
}

using NamesFound = std::map<std::string_view, NameRecord*>;

// A new key starts with a null pointer, so the first class with the name creates the record and
// later classes share it. The key views the caller's text without copying it.
NameRecord* name_record_of(NamesFound& found, const char* name) {
    NameRecord*& record = found[name];
    if (!record) record = new_name_record(name);
    return record;
}

std::vector<NameRecord*> sorted_records(const NamesFound& found) {
    std::vector<NameRecord*> records;
    records.reserve(found.size());
    for (const auto& [name, record] : found) records.push_back(record); // std::map orders string_views bytewise
    return records;
}

// Of two roles of one name, the one with iterate sorts first, so the other is written last into
// the name record and stays there.
bool role_before(const RoleRecord* a, const RoleRecord* b) {
    int order = std::strcmp(a->name, b->name);
    if (order != 0) return order < 0;
    return a->iterate && !b->iterate;
}

bool attribute_before(const AttributeRecord* a, const AttributeRecord* b) {
    return std::strcmp(a->name, b->name) < 0;
}

// Reads each row's engine field, so the build must have set it before. A name that two roles share
// appears twice in the list.
template <class Record>
Tcl_Obj* name_list(const std::vector<const Record*>& records) {
    Tcl_Obj* names = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(names);
    for (const Record* record : records)
        Tcl_ListObjAppendElement(nullptr, names, static_cast<NameRecord*>(record->engine)->name_value);
    return names;
}

// lower_bound gives the first record not before the name, which may be another name or the end, so
// equality is checked separately. strcmp agrees with the order of the map's keys: both compare
// unsigned bytes.
const NameRecord* find_name(const std::vector<NameRecord*>& records, const char* name) {
    auto at = std::lower_bound(records.begin(), records.end(), name, [](const NameRecord* record, const char* key) {
        return std::strcmp(record->name, key) < 0;
    });
    return at != records.end() && std::strcmp((*at)->name, name) == 0 ? *at : nullptr;
}

} // namespace

void rule_build_name_index() {
    if (index.built) return;
    NamesFound role_names;
    NamesFound attribute_names;
    index.class_names = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(index.class_names);
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        ClassRecord& row = class_table[code];
        ClassMembers& members = index.classes[code];
        for (uint32_t i = 0; i < row.role_count; ++i) members.roles.push_back(&row.roles[i]);
        for (uint32_t i = 0; i < row.attribute_count; ++i) members.attributes.push_back(&row.attributes[i]);
        std::stable_sort(members.roles.begin(), members.roles.end(), role_before);
        std::stable_sort(members.attributes.begin(), members.attributes.end(), attribute_before);

        Tcl_Obj* name = Tcl_NewStringObj(row.name, -1);
        Tcl_IncrRefCount(name);
        row.engine = name;
        Tcl_ListObjAppendElement(nullptr, index.class_names, name);

        // Of two roles of one name, the one stored last (the to-one role) answers.
        for (const RoleRecord* role : members.roles) {
            NameRecord* record = name_record_of(role_names, role->name);
            record->records[code] = role;
            const_cast<RoleRecord*>(role)->engine = record;
        }
        for (const AttributeRecord* attribute : members.attributes) {
            NameRecord* record = name_record_of(attribute_names, attribute->name);
            record->records[code] = attribute;
            const_cast<AttributeRecord*>(attribute)->engine = record;
        }
    }
    for (ClassMembers& members : index.classes) { // the null object's too: no names
        members.role_names = name_list(members.roles);
        members.attribute_names = name_list(members.attributes);
    }
    index.roles = sorted_records(role_names);
    index.attributes = sorted_records(attribute_names);
    index.built = true;
}

const NameRecord* rule_find_role_name(const char* name) {
    return find_name(index.roles, name);
}
const NameRecord* rule_find_attribute_name(const char* name) {
    return find_name(index.attributes, name);
}

// Needs class_table sorted by name in strcmp order from code 1 on. The range is half open: with
// 146 classes it starts as 1 to 147 and probes 74; a name sorting later moves low to 75, and the
// next probe is 111. An unknown name gives 0, which is no class's code.
uint32_t rule_find_class(const char* name) {
    uint32_t low = 1;
    uint32_t high = CLASS_COUNT + 1;
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        int order = std::strcmp(class_table[middle].name, name);
        if (order == 0) return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

Tcl_Obj* rule_class_name_list() {
    return index.class_names;
}
const std::vector<const RoleRecord*>& rule_class_roles(uint32_t class_code) {
    return index.classes[class_code].roles;
}
const std::vector<const AttributeRecord*>& rule_class_attributes(uint32_t class_code) {
    return index.classes[class_code].attributes;
}
Tcl_Obj* rule_class_role_names(uint32_t class_code) {
    return index.classes[class_code].role_names;
}
Tcl_Obj* rule_class_attribute_names(uint32_t class_code) {
    return index.classes[class_code].attribute_names;
}

} // namespace fen
