// The files a reload loads, read and checked ahead of their loads on other
// threads, so that the load of one file overlaps the reading and checking of
// the next ones. Only the loads touch the model; they stay on the caller's thread.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/cache_read.h"

namespace fen {

class CacheReadAhead {
public:
    // Starts reading with as many threads as the run may use processors but
    // one, at least one; never more files ahead than it has threads and two.
    explicit CacheReadAhead(std::vector<std::string> paths);
    ~CacheReadAhead();
    CacheReadAhead(const CacheReadAhead&) = delete;
    CacheReadAhead& operator=(const CacheReadAhead&) = delete;

    // The next file, in the order of the paths; waits until it is read.
    std::unique_ptr<CacheFileRead> next();
    // A file loaded: its room serves a file read later.
    void give_back(std::unique_ptr<CacheFileRead> file);

private:
    void work();

    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<CacheFileRead>> done_;
    std::vector<std::unique_ptr<CacheFileRead>> spare_;
    std::size_t taken_ = 0;    // next job a thread takes
    std::size_t consumed_ = 0; // next file next() hands out
    std::size_t window_;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable ready_; // a file was read
    std::condition_variable room_;  // a file was handed out
    std::vector<std::thread> threads_;
};

} // namespace fen
