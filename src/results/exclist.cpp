/*
 * Decides whether directories, files, components and classes are excluded, from a text file of
 * directives and names. exclist_read_file parses it with ExclReader into one dictionary, which
 * exclist_is_excluded consults; a file without an entry of its own takes the decision of its
 * nearest listed directory. The functions share state, which also remembers the last directory
 * examined, so the file has to be configured and read before the first query, and exclist_free
 * forgets that decision along with the entries. A listing, once configured and opened, records
 * directory decisions and the entries passed to exclist_write_entry.
 */
#include "results/exclist.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/dico.h"
#include "support/err.h"
#include "support/mem.h"
#include "support/path.h"

namespace fen {

namespace {

FEN_POOL(excl_entry_pool, ExclEntry, 64);

constexpr const char* MessagePrefix = "Error in excluded components file : ";
constexpr const char* ModeWords = "[ excluded / included ]";
constexpr const char* KindWords = "[ directory / file / class / component ]";
constexpr const char* KindWordsClose = "[ directory / file / class / component ] >";
constexpr const char* ModeKindClose = "[ excluded / included ] [ directory / file / class / component ] >";
constexpr const char* Directive = "<[ excluded / included ] [ directory / file / class / component ] >";
constexpr const char* Close = "\">\"";

// Indexed by ExclKind.
constexpr const char* KindNames[] = {nullptr, "directory", "file", "component", "class"};

struct ExclState {
    std::string file_path;
    // Stays set after the path is released, because entry_of needs it to use the dictionary.
    int file_in_use = 0;
    std::string listing_path;
    int listing_on = 0;
    FILE* listing = nullptr;
    Dico* dico = nullptr;
    // The directory a file query examined last and what decided it.
    bool examined = false;
    std::string last_directory;
    bool directory_decided = false;
    int32_t directory_decision = 0;
    // The directive the listing wrote last.
    bool listing_first = true;
    uint32_t listing_kind = EXCL_DIRECTORY;
    bool listing_excluded = false;
};

ExclState state;

void release_entry(void** slot) {
    exclist_entry_free(reinterpret_cast<ExclEntry**>(slot));
}

// Leaves out the newline, which the reader must see to count lines and to end a name.
bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\b' || c == '\r';
}

// "./" before a relative name, doubled slashes made single, no final slash.
std::string normalise_directory(const std::string& name) {
    // "src//lib/" becomes "./src/lib". The length test before the final slash is removed keeps "/"
    // whole, and a name that starts with '.' gets no prefix.
    std::string out;
    if (!name.empty() && name[0] != '/' && name[0] != '.') out = "./";
    for (char c : name) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out.push_back(c);
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string key_of(const std::string& name, uint32_t kind) {
    // Only directories are normalised. Other names match as spelled, so "a.c" and "./a.c" are
    // different files here.
    return kind == EXCL_DIRECTORY ? normalise_directory(name) : name;
}

// The directory named by the text before the last '/', or false at the root
// and for a name without one.
bool parent_directory(std::string& directory) {
    // Repeated calls take "./src/lib" to "./src" and then ".", where they stop; "/usr" goes to "/"
    // and stops there.
    size_t slash = directory.rfind('/');
    if (slash == std::string::npos || directory == "/") return false;
    directory = slash == 0 ? "/" : directory.substr(0, slash);
    return true;
}

std::string directory_of_file(const std::string& name) {
    std::string directory = name;
    // Gives the same form as the directory keys: "lib/a.c" yields "./lib", "/a.c" yields "/" and a
    // bare "a.c" yields ".".
    return parent_directory(directory) ? normalise_directory(directory) : ".";
}

const ExclEntry* entry_of(const std::string& key, uint32_t kind) {
    if (!state.file_in_use || !state.dico) return nullptr;
    void* value = dico_get(state.dico, key.c_str());
    // For a key it does not hold, dico_get answers with the dictionary itself.
    if (value == state.dico) return nullptr;
    const auto* entry = static_cast<const ExclEntry*>(value);
    // All kinds share one dictionary and the key does not tell the kind, so a name listed as a
    // class must not answer for a file.
    return entry->kind == kind ? entry : nullptr;
}

class ExclReader {
public:
    ExclReader(std::string text, std::string path) : text_(std::move(text)), path_(std::move(path)) {}

    // Newlines are consumed and counted only here; skip_line and the other readers stop in front
    // of them, which keeps line_ right for messages. Each branch consumes at least one character,
    // so the loop ends.
    void read() {
        for (;;) {
            skip_blanks();
            if (at_end()) return;
            if (peek() == '\n') {
                ++position_;
                ++line_;
            } else if (at_comment()) {
                skip_line();
            } else if (peek() == '<') {
                read_directive();
            } else {
                read_name();
            }
        }
    }

private:
    bool at_end() const { return position_ >= text_.size(); }
    // The cast keeps bytes above 127 non-negative, as the character tests of cctype require.
    int peek() const { return at_end() ? 0 : static_cast<unsigned char>(text_[position_]); }
    bool at_comment() const { return text_.compare(position_, 2, "//") == 0; }
    bool at_line_end() const { return at_end() || peek() == '\n' || at_comment(); }

    void skip_blanks() {
        while (!at_end() && is_blank(peek())) ++position_;
    }
    void skip_line() {
        while (!at_end() && peek() != '\n') ++position_;
    }

    std::string read_while(int (*accept)(int)) {
        size_t begin = position_;
        while (!at_end() && accept(peek())) ++position_;
        return text_.substr(begin, position_ - begin);
    }

    std::string read_word() {
        std::string word = read_while([](int c) { return std::isalpha(c); });
        // Directive words are matched in lower case, so they may be written in any case.
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return word;
    }

    void report(const std::string& text) {
        err_report_at(SEV_ERROR, path_.c_str(), line_, (MessagePrefix + text).c_str());
    }

    // The "expected, found" form, or the "missing" form when nothing was found.
    void report_unexpected(const char* expected, const char* missing, const std::string& found) {
        // An unknown kind word "dir" is reported as expected and found; a directive that ends
        // after its mode has an empty word and gets the "missing" form.
        report(found.empty() ? std::string(missing) + " missing"
                             : std::string(expected) + " expected, " + found + " found");
    }

    // Reports the rest of the line as one item too many and skips it.
    void refuse_more_on_line(const char* what) {
        skip_blanks();
        // A comment after the item is allowed. With two names on a line the first one stays
        // recorded and only the rest is refused.
        if (at_line_end()) return;
        report(std::string("only one ") + what + " per line");
        skip_line();
    }

    void read_directive() {
        ++position_;
        skip_blanks();
        std::string word = read_word();
        uint32_t mode = word == "excluded" ? EXCL_EXCLUDED : EXCL_INCLUDED;
        if (word != "excluded" && word != "included") return refuse_directive(ModeWords, ModeKindClose, word);
        skip_blanks();
        word = read_word();
        uint32_t kind = 0;
        // kind keeps 0, which is no valid kind, when no word matches.
        for (uint32_t k = EXCL_DIRECTORY; k <= EXCL_CLASS; ++k) {
            if (word == KindNames[k]) kind = k;
        }
        if (kind == 0) return refuse_directive(KindWords, KindWordsClose, word);
        skip_blanks();
        if (peek() != '>') {
            std::string found = read_while([](int c) { return std::isgraph(c); });
            return refuse_directive(Close, Close, found);
        }
        ++position_;
        // Set only once the whole directive has been accepted, so after a refused one the previous
        // directive still governs the names that follow.
        mode_ = mode;
        kind_ = kind;
        have_directive_ = true;
        refuse_more_on_line("directive");
    }

    void refuse_directive(const char* expected, const char* missing, const std::string& found) {
        report_unexpected(expected, missing, found);
        skip_line();
    }

    void read_name() {
        // Only a blank or a newline ends a name, not "//", so "src//lib" stays whole and a comment
        // after a name needs a blank before it.
        size_t begin = position_;
        while (!at_end() && peek() != '\n' && !is_blank(peek())) ++position_;
        std::string name = text_.substr(begin, position_ - begin);
        if (!have_directive_) return refuse_directive(Directive, Directive, name);
        std::string key = key_of(name, kind_);
        // The first entry for a key wins. Directories are compared in normalised form, so "src/"
        // after "src" is a repeat.
        if (dico_contains(state.dico, key.c_str())) {
            err_report_at(SEV_WARNING, path_.c_str(), line_, (MessagePrefix + name + " already found").c_str());
        } else {
            dico_append(state.dico, key.c_str(), exclist_entry_new(mode_, kind_));
        }
        refuse_more_on_line("name");
    }

    std::string text_;
    std::string path_;
    size_t position_ = 0;
    int line_ = 1;
    bool have_directive_ = false;
    uint32_t mode_ = EXCL_EXCLUDED;
    uint32_t kind_ = EXCL_DIRECTORY;
};

std::string read_stream(FILE* stream) {
    std::string text;
    char chunk[4096];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) text.append(chunk, count);
    return text;
}

// The decision for a file's directory: the nearest directory entry, itself or a parent.
void decide_directory(const std::string& directory, int32_t default_result) {
    state.examined = true;
    state.last_directory = directory;
    state.directory_decided = false;
    // For "./src/lib" the loop tries "./src/lib", "./src" and ".", and the first listed one
    // decides, so an inner directory overrides an outer one.
    std::string walk = directory;
    do {
        if (const ExclEntry* entry = entry_of(walk, EXCL_DIRECTORY)) {
            state.directory_decided = true;
            state.directory_decision = entry->mode == EXCL_EXCLUDED ? 1 : 0;
            break;
        }
    } while (parent_directory(walk));
    // Runs only when the directory changes, so a row of files from one directory gives a single
    // listing line. Without a decision the listing shows the caller's default.
    if (state.listing_on)
        exclist_write_entry(EXCL_DIRECTORY, state.directory_decided ? state.directory_decision : default_result,
                            directory.c_str());
}

} // namespace

