// The declarative class list of the model (classes.def), read for the
// build-time generators: the code generator and the reference writer.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace gen {

struct Field {
    std::string kind; // u8 u16 u32 bits ref list link value text count flag raw
    std::string name;
    std::string type; // class name (ref list link), C type (raw) or width (bits)
    std::string link; // list: the element's link field
    std::set<std::string> flags;
    bool has(const char* flag) const { return flags.count(flag) != 0; }
};

struct Role {
    std::string name;
    bool many = false;
    std::string target;
    std::string function;
    bool last = false;
    std::string owner; // the class whose list line declares the row
    // A generated to-many row: the second role's objects of each of the
    // first role's objects (through), or the object and, depth first, every
    // object below it along one role of its own class (tree).
    std::vector<std::string> through{};
    std::string tree{};
    bool generated() const { return !through.empty() || !tree.empty(); }
};

struct Attr {
    std::string name;
    std::string getter;
    std::string hook;
    std::string owner;
};

struct Class {
    std::string name;
    std::string base;
    bool abstract = false;
    bool family_root = false;
    unsigned kind = 0;
    unsigned pool = 1024;
    bool init_hook = false;
    bool fini_hook = false;
    std::vector<std::string> attr_order;
    std::vector<Field> fields;
    std::vector<Role> roles; // own rows, in declaration order
    std::vector<Attr> attrs;
    // Derived.
    unsigned code = 0;
    std::string family; // name of the family root, or empty
    bool has_subclasses = false;
    bool hooked() const { return !family.empty() && (abstract || has_subclasses); }
};

// Prints "PROGRAM: message" and ends the generator with status 1.
[[noreturn]] void fail(const std::string& message);
// The program name that fail prints.
extern const char* g_program;

// Reads and checks the list; the classes stay in list order.
void read_class_list(const char* path);
const std::vector<Class>& classes();
Class& find_class(const std::string& name);
// Ancestors from the class itself up to its root.
std::vector<const Class*> lineage(const Class& c);
const Field* find_field(const Class& c, const std::string& name);
// Classes in class-code order.
std::vector<const Class*> by_code();
// The metamodel rows of a class, inherited ones included, in table order.
std::vector<Role> all_roles(const Class& c);
// The to-many row of that name among them; a missing one ends the generator.
const Role& find_many_role(const Class& c, const std::string& name);
// The visit form of a to-many row's foreach function.
std::string visit_function(const Role& r);
std::vector<Attr> all_attrs(const Class& c);
// Writes one output file; a failed write ends the generator.
void write_file(const std::string& path, void (*writer)(std::ostream&));

} // namespace gen
