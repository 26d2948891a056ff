/*
 * Worker threads claim paths in order under one mutex, read and check each file without it, and
 * park the result in the slot of its index. next() empties the slots in path order, whatever order
 * the reads finish in, and so lets the workers claim further files. give_back() feeds used files
 * to the workers again.
 */
#include "model/cache_read_ahead.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

#include "support/sys.h"

namespace fen {

namespace {

constexpr long MaxThreads = 8;

} // namespace

CacheReadAhead::CacheReadAhead(std::vector<std::string> paths) : paths_(std::move(paths)), done_(paths_.size()) {
    long threads = std::clamp(sys_usable_cores() - 1, 1L, MaxThreads);
    threads = std::min<long>(threads, long(paths_.size()));
    // With 4 usable cores and 20 paths, 3 threads run and the window is 5: files 0 to 4 may be
    // claimed before any next(), file 5 only after the first.
    window_ = std::size_t(threads) + 2;
    // Signals are the main thread's: it alone may recover, clean up and end.
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits its creator's mask, so the block must precede the starts.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    for (long i = 0; i < threads; ++i) threads_.emplace_back(&CacheReadAhead::work, this);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

CacheReadAhead::~CacheReadAhead() {
    {
        // Without the mutex a worker could test the flag, miss the notify and sleep on, and the
        // join would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void CacheReadAhead::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        room_.wait(lock, [this] { return stopping_ || taken_ == paths_.size() || taken_ < consumed_ + window_; });
        if (stopping_ || taken_ == paths_.size()) return;
        std::size_t index = taken_++;
        const std::string& path = paths_[index];
        std::unique_ptr<CacheFileRead> file;
        if (!spare_.empty()) {
            file = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        if (!file) file = std::make_unique<CacheFileRead>();
        cache_read_and_check(path.c_str(), *file);
        lock.lock();
        done_[index] = std::move(file);
        ready_.notify_all();
    }
}

std::unique_ptr<CacheFileRead> CacheReadAhead::next() {
    std::unique_lock<std::mutex> lock(mutex_);
    // At most one call per path: done_ has no slot past the last.
    ready_.wait(lock, [this] { return done_[consumed_] != nullptr; });
    std::unique_ptr<CacheFileRead> file = std::move(done_[consumed_]);
    ++consumed_;
    lock.unlock();
    room_.notify_all();
    return file;
}

void CacheReadAhead::give_back(std::unique_ptr<CacheFileRead> file) {
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(file));
}

} // namespace fen
