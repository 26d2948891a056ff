#include "support/sys.h"

#include "support/err.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fen {

void sys_fill_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

FILE* sys_fopen(const char* path, const char* mode) {
    return std::fopen(path, mode);
}
int sys_open(const char* path, int flags, mode_t mode) {
    return open(path, flags, mode);
}
FILE* sys_freopen(const char* path, const char* mode, FILE* stream) {
    return std::freopen(path, mode, stream);
}
int sys_access(const char* path, int mode) {
    return access(path, mode);
}
int sys_stat(const char* path, struct stat* info) {
    return stat(path, info);
}
int sys_unlink(const char* path) {
    return unlink(path);
}
char* sys_getcwd(char* buffer, size_t size) {
    return getcwd(buffer, size);
}
int sys_rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int sys_mkdir(const char* path, mode_t mode) {
    return mkdir(path, mode);
}

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// Inside double quotes a backslash quotes only these (and a newline, which it removes).
bool escapable_in_double_quotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\';
}

constexpr int shell_syntax_error_status = 2 << 8;
constexpr int cannot_start_status = 127 << 8;

} // namespace

bool sys_command_words(const char* command, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool in_word = false;
    for (const char* p = command; *p; ++p) {
        char c = *p;
        if (is_blank(c)) {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
            continue;
        }
        if (c == '\\' && p[1] == '\n') {
            ++p;
            continue;
        }
        in_word = true;
        if (c == '\\') {
            if (p[1])
                word += *++p;
            else
                word += c;
        } else if (c == '\'') {
            const char* close = std::strchr(p + 1, '\'');
            if (!close) return false;
            word.append(p + 1, close);
            p = close;
        } else if (c == '"') {
            for (++p; *p != '"'; ++p) {
                if (!*p) return false;
                if (*p == '\\' && p[1] == '\n')
                    ++p;
                else if (*p == '\\' && escapable_in_double_quotes(p[1]))
                    word += *++p;
                else
                    word += *p;
            }
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return true;
}

volatile pid_t sys_running_child = 0;

namespace {

// Every child of the run, and whatever the children start in turn, lives in
// one process group led by a keeper process: ending that group ends them all,
// grandchildren included. A run killed with no chance to clean up (SIGKILL)
// wakes the keeper through its parent-death signal, and it ends the group.
volatile pid_t children_group = 0;

// Runs in a copy of a process that may have threads: signal-safe calls only.
[[noreturn]] void keep_children_group(pid_t run) {
    setpgid(0, 0);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    // Holding the run's streams open would keep a reader of them waiting.
    close_range(0, ~0U, 0);
    prctl(PR_SET_PDEATHSIG, SIGHUP);
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, SIGHUP);
    // The run may have died before the parent-death signal was set; a hang-up
    // from anywhere else finds the run still there.
    while (getppid() == run) {
        int signo;
        sigwait(&wake, &signo);
    }
    kill(0, SIGKILL);
    _exit(0);
}

// The group's id, the keeper being started first when there is none (or
// when someone else ended it: its group can then no longer be joined).
pid_t children_group_id() {
    if (children_group && waitpid(children_group, nullptr, WNOHANG) == 0) return children_group;
    pid_t run = getpid();
    pid_t keeper = fork();
    if (keeper == 0) keep_children_group(run);
    if (keeper < 0)
        keeper = 0;
    else
        setpgid(keeper, keeper); // from both sides: the next child must find the group made
    children_group = keeper;
    return keeper;
}

int spawn_in_group(char* const argv[], const posix_spawn_file_actions_t* actions, const sigset_t* mask, pid_t group,
                   pid_t* child) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, mask);
    short flags = POSIX_SPAWN_SETSIGMASK;
    if (group) {
        posix_spawnattr_setpgroup(&attributes, group);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attributes, flags);
    int failure = posix_spawnp(child, argv[0], actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return failure;
}

} // namespace

long sys_usable_cores() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
    return sysconf(_SC_NPROCESSORS_ONLN);
}

void sys_end_children() {
    if (pid_t keeper = children_group) {
        kill(-keeper, SIGKILL);
        waitpid(keeper, nullptr, 0);
        children_group = 0;
    }
}

int sys_spawn(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions, volatile pid_t* slot) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signo);
    sigprocmask(SIG_BLOCK, &interrupts, &previous);
    pid_t child;
    int failure = spawn_in_group(argv.data(), actions, &previous, children_group_id(), &child);
    if (failure == 0) *slot = child;
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return failure;
}

int sys_run(const std::vector<std::string>& words) {
    if (words.empty()) return 0;
    std::fflush(stdout);
    std::fflush(stderr);
    int failure = sys_spawn(words, nullptr, &sys_running_child);
    if (failure != 0) {
        err_write((words[0] + ": " + std::strerror(failure) + "\n").c_str());
        return cannot_start_status;
    }
    int status;
    while (waitpid(sys_running_child, &status, 0) < 0)
        if (errno != EINTR) {
            sys_running_child = 0;
            return -1;
        }
    sys_running_child = 0;
    return status;
}

int sys_system(const char* command) {
    if (!command) return 1;
    std::vector<std::string> words;
    if (!sys_command_words(command, words)) {
        err_write((std::string("unterminated quote in command: ") + command + "\n").c_str());
        return shell_syntax_error_status;
    }
    return sys_run(words);
}

} // namespace fen
