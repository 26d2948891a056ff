/*
 * Turns the lines of a definitions file and the command line's macro options into preprocessor
 * text and a list of system directories. Each function appends to the same Predefinitions, and the
 * text takes effect from top to bottom, so the order of calls decides which definition of a name
 * stands. A malformed line is passed to the warning callback and reading goes on with the next
 * one.
 */
#include "definitions.h"

#include <algorithm>
#include <fstream>

#include "if_lines.h"

namespace fen {

namespace {

// The carriage return counts as blank, so a file with CRLF line ends leaves no stray character
// after a body or directory.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\b' || c == '\r';
}

// Gives s.size() when nothing but blanks is left, so callers compare with the size before they
// index.
size_t skip_blanks(const std::string& s, size_t i) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

std::string trim_right(std::string s) {
    while (!s.empty() && is_blank(s.back())) s.pop_back();
    return s;
}

void add_define(Predefinitions& into, const std::string& name, const std::string& params, const std::string& body) {
    // The #undef keeps a later definition of the same name from being a redefinition warning.
    into.text += "#undef " + name + "\n#define " + name + params + " " + body + "\n";
}

// A D line after its letter: false when a parameter list is not closed.
bool read_define(const std::string& line, size_t i, Predefinitions& into) {
    // The parenthesis must touch the name to open a parameter list: "F(a) a+1" gives the
    // parameters "(a)" and the body "a+1", while "F (a)" defines a plain macro whose body is
    // "(a)".
    size_t name_end = i;
    while (name_end < line.size() && !is_blank(line[name_end]) && line[name_end] != '(') ++name_end;
    if (name_end == i) return false;
    std::string params;
    size_t body_start = name_end;
    if (name_end < line.size() && line[name_end] == '(') {
        size_t close = line.find(')', name_end);
        if (close == std::string::npos) return false;
        params = line.substr(name_end, close - name_end + 1);
        body_start = close + 1;
    }
    // Emptiness is judged before the comments go, so that a body of only a comment defines an
    // empty macro, as it does in the analyser's own preprocessor.
    const std::string body = trim_right(line.substr(skip_blanks(line, body_start)));
    add_define(into, line.substr(i, name_end - i), params, body.empty() ? "1" : fpdef_strip_comments(body));
    return true;
}

// An A line after its letter: a name, then a parenthesised answer closed on the same line; the
// macro that stands for the assertion is defined. False when it is malformed.
bool read_assertion(const std::string& line, size_t i, Predefinitions& into) {
    size_t open = i;
    while (open < line.size() && !is_blank(line[open]) && line[open] != '(') ++open;
    if (open == i) return false;
    open = skip_blanks(line, open);
    if (open == line.size() || line[open] != '(') return false;
    int depth = 0;
    // Nested parentheses belong to the answer: in "m(a(b)) x" the depth goes 1, 2, 1, 0 and
    // "m(a(b))" is passed on, the rest of the line being ignored. A repeated line needs no #undef,
    // since an identical #define is no redefinition warning.
    for (size_t at = open; at < line.size(); ++at) {
        if (line[at] == '(') ++depth;
        if (line[at] == ')' && --depth == 0) {
            into.text += "#define " + fpif_predicate_macro(std::string_view(line).substr(i, at + 1 - i)) + " 1\n";
            return true;
        }
    }
    return false;
}

} // namespace

std::string fpdef_strip_comments(const std::string& body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '"' || c == '\'') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. That step can overshoot an unclosed literal, hence the min below.
            size_t end = i + 1;
            while (end < body.size() && body[end] != c) end += body[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, body.size());
            out.append(body, i, end - i);
            i = end - 1;
        } else if (c == '/' && i + 1 < body.size() && body[i + 1] == '/') {
            break;
        } else if (c == '/' && i + 1 < body.size() && body[i + 1] == '*') {
            size_t end = body.find("*/", i + 2);
            if (end == std::string::npos) break;
            out += ' ';
            i = end + 1;
        } else {
            out += c;
        }
    }
    return trim_right(out);
}

// The result tells whether the file could be opened; bad lines do not make it false.
bool fpdef_read_file(const std::string& path, Predefinitions& into, const DefWarning& warn) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        size_t i = skip_blanks(line, 0);
        if (i == line.size() || line.compare(i, 2, "//") == 0 || line.compare(i, 2, "/*") == 0) continue;
        const char command = line[i];
        // The blank after the letter is optional: "DX" reads as "D X".
        i = skip_blanks(line, i + 1);
        bool ok = true;
        if (command == 'D') {
            ok = read_define(line, i, into);
        } else if (command == 'I') {
            const size_t paren = line.find('(', i);
            std::string dir = trim_right(line.substr(i, paren == std::string::npos ? std::string::npos : paren - i));
            std::replace_if(dir.begin(), dir.end(), is_blank, ' ');
            if (!dir.empty()) into.system_dirs.push_back(dir);
        } else if (command == 'A') {
            ok = read_assertion(line, i, into);
        } else if (command != 'E') {
            // An E line is accepted and has no effect; other letters are errors.
            ok = false;
        }
        if (!ok) warn(number, "syntax error in predefined macros file");
    }
    return true;
}

void fpdef_undefine_library_builtins(Predefinitions& into) {
    static constexpr const char* kLibraryOnly[] = {"__has_feature",      "__has_extension", "__has_declspec_attribute",
                                                   "__has_warning",      "__is_identifier", "__is_target_arch",
                                                   "__is_target_vendor", "__is_target_os",  "__is_target_environment",
                                                   "__building_module",  "__MODULE__",      "__identifier"};
    // This must come before the text that defines any of these names, or it would withdraw that
    // definition.
    for (const char* name : kLibraryOnly) into.text += std::string("#undef ") + name + "\n";
}

void fpdef_add_options(const std::vector<MacroOption>& macros, Predefinitions& into) {
    for (const MacroOption& option : macros) {
        // The first equals sign splits the option: "F(x)=x==1" has the head "F(x)" and the body
        // "x==1". Without one the body is 1, whereas "X=" defines an empty macro.
        const size_t equals = option.text.find('=');
        std::string head = option.text.substr(0, equals);
        const size_t paren = head.find('(');
        const std::string name = head.substr(0, paren);
        if (!option.define) {
            into.text += "#undef " + name + "\n";
            continue;
        }
        const std::string params = paren == std::string::npos ? "" : head.substr(paren);
        add_define(into, name, params, equals == std::string::npos ? "1" : option.text.substr(equals + 1));
    }
}

} // namespace fen
