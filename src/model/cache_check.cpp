#include "model/cache_check.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <tcl.h>

#include "model/cache_items.h"
#include "model/model_object.h"

namespace fen {

namespace {

struct CacheScan {
    std::string_view text;
    std::size_t pos = 0;
    CacheCheck result;
    std::vector<uint32_t> classes {0}; // the class of each object number
    std::vector<bool> linked {false};
    uint32_t files = 0;
    uint32_t strings = 0;
    uint32_t highest_file = 0;
    bool in_links = false;

    bool fail(const char* what) {
        if (result.fault.empty())
            result.fault = pos >= text.size() ? "cut short" : std::string(what) + " at byte " + std::to_string(pos);
        return false;
    }
    bool at(char c) const { return pos < text.size() && text[pos] == c; }
    bool take(char c, const char* what) {
        if (!at(c)) return fail(what);
        ++pos;
        return true;
    }
};

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A number as the writer prints it: lowercase, no leading zero.
bool digits(CacheScan& s, uint32_t& value) {
    std::size_t start = s.pos;
    value = 0;
    while (s.pos < s.text.size() && is_hex_digit(s.text[s.pos])) {
        if (s.pos - start == 8) return s.fail("number too long");
        char c = s.text[s.pos++];
        value = value * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (s.pos == start) return s.fail("missing number");
    if (s.text[start] == '0' && s.pos - start > 1) return s.fail("number with a leading zero");
    // A number ends the record, the list or the value before the next blank.
    if (s.pos < s.text.size() && s.text[s.pos] != ' ' && s.text[s.pos] != '\n' && s.text[s.pos] != '}')
        return s.fail("unexpected byte in a number");
    return true;
}

bool number(CacheScan& s, uint32_t& value) { return s.take(' ', "missing number") && digits(s, value); }

// The rest of the line as exactly one Tcl list element.
bool text_line(CacheScan& s, std::string* text) {
    if (!s.take(' ', "missing text")) return false;
    std::size_t end = s.text.find('\n', s.pos);
    if (end == std::string_view::npos) return s.fail("cut short");
    std::string line(s.text.substr(s.pos, end - s.pos));
    int count = 0;
    const char** elements = nullptr;
    if (Tcl_SplitList(nullptr, line.c_str(), &count, &elements) != TCL_OK) return s.fail("text that is no list element");
    if (count == 1 && text) *text = elements[0];
    Tcl_Free(reinterpret_cast<char*>(elements));
    if (count != 1) return s.fail("text that is no single list element");
    s.pos = end + 1;
    return true;
}

bool header(CacheScan& s) {
    uint32_t version = 0;
    if (!s.take('v', "no version record") || !number(s, version) || !s.take('\n', "bad version record")) return false;
    s.result.version = int(version);
    if (version != uint32_t(CACHE_VERSION)) return s.fail("another version");
    while (s.at('m')) {
        ++s.pos;
        std::string source;
        if (!text_line(s, &source)) return false;
        s.result.sources.push_back(source);
    }
    if (!s.take('S', "no string count") || !number(s, s.strings) || !s.take('\n', "bad string count")) return false;
    for (uint32_t i = 0; i < s.strings; ++i)
        if (!s.take('s', "missing string") || !text_line(s, nullptr)) return false;
    return true;
}

bool object_values(CacheScan& s, uint32_t code) {
    const CacheClass& info = cache_class(code);
    uint32_t value = 0;
    if (info.located) {
        // Any line: the model keeps 32 bits of it.
        if (!number(s, value)) return false;
        if (!number(s, value)) return false;
        s.highest_file = std::max(s.highest_file, value);
    }
    for (uint32_t i = 0; i < info.value_count; ++i) {
        if (!number(s, value)) return false;
        if (info.values[i].get_text && (value == 0 || value > s.strings)) return s.fail("unknown string");
    }
    s.classes.push_back(code);
    s.linked.push_back(false);
    if (code == CLASS_File) ++s.files;
    return true;
}

bool object_record(CacheScan& s, char letter) {
    uint32_t code = 0;
    if (s.in_links) return s.fail("object record among the links");
    if (!number(s, code)) return false;
    const CacheClass& info = cache_class(code);
    if (!info.concrete || info.runs) return s.fail("class without values");
    if (letter == 'g' && code != CLASS_SymbolFunction && code != CLASS_SymbolVariable)
        return s.fail("global record of a class that has none");
    do {
        if (!object_values(s, code)) return false;
    } while (s.at(' '));
    return true;
}

bool run_record(CacheScan& s) {
    uint32_t code = 0;
    uint32_t count = 0;
    if (s.in_links) return s.fail("object record among the links");
    if (!number(s, code) || !number(s, count)) return false;
    const CacheClass& info = cache_class(code);
    if (!info.concrete || !info.runs) return s.fail("run of a class with values");
    // Every object takes a byte of the file at least.
    if (count == 0 || count > s.text.size()) return s.fail("bad run count");
    s.classes.insert(s.classes.end(), count, code);
    s.linked.insert(s.linked.end(), count, false);
    return true;
}

bool element_fits(const CacheScan& s, uint32_t element, uint32_t target) {
    if (element == 0 || element >= s.classes.size()) return false;
    uint32_t code = s.classes[element];
    // Members: fields of a defining type, or the defining type of a relay copy.
    if (target == 0) return model_class_is_a(code, CLASS_TypeField) || model_class_is_a(code, CLASS_TypeStructured);
    return model_class_is_a(code, target);
}

bool link_item(CacheScan& s, const CacheLink& item) {
    uint32_t element = 0;
    if (!item.list) {
        if (!number(s, element)) return false;
        if (element != 0 && !element_fits(s, element, item.target)) return s.fail("reference to an object of another class");
        return true;
    }
    if (!s.take(' ', "missing list")) return false;
    if (s.at('0')) return digits(s, element);
    // The first element follows the brace directly, the others a blank.
    if (!s.take('{', "missing list")) return false;
    bool first = true;
    do {
        if (!(first ? digits(s, element) : number(s, element))) return false;
        if (!element_fits(s, element, item.target)) return s.fail("reference to an object of another class");
        first = false;
    } while (s.at(' '));
    return s.take('}', "unclosed list");
}

// The number of the object whose links follow, then its items.
bool object_links(CacheScan& s, uint32_t code) {
    uint32_t object = 0;
    if (!number(s, object)) return false;
    if (object == 0 || object >= s.classes.size() || s.classes[object] != code) return s.fail("links of an object of another class");
    if (s.linked[object]) return s.fail("links of an object given twice");
    s.linked[object] = true;
    const CacheClass& info = cache_class(code);
    for (uint32_t i = 0; i < info.link_count; ++i)
        if (!link_item(s, info.links[i])) return false;
    return true;
}

bool link_record(CacheScan& s) {
    uint32_t code = 0;
    s.in_links = true;
    if (!number(s, code)) return false;
    if (!cache_class(code).links) return s.fail("links of a class that has none");
    do {
        if (!object_links(s, code)) return false;
    } while (s.at(' '));
    return true;
}

// The closing record: the number of objects, and nothing after its newline.
bool closing_record(CacheScan& s) {
    uint32_t count = 0;
    if (!number(s, count) || !s.take('\n', "bad closing record")) return false;
    if (count != s.classes.size() - 1) return s.fail("object count that does not match");
    if (s.pos != s.text.size()) return s.fail("bytes after the closing record");
    if (s.highest_file > s.files) return s.fail("unknown file");
    return true;
}

bool records(CacheScan& s) {
    for (;;) {
        if (!s.take('\n', "bytes between records")) return false;
        if (s.pos >= s.text.size()) return s.fail("cut short");
        char letter = s.text[s.pos++];
        bool read = false;
        switch (letter) {
        case 'n': read = run_record(s); break;
        case 'o':
        case 'g': read = object_record(s, letter); break;
        case 'l': read = link_record(s); break;
        case 'z': return closing_record(s);
        default: return s.fail("unknown record");
        }
        if (!read) return false;
    }
}

} // namespace

CacheCheck cache_check_text(std::string_view text) {
    CacheScan s;
    s.text = text;
    s.result.readable = true;
    if (header(s)) records(s);
    return s.result;
}

std::string cache_fault_text(const CacheCheck& check) {
    if (!check.readable) return "unreadable";
    if (check.version != 0 && check.version != CACHE_VERSION) return "of another cache version";
    if (check.fault == "cut short") return check.fault;
    return "damaged (" + check.fault + ")";
}

CacheCheck cache_check_file(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return CacheCheck {};
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) return CacheCheck {};
    std::string read = std::move(whole).str();
    CacheCheck check = cache_check_text(read);
    if (text) *text = std::move(read);
    return check;
}

} // namespace fen
