/*
 * Expands "~" and "$" references in paths, opens streams, searches for readable files, makes
 * folders and names temporary files. Opening goes through open_named, which turns away empty names
 * and folders and reports at the caller's severity; the readability tests take the same route with
 * SEV_NONE. Texts returned as char* are allocated with malloc and are the caller's to free.
 * Temporary names share one directory, made at the first request and owned by the process that
 * made it. It is removed at exit, or earlier by path_remove_temp_directory, which does without
 * allocation.
 */
#include "support/path.h"

#include "support/err.h"
#include "support/wfile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace fen {

namespace {

// The view need not end in a zero byte. Empty text gives an allocated empty string, so null means
// only exhausted memory.
char* heap_text(std::string_view text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) {
        err_fatal("Insufficient memory allocation.");
        return nullptr;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// stat follows symbolic links, so a link to a folder counts as one.
bool is_directory(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const char* path) {
    return access(path, F_OK) == 0;
}

// what begins with the colon that follows the name.
void report_name(int severity, const std::string& name, const char* what) {
    // Skips the colon: ": Unknown user." is passed on as " Unknown user.", with the leading blank
    // that a detail normally has.
    err_report_subject(severity, name, what + 1);
}

// Replaces a leading "~" or "~user"; false after a message when it cannot.
bool expand_tilde(std::string_view path, size_t& pos, std::string& out, int severity) {
    // For "~bob/x" the slash is at 4, so the user is "bob" and pos stops on the slash, which
    // path_expand then copies.
    size_t end = path.find('/', 1);
    std::string user(path.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1));
    pos = end == std::string_view::npos ? path.size() : end;
    if (user.empty()) {
        const char* home = std::getenv("HOME");
        if (!home) {
            report_name(severity, "HOME", ": Undefined variable.");
            return false;
        }
        out += home;
        return true;
    }
    const passwd* entry = getpwnam(user.c_str());
    if (!entry) {
        report_name(severity, user, ": Unknown user.");
        return false;
    }
    out += entry->pw_dir;
    return true;
}

// Replaces the reference that starts at path[pos] == '$'; false after a message when unset.
bool expand_variable(std::string_view path, size_t& pos, std::string& out, int severity) {
    ++pos;
    bool parenthesised = pos < path.size() && path[pos] == '(';
    if (parenthesised) ++pos;
    // A name ends only at '/', '$' or, after "$(", at ')'. So "$A$B" is two references, while
    // "$DIR.txt" asks for a variable called "DIR.txt".
    size_t end = path.find_first_of(parenthesised ? "/$)" : "/$", pos);
    if (end == std::string_view::npos) end = path.size();
    std::string name(path.substr(pos, end - pos));
    pos = end;
    if (parenthesised && pos < path.size() && path[pos] == ')') ++pos;
    const char* value = std::getenv(name.c_str());
    if (!value) {
        report_name(severity, name, ": Undefined variable.");
        return false;
    }
    // The value is not scanned again: a '$' inside it stays as it is.
    out += value;
    return true;
}

// Candidates of path_find are tested after expansion but returned as given.
char* readable_copy(const std::string& candidate) {
    return path_readable(candidate.c_str()) ? heap_text(candidate) : nullptr;
}

// Makes the missing parents from the top down and returns 1 on success. The parent of "a/b/c" is
// "a/b", that of "/x" is "/" and that of "x" is ".". With file_mode the last component is a file
// to be tested, not a folder to be made.
int make_dirs(const std::string& path, bool file_mode) {
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (!exists(parent.c_str()) && !make_dirs(parent, false)) return 0;
    if (!file_mode) {
        // EEXIST is fine when a folder is there, as another process may have made it since the
        // check.
        if (mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && is_directory(path.c_str()))) return 1;
        // A file in the folder's place: what opening a name inside it would say.
        if (errno == EEXIST) errno = ENOTDIR;
        return 0;
    }
    // A writable path passes and an existing unwritable one fails. An absent file is tried by
    // creating and removing it, so success leaves the folders but no new file.
    if (access(path.c_str(), W_OK) == 0) return 1;
    if (exists(path.c_str())) return 0;
    // Exclusive creation: a file that appeared meanwhile is never truncated or removed.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return 0;
    close(fd);
    return unlink(path.c_str()) == 0;
}

struct TempDirectory {
    std::string path;
    // Process that made the directory. After a fork the child's id differs, so it makes a
    // directory of its own and leaves the parent's alone.
    pid_t owner = 0;
    // Last number handed out, as it is raised before use: the first name is "t1", and cleaning up
    // runs from 1 to this number.
    unsigned long next_number = 0;
    unsigned long next_side_number = 0;
};

constexpr char MainPrefix = 't';
constexpr char SidePrefix = 'p';

TempDirectory temp_directory;

