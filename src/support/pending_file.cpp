/*
 * Writes a file under a temporary name in the target's own folder and renames it into place once
 * complete. Opening makes the folder, clears leftovers, then creates and locks a new temporary
 * file; writes go through its descriptor, and commit or abandon ends the job. The flock lock is
 * what separate processes share: a name that fits the pattern but can be locked has no living
 * writer.
 */
#include "support/pending_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/path.h"

namespace fen {

namespace {

constexpr const char* TempSuffix = ".XXXXXX";
constexpr std::size_t TempTail = 6;

// For base "a.txt", "a.txt.Ab12Cd" fits: 5 + 1 + 6 = 12 characters, a dot, then letters or digits
// only.
bool is_temp_of(const char* entry, const std::string& base) {
    std::size_t length = std::strlen(entry);
    if (length != base.size() + 1 + TempTail || std::strncmp(entry, base.c_str(), base.size()) != 0 ||
        entry[base.size()] != '.')
        return false;
    for (const char* c = entry + base.size() + 1; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// The permissions a file made by fopen would have.
void allow_as_fopen(int fd) {
    // umask can only be read by setting it, so the old value goes straight back. mkstemp makes the
    // file private to its owner; with mask 022 it becomes 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

// A temporary file nobody holds locked was left by a writer that is gone.
void remove_if_abandoned(const std::string& temp) {
    int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    // Without LOCK_NB this would wait for a running writer instead of passing over its file.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(temp.c_str());
    close(fd);
}

// A bare name or a file directly under "/" needs no folder made.
bool make_parent_folder(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return !slash || slash == path || path_make_folder(std::string(path, slash).c_str());
}

} // namespace

void pending_file_remove_abandoned(const char* target) {
    std::string path = target;
    std::size_t slash = path.rfind('/');
    // The folder keeps its slash, so entry names can be appended directly, also under "/".
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir))
        if (is_temp_of(entry->d_name, base))
            remove_if_abandoned((slash == std::string::npos ? "" : folder) + entry->d_name);
    closedir(dir);
}

bool pending_file_open(const char* path, PendingFile& file) {
    // A folder that cannot be made leaves the system's reason in errno.
    if (!make_parent_folder(path)) return false;
    std::string pattern = std::string(path) + TempSuffix;
    pending_file_remove_abandoned(path);
    for (;;) {
        // mkstemp overwrites the X's, so each attempt starts from the pattern again.
        file.temp = pattern;
        file.fd = mkstemp(file.temp.data());
        if (file.fd < 0) break;
        struct stat status {};
        // A later writer may have taken it for abandoned before the lock.
        if (flock(file.fd, LOCK_EX) == 0 && fstat(file.fd, &status) == 0 && status.st_nlink > 0) {
            allow_as_fopen(file.fd);
            return true;
        }
        close(file.fd);
    }
    file.temp.clear();
    return false;
}

bool pending_file_write(PendingFile& file, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(file.fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, yet callers are promised one.
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool pending_file_commit(PendingFile& file, const char* path) {
    // Renamed while still locked, so that no later writer takes it for abandoned.
    bool renamed = std::rename(file.temp.c_str(), path) == 0;
    // Saved at once, since the close and unlink below may overwrite errno.
    int rename_errno = errno;
    bool closed = close(file.fd) == 0;
    int close_errno = errno;
    file.fd = -1;
    if (!renamed) {
        unlink(file.temp.c_str());
        errno = rename_errno;
    } else if (!closed) {
        // The rename has already replaced the earlier file, and a failed close means the new one
        // may be incomplete, so it goes too.
        unlink(path);
        errno = close_errno;
    }
    file.temp.clear();
    return renamed && closed;
}

// Does nothing to a file already committed or never opened: fd is -1 and temp is empty.
void pending_file_abandon(PendingFile& file) {
    if (file.fd >= 0) close(file.fd);
    if (!file.temp.empty()) unlink(file.temp.c_str());
    file = PendingFile{};
}

} // namespace fen
