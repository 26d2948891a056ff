// Build-time generator: reads the declarative class list (classes.def) and
// writes the model's records, lifecycle wrappers, plain accessors, pools,
// kind tables and metamodel tables.
//
//   model_gen CLASSES.def OUT_DIR
// writes OUT_DIR/model_classes.h, model_classes.cpp and metamodel_tables.cpp.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Field {
    std::string kind; // u16 u32 ref list link value raw
    std::string name;
    std::string type; // class name (ref list link) or C type (raw)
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
};

struct Attr {
    std::string name;
    std::string getter;
    std::string hook;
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

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "model_gen: " << message << "\n";
    std::exit(1);
}

std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

std::vector<Class> g_classes;
std::map<std::string, size_t> g_index;

Class& find_class(const std::string& name) {
    auto it = g_index.find(name);
    if (it == g_index.end()) fail("unknown class " + name);
    return g_classes[it->second];
}

void parse_class_line(const std::vector<std::string>& w, int line_no) {
    Class c;
    c.name = w.at(1);
    for (size_t i = 2; i < w.size(); ++i) {
        const std::string& t = w[i];
        auto next = [&]() -> const std::string& {
            if (i + 1 >= w.size()) fail("line " + std::to_string(line_no) + ": " + t + " needs a value");
            return w[++i];
        };
        if (t == ":") c.base = next();
        else if (t == "abstract") c.abstract = true;
        else if (t == "family") c.family_root = true;
        else if (t == "kind") c.kind = std::stoul(next());
        else if (t == "pool") c.pool = std::stoul(next());
        else if (t == "init") c.init_hook = true;
        else if (t == "fini") c.fini_hook = true;
        else if (t == "attrs") c.attr_order = split_commas(next());
        else fail("line " + std::to_string(line_no) + ": unknown class option " + t);
    }
    if (g_index.count(c.name)) fail("class " + c.name + " declared twice");
    g_index[c.name] = g_classes.size();
    g_classes.push_back(c);
}

void parse_member_line(Class& c, const std::vector<std::string>& w, int line_no) {
    const std::string& k = w[0];
    auto need = [&](size_t n) {
        if (w.size() < n) fail("line " + std::to_string(line_no) + ": too few words");
    };
    if (k == "role") {
        need(5);
        Role r{w[1], w[2] == "->*", w[3], w[4], w.size() > 5 && w[5] == "last"};
        if (w[2] != "->" && w[2] != "->*") fail("line " + std::to_string(line_no) + ": role needs -> or ->*");
        c.roles.push_back(r);
        return;
    }
    if (k == "attr") {
        need(4);
        c.attrs.push_back({w[1], w[2], w[3]});
        return;
    }
    Field f;
    f.kind = k;
    size_t flags_from = 2;
    need(2);
    f.name = w[1];
    if (k == "ref" || k == "link") {
        need(3);
        f.type = w[2];
        flags_from = 3;
    } else if (k == "list") {
        need(4);
        f.type = w[2];
        f.link = w[3];
        flags_from = 4;
    } else if (k == "raw") {
        need(3);
        for (size_t i = 2; i < w.size(); ++i) f.type += (i > 2 ? " " : "") + w[i];
        flags_from = w.size();
    } else if (k != "u16" && k != "u32" && k != "value") {
        fail("line " + std::to_string(line_no) + ": unknown field kind " + k);
    }
    for (size_t i = flags_from; i < w.size(); ++i) f.flags.insert(w[i]);
    c.fields.push_back(f);
    if (f.has("role")) {
        if (k == "ref") {
            if (!f.has("get")) fail("role " + f.name + " of " + c.name + " needs get");
            c.roles.push_back({f.name, false, f.type, c.name + "_get_" + f.name, false});
        } else if (k == "list") {
            if (!f.has("iter")) fail("role " + f.name + " of " + c.name + " needs iter");
            c.roles.push_back({f.name, true, f.type, c.name + "_foreach_" + f.name, f.has("last")});
        }
    }
}

