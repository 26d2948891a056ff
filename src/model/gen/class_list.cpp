/*
 * Reads a line-based class list into a vector of classes, checks it, and answers the generators'
 * questions about inheritance, roles and attributes. Parsing only records what each line says,
 * because a line may name classes that come later; resolving then derives codes, families and
 * subclass marks and checks references across the whole list. The queries walk from a class up
 * through its bases, so they rely on read_class_list having run first. An error found by the
 * checks ends the program through fail, so there is no error result to test.
 */
#include "class_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace gen {

// Not const itself, so a generator can put its own name here before anything fails.
const char* g_program = "model_gen";

void fail(const std::string& message) {
    std::cerr << g_program << ": " << message << "\n";
    std::exit(1);
}

namespace {

std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// An empty part between two commas is kept, but a comma at the very end adds none: "a,,b" gives
// three parts and "a,b," gives two.
std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    return parts;
}

// The classes in list order, with g_index giving the position of each name. Pointers and
// references into the vector are handed out freely, which holds only because no class is added
// once parsing is over.
std::vector<Class> g_classes;
std::map<std::string, size_t> g_index;

void parse_class_line(const std::vector<std::string>& w, int line_no) {
    Class c;
    c.name = w.at(1);
    for (size_t i = 2; i < w.size(); ++i) {
        const std::string& t = w[i];
        // Moves the loop's own index on, so that the value is not read as an option in the next
        // round: for "kind 3" the loop goes on after the 3.
        auto next = [&]() -> const std::string& {
            if (i + 1 >= w.size()) fail("line " + std::to_string(line_no) + ": " + t + " needs a value");
            return w[++i];
        };
        if (t == ":")
            c.base = next();
        else if (t == "abstract")
            c.abstract = true;
        else if (t == "family")
            c.family_root = true;
        else if (t == "kind")
            c.kind = std::stoul(next());
        else if (t == "pool")
            c.pool = std::stoul(next());
        else if (t == "init")
            c.init_hook = true;
        else if (t == "fini")
            c.fini_hook = true;
        else if (t == "attrs")
            c.attr_order = split_commas(next());
        else
            fail("line " + std::to_string(line_no) + ": unknown class option " + t);
    }
    if (g_index.count(c.name)) fail("class " + c.name + " declared twice");
    // The size before the push is the position the class is about to get.
    g_index[c.name] = g_classes.size();
    g_classes.push_back(c);
}

