/*
 * Validates the text of a model cache in one forward pass and can record the numbers it reads, so
 * that a loader need not parse again. The pass takes the version and origin lines, compares the
 * checksum, then reads the string table and the records up to the closing one. All steps share a
 * CacheScan, which holds the position, the first fault and what is known of each object. Objects
 * are numbered from 1 in the order they appear, and all of them come before the links, so a
 * reference can be checked as soon as it is read. Reading the file from disk is kept apart from
 * checking its text.
 */
#include "model/cache_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <tcl.h>

#include "model/cache_digest.h"
#include "model/cache_items.h"
#include "model/model_object.h"

namespace fen {

namespace {

// classes, linked and owners are indexed by object number and grow together in add_objects. Each
// starts with an entry for number 0, which stands for no object.
struct CacheScan {
    std::string_view text;
    std::size_t pos = 0;
    CacheCheck result;
    std::vector<uint32_t> classes{0}; // the class of each object number
    std::vector<bool> linked{false};
    std::vector<uint32_t> owners{0}; // the object that owns each one, 0 for none
    uint32_t files = 0;
    uint32_t strings = 0;
    uint32_t highest_file = 0;
    bool in_links = false;
    CacheTokens* tokens = nullptr; // none: the records are only checked

    void emit(uint32_t number) {
        if (tokens) tokens->numbers.push_back(number);
    }
    // A place for a count known later.
    std::size_t emit_later() {
        // The place is an index, not a pointer, since later numbers may make the vector
        // reallocate.
        emit(0);
        return tokens ? tokens->numbers.size() - 1 : 0;
    }
    void emit_at(std::size_t place, uint32_t number) {
        if (tokens) tokens->numbers[place] = number;
    }