void parse(const char* path) {
    std::ifstream in(path);
    if (!in) fail(std::string("cannot read ") + path);
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto w = split_words(line);
        if (w.empty()) continue;
        if (w[0] == "class") {
            parse_class_line(w, line_no);
        } else {
            if (g_classes.empty()) fail("member before the first class");
            parse_member_line(g_classes.back(), w, line_no);
        }
    }
}

// Ancestors from the class itself up to its root.
std::vector<const Class*> lineage(const Class& c) {
    std::vector<const Class*> chain;
    for (const Class* p = &c; p; p = p->base.empty() ? nullptr : &find_class(p->base)) chain.push_back(p);
    return chain;
}

const Field* find_field(const Class& c, const std::string& name) {
    for (const Class* p : lineage(c))
        for (const Field& f : p->fields)
            if (f.name == name) return &f;
    return nullptr;
}

void resolve() {
    std::vector<std::string> names;
    for (const Class& c : g_classes) names.push_back(c.name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    for (size_t i = 0; i < names.size(); ++i) find_class(names[i]).code = static_cast<unsigned>(i + 1);
    for (Class& c : g_classes) {
        if (!c.base.empty()) {
            // Records are written in list order, so a base must come first.
            if (g_index[c.base] > g_index[c.name]) fail(c.name + " is listed before its base " + c.base);
            find_class(c.base).has_subclasses = true;
        }
        for (const Class* p : lineage(c))
            if (p->family_root) c.family = p->name;
        if (!c.family.empty() && !c.abstract && c.kind == 0) fail(c.name + " needs a kind");
        if (c.family.empty() && c.kind != 0) fail(c.name + " has a kind but no family");
        if (c.family_root && !find_field(c, "kind")) fail(c.name + " is a family root without field kind");
        for (const Field& f : c.fields) {
            if (f.kind == "ref" || f.kind == "list" || f.kind == "link") find_class(f.type);
            if (f.kind == "list" && !find_field(find_class(f.type), f.link))
                fail(c.name + "." + f.name + ": no link field " + f.link + " in " + f.type);
        }
        for (const Role& r : c.roles) find_class(r.target);
    }
    std::set<std::pair<std::string, unsigned>> kinds;
    for (const Class& c : g_classes)
        if (c.kind && !kinds.insert({c.family, c.kind}).second) fail(c.name + ": kind taken twice in " + c.family);
}

std::string c_type(const Field& f) {
    if (f.kind == "u16") return "uint16_t";
    if (f.kind == "u32") return "uint32_t";
    if (f.kind == "value") return "Tcl_Obj*";
    if (f.kind == "raw") return f.type;
    return f.type + "*";
}

// Classes in class-code order.
std::vector<const Class*> by_code() {
    std::vector<const Class*> v;
    for (const Class& c : g_classes) v.push_back(&c);
    std::sort(v.begin(), v.end(), [](const Class* a, const Class* b) { return a->code < b->code; });
    return v;
}

std::vector<Role> all_roles(const Class& c) {
    std::vector<Role> rows;
    auto chain = lineage(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Role& r : (*it)->roles) rows.push_back(r);
    // Byte order of names; of two rows with one name the to-many row first; rows marked last go last.
    std::stable_sort(rows.begin(), rows.end(), [](const Role& a, const Role& b) {
        if (a.last != b.last) return b.last;
        int cmp = std::strcmp(a.name.c_str(), b.name.c_str());
        if (cmp != 0) return cmp < 0;
        return a.many && !b.many;
    });
    return rows;
}

std::vector<Attr> all_attrs(const Class& c) {
    std::vector<Attr> rows;
    auto chain = lineage(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Attr& a : (*it)->attrs) rows.push_back(a);
    if (c.attr_order.empty()) return rows;
    std::vector<Attr> ordered;
    for (const std::string& name : c.attr_order) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Attr& a) { return a.name == name; });
        if (it == rows.end()) fail(c.name + ": attrs names unknown attribute " + name);
        ordered.push_back(*it);
    }
    if (ordered.size() != rows.size()) fail(c.name + ": attrs must name every attribute");
    return ordered;
}

