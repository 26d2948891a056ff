#include "stack_budget.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>

namespace fen {

namespace {

// Reserved, not committed: only the pages the recursion reaches are used.
constexpr size_t kStackSizes[] = {size_t(1) << 30, size_t(1) << 28, size_t(1) << 26};
constexpr size_t kDefaultStack = size_t(8) << 20;

thread_local std::uintptr_t stack_top = 0;
thread_local size_t stack_size = 0;

struct Job {
    const std::function<void()>* work;
    size_t size;
};

std::uintptr_t frame_address() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

void run_measured(const std::function<void()>& work, size_t size) {
    stack_top = frame_address();
    stack_size = size;
    work();
    stack_top = 0;
}

void* thread_main(void* arg) {
    const Job& job = *static_cast<const Job*>(arg);
    run_measured(*job.work, job.size);
    return nullptr;
}

// The calling thread's own stack, when no thread could be made.
size_t own_stack_size() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kDefaultStack;
    return static_cast<size_t>(limit.rlim_cur);
}

} // namespace

void fpstack_run(const std::function<void()>& work) {
    for (size_t size : kStackSizes) {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) break;
        Job job{&work, size};
        pthread_t thread;
        const bool started =
            pthread_attr_setstacksize(&attr, size) == 0 && pthread_create(&thread, &attr, thread_main, &job) == 0;
        pthread_attr_destroy(&attr);
        if (started) {
            pthread_join(thread, nullptr);
            return;
        }
    }
    run_measured(work, own_stack_size());
}

bool fpstack_nearly_exhausted() {
    // Stacks grow downwards on every machine this runs on.
    return stack_top != 0 && stack_top - frame_address() > stack_size / 2;
}

} // namespace fen
