// Thin wrappers of the system calls other modules use, and the one place
// where commands are run.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct stat;

namespace fen {

// Opens each of the standard descriptors 0, 1 and 2 that is closed on
// /dev/null, so that no file the run opens later takes its place.
void sys_fill_standard_streams();
// The processors this process may run on (a CPU set given by taskset or a
// container's limit), not all those the machine has online.
long sys_usable_cores();

FILE* sys_fopen(const char* path, const char* mode);
int sys_open(const char* path, int flags, mode_t mode = 0);
FILE* sys_freopen(const char* path, const char* mode, FILE* stream);
int sys_access(const char* path, int mode);
int sys_stat(const char* path, struct stat* info);
int sys_unlink(const char* path);
char* sys_getcwd(char* buffer, size_t size);
int sys_rename(const char* from, const char* to);
int sys_mkdir(const char* path, mode_t mode);

// Runs the program named by the first word with every word as one argument,
// unchanged, without a shell; the first word is looked up in PATH. Returns the
// wait status the shell would have given (127 in the high byte when the
// program cannot be started); no words give 0.
int sys_run(const std::vector<std::string>& words);
// The child sys_run waits for, or 0; signal handlers end it.
extern volatile pid_t sys_running_child;
// Starts the program of the first word (looked up in PATH) with every word as
// one argument, its standard streams as the actions say (NULL: inherited).
// The child's id is in *slot before SIGINT, SIGTERM or SIGHUP can be handled,
// so that a handler that ends the children finds it. The child joins the run's
// children group (sys_end_children). 0, or the error number.
int sys_spawn(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions, volatile pid_t* slot);
// Ends every process the children started that is still there, and the
// group that holds them (signal-safe: interrupt handlers and exit call it).
// Spawned children themselves are still waited for by whoever started them.
void sys_end_children();
// sys_run of the command's words under the shell's quoting rules, nothing
// expanded (2 in the high byte for an unterminated quote). A NULL command
// gives 1: commands can be run.
int sys_system(const char* command);
// The words of a command under the shell's quoting rules (blanks, single and
// double quotes, backslashes); false for an unterminated quote.
bool sys_command_words(const char* command, std::vector<std::string>& words);

} // namespace fen
