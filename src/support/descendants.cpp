#include "support/descendants.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace fen {

namespace {

constexpr char TaskDirectory[] = "/proc/self/task/";

// "/proc/self/task/<thread>/children" into a buffer of its own: no memory is
// taken in a signal handler.
bool children_file(char (&path)[64], const char* thread) {
    size_t length = std::strlen(thread);
    if (sizeof TaskDirectory - 1 + length + sizeof "/children" > sizeof path) return false;
    char* at = path;
    std::memcpy(at, TaskDirectory, sizeof TaskDirectory - 1);
    at += sizeof TaskDirectory - 1;
    std::memcpy(at, thread, length);
    at += length;
    std::memcpy(at, "/children", sizeof "/children");
    return true;
}

// Only this process can wait for its child: until then the id is no one else's.
void end_child(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Ends and waits for the children the file lists; true when it listed one.
bool end_children_listed(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool any = false;
    char text[4096];
    ssize_t size;
    pid_t pid = 0;
    while ((size = read(fd, text, sizeof text)) > 0) {
        for (ssize_t i = 0; i < size; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                pid = pid * 10 + (text[i] - '0');
            } else if (pid > 0) {
                end_child(pid);
                any = true;
                pid = 0;
            }
        }
    }
    if (pid > 0) {
        end_child(pid);
        any = true;
    }
    close(fd);
    return any;
}

// One pass over the children of every thread; true when there was one.
bool end_children_once() {
    int dir = open(TaskDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool any = false;
    alignas(dirent64) char entries[4096];
    ssize_t size;
    while ((size = getdents64(dir, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            char path[64];
            if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9' && children_file(path, entry->d_name))
                any = end_children_listed(path) || any;
        }
    }
    close(dir);
    return any;
}

} // namespace

void descendants_adopt() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

void descendants_end() {
    // A child that goes leaves its own children to this process before it
    // can be waited for: the next pass finds them.
    while (end_children_once()) {
    }
}

} // namespace fen