// "<dir>/<prefix><number>" into a buffer that holds PATH_MAX bytes, without
// the library's formatting: it runs in signal handlers.
void temp_file_path(char* buffer, const char* dir, char prefix, unsigned long number) {
    // Room for the 20 digits of the largest 64-bit number. They are stored lowest first, 305 as 5,
    // 0, 3, and copied out backwards.
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number);
    size_t length = std::strlen(dir);
    // The 2 stands for the slash and the prefix, and ">=" keeps a byte for the final zero. A path
    // that is too long becomes empty, which unlink refuses.
    if (length + 2 + count >= PATH_MAX) {
        buffer[0] = 0;
        return;
    }
    std::memcpy(buffer, dir, length);
    buffer[length++] = '/';
    buffer[length++] = prefix;
    while (count) buffer[length++] = digits[--count];
    buffer[length] = 0;
}

// Numbers whose file was never created or is already gone just make unlink fail, which is ignored.
void remove_numbered(const char* dir, char prefix, unsigned long last) {
    char file[PATH_MAX];
    for (unsigned long number = 1; number <= last; ++number) {
        temp_file_path(file, dir, prefix, number);
        unlink(file);
    }
}

// Runs at exit; a forked child that exits must not remove its parent's directory.
void remove_temp_directory() {
    if (temp_directory.path.empty() || getpid() != temp_directory.owner) return;
    // With an error code remove_all reports file system errors there; an exception leaving an exit
    // handler would terminate the program.
    std::error_code ignored;
    std::filesystem::remove_all(temp_directory.path, ignored);
}

bool make_temp_directory() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR means /tmp. mkdtemp replaces the X's in place, so pattern
    // afterwards holds the real name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/fen_vdms_cc.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        err_report_errno(SEV_FATAL, pattern.c_str());
        return false;
    }
    temp_directory.path = pattern;
    temp_directory.owner = getpid();
    // A forked child inherits both this flag and the exit handler, so a directory it makes itself
    // is covered without registering again.
    static bool cleanup_registered = false;
    if (!cleanup_registered) cleanup_registered = std::atexit(remove_temp_directory) == 0;
    return true;
}

// Hands out a name only; no file is created.
char* numbered_temp_name(char prefix, unsigned long& counter) {
    if (temp_directory.path.empty() || temp_directory.owner != getpid())
        if (!make_temp_directory()) return nullptr;
    return heap_text(temp_directory.path + "/" + prefix + std::to_string(++counter));
}

} // namespace

// "~" counts only as the first character, "$" anywhere. With HOME=/h and A=b, "~/$A/c" becomes
// "/h/b/c". Returns null if any reference cannot be replaced.
char* path_expand(const char* path, int severity) {
    if (!path) return nullptr;
    std::string_view in = path;
    std::string out;
    size_t pos = 0;
    if (!in.empty() && in[0] == '~' && !expand_tilde(in, pos, out, severity)) return nullptr;
    while (pos < in.size()) {
        if (in[pos] == '$') {
            if (!expand_variable(in, pos, out, severity)) return nullptr;
        } else {
            out += in[pos++];
        }
    }
    return heap_text(out);
}