// The class that a function name like Class_get_role operates on.
std::string function_class(const std::string& function) {
    auto pos = function.find('_');
    return function.substr(0, pos);
}

const char* kHeaderTop =
    "// Generated by model_gen from src/model/classes.def: do not edit.\n"
    "#pragma once\n\n"
    "#include <cstdint>\n\n"
    "#include <tcl.h>\n\n"
    "#include \"support/htab.h\"\n"
    "#include \"support/slist.h\"\n\n"
    "namespace fen {\n\n"
    "// (object, client data) -> 0 to go on, anything else stops the iteration.\n"
    "using ModelCallback = int32_t (*)(void* object, void* client_data);\n"
    "// (object, callback, client data) -> the first nonzero callback result, or 0.\n"
    "using ModelIterator = int32_t (*)(void* object, ModelCallback callback, void* client_data);\n\n"
    "// Maps the kind of a family's objects (1-based) to their class code.\n"
    "struct KindClassTable {\n    uint32_t count;\n    const uint32_t* classes;\n};\n\n";

void write_header(std::ostream& o) {
    o << kHeaderTop;
    auto classes = by_code();
    o << "inline constexpr uint32_t CLASS_COUNT = " << classes.size() << ";\n";
    for (const Class* c : classes) o << "inline constexpr uint32_t CLASS_" << c->name << " = " << c->code << ";\n";
    o << "\n";
    for (const Class& c : g_classes)
        if (c.kind) o << "inline constexpr uint32_t KIND_" << c.name << " = " << c.kind << ";\n";
    o << "\n";
    for (const Class* c : classes) o << "struct " << c->name << ";\n";
    o << "\n";
    for (const Class& c : g_classes) {
        o << "struct " << c.name << (c.base.empty() ? "" : " : " + c.base) << " {\n";
        for (const Field& f : c.fields) o << "    " << c_type(f) << " " << f.name << ";\n";
        o << "};\n\n";
    }
    for (const Class& c : g_classes) {
        const std::string& n = c.name;
        o << "// " << n << "\n";
        if (!c.abstract) o << n << "* " << n << "_new();\n";
        o << "void " << n << "_init(" << n << "* object);\n";
        o << "void " << n << "_fini(" << n << "* object);\n";
        if (n != "Origin") o << "int32_t " << n << "_delete(" << n << "* object);\n";
        if (c.family_root) {
            o << "uint32_t " << n << "_class_of(void* object);\n";
            o << "extern const KindClassTable " << n << "_kind_class_table;\n";
        }
        for (const Field& f : c.fields) {
            std::string t = c_type(f);
            if (f.kind == "value" && f.has("bool")) {
                o << "int32_t " << n << "_get_" << f.name << "(" << n << "* object);\n";
                o << "Tcl_Obj* " << n << "_get_" << f.name << "_obj(" << n << "* object);\n";
                o << "int32_t " << n << "_set_" << f.name << "(" << n << "* object, int32_t flag);\n";
                continue;
            }
            if (f.has("get")) o << t << " " << n << "_get_" << f.name << "(" << n << "* object);\n";
            if (f.has("set")) o << t << " " << n << "_set_" << f.name << "(" << n << "* object, " << t << " value);\n";
            if (f.has("add"))
                o << f.type << "* " << n << "_add_" << f.name << "(" << n << "* owner, " << f.type << "* element);\n";
            if (f.has("iter")) {
                o << "int32_t " << n << "_foreach_" << f.name << "(void* object, ModelCallback callback, void* client_data);\n";
                o << "int32_t " << n << "_visit_" << f.name << "(void* object, ModelCallback callback, void* client_data);\n";
            }
        }
        o << "\n";
    }
    o << "} // namespace fen\n";
}

