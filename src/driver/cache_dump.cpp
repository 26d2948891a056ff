#include "driver/cache_dump.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analyser/incr.h"
#include "driver/run_driver.h"
#include "model/cache_files.h"
#include "model/cache_write.h"
#include "model/model.h"
#include "model/model_create.h"
#include "support/err.h"
#include "support/pending_file.h"
#include "support/recovery.h"
#include "support/slist.h"
#include "support/sys.h"

namespace fen {

namespace {

// What a dump made of its files: "ok", or "error ERRNO WRITTEN PATH" for the
// file it could not write, WRITTEN telling whether the cache file is whole.
struct Outcome {
    bool written = false; // the cache file
    int error = 0;
    std::string failed;   // the file that could not be written
};

struct Dump {
    // The model, released once no child shares its pages: a page the run
    // writes while a child shares it is copied.
    ModelBuiltins model;
    pid_t pid;
    int told;          // the pipe the child tells its outcome through
    std::size_t kept;  // where the bookkeeping keeps the file for the reload
    std::string path;
    std::string dependency_file; // empty: none
    bool ended;
    bool crashed;      // also when it ended by any other signal
    std::string text;  // what the child told
};

std::vector<Dump> dumps;

// The children under way, for a signal handler.
constexpr std::size_t MaxLive = 64;
volatile pid_t live[MaxLive];

std::vector<std::string> names_of(const SList* list)
{
    std::vector<std::string> names;
    for (const SListCell* cell = list ? list->head : nullptr; cell; cell = cell->next)
        names.emplace_back(static_cast<const char*>(cell->element));
    return names;
}

// The cache file, then the dependency file.
Outcome write_files(const char* path, Application* model, const CacheLineRecord& made,
                    const std::string& dependency_file, const std::string& dependency_text)
{
    Outcome outcome;
    if (!cache_write_model(path, model, made)) {
        outcome.error = errno;
        outcome.failed = path;
        return outcome;
    }
    outcome.written = true;
    if (!dependency_file.empty() && !incr_write_text(dependency_file.c_str(), dependency_text)) {
        outcome.error = errno;
        outcome.failed = dependency_file;
    }
    return outcome;
}

std::string told_text(const Outcome& outcome)
{
    if (outcome.error == 0)
        return "ok";
    return "error " + std::to_string(outcome.error) + " " + (outcome.written ? "1 " : "0 ") + outcome.failed;
}

Outcome outcome_of(const std::string& text)
{
    Outcome outcome;
    if (text == "ok") {
        outcome.written = true;
        return outcome;
    }
    char* rest = nullptr;
    outcome.error = int(std::strtol(text.c_str() + 6, &rest, 10));
    outcome.written = rest[1] == '1';
    outcome.failed = rest + 3;
    return outcome;
}

void child_interrupted(int signo)
{
    cache_write_remove_temp_now();
    _exit(128 + signo);
}

// The child: a crash ends it by its signal, for the run to report; an
// interruption removes what it was writing.
[[noreturn]] void dump_in_child(const Dump& dump, const CacheLineRecord& made, const std::string& dependency_text,
                                int told)
{
    prctl(PR_SET_DUMPABLE, 0);
    for (int signo : {SIGSEGV, SIGBUS, SIGILL})
        signal(signo, SIG_DFL);
    for (int signo : {SIGINT, SIGTERM, SIGHUP})
        signal(signo, child_interrupted);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::string text = told_text(
        write_files(dump.path.c_str(), dump.model.application, made, dump.dependency_file, dependency_text));
    ssize_t ignored = write(told, text.data(), text.size());
    (void)ignored;
    _exit(0);
}

void note_live(pid_t pid)
{
    for (volatile pid_t& slot : live)
        if (slot == 0) {
            slot = pid;
            return;
        }
}

void forget_live(pid_t pid)
{
    for (volatile pid_t& slot : live)
        if (slot == pid)
            slot = 0;
}

void call_release(void* model) { Application_delete(static_cast<Application*>(model)); }

void release(Dump& dump)
{
    Application* model = dump.model.application;
    dump.model = {};
    if (model && recovery_run(call_release, model) != 0)
        run_driver_report_recovered();
}

void wait_for(Dump& dump)
{
    if (dump.ended)
        return release(dump);
    int status = 0;
    while (waitpid(dump.pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget_live(dump.pid);
    dump.crashed = !WIFEXITED(status);
    char buffer[4096];
    for (ssize_t got; (got = read(dump.told, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        dump.text.append(buffer, std::size_t(got));
    }
    close(dump.told);
    dump.ended = true;
    release(dump);
}

// Waits for the oldest dumps until fewer than most are under way; releases
// the models of those done.
void make_room(std::size_t most)
{
    std::size_t running = 0;
    for (const Dump& dump : dumps)
        running += !dump.ended;
    for (Dump& dump : dumps) {
        if (!dump.ended && running >= most) {
            wait_for(dump);
            --running;
        } else if (dump.ended) {
            release(dump);
        }
    }
}

struct HereDump {
    const Dump* dump;
    const CacheLineRecord* made;
    const std::string* dependency_text;
    Outcome outcome;
};

void call_write_files(void* data)
{
    auto* here = static_cast<HereDump*>(data);
    here->outcome = write_files(here->dump->path.c_str(), here->dump->model.application, *here->made,
                                here->dump->dependency_file, *here->dependency_text);
}

// Without a child, the dump runs in the run, under a recovery point.
void dump_without_child(Dump& dump, const CacheLineRecord& made, const std::string& dependency_text)
{
    HereDump here {&dump, &made, &dependency_text, {}};
    dump.ended = true;
    if (recovery_run(call_write_files, &here) != 0) {
        cache_write_abandon();
        dump.crashed = true;
        return;
    }
    dump.text = told_text(here.outcome);
}

// A dump that crashed leaves neither its part nor an older file for its line.
void remove_what_it_left(const Dump& dump)
{
    std::remove(dump.path.c_str());
    pending_file_remove_abandoned(dump.path.c_str());
    if (!dump.dependency_file.empty()) {
        std::remove(dump.dependency_file.c_str());
        pending_file_remove_abandoned(dump.dependency_file.c_str());
    }
}

void tell(const Dump& dump)
{
    if (dump.crashed || dump.text.empty()) {
        remove_what_it_left(dump);
        cache_drop_written_file(dump.kept);
        run_driver_report_recovered();
        return;
    }
    Outcome outcome = outcome_of(dump.text);
    if (!outcome.written) {
        cache_drop_written_file(dump.kept);
        // The dependency file would name the inputs of a cache file not written.
        if (!dump.dependency_file.empty())
            std::remove(dump.dependency_file.c_str());
    }
    if (outcome.error != 0) {
        errno = outcome.error;
        err_report_errno(SEV_ERROR, outcome.failed.c_str());
    }
}

} // namespace

void cache_dump_start(const char* path)
{
    CacheLineRecord made = cache_line_made_from(names_of(incr_inputs()), names_of(incr_looked_for()));
    std::string dependency_text;
    std::string dependency_file;
    if (const char* file = incr_dep_file()) {
        incr_add_output(path);
        dependency_file = file;
        dependency_text = incr_text();
    }
    make_room(std::size_t(std::clamp(sys_usable_cores() / 2, 1L, long(MaxLive))));
    Dump dump {model_builtins, 0, -1, cache_add_written_file(path), path, dependency_file, false, false, {}};
    int pipe_ends[2];
    pid_t child = -1;
    if (pipe2(pipe_ends, O_CLOEXEC) == 0) {
        child = fork();
        if (child == 0) {
            close(pipe_ends[0]);
            dump_in_child(dump, made, dependency_text, pipe_ends[1]);
        }
        close(pipe_ends[1]);
        if (child < 0)
            close(pipe_ends[0]);
    }
    if (child < 0) {
        dump_without_child(dump, made, dependency_text);
    } else {
        dump.pid = child;
        dump.told = pipe_ends[0];
        note_live(child);
    }
    model_forget_current();
    dumps.push_back(std::move(dump));
}

void cache_dumps_finish()
{
    for (Dump& dump : dumps)
        wait_for(dump);
    for (const Dump& dump : dumps)
        tell(dump);
    dumps.clear();
}

void cache_dumps_end_now()
{
    for (volatile pid_t& slot : live)
        if (pid_t pid = slot) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            slot = 0;
        }
}

} // namespace fen