namespace {

enum class Expand { Yes, No };

FILE* open_named(const char* path, const char* mode, int severity, FILE* (*opener)(const char*, const char*),
                 Expand expand) {
    if (!path || !*path) {
        err_report(severity, "empty file name.");
        return nullptr;
    }
    char* expanded = expand == Expand::Yes ? path_expand(path, severity) : heap_text(path);
    if (!expanded) return nullptr;
    FILE* stream = nullptr;
    // On Linux, opening a folder with mode "r" can succeed and fail only at the first read, so
    // folders are turned away beforehand.
    if (is_directory(expanded)) {
        report_name(severity, expanded, ": is a directory.");
    } else {
        stream = opener(expanded, mode);
        // Reported before anything else runs, since later calls may change errno.
        if (!stream) err_report_errno(severity, expanded);
    }
    std::free(expanded);
    return stream;
}

FILE* fopen_plain(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

} // namespace

FILE* path_open(const char* path, const char* mode, int severity) {
    return open_named(path, mode, severity, fopen_plain, Expand::Yes);
}

// Takes the name literally: '~' and '$' are ordinary characters here.
FILE* path_open_file(const char* path, const char* mode, int severity) {
    return open_named(path, mode, severity, fopen_plain, Expand::No);
}

FILE* path_create(const char* path, const char* mode, int severity) {
    return open_named(path, mode, severity, wfile_open, Expand::No);
}

namespace {

int opens_for_reading(FILE* stream) {
    if (!stream) return 0;
    std::fclose(stream);
    return 1;
}

} // namespace

int path_readable(const char* path) {
    return opens_for_reading(path_open(path, "r", SEV_NONE));
}

int path_file_readable(const char* path) {
    return opens_for_reading(path_open_file(path, "r", SEV_NONE));
}

// Returns 1 for a folder, 2 for a file that opens for reading and 0 for anything else, without
// expanding the path. The folder test comes first because opening a folder may succeed too.
int path_kind(const char* path) {
    if (!path) return 0;
    if (is_directory(path)) return 1;
    FILE* stream = std::fopen(path, "r");
    if (!stream) return 0;
    std::fclose(stream);
    return 2;
}

// The order is the priority path_find searches in. explicit_path and the variable's value are
// complete paths; name is appended only to the home folder and to dir_text.
std::vector<std::string> path_find_candidates(const char* explicit_path, const char* variable, const char* name,
                                              int in_working_dir, int in_home, const char* dir_text) {
    std::vector<std::string> candidates;
    if (explicit_path) candidates.emplace_back(explicit_path);
    if (variable)
        if (const char* value = std::getenv(variable)) candidates.emplace_back(value);
    if (!name) return candidates;
    if (in_working_dir) candidates.emplace_back(name);
    if (in_home)
        if (const char* home = std::getenv("HOME")) candidates.push_back(std::string(home) + "/" + name);
    // A dir_text that cannot be expanded adds no candidate.
    if (dir_text)
        if (char* dir = path_expand(dir_text, SEV_NONE)) {
            candidates.push_back(std::string(dir) + "/" + name);
            std::free(dir);
        }
    return candidates;
}

char* path_find(const char* explicit_path, const char* variable, const char* name, int in_working_dir, int in_home,
                const char* dir_text) {
    for (const std::string& candidate :
         path_find_candidates(explicit_path, variable, name, in_working_dir, in_home, dir_text))
        if (char* found = readable_copy(candidate)) return found;
    return nullptr;
}

int path_make_dirs(const char* path) {
    return path ? make_dirs(path, true) : 0;
}

int path_make_folder(const char* path) {
    if (!path) return 0;
    // "a/b//" becomes "a/b"; the size test keeps "/" itself.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return make_dirs(folder, false);
}

char* path_temp_name() {
    return numbered_temp_name(MainPrefix, temp_directory.next_number);
}

char* path_temp_side_name() {
    return numbered_temp_name(SidePrefix, temp_directory.next_side_number);
}

void path_remove_temp_directory() {
    const char* dir = temp_directory.path.c_str();
    if (!*dir || getpid() != temp_directory.owner) return;
    // Gone already, or empty: nothing to look for.
    if (rmdir(dir) == 0 || errno == ENOENT) return;
    // rmdir removes only an empty directory, so the names handed out are unlinked first. If
    // anything else is inside, the last rmdir fails and the directory stays.
    remove_numbered(dir, MainPrefix, temp_directory.next_number);
    remove_numbered(dir, SidePrefix, temp_directory.next_side_number);
    rmdir(dir);
}

namespace {

// Most paths hold nothing to fold: no repeated '/' and no "." or ".."
// component that a '/' follows, save a leading "..", which stays.
bool is_normal(std::string_view path) {
    if (path.starts_with("./")) return false;
    // "a/../b" is not normal, but "a/b/.." passes because no slash follows its last component.
    for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        std::string_view after = path.substr(slash + 1);
        if (after.starts_with('/') || after.starts_with("./") || after.starts_with("../")) return false;
    }
    return true;
}

} // namespace

// ".." is folded in the text alone, without following symbolic links. If no absolute path can be
// formed, the given one is normalized instead. path must not be null.
std::string path_absolute(const char* path) {
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    return (failed ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// Works on the text alone and never asks the file system. "a//b/../c" grows to "a/b/", is cut back
// to "a/" and ends as "a/c".
char* path_normalize(const char* path) {
    if (!path) return nullptr;
    std::string_view in = path;
    if (is_normal(in)) return heap_text(in);
    std::string out;
    size_t pos = 0;
    auto skip_slashes = [&] {
        while (pos < in.size() && in[pos] == '/') ++pos;
    };
    while (pos < in.size()) {
        std::string_view rest = in.substr(pos);
        // Dots count only at the start of a component, so the "./" inside "x./y" is kept.
        bool at_component = out.empty() || out.back() == '/';
        if (at_component && rest.starts_with("./")) {
            pos += 2;
            skip_slashes();
        } else if (at_component && rest.starts_with("../") && out.size() >= 3) {
            // Finds where the last component of out begins: in "a/b/" the search from offset 2
            // meets the slash at 1, so start is 2.
            size_t start = out.find_last_of('/', out.size() - 2);
            start = start == std::string::npos ? 0 : start + 1;
            // A ".." that was kept cannot be cancelled by the next one: "../../x" stays whole.
            // Only the two dots are taken here; the slash goes through the next round.
            if (std::string_view(out).substr(start) == "../") {
                out += "..";
                pos += 2;
                continue;
            }
            out.resize(start);
            pos += 3;
            skip_slashes();
        } else if (in[pos] == '/') {
            // Two slashes at the very start are kept, and longer runs shrink to two there: "///a"
            // becomes "//a". Elsewhere a run becomes one slash.
            bool leading = out.empty();
            out += '/';
            ++pos;
            if (leading && pos < in.size() && in[pos] == '/') {
                out += '/';
                ++pos;
            }
            skip_slashes();
        } else {
            out += in[pos++];
        }
    }
    return heap_text(out);
}

// Gives 2 for "a/b.c" and 0 without a slash. After a trailing slash it equals the length, so the
// last component is empty.
size_t path_last_component_offset(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Points into the caller's text, so it lives only as long as that does; path must not be null.
const char* path_last_component(const char* path) {
    return path + path_last_component_offset(path);
}

} // namespace fen