void write_accessors(std::ostream& o, const Class& c) {
    const std::string& n = c.name;
    for (const Field& f : c.fields) {
        std::string t = c_type(f);
        if (f.kind == "value" && f.has("bool")) {
            o << "int32_t " << n << "_get_" << f.name << "(" << n << "* object) { return bool_attr_get(&object->"
              << f.name << "); }\n";
            o << "Tcl_Obj* " << n << "_get_" << f.name << "_obj(" << n
              << "* object) { return bool_attr_get_obj(&object->" << f.name << "); }\n";
            o << "int32_t " << n << "_set_" << f.name << "(" << n << "* object, int32_t flag) { return bool_attr_set(&object->"
              << f.name << ", flag); }\n";
            continue;
        }
        if (f.has("get")) o << t << " " << n << "_get_" << f.name << "(" << n << "* object) { return object->" << f.name << "; }\n";
        if (f.has("set"))
            o << t << " " << n << "_set_" << f.name << "(" << n << "* object, " << t << " value) {\n    object->" << f.name
              << " = value;\n    return value;\n}\n";
        if (f.has("add"))
            o << f.type << "* " << n << "_add_" << f.name << "(" << n << "* owner, " << f.type << "* element) {\n"
              << "    element->" << f.link << " = owner->" << f.name << ";\n    owner->" << f.name
              << " = element;\n    return element;\n}\n";
        if (f.has("iter")) {
            for (const char* form : {"foreach", "visit"}) {
                o << "int32_t " << n << "_" << form << "_" << f.name << "(void* object, ModelCallback callback, void* client_data) {\n"
                  << "    return model_list_" << form << "(callback, client_data, static_cast<" << n << "*>(object)->" << f.name
                  << ", offsetof(" << f.type << ", " << f.link << "));\n}\n";
            }
        }
    }
}