    bool fail(const char* what) {
        // Only the first fault is kept, as later ones may merely follow from it. At the end of the
        // text every such fault reads "cut short", whatever was expected there. The result is
        // false so that callers can return it directly.
        if (result.fault.empty())
            result.fault = pos >= text.size() ? "cut short" : std::string(what) + " at byte " + std::to_string(pos);
        return false;
    }
    // A fault of the file as a whole, at no byte of its own.
    bool fail_whole(const char* what) {
        if (result.fault.empty()) result.fault = what;
        return false;
    }
    void add_objects(std::size_t count, uint32_t code) {
        classes.insert(classes.end(), count, code);
        linked.insert(linked.end(), count, false);
        owners.insert(owners.end(), count, 0);
    }
    bool at(char c) const { return pos < text.size() && text[pos] == c; }
    bool take(char c, const char* what) {
        if (!at(c)) return fail(what);
        ++pos;
        return true;
    }
};

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A number as the writer prints it: lowercase, no leading zero.
template <class Value>
bool digits(CacheScan& s, Value& value) {
    std::size_t start = s.pos;
    value = 0;
    while (s.pos < s.text.size() && is_hex_digit(s.text[s.pos])) {
        // Two digits fill each byte of the value, so a 32-bit number takes at most 8 digits and a
        // ninth is refused before it could overflow.
        if (s.pos - start == 2 * sizeof(Value)) return s.fail("number too long");
        char c = s.text[s.pos++];
        // For "1f" the value goes from 1 to 1 * 16 + 15 = 31.
        value = Value(value * 16 + Value(c <= '9' ? c - '0' : c - 'a' + 10));
    }
    if (s.pos == start) return s.fail("missing number");
    // A lone "0" passes and "01" does not, so each value has exactly one spelling.
    if (s.text[start] == '0' && s.pos - start > 1) return s.fail("number with a leading zero");
    // A number ends the record, the list or the value before the next blank.
    if (s.pos < s.text.size() && s.text[s.pos] != ' ' && s.text[s.pos] != '\n' && s.text[s.pos] != '}')
        return s.fail("unexpected byte in a number");
    return true;
}

template <class Value>
bool number(CacheScan& s, Value& value) {
    return s.take(' ', "missing number") && digits(s, value);
}

// The rest of the line as a Tcl list.
bool list_line(CacheScan& s, std::vector<std::string>& elements) {
    if (!s.take(' ', "missing text")) return false;
    std::size_t end = s.text.find('\n', s.pos);
    if (end == std::string_view::npos) return s.fail("cut short");
    std::string line(s.text.substr(s.pos, end - s.pos));
    int count = 0;
    const char** split = nullptr;
    if (Tcl_SplitList(nullptr, line.c_str(), &count, &split) != TCL_OK) return s.fail("text that is no list element");
    elements.assign(split, split + count);
    // Tcl_SplitList puts the pointers and the strings in one block, so a single free releases
    // both, after the elements were copied.
    Tcl_Free(reinterpret_cast<char*>(split));
    s.pos = end + 1;
    return true;
}

// The rest of the line as exactly one Tcl list element.
bool text_line(CacheScan& s, std::string* text) {
    std::size_t start = s.pos;
    // Most texts are names that Tcl writes as they are.
    if (s.at(' ')) {
        std::size_t end = s.text.find('\n', s.pos + 1);
        std::string_view line = s.text.substr(s.pos + 1, end == std::string_view::npos ? 0 : end - s.pos - 1);
        // Without these characters the line is one element that stands for itself, so no list
        // parsing is needed. An empty line takes the slow way below, where it gives no element and
        // fails.
        if (end != std::string_view::npos && !line.empty() &&
            line.find_first_of(" \t\r\v\f{}[]$\\\";") == std::string_view::npos) {
            if (text) *text = line;
            s.pos = end + 1;
            return true;
        }
    }
    std::vector<std::string> elements;
    if (!list_line(s, elements)) return false;
    if (elements.size() != 1) {
        // list_line has already moved past the line, so the position goes back to the first byte
        // of the text for the message to name it.
        s.pos = start + 1;
        return s.fail("text that is no single list element");
    }
    if (text) *text = std::move(elements.front());
    return true;
}

bool input_record(CacheScan& s) {
    CacheInput input{};
    if (!number(s, input.digest.size) || !number(s, input.digest.crc) || !number(s, input.digest.adler)) return false;
    if (!text_line(s, &input.path)) return false;
    s.result.line.inputs.push_back(std::move(input));
    return true;
}

// The version and what the model was made from.
bool made_from(CacheScan& s) {
    uint32_t version = 0;
    if (!s.take('v', "no version record") || !number(s, version) || !s.take('\n', "bad version record")) return false;
    // Stored before the comparison, so that cache_fault_text can tell another version from damage.
    s.result.version = int(version);
    if (version != uint32_t(CACHE_VERSION)) return s.fail("another version");
    if (!s.take('w', "no record of the line") || !list_line(s, s.result.line.words)) return false;
    // The order is fixed: every m line comes before the first i line. A line out of order is left
    // unread here and fails later, where the string count is expected.
    while (s.at('m')) {
        ++s.pos;
        std::string source;
        if (!text_line(s, &source)) return false;
        s.result.line.sources.push_back(source);
    }
    while (s.at('i')) {
        ++s.pos;
        if (!input_record(s)) return false;
    }
    return true;
}

// The string table, after what the model was made from.
bool header(CacheScan& s) {
    if (!s.take('S', "no string count") || !number(s, s.strings) || !s.take('\n', "bad string count")) return false;
    std::string text;
    for (uint32_t i = 0; i < s.strings; ++i) {
        // The strings are checked in either case, but copied only when tokens are wanted.
        if (!s.take('s', "missing string") || !text_line(s, s.tokens ? &text : nullptr)) return false;
        if (s.tokens) s.tokens->texts.push_back(std::move(text));
    }
    return true;
}

bool object_values(CacheScan& s, uint32_t code) {
    const CacheClass& info = cache_class(code);
    uint32_t value = 0;
    if (info.located) {
        // Any line: the model keeps 32 bits of it.
        if (!number(s, value)) return false;
        s.emit(value);
        if (!number(s, value)) return false;
        s.emit(value);
        // The File objects may come later than the objects that name them, so only the highest
        // number is kept here and compared with their count in closing_record.
        s.highest_file = std::max(s.highest_file, value);
    }
    for (uint32_t i = 0; i < info.value_count; ++i) {
        if (!number(s, value)) return false;
        // Strings are numbered from 1, so with 3 strings the values 1 to 3 are accepted and 0 is
        // not.
        if (info.values[i].get_text && (value == 0 || value > s.strings)) return s.fail("unknown string");
        s.emit(value);
    }
    // The object gets its number by being appended, the first one number 1.
    s.add_objects(1, code);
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
    s.emit(uint32_t(letter));
    s.emit(code);
    std::size_t count_place = s.emit_later();
    uint32_t count = 0;
    // A blank after an object's last value starts another object of the same class. For a class of
    // three numbers, a line with six gives a count of 2, and one with seven fails at the missing
    // eighth.
    do {
        if (!object_values(s, code)) return false;
        ++count;
    } while (s.at(' '));
    s.emit_at(count_place, count);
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
    // A run stands for objects that have nothing to write but their class: a count of "a" adds ten
    // of them at once.
    s.add_objects(count, code);
    s.emit(uint32_t('n'));
    s.emit(code);
    s.emit(count);
    return true;
}

bool element_fits(const CacheScan& s, uint32_t element, uint32_t target) {
    // Number 0 is no object, and a number at or beyond the size of classes was never given out.
    if (element == 0 || element >= s.classes.size()) return false;
    uint32_t code = s.classes[element];
    // Members: fields of a defining type, or the defining type of a relay copy.
    if (target == 0) return cache_class_is_a(code, CLASS_TypeField) || cache_class_is_a(code, CLASS_TypeStructured);
    return cache_class_is_a(code, target);
}

bool fits(CacheScan& s, uint32_t object, uint32_t element, const CacheLink& item) {
    if (!element_fits(s, element, item.target)) return s.fail("reference to an object of another class");
    if (!item.owns) return true;
    // An owned object may be named once only, so even the same owner listing it twice fails.
    // owns_itself needs this, since it follows a single owner per object.
    if (s.owners[element] != 0) return s.fail("object with two owners");
    s.owners[element] = object;
    return true;
}

bool link_item(CacheScan& s, uint32_t object, const CacheLink& item) {
    uint32_t element = 0;
    if (!item.list) {
        if (!number(s, element)) return false;
        s.emit(element);
        // Reference 0 means no object and passes without a class check.
        return element == 0 || fits(s, object, element, item);
    }
    if (!s.take(' ', "missing list")) return false;
    // An empty list is written as 0, not as a pair of braces, and is emitted as length 0. digits
    // then consumes the 0 and refuses anything like "05".
    if (s.at('0')) {
        s.emit(0);
        return digits(s, element);
    }
    // The first element follows the brace directly, the others a blank.
    if (!s.take('{', "missing list")) return false;
    // The length goes before the elements but is known only after them: "{5 7 9}" is emitted as 3,
    // 5, 7, 9.
    std::size_t length_place = s.emit_later();
    uint32_t length = 0;
    bool first = true;
    do {
        if (!(first ? digits(s, element) : number(s, element))) return false;
        if (!fits(s, object, element, item)) return false;
        s.emit(element);
        ++length;
        first = false;
    } while (s.at(' '));
    s.emit_at(length_place, length);
    return s.take('}', "unclosed list");
}

// The number of the object whose links follow, then its items.
bool object_links(CacheScan& s, uint32_t code) {
    uint32_t object = 0;
    if (!number(s, object)) return false;
    if (object == 0 || object >= s.classes.size() || s.classes[object] != code)
        return s.fail("links of an object of another class");
    // A second set of links would record owners again and give a reader two values for the same
    // items.
    if (s.linked[object]) return s.fail("links of an object given twice");
    s.linked[object] = true;
    s.emit(object);
    const CacheClass& info = cache_class(code);
    // Taken after the object number and before its items, so it is the place where the first
    // item's length will be emitted.
    if (code == CLASS_Application && s.tokens) s.tokens->application_types = s.tokens->numbers.size();
    for (uint32_t i = 0; i < info.link_count; ++i)
        if (!link_item(s, object, info.links[i])) return false;
    return true;
}

bool link_record(CacheScan& s) {
    uint32_t code = 0;
    // From the first link record on, object records are refused. The set of objects is thus
    // complete when references are checked, and a link may name any of them.
    s.in_links = true;
    if (!number(s, code)) return false;
    if (!cache_class(code).links) return s.fail("links of a class that has none");
    s.emit(uint32_t('l'));
    s.emit(code);
    std::size_t count_place = s.emit_later();
    uint32_t count = 0;
    do {
        if (!object_links(s, code)) return false;
        ++count;
    } while (s.at(' '));
    s.emit_at(count_place, count);
    return true;
}

// An object that owns itself through what it owns: a walk of what it owns
// would never end.
bool owns_itself(CacheScan& s) {
    enum : uint8_t { UNSEEN, ON_PATH, DONE };
    std::vector<uint8_t> state(s.owners.size(), UNSEEN);
    std::vector<uint32_t> path;
    for (uint32_t start = 1; start < s.owners.size(); ++start) {
        path.clear();
        uint32_t at = start;
        // The walk goes upward from owned to owner, where each object has at most one way to go.
        // If 2 is owned by 3 and 3 by 2, the walk from 2 marks both and meets 2 again while it is
        // still on the path.
        while (at != 0 && state[at] == UNSEEN) {
            state[at] = ON_PATH;
            path.push_back(at);
            at = s.owners[at];
        }
        if (at != 0 && state[at] == ON_PATH) return true;
        // A walk that ended at no owner or at a finished object holds no cycle. Marking its
        // objects lets later walks stop there, so each object is entered once and the time stays
        // linear.
        for (uint32_t done : path) state[done] = DONE;
    }
    return false;
}

// The closing record: the number of objects and the checksum, and nothing
// after its newline.
bool closing_record(CacheScan& s) {
    uint32_t count = 0;
    uint32_t checksum = 0;
    if (!number(s, count) || !number(s, checksum) || !s.take('\n', "bad closing record")) return false;
    // classes has one entry more than there are objects, the one for number 0. The checksum read
    // above is compared in checksum_matches, not here.
    if (count != s.classes.size() - 1) return s.fail_whole("object count that does not match");
    if (s.pos != s.text.size()) return s.fail("bytes after the closing record");
    if (s.highest_file > s.files) return s.fail_whole("unknown file");
    if (owns_itself(s)) return s.fail_whole("an object that owns itself");
    return true;
}

// The bytes before the closing record against the checksum it holds. A file
// whose last line is no closing record is cut short; unless the scan of its
// records follows (scan), which tells where it ends.
bool checksum_matches(CacheScan& s, bool scan) {
    std::string_view text = s.text;
    // The search starts before the final newline and so finds the one that begins the last line.
    // In a text ending in "\nz 3 1f\n" that is the newline before the z.
    std::size_t start =
        text.size() < 2 || text.back() != '\n' ? std::string_view::npos : text.rfind('\n', text.size() - 2);
    // A scan of its own leaves the caller's position and fault untouched.
    CacheScan closing;
    closing.text = text;
    // Steps over the newline and the z to the blank that number expects. When no such line was
    // found the sum wraps around, but the test below sees that first and reads nothing.
    closing.pos = start + 2;
    uint32_t count = 0;
    uint32_t checksum = 0;
    if (start == std::string_view::npos || text.substr(start, 3) != "\nz " || !number(closing, count) ||
        !number(closing, checksum) || !closing.at('\n'))
        return scan || s.fail_whole("cut short");
    // The checksum covers the bytes up to, but not including, the newline before the z.
    return cache_checksum(text.data(), start) == checksum || s.fail_whole("records that do not match their checksum");
}

bool records(CacheScan& s) {
    for (;;) {
        // A record is led by its newline rather than ended by it. The lines of the string table
        // take their own newline, so an empty line stands between them and the first record.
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

CacheCheck cache_check_text(std::string_view text, CacheTokens* tokens) {
    CacheScan s;
    s.text = text;
    s.result.readable = true;
    s.tokens = tokens;
    if (tokens) {
        tokens->numbers.clear();
        tokens->texts.clear();
        tokens->application_types = 0;
        tokens->numbers.reserve(text.size() / 3);
    }
    // The version comes first because the format of another version cannot be judged, and the
    // checksum comes before the records so that altered bytes are reported as such.
    if (made_from(s) && checksum_matches(s, true) && header(s)) records(s);
    // On a fault only the numbers are emptied; texts may still hold strings already read, so the
    // fault decides whether the tokens can be used.
    if (tokens && !s.result.fault.empty()) tokens->numbers.clear();
    return s.result;
}

CacheCheck cache_check_header(std::string_view text) {
    CacheScan s;
    s.text = text;
    s.result.readable = true;
    if (made_from(s)) checksum_matches(s, false);
    return s.result;
}

std::string cache_fault_text(const CacheCheck& check) {
    // The tests go from the broadest cause to the narrowest. A text that begins with another
    // letter than v keeps version 0 and gives "damaged (no version record at byte 0)". Meant for a
    // check that failed: a valid one would give empty parentheses.
    if (!check.readable) return "unreadable";
    if (check.version != 0 && check.version != CACHE_VERSION) return "of another cache version";
    if (check.fault == "cut short") return check.fault;
    return "damaged (" + check.fault + ")";
}

bool cache_read_file(const char* path, std::string& text, struct stat* opened) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    // Opening a directory for reading succeeds, so it is refused here. The status is taken from
    // the descriptor and thus describes the very file that is read, even if the path is replaced
    // meanwhile.
    bool read_all = fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode);
    if (opened) *opened = status;
    text.clear();
    // Sized by the file, grown when it grew meanwhile.
    text.resize(read_all ? std::size_t(status.st_size) + 1 : 0);
    std::size_t have = 0;
    while (read_all) {
        // The extra byte lets the read that finds the end happen without growing: a file of 100
        // bytes gets 101, and the second read returns 0. Only a file that grew fills the buffer,
        // which then goes from 101 to 4298 bytes.
        if (have == text.size()) text.resize(2 * text.size() + 4096);
        ssize_t got = read(fd, text.data() + have, text.size() - have);
        // A read interrupted by a signal is no failure and is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) read_all = false;
        if (got <= 0) break;
        have += std::size_t(got);
    }
    close(fd);
    text.resize(have);
    return read_all;
}

CacheCheck cache_check_file(const char* path, std::string* text) {
    std::string read;
    // When the read fails, text keeps its old content and the default result says unreadable.
    if (!cache_read_file(path, read)) return CacheCheck{};
    CacheCheck check = cache_check_text(read);
    if (text) *text = std::move(read);
    return check;
}

CacheCheck cache_check_file_header(const char* path, struct stat* status) {
    // Kept from one file to the next.
    thread_local std::string read;
    // The buffer keeps its capacity between calls, which spares an allocation per file, and each
    // thread has its own, so calls on different threads do not share it.
    if (!cache_read_file(path, read, status)) return CacheCheck{};
    return cache_check_header(read);
}

} // namespace fen
