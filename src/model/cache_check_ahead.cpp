#include "model/cache_check_ahead.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "support/sys.h"

namespace fen {

namespace {

constexpr long MaxThreads = 4;
// Files checked ahead and not asked for yet, per thread.
constexpr std::size_t AheadPerThread = 2;

struct Ahead {
    std::string path;
    bool started = false;
    bool done = false;
    CacheCheck check;
    struct stat status {}; // as the check opened the file
    bool opened = false;
};

struct CheckAhead {
    std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable checked;
    // In the order the lines will ask for them.
    std::deque<std::shared_ptr<Ahead>> files;
    long threads = 0;
};

// Never destroyed: its threads may still wait on it while the program ends.
CheckAhead& ahead = *new CheckAhead;

void work() {
    std::unique_lock<std::mutex> lock(ahead.mutex);
    for (;;) {
        std::shared_ptr<Ahead> file;
        ahead.queued.wait(lock, [&] {
            auto first =
                std::find_if(ahead.files.begin(), ahead.files.end(), [](const auto& f) { return !f->started; });
            if (first != ahead.files.end()) file = *first;
            return file != nullptr;
        });
        file->started = true;
        lock.unlock();
        struct stat status {};
        CacheCheck check = cache_check_file_header(file->path.c_str(), &status);
        lock.lock();
        file->check = std::move(check);
        file->status = status;
        file->opened = file->check.readable;
        file->done = true;
        ahead.checked.notify_all();
    }
}

void start_threads() {
    ahead.threads = std::clamp(sys_usable_cores() - 1, 1L, MaxThreads);
    // Signals are the main thread's: it alone may recover, clean up and end.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    for (long i = 0; i < ahead.threads; ++i) std::thread(work).detach();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// The same file, unchanged: a file replaced or written since has another
// identity or other times.
bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

void cache_check_ahead(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.threads == 0) start_threads();
    const std::size_t most = std::size_t(ahead.threads) * AheadPerThread;
    bool added = false;
    for (const std::string& path : paths) {
        if (ahead.files.size() >= most) break;
        bool known =
            std::any_of(ahead.files.begin(), ahead.files.end(), [&](const auto& f) { return f->path == path; });
        if (known) continue;
        auto file = std::make_shared<Ahead>();
        file->path = path;
        ahead.files.push_back(std::move(file));
        added = true;
    }
    if (added) ahead.queued.notify_all();
}

CacheCheck cache_check_header_soon(const char* path) {
    std::shared_ptr<Ahead> file;
    {
        std::unique_lock<std::mutex> lock(ahead.mutex);
        auto found =
            std::find_if(ahead.files.begin(), ahead.files.end(), [&](const auto& f) { return f->path == path; });
        if (found != ahead.files.end()) {
            file = *found;
            ahead.files.erase(ahead.files.begin(), found + 1);
            // One not started yet is checked here, at once.
            if (!file->started) file = nullptr;
        }
        if (file) ahead.checked.wait(lock, [&] { return file->done; });
    }
    struct stat now {};
    bool there = stat(path, &now) == 0;
    if (file && there == file->opened && (!there || same_file(now, file->status))) return std::move(file->check);
    return cache_check_file_header(path);
}

} // namespace fen