void exclist_configure_file(const char* path) {
    state.file_path = path ? path : "";
    state.file_in_use = path ? 1 : 0;
}

void exclist_configure_listing(const char* path) {
    state.listing_path = path ? path : "";
    state.listing_on = path ? 1 : 0;
    // Forces a directive line before the first name, whatever kind and mode were written last.
    state.listing_first = true;
    state.listing_kind = EXCL_DIRECTORY;
}

int exclist_file_in_use() {
    return state.file_in_use;
}

int exclist_listing_on() {
    return state.listing_on;
}

int exclist_loaded() {
    // Already true when the file turned out unreadable, since the dictionary is made before the
    // path is tested.
    return state.dico != nullptr;
}

void exclist_read_file() {
    // The path is released once read: a later results object reads nothing.
    if (!state.file_in_use || state.file_path.empty()) return;
    std::string path = state.file_path;
    state.file_path.clear();
    if (!state.dico) state.dico = dico_new(release_entry);
    if (path_kind(path.c_str()) == 1) {
        error(("Inaccessible '" + path + "' file.").c_str());
        return;
    }
    FILE* stream = path_open(path.c_str(), "r", SEV_ERROR);
    if (!stream) {
        // Makes entry_of find nothing, so later queries fall back to the caller's default.
        state.file_in_use = 0;
        return;
    }
    std::string text = read_stream(stream);
    std::fclose(stream);
    ExclReader(std::move(text), path).read();
}