void write_classes_cpp(std::ostream& o) {
    o << "// Generated by model_gen from src/model/classes.def: do not edit.\n"
         "#include <cstddef>\n\n"
         "#include \"model/model.h\"\n"
         "#include \"model/model_object.h\"\n"
         "#include \"support/mem.h\"\n\n"
         "// Records extend their base by inheritance; offsetof on them is supported by every\n"
         "// compiler this builds with (single, non-virtual inheritance).\n"
         "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n"
         "namespace fen {\n\n";
    auto classes = by_code();
    // Hand-written hooks.
    for (const Class& c : g_classes) {
        if (c.init_hook) o << "void " << c.name << "_init_extra(" << c.name << "* object);\n";
        if (c.fini_hook) o << "void " << c.name << "_fini_extra(" << c.name << "* object, DeleteQueue* queue);\n";
    }
    o << "\nnamespace {\n\n";
    for (const Class& c : g_classes)
        if (!c.abstract) o << "FEN_POOL(pool_" << c.name << ", " << c.name << ", " << c.pool << ");\n";
    o << "\n";
    // Kind tables.
    for (const Class& root : g_classes) {
        if (!root.family_root) continue;
        unsigned max_kind = 0;
        for (const Class& c : g_classes)
            if (c.family == root.name) max_kind = std::max(max_kind, c.kind);
        std::vector<std::string> slots(max_kind + 1, "0");
        for (const Class& c : g_classes)
            if (c.family == root.name && c.kind) slots[c.kind] = "CLASS_" + c.name;
        o << "const uint32_t kinds_" << root.name << "[] = {";
        for (size_t i = 0; i < slots.size(); ++i) o << (i ? ", " : "") << slots[i];
        o << "};\n";
    }
    o << "\n";
    for (const Class& c : g_classes) {
        std::vector<std::string> parts;
        for (const Field& f : c.fields) {
            bool own = f.has("own");
            if (f.kind == "ref" && own)
                parts.push_back("{offsetof(" + c.name + ", " + f.name + "), OWN_REF, CLASS_" + f.type + ", 0}");
            else if (f.kind == "list" && own)
                parts.push_back("{offsetof(" + c.name + ", " + f.name + "), OWN_LIST, CLASS_" + f.type + ", offsetof(" + f.type +
                                ", " + f.link + ")}");
            else if (f.kind == "value")
                parts.push_back("{offsetof(" + c.name + ", " + f.name + "), OWN_VALUE, 0, 0}");
        }
        if (parts.empty()) continue;
        o << "const OwnedPart owned_" << c.name << "[] = {\n";
        for (const std::string& p : parts) o << "    " << p << ",\n";
        o << "};\n";
    }
    o << "\n} // namespace\n\n";
    for (const Class& root : g_classes)
        if (root.family_root)
            o << "const KindClassTable " << root.name << "_kind_class_table = {" << "sizeof(kinds_" << root.name
              << ") / sizeof(uint32_t) - 1, kinds_" << root.name << "};\n";
    o << "\nconst ClassInfo class_info[CLASS_COUNT + 1] = {\n    {},\n";
    for (const Class* c : classes) {
        bool owned = false;
        for (const Field& f : c->fields) owned = owned || f.kind == "value" || f.has("own");
        const Class* root = c->family.empty() ? nullptr : &find_class(c->family);
        o << "    {\"" << c->name << "\", " << (c->base.empty() ? "0" : "CLASS_" + c->base) << ", "
          << (c->abstract ? "true" : "false") << ", " << (c->hooked() ? "true" : "false") << ", " << c->kind << ", "
          << (root ? "&" + root->name + "_kind_class_table" : "nullptr") << ", "
          << (root ? "static_cast<uint32_t>(offsetof(" + root->name + ", kind))" : "0") << ", "
          << (c->abstract ? "nullptr" : "&pool_" + c->name) << ", ";
        if (c->init_hook)
            o << "[](void* o) { " << c->name << "_init_extra(static_cast<" << c->name << "*>(o)); }, ";
        else
            o << "nullptr, ";
        if (c->fini_hook)
            o << "[](void* o, DeleteQueue* q) { " << c->name << "_fini_extra(static_cast<" << c->name << "*>(o), q); }, ";
        else
            o << "nullptr, ";
        if (owned)
            o << "owned_" << c->name << ", sizeof(owned_" << c->name << ") / sizeof(OwnedPart)";
        else
            o << "nullptr, 0";
        o << "},\n";
    }
    o << "};\n\n";
    for (const Class& c : g_classes) {
        const std::string& n = c.name;
        if (!c.abstract)
            o << n << "* " << n << "_new() { return static_cast<" << n << "*>(model_object_new(CLASS_" << n << ")); }\n";
        o << "void " << n << "_init(" << n << "* object) { model_object_init(object, CLASS_" << n << "); }\n";
        o << "void " << n << "_fini(" << n << "* object) { model_object_fini(object, CLASS_" << n << "); }\n";
        if (n != "Origin")
            o << "int32_t " << n << "_delete(" << n << "* object) { return model_object_delete(object, CLASS_" << n << "); }\n";
        if (c.family_root)
            o << "uint32_t " << n << "_class_of(void* object) {\n    return kind_class_lookup(&" << n
              << "_kind_class_table, static_cast<" << n << "*>(object)->kind);\n}\n";
        write_accessors(o, c);
        o << "\n";
    }
    o << "} // namespace fen\n";
}

