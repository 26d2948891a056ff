/*
 * Takes an #include from the directive line to a pushed source: pp_do_include() reads the name,
 * ends the directive, checks the nesting and calls pp_include_search(). An absolute name is tried
 * as it stands; a quoted one is tried beside the including file, and then the configured
 * directories follow in list order. The first path that opens goes on the input stack, so the next
 * characters read come from that file. The directory list and the backslash switch are shared
 * state that must be set before a search.
 */
#include "preprocessor/pp_include.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/file_registry.h"
#include "preprocessor/pp_cond_stack.h"
#include "preprocessor/pp_config_diag.h"
#include "preprocessor/pp_define.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_stream.h"
#include "preprocessor/pp_work.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

constexpr size_t FileNameLimit = 16383;

struct IncludeState {
    std::vector<std::string> dirs;
    size_t insert_at = 0; // where the next -I directory goes
    bool backslash_paths = false;
};

IncludeState includes;

// Adds nothing for a null or empty directory or a full list and returns no sign of it, so a caller
// that counts must compare the list size. If path_expand() gives null, the directory is stored as
// written.
void add_dir(const char* dir, size_t position) {
    if (!dir || !*dir) return;
    if (includes.dirs.size() >= PpMaxIncludeDirs) {
        pp_config_report(SEV_FATAL, "too many include directories");
        return;
    }
    char* expanded = path_expand(dir, SEV_NONE);
    includes.dirs.insert(includes.dirs.begin() + static_cast<std::ptrdiff_t>(position), expanded ? expanded : dir);
    std::free(expanded);
}

bool is_absolute(const std::string& name) {
    return (!name.empty() && name[0] == '/') || (name.size() > 1 && name[1] == ':');
}

// Opens the path exactly as given: no expansion of text from a source file.
bool open_and_push(const std::string& path, const char* name, int quoted) {
    struct stat info;
    // fopen() in read mode can succeed on a directory on POSIX systems, so directories are turned
    // away here and the search goes on.
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    FILE* stream = std::fopen(path.c_str(), "r");
    if (!stream) return false;
    // The push makes the new source pp_in.current, whose file is set next, so the order matters.
    pp_push_file(stream, path.c_str());
    pp_in.current->file = file_of_path(path.c_str());
    pp_events.include_begin(name, quoted);
    return true;
}

std::string joined(const std::string& dir, const std::string& name) {
    if (dir.size() + 1 + name.size() >= FileNameLimit) pp_fatal("filename work buffer overflow");
    return dir + "/" + name;
}

// Expansions and pushed strings have no stream and do not count; the file that holds the directive
// does.
int nested_files() {
    int count = 0;
    for (PpSource* source = pp_in.current; source; source = source->enclosing) {
        if (source->stream) ++count;
    }
    return count;
}

const char* including_file_name() {
    for (PpSource* source = pp_in.current; source; source = source->enclosing) {
        if (source->stream) return source->name;
    }
    return "";
}

void report_include_problem(const char* format, const char* name) {
    if (std::getenv("FEN_CC_INC_WARN")) {
        pp_warning(format, name);
    } else {
        pp_error(format, name);
    }
}

// The rest of the directive line, without expansion ends and trailing blanks.
std::string read_include_rest() {
    std::string text;
    int c;
    for (c = pp_getc(); c != '\n' && c != 0; c = pp_getc()) {
        if (c == PP_MARK_EXPANSION_END) continue;
        pp_save_work(&text, c);
    }
    if (c == '\n') pp_unget_char(c);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

} // namespace

void pp_insert_include_dir(const char* dir) {
    // With directories A, B, D and insert_at 2, inserting C gives A, B, C, D and insert_at 3. The
    // size check leaves insert_at alone when add_dir() added nothing.
    size_t before = includes.dirs.size();
    add_dir(dir, includes.insert_at);
    if (includes.dirs.size() > before) ++includes.insert_at;
}

int pp_add_include_dir(const char* dir) {
    add_dir(dir, includes.dirs.size());
    return 1;
}

void pp_include_dirs_free() {
    includes.dirs.clear();
    includes.insert_at = 0;
}

void pp_set_backslash_paths() {
    includes.backslash_paths = true;
}

void pp_include_reset_for_tests() {
    pp_include_dirs_free();
    includes.backslash_paths = false;
}

int pp_dir_part(const char* path, std::string* out) {
    std::string text = path;
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) return 0;
    *out = text.substr(0, slash + 1);
    return 1;
}

int pp_include_search(const char* name_text, int quoted) {
    std::string name = name_text;
    if (includes.backslash_paths) std::replace(name.begin(), name.end(), '\\', '/');
    if (is_absolute(name)) return open_and_push(name, name_text, quoted) ? 1 : 0;
    if (quoted) {
        std::string dir;
        // "b.h" included from "src/a.c" gives "src/b.h"; if the including name has no slash, the
        // name is relative to the working directory. The source's own name counts, not one
        // reported by a line marker.
        std::string beside = pp_dir_part(including_file_name(), &dir) ? dir + name : name;
        if (open_and_push(beside, name_text, 1)) return 1;
    }
    for (const std::string& dir : includes.dirs) {
        if (open_and_push(joined(dir, name), name_text, quoted)) return 1;
    }
    return 0;
}

int pp_do_include() {
    if (!pp_cond_compiling()) {
        pp_skip_line();
        return 2;
    }
    int c = pp_macro_replace(pp_skip_blanks());
    int closing = c == '<' ? '>' : c == '"' ? '"' : 0;
    std::string text;
    if (closing) {
        text = read_include_rest();
    } else if (c == '\n') {
        pp_unget_char(c);
    }
    // Before the included file becomes the input.
    pp_end_directive();
    // The opening character is already taken, so <a.h> leaves "a.h>" here, and the last character
    // must be the matching close.
    if (!closing || text.empty() || text.back() != closing) {
        report_include_problem("%s", "#include syntax error");
        return 6;
    }
    text.pop_back();
    // The including file counts too: with 200 files open the directive still passes, and one in
    // the 201st fails.
    if (nested_files() > PpMaxIncludeDepth) {
        pp_error("#include nested too deeply");
        return 5;
    }
    if (pp_include_search(text.c_str(), closing == '"')) return 4;
    report_include_problem("cannot open include file \"%s\"", text.c_str());
    return 5;
}

} // namespace fen
