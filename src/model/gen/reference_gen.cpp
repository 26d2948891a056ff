// Build-time writer of the model reference for rule authors: every class,
// role and attribute of the class list (classes.def), with the texts that
// the list cannot give taken from a side table (reference.def). A class,
// role or attribute without a text, and a text for something the list does
// not hold, end the build, so the reference cannot drift from the model.
//
//   model_reference CLASSES.def REFERENCE.def OUT.md

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "class_list.h"

using namespace gen;

namespace {

// Texts by key: "class NAME", "role CLASS.NAME", "attr CLASS.NAME" or "attr NAME"
// (the text of an attribute wherever the list declares it).
std::map<std::string, std::string> g_texts;
std::map<std::string, bool> g_used;
std::string g_introduction;
std::string g_output;

void read_texts(const char* path) {
    std::ifstream in(path);
    if (!in) fail(std::string("cannot read ") + path);
    std::string line;
    std::string* current = nullptr;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == ' ') {
            // A continuation line: its words join the text before it.
            if (!current) fail("line " + std::to_string(line_no) + ": continuation without a text");
            size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos) *current += " " + line.substr(start);
            continue;
        }
        std::istringstream words(line);
        std::string what, name;
        words >> what >> name;
        std::string text;
        std::getline(words, text);
        text.erase(0, text.find_first_not_of(' '));
        if (what == "introduction") {
            g_introduction = name + (text.empty() ? "" : " " + text);
            current = &g_introduction;
            continue;
        }
        if (what != "class" && what != "role" && what != "attr")
            fail("line " + std::to_string(line_no) + ": unknown entry " + what);
        std::string key = what + " " + name;
        if (g_texts.count(key)) fail("line " + std::to_string(line_no) + ": " + key + " given twice");
        g_texts[key] = text;
        g_used[key] = false;
        current = &g_texts[key];
    }
}

const std::string& text_of(const std::string& key, const std::string& fallback = "") {
    auto found = g_texts.find(key);
    if (found == g_texts.end() && !fallback.empty()) found = g_texts.find(fallback);
    if (found == g_texts.end()) fail("reference.def has no text for " + key);
    g_used[found->first] = true;
    return found->second;
}

const char* type_of(const Attr& a) {
    static const std::map<std::string, const char*> types = {
        {"attr_value_line", "integer"},
        {"attr_value_int", "integer"},
        {"attr_value_string", "string"},
        {"attr_value_bool", "boolean (1 or 0)"},
    };
    auto found = types.find(a.hook);
    if (found == types.end()) fail("no attribute type for hook " + a.hook);
    return found->second;
}

// Rows in the order of RolesOf and AttributesOf: byte order of the names,
// of two roles with one name the to-many one first.
std::vector<Role> roles_by_name(const Class& c) {
    std::vector<Role> rows = all_roles(c);
    std::stable_sort(rows.begin(), rows.end(), [](const Role& a, const Role& b) {
        int cmp = std::strcmp(a.name.c_str(), b.name.c_str());
        return cmp != 0 ? cmp < 0 : a.many && !b.many;
    });
    return rows;
}

std::vector<Attr> attrs_by_name(const Class& c) {
    std::vector<Attr> rows = all_attrs(c);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Attr& a, const Attr& b) { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    return rows;
}

std::string anchor(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return lower;
}

std::string link(const std::string& name) {
    return "[`" + name + "`](#" + anchor(name) + ")";
}

std::string subclasses_of(const Class& c) {
    std::string list;
    for (const Class* other : by_code())
        if (other->base == c.name) list += (list.empty() ? "" : ", ") + link(other->name);
    return list;
}

void write_class(std::ostream& o, const Class& c) {
    o << "## `" << c.name << "`\n\n";
    o << (c.abstract ? "Abstract" : "Concrete") << "; parent: " << (c.base.empty() ? "none" : link(c.base));
    std::string subclasses = subclasses_of(c);
    if (!subclasses.empty()) o << "; subclasses: " << subclasses;
    o << ".\n\n" << text_of("class " + c.name) << "\n\n";
    std::vector<Role> roles = roles_by_name(c);
    if (roles.empty()) {
        o << "No roles.\n\n";
    } else {
        o << "| role | target | follow with | holds |\n|---|---|---|---|\n";
        for (const Role& r : roles)
            o << "| `" << r.name << "` | " << link(r.target) << " | " << (r.many ? "MapRole" : "GetRole") << " | "
              << text_of("role " + r.owner + "." + r.name) << " |\n";
        o << "\n";
    }
    std::vector<Attr> attrs = attrs_by_name(c);
    if (attrs.empty()) {
        o << "No attributes.\n\n";
    } else {
        o << "| attribute | type | values |\n|---|---|---|\n";
        for (const Attr& a : attrs)
            o << "| `" << a.name << "` | " << type_of(a) << " | "
              << text_of("attr " + a.owner + "." + a.name, "attr " + a.name) << " |\n";
        o << "\n";
    }
}

void write_reference(std::ostream& o) {
    o << "# The model of the analysed program\n\n" << g_introduction << "\n\n";
    o << "## Classes\n\n| class | parent | kind |\n|---|---|---|\n";
    for (const Class* c : by_code())
        o << "| " << link(c->name) << " | " << (c->base.empty() ? "" : link(c->base)) << " | "
          << (c->abstract ? "abstract" : "concrete") << " |\n";
    o << "\n";
    for (const Class* c : by_code()) write_class(o, *c);
}

} // namespace

int main(int argc, char** argv) {
    g_program = "model_reference";
    if (argc != 4) fail("usage: model_reference CLASSES.def REFERENCE.def OUT.md");
    read_class_list(argv[1]);
    read_texts(argv[2]);
    if (g_introduction.empty()) fail("reference.def has no introduction");
    std::ostringstream text;
    write_reference(text);
    for (const auto& [key, used] : g_used)
        if (!used) fail("reference.def: " + key + " names nothing of the class list");
    g_output = text.str();
    write_file(argv[3], [](std::ostream& o) { o << g_output; });
    return 0;
}