void write_metamodel_cpp(std::ostream& o) {
    o << "// Generated by model_gen from src/model/classes.def: do not edit.\n"
         "#include \"model/metamodel.h\"\n"
         "#include \"model/model.h\"\n\n"
         "namespace fen {\n\nnamespace {\n\n";
    auto classes = by_code();
    std::set<std::string> thunks;
    auto thunk = [&](const std::string& function, const char* ret, const char* prefix) {
        std::string name = std::string(prefix) + function;
        if (thunks.insert(name).second)
            o << ret << " " << name << "(void* o) { return " << function << "(static_cast<" << function_class(function)
              << "*>(o)); }\n";
        return name;
    };
    std::map<std::string, std::string> getter_thunk;
    for (const Class* c : classes) {
        for (const Role& r : all_roles(*c))
            if (!r.many) getter_thunk[r.function] = thunk(r.function, "void*", "get_");
        for (const Attr& a : all_attrs(*c)) getter_thunk[a.getter] = thunk(a.getter, "Tcl_Obj*", "value_");
    }
    o << "\n";
    for (const Class* c : classes) {
        o << "RoleRecord roles_" << c->name << "[] = {\n";
        for (const Role& r : all_roles(*c)) {
            o << "    {\"" << r.name << "\", CLASS_" << r.target << ", ";
            if (r.many) o << r.function << ", nullptr";
            else o << "nullptr, " << getter_thunk[r.function];
            o << ", nullptr},\n";
        }
        o << "    {},\n};\n";
        o << "AttributeRecord attributes_" << c->name << "[] = {\n";
        for (const Attr& a : all_attrs(*c))
            o << "    {\"" << a.name << "\", " << getter_thunk[a.getter] << ", " << a.hook << ", nullptr},\n";
        o << "    {},\n};\n";
    }
    o << "\n} // namespace\n\nClassRecord class_table[CLASS_COUNT + 1] = {\n    {},\n";
    for (const Class* c : classes) {
        o << "    {\"" << c->name << "\", " << (c->hooked() ? c->family + "_class_of" : "nullptr") << ", "
          << all_roles(*c).size() << ", roles_" << c->name << ", " << all_attrs(*c).size() << ", attributes_" << c->name
          << ", nullptr},\n";
    }
    o << "};\n\n";
    // Setters of the to-one roles that are plain fields, for generic rebuilding and tests.
    std::vector<std::string> setters;
    for (const Class* c : classes)
        for (const Field& f : c->fields)
            if (f.kind == "ref" && f.has("role") && f.has("set")) {
                o << "static void* set_" << c->name << "_" << f.name << "(void* o, void* v) { return " << c->name << "_set_" << f.name
                  << "(static_cast<" << c->name << "*>(o), static_cast<" << f.type << "*>(v)); }\n";
                setters.push_back("{CLASS_" + c->name + ", \"" + f.name + "\", set_" + c->name + "_" + f.name + "}");
            }
    o << "\nconst RoleSetter role_setters[] = {\n";
    for (const std::string& s : setters) o << "    " << s << ",\n";
    o << "    {},\n};\n\n";
    // Push-front adds of the to-many roles that are plain lists.
    std::vector<std::string> adders;
    for (const Class* c : classes)
        for (const Field& f : c->fields)
            if (f.kind == "list" && f.has("role") && f.has("add")) {
                o << "static void* add_" << c->name << "_" << f.name << "(void* o, void* v) { return " << c->name << "_add_"
                  << f.name << "(static_cast<" << c->name << "*>(o), static_cast<" << f.type << "*>(v)); }\n";
                adders.push_back("{CLASS_" + c->name + ", \"" + f.name + "\", add_" + c->name + "_" + f.name + "}");
            }
    o << "\nconst RoleSetter role_adders[] = {\n";
    for (const std::string& s : adders) o << "    " << s << ",\n";
    o << "    {},\n};\n\n} // namespace fen\n";
}

void write_file(const std::string& path, void (*writer)(std::ostream&)) {
    std::ofstream out(path);
    writer(out);
    if (!out) fail("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) fail("usage: model_gen CLASSES.def OUT_DIR");
    parse(argv[1]);
    resolve();
    std::string dir = argv[2];
    write_file(dir + "/model_classes.h", write_header);
    write_file(dir + "/model_classes.cpp", write_classes_cpp);
    write_file(dir + "/metamodel_tables.cpp", write_metamodel_cpp);
    return 0;
}
