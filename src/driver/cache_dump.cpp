#include "driver/cache_dump.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

namespace fen {

namespace {

// Dumps not yet done at most: each holds a line's model.
constexpr std::size_t MaxWaiting = 3;

struct Dump {
    // Given by the run, read by the dump thread.
    ModelBuiltins model; // released by the run once the dump is done
    std::string path;
    CacheLineRecord made;
    std::string dependency_file; // empty: none
    std::string dependency_text;
    std::size_t kept; // where the bookkeeping keeps the file for the reload
    // Set by the dump thread.
    bool done = false;
    bool crashed = false;
    bool written = false; // the cache file
    int error = 0;
    std::string failed; // the file that could not be written
};

struct Dumper {
    std::deque<std::unique_ptr<Dump>> dumps; // in the order of the lines
    std::size_t next = 0;                    // the first one the thread has not taken
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable work; // a dump to do, or stop
    std::condition_variable done; // a dump is done
    std::thread thread;
};

// Never destroyed: a run that ends half-way (a fatal error) must not wait
// for, nor be stopped by, a dump thread still under way.
Dumper& dumper = *new Dumper;

std::vector<std::string> names_of(const SList* list)
{
    std::vector<std::string> names;
    for (const SListCell* cell = list ? list->head : nullptr; cell; cell = cell->next)
        names.emplace_back(static_cast<const char*>(cell->element));
    return names;
}

// On the dump thread: the cache file, then the dependency file.
void write_files(void* data)
{
    auto& dump = *static_cast<Dump*>(data);
    if (!cache_write_model(dump.path.c_str(), dump.model.application, dump.made)) {
        dump.error = errno;
        dump.failed = dump.path;
        return;
    }
    dump.written = true;
    if (!dump.dependency_file.empty() && !incr_write_text(dump.dependency_file.c_str(), dump.dependency_text)) {
        dump.error = errno;
        dump.failed = dump.dependency_file;
    }
}

void dump_thread()
{
    std::unique_lock<std::mutex> lock(dumper.mutex);
    for (;;) {
        dumper.work.wait(lock, [] { return dumper.stopping || dumper.next < dumper.dumps.size(); });
        if (dumper.next == dumper.dumps.size())
            return;
        Dump& dump = *dumper.dumps[dumper.next++];
        lock.unlock();
        if (recovery_run_on_thread(write_files, &dump) != 0) {
            cache_write_abandon();
            dump.crashed = true;
        }
        lock.lock();
        dump.done = true;
        dumper.done.notify_all();
    }
}

void call_release(void* model) { Application_delete(static_cast<Application*>(model)); }

// On the run's thread, which alone may touch the model store.
void release(Dump& dump)
{
    Application* model = dump.model.application;
    dump.model = {};
    if (model && recovery_run(call_release, model) != 0)
        run_driver_report_recovered();
}

// Releases the models of the dumps done; waits until at most most_waiting are not.
void release_done(std::size_t most_waiting)
{
    std::unique_lock<std::mutex> lock(dumper.mutex);
    for (;;) {
        std::size_t waiting = 0;
        for (auto& dump : dumper.dumps) {
            if (!dump->done)
                ++waiting;
            else if (dump->model.application) {
                lock.unlock();
                release(*dump);
                lock.lock();
            }
        }
        if (waiting <= most_waiting)
            return;
        dumper.done.wait(lock);
    }
}

// A dump that crashed leaves neither its part nor an older file for its line.
void remove_what_it_left(const Dump& dump)
{
    std::remove(dump.path.c_str());
    pending_file_remove_abandoned(dump.path.c_str());
    if (!dump.dependency_file.empty())
        std::remove(dump.dependency_file.c_str());
}

void tell(const Dump& dump)
{
    if (dump.crashed) {
        remove_what_it_left(dump);
        cache_drop_written_file(dump.kept);
        run_driver_report_recovered();
        return;
    }
    if (!dump.written) {
        cache_drop_written_file(dump.kept);
        // The dependency file would name the inputs of a cache file not written.
        if (!dump.dependency_file.empty())
            std::remove(dump.dependency_file.c_str());
    }
    if (dump.error != 0) {
        errno = dump.error;
        err_report_errno(SEV_ERROR, dump.failed.c_str());
    }
}

} // namespace

void cache_dump_start(const char* path)
{
    auto dump = std::make_unique<Dump>();
    dump->model = model_builtins;
    dump->path = path;
    dump->made = cache_line_made_from(names_of(incr_inputs()), names_of(incr_looked_for()));
    if (const char* dependency_file = incr_dep_file()) {
        incr_add_output(path);
        dump->dependency_file = dependency_file;
        dump->dependency_text = incr_text();
    }
    dump->kept = cache_add_written_file(path);
    model_forget_current();
    release_done(MaxWaiting - 1);
    std::lock_guard<std::mutex> lock(dumper.mutex);
    if (!dumper.thread.joinable())
        dumper.thread = std::thread(dump_thread);
    dumper.dumps.push_back(std::move(dump));
    dumper.work.notify_one();
}

void cache_dumps_finish()
{
    release_done(0);
    {
        std::lock_guard<std::mutex> lock(dumper.mutex);
        dumper.stopping = true;
    }
    dumper.work.notify_one();
    if (dumper.thread.joinable())
        dumper.thread.join();
    for (const auto& dump : dumper.dumps)
        tell(*dump);
    dumper.dumps.clear();
    dumper.next = 0;
    dumper.stopping = false;
}

} // namespace fen