int32_t exclist_is_excluded(int32_t default_result, const char* name, uint32_t kind) {
    if (!name) return default_result;
    // A name's own entry comes before its directory. With directory src excluded and file src/a.c
    // included, src/a.c gives 0, while src/b.c has no entry and gets 1 from "./src".
    if (const ExclEntry* entry = entry_of(key_of(name, kind), kind)) return entry->mode == EXCL_EXCLUDED ? 1 : 0;
    if (kind != EXCL_FILE) return default_result;
    std::string directory = directory_of_file(name);
    if (!state.examined || directory != state.last_directory) decide_directory(directory, default_result);
    return state.directory_decided ? state.directory_decision : default_result;
}

void exclist_open_listing() {
    if (!state.listing_on) return;
    state.listing = path_open(state.listing_path.c_str(), "w", SEV_ERROR);
    // Turned off so that decide_directory stops sending entries to a listing that does not exist.
    if (!state.listing) state.listing_on = 0;
}

void exclist_write_entry(uint32_t kind, int32_t excluded, const char* name) {
    if (!state.listing || kind < EXCL_DIRECTORY || kind > EXCL_CLASS || !name) return;
    // Files and directories are written as comments: read back, the listing
    // names only components and classes.
    const char* prefix = kind == EXCL_DIRECTORY || kind == EXCL_FILE ? "// " : "";
    bool is_excluded = excluded != 0;
    // The directive is repeated only when the kind or the mode changes: two included files and
    // then an excluded one give two directive lines and three names.
    if (state.listing_first || kind != state.listing_kind || is_excluded != state.listing_excluded) {
        std::fprintf(state.listing, "%s<%s %s>\n", prefix, is_excluded ? "excluded" : "included", KindNames[kind]);
        state.listing_first = false;
        state.listing_kind = kind;
        state.listing_excluded = is_excluded;
    }
    std::fprintf(state.listing, "%s%s\n", prefix, name);
}

void exclist_close_listing() {
    // Forgets the path as well, so another listing has to be configured before it can be opened.
    state.listing_path.clear();
    state.listing_on = 0;
    if (state.listing) std::fclose(state.listing);
    state.listing = nullptr;
}

void exclist_free() {
    dico_free(&state.dico);
    // The remembered decision came from the entries just freed, so the next file query must
    // examine its directory again.
    state.examined = false;
    state.directory_decided = false;
}

ExclEntry* exclist_entry_new(uint32_t mode, uint32_t kind) {
    ExclEntry* entry = pool_new<ExclEntry>(excl_entry_pool);
    if (entry) {
        entry->mode = mode;
        entry->kind = kind;
    }
    return entry;
}

// Also clears the caller's pointer, so that it does not keep an entry already given back to the
// pool.
void exclist_entry_free(ExclEntry** entry) {
    if (!entry) return;
    pool_free(&excl_entry_pool, *entry);
    *entry = nullptr;
}

} // namespace fen