// Members go to the class passed in, which is the latest one declared. Each kind of line sets how
// many words it needs before those words are read.
void parse_member_line(Class& c, const std::vector<std::string>& w, int line_no) {
    const std::string& k = w[0];
    auto need = [&](size_t n) {
        if (w.size() < n) fail("line " + std::to_string(line_no) + ": too few words");
    };
    if (k == "role") {
        need(5);
        Role r{w[1], w[2] == "->*", w[3], w[4], false, c.name};
        if (w[2] != "->" && w[2] != "->*") fail("line " + std::to_string(line_no) + ": role needs -> or ->*");
        for (size_t i = 5; i < w.size(); ++i) {
            if (w[i] == "last") {
                r.last = true;
            } else if (w[i] == "through" && i + 2 < w.size()) {
                // Takes the names of two roles, the second of which belongs to the target of the
                // first. With fewer than two words left, the option is reported as unknown.
                r.through = {w[i + 1], w[i + 2]};
                i += 2;
            } else if (w[i] == "tree" && i + 1 < w.size()) {
                r.tree = w[++i];
            } else {
                fail("line " + std::to_string(line_no) + ": unknown role option " + w[i]);
            }
        }
        // A chain or a tree can yield several objects, so a to-one arrow makes no sense for it.
        if (r.generated() && !r.many) fail("line " + std::to_string(line_no) + ": a generated role is to-many");
        c.roles.push_back(r);
        return;
    }
    if (k == "attr") {
        need(4);
        c.attrs.push_back({w[1], w[2], w[3], c.name});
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
        // A C type may hold spaces, so all remaining words form the type, joined by single blanks,
        // and a raw field can carry no flags.
        for (size_t i = 2; i < w.size(); ++i) f.type += (i > 2 ? " " : "") + w[i];
        flags_from = w.size();
    } else if (k == "bits") {
        need(3);
        f.type = w[2];
        flags_from = 3;
    } else if (k != "u8" && k != "u16" && k != "u32" && k != "value" && k != "text" && k != "count" && k != "flag") {
        fail("line " + std::to_string(line_no) + ": unknown field kind " + k);
    }
    // The words left over are stored as flags without a check against known names.
    for (size_t i = flags_from; i < w.size(); ++i) f.flags.insert(w[i]);
    c.fields.push_back(f);
    // A field flagged as a role also gets a metamodel row. The row calls the field's accessor by
    // name, so the flag that has this accessor generated must be present: get for a ref, iter for
    // a list. On other kinds the flag adds no row.
    if (f.has("role")) {
        if (k == "ref") {
            if (!f.has("get")) fail("role " + f.name + " of " + c.name + " needs get");
            c.roles.push_back({f.name, false, f.type, c.name + "_get_" + f.name, false, c.name});
        } else if (k == "list") {
            if (!f.has("iter")) fail("role " + f.name + " of " + c.name + " needs iter");
            c.roles.push_back({f.name, true, f.type, c.name + "_foreach_" + f.name, f.has("last"), c.name});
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
        // A comment may follow a declaration on the same line; a line left without words is
        // skipped, though it still counts for the line numbers in messages.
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

void resolve();

} // namespace

const std::vector<Class>& classes() {
    return g_classes;
}

// The reference is to the stored class, not a copy, so resolve can write derived values through
// it.
Class& find_class(const std::string& name) {
    auto it = g_index.find(name);
    if (it == g_index.end()) fail("unknown class " + name);
    return g_classes[it->second];
}

std::vector<const Class*> lineage(const Class& c) {
    std::vector<const Class*> chain;
    for (const Class* p = &c; p; p = p->base.empty() ? nullptr : &find_class(p->base)) chain.push_back(p);
    return chain;
}

// Looks in the class itself before its bases, so the nearest field of that name wins.
const Field* find_field(const Class& c, const std::string& name) {
    for (const Class* p : lineage(c))
        for (const Field& f : p->fields)
            if (f.name == name) return &f;
    return nullptr;
}

namespace {

// A generated row ends where it says, under its foreach name.
void check_generated(const Class& c, const Role& r) {
    if (!r.generated()) return;
    if (r.function != c.name + "_foreach_" + r.name)
        fail(c.name + "." + r.name + ": a generated role is named " + c.name + "_foreach_" + r.name);
    // For a through row, follows the first role to its target class and looks up the second role
    // there; for a tree row, takes the one role of the class itself. The last role's target must
    // be the row's target. A tree must also lead back to its own class, since the same role is
    // applied again at each level.
    const Role& last = r.tree.empty() ? find_many_role(find_class(find_many_role(c, r.through[0]).target), r.through[1])
                                      : find_many_role(c, r.tree);
    if (last.target != r.target || (!r.tree.empty() && r.target != c.name))
        fail(c.name + "." + r.name + ": its chain does not lead to " + r.target);
}

void resolve() {
    std::vector<std::string> names;
    for (const Class& c : g_classes) names.push_back(c.name);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    // Codes follow the byte order of the names and start at 1, which leaves 0 free to mean no
    // class: B, A and C in the list get 2, 1 and 3.
    for (size_t i = 0; i < names.size(); ++i) find_class(names[i]).code = static_cast<unsigned>(i + 1);
    for (Class& c : g_classes) {
        if (!c.base.empty()) {
            // Records are written in list order, so a base must come first.
            if (g_index[c.base] > g_index[c.name]) fail(c.name + " is listed before its base " + c.base);
            find_class(c.base).has_subclasses = true;
        }
        // The loop does not stop at the first root, so with nested roots the one farthest up names
        // the family. A root belongs to its own family.
        for (const Class* p : lineage(c))
            if (p->family_root) c.family = p->name;
        // Kind 0 stands for none given. An abstract class may go without one, while a concrete
        // class of a family may not.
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
    // A pass of its own, because a chain runs through roles of other classes, whose targets must
    // all have been checked by then.
    for (const Class& c : g_classes)
        for (const Role& r : c.roles) check_generated(c, r);
    // A kind need only be unique within its family, so the pair is what is compared; two families
    // may both use kind 1.
    std::set<std::pair<std::string, unsigned>> kinds;
    for (const Class& c : g_classes)
        if (c.kind && !kinds.insert({c.family, c.kind}).second) fail(c.name + ": kind taken twice in " + c.family);
}

} // namespace

void read_class_list(const char* path) {
    parse(path);
    resolve();
}

// Classes in class-code order.
std::vector<const Class*> by_code() {
    std::vector<const Class*> v;
    for (const Class& c : g_classes) v.push_back(&c);
    // No two classes share a code after resolve, so the order is fully determined.
    std::sort(v.begin(), v.end(), [](const Class* a, const Class* b) { return a->code < b->code; });
    return v;
}

std::vector<Role> all_roles(const Class& c) {
    std::vector<Role> rows;
    auto chain = lineage(c);
    // Goes from the root down, so that rows which tie in the stable sort below keep the base's row
    // ahead of the derived one.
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

// Skips a to-one row of the same name and prefers the class's own rows to inherited ones. The
// reference points into the stored class and outlives the call.
const Role& find_many_role(const Class& c, const std::string& name) {
    for (const Class* p : lineage(c))
        for (const Role& r : p->roles)
            if (r.many && r.name == name) return r;
    fail(c.name + " has no to-many role " + name);
}

// Swaps the middle of the name: "File_foreach_comment" is split at 4, and what follows position 13
// is appended, giving "File_visit_comment".
std::string visit_function(const Role& r) {
    const std::string form = "_foreach_";
    size_t at = r.function.find(form);
    if (at == std::string::npos) fail(r.owner + "." + r.name + ": " + r.function + " is no foreach function");
    return r.function.substr(0, at) + "_visit_" + r.function.substr(at + form.size());
}

std::vector<Attr> all_attrs(const Class& c) {
    std::vector<Attr> rows;
    auto chain = lineage(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const Attr& a : (*it)->attrs) rows.push_back(a);
    // Only the class's own order counts; one given by a base is not inherited. Without it, the
    // rows run from the root's down to the class's own.
    if (c.attr_order.empty()) return rows;
    std::vector<Attr> ordered;
    for (const std::string& name : c.attr_order) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Attr& a) { return a.name == name; });
        if (it == rows.end()) fail(c.name + ": attrs names unknown attribute " + name);
        ordered.push_back(*it);
    }
    // Catches an order that leaves an attribute out, such as two names for three rows.
    if (ordered.size() != rows.size()) fail(c.name + ": attrs must name every attribute");
    return ordered;
}

void write_file(const std::string& path, void (*writer)(std::ostream&)) {
    std::ofstream out(path);
    writer(out);
    // A file that could not be opened also leaves the stream failed, so this one test covers
    // opening as well as the writer's output.
    if (!out) fail("cannot write " + path);
}

} // namespace gen
