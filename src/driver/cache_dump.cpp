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
#include "model/file_registry.h"
#include "model/model.h"
#include "model/model_create.h"
#include "support/err.h"
#include "support/pending_file.h"
#include "support/recovery.h"
#include "support/slist.h"
#include "support/sys.h"

namespace fen {

namespace {

// Lines whose models one copy of the run writes: every copy costs the run a
// copy of each page it writes while the copy lives.
constexpr std::size_t LinesPerCopy = 4;

// What a dump made of its files, as the copy tells it: "ok", or
// "error ERRNO WRITTEN PATH" for the file it could not write, WRITTEN telling
// whether the cache file is whole.
struct Outcome {
    bool written = false; // the cache file
    int error = 0;
    std::string failed; // the file that could not be written
};

struct Dump {
    // The model, released once no copy shares its pages.
    ModelBuiltins model;
    std::size_t kept; // where the bookkeeping keeps the file for the reload
    std::string path;
    CacheLineRecord made;
    std::string dependency_file; // empty: none
    std::string dependency_text;
    bool crashed = false;
    std::string told;   // empty: not told yet
    GivenHandles given; // when a copy has the model, to write it in the run after all
};

struct Copy {
    pid_t pid;
    int told;          // the pipe it tells the outcomes through, each ended by a NUL
    std::size_t first; // its dumps
    std::size_t count;
    bool ended;
};

std::vector<Dump> dumps; // in the order of the lines
std::vector<Copy> copies;
std::size_t not_given = 0; // the first dump no copy has

// The copies under way, for a signal handler.
constexpr std::size_t MaxLive = 64;
volatile pid_t live[MaxLive];

std::vector<std::string> names_of(const SList* list) {
    std::vector<std::string> names;
    for (const SListCell* cell = list ? list->head : nullptr; cell; cell = cell->next)
        names.emplace_back(static_cast<const char*>(cell->element));
    return names;
}

// The cache file, then the dependency file.
Outcome write_files(const Dump& dump) {
    Outcome outcome;
    if (!cache_write_model(dump.path.c_str(), dump.model.application, dump.made)) {
        outcome.error = errno;
        outcome.failed = dump.path;
        return outcome;
    }
    outcome.written = true;
    if (!dump.dependency_file.empty() && !incr_write_text(dump.dependency_file.c_str(), dump.dependency_text)) {
        outcome.error = errno;
        outcome.failed = dump.dependency_file;
    }
    return outcome;
}

std::string told_text(const Outcome& outcome) {
    if (outcome.error == 0) return "ok";
    return "error " + std::to_string(outcome.error) + " " + (outcome.written ? "1 " : "0 ") + outcome.failed;
}

Outcome outcome_of(const std::string& text) {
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

void copy_interrupted(int signo) {
    cache_write_remove_temp_now();
    _exit(128 + signo);
}

// The copy: a crash ends it by its signal, for the run to report; an
// interruption removes what it was writing.
[[noreturn]] void dump_in_copy(std::size_t first, std::size_t count, int told) {
    prctl(PR_SET_DUMPABLE, 0);
    for (int signo : {SIGSEGV, SIGBUS, SIGILL}) signal(signo, SIG_DFL);
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) signal(signo, copy_interrupted);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (std::size_t i = first; i < first + count; ++i) {
        std::string text = told_text(write_files(dumps[i]));
        ssize_t ignored = write(told, text.c_str(), text.size() + 1);
        (void)ignored;
    }
    _exit(0);
}

void note_live(pid_t pid) {
    for (volatile pid_t& slot : live)
        if (slot == 0) {
            slot = pid;
            return;
        }
}

void forget_live(pid_t pid) {
    for (volatile pid_t& slot : live)
        if (slot == pid) slot = 0;
}

void call_release(void* model) {
    Application_delete(static_cast<Application*>(model));
}

void release(Dump& dump) {
    Application* model = dump.model.application;
    dump.model = {};
    if (model && recovery_run(call_release, model) != 0) run_driver_report_recovered();
}

struct HereDump {
    Dump* dump;
    Outcome outcome;
};

void call_write_files(void* data) {
    auto* here = static_cast<HereDump*>(data);
    here->outcome = write_files(*here->dump);
}

// Without a copy, the dump runs in the run, under a recovery point, its
// model's Files holding their handles again while it is written.
void dump_here(Dump& dump) {
    HereDump here{&dump, {}};
    const std::vector<uintptr_t> displaced = file_handles_lend(dump.given);
    const int crashed = recovery_run(call_write_files, &here);
    file_handles_return(dump.given, displaced);
    if (crashed != 0) {
        cache_write_abandon();
        dump.crashed = true;
    } else {
        dump.told = told_text(here.outcome);
    }
    release(dump);
}

void call_give_back(void* data) {
    auto* dump = static_cast<Dump*>(data);
    dump->given = file_handles_give_back(dump->model.application);
}

// The copy has the model: here it only waits to be deleted, or to be written
// here if the copy crashes before it. A model that crashes this is broken:
// its dump counts as crashed and it is not touched again.
void give_back_handles(Dump& dump) {
    Application* model = dump.model.application;
    if (model && recovery_run(call_give_back, &dump) != 0) {
        dump.model = {};
        dump.crashed = true;
        run_driver_report_recovered();
    }
}

void wait_for(Copy& copy);

// Gives the dumps no copy has yet to a new one, after waiting for the oldest
// copies while too many are under way.
void give_out() {
    if (not_given == dumps.size()) return;
    auto most = std::size_t(std::clamp(sys_usable_cores() / 2, 1L, long(MaxLive)));
    std::size_t running = 0;
    for (const Copy& copy : copies) running += !copy.ended;
    for (Copy& copy : copies)
        if (!copy.ended && running >= most) {
            wait_for(copy);
            --running;
        }
    std::size_t first = not_given;
    std::size_t count = dumps.size() - first;
    not_given = dumps.size();
    int pipe_ends[2];
    pid_t pid = -1;
    if (pipe2(pipe_ends, O_CLOEXEC) == 0) {
        pid = fork();
        if (pid == 0) {
            close(pipe_ends[0]);
            dump_in_copy(first, count, pipe_ends[1]);
        }
        close(pipe_ends[1]);
        if (pid < 0) close(pipe_ends[0]);
    }
    if (pid < 0) {
        for (std::size_t i = first; i < first + count; ++i) dump_here(dumps[i]);
        return;
    }
    note_live(pid);
    copies.push_back({pid, pipe_ends[0], first, count, false});
    for (std::size_t i = first; i < first + count; ++i) give_back_handles(dumps[i]);
}

// A copy that crashed told nothing of the dump it was writing, which counts
// as a crash of that line's dump; the dumps after it are made in the run.
void wait_for(Copy& copy) {
    if (copy.ended) return;
    int status = 0;
    while (waitpid(copy.pid, &status, 0) < 0 && errno == EINTR) {
    }
    forget_live(copy.pid);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(copy.told, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(buffer, std::size_t(got));
    }
    close(copy.told);
    copy.ended = true;
    const std::size_t end = copy.first + copy.count;
    std::size_t i = copy.first;
    for (std::size_t start = 0, stop; i < end && (stop = text.find('\0', start)) != std::string::npos; start = stop + 1)
        dumps[i++].told = text.substr(start, stop - start);
    if (i < end) dumps[i++].crashed = true;
    for (std::size_t j = copy.first; j < i; ++j) release(dumps[j]);
    for (; i < end; ++i)
        if (!dumps[i].crashed) dump_here(dumps[i]);
}

// A dump that crashed leaves neither its part nor an older file for its line.
void remove_what_it_left(const Dump& dump) {
    std::remove(dump.path.c_str());
    pending_file_remove_abandoned(dump.path.c_str());
    if (!dump.dependency_file.empty()) {
        std::remove(dump.dependency_file.c_str());
        pending_file_remove_abandoned(dump.dependency_file.c_str());
    }
}

void tell(const Dump& dump) {
    if (dump.crashed || dump.told.empty()) {
        remove_what_it_left(dump);
        cache_drop_written_file(dump.kept);
        run_driver_report_recovered();
        return;
    }
    Outcome outcome = outcome_of(dump.told);
    if (!outcome.written) {
        cache_drop_written_file(dump.kept);
        // The dependency file would name the inputs of a cache file not written.
        if (!dump.dependency_file.empty()) std::remove(dump.dependency_file.c_str());
    }
    if (outcome.error != 0) {
        errno = outcome.error;
        err_report_errno(SEV_ERROR, outcome.failed.c_str());
    }
}

} // namespace

void cache_dump_start(const char* path) {
    Dump dump;
    dump.model = model_builtins;
    dump.path = path;
    dump.made = cache_line_made_from(names_of(incr_inputs()), names_of(incr_looked_for()));
    if (const char* file = incr_dep_file()) {
        incr_add_output(path);
        dump.dependency_file = file;
        dump.dependency_text = incr_text();
    }
    dump.kept = cache_add_written_file(path);
    model_forget_current();
    dumps.push_back(std::move(dump));
    if (dumps.size() - not_given >= LinesPerCopy) give_out();
}

void cache_dumps_finish() {
    give_out();
    for (std::size_t c = 0; c < copies.size(); ++c) wait_for(copies[c]);
    for (const Dump& dump : dumps) tell(dump);
    dumps.clear();
    copies.clear();
    not_given = 0;
}

void cache_dumps_end_now() {
    for (volatile pid_t& slot : live)
        if (pid_t pid = slot) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            slot = 0;
        }
}

} // namespace fen
