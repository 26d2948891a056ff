#include "model/model_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "support/crash_release.h"
#include "support/err.h"

namespace fen {

namespace {

struct Pending {
    void* object;
    bool children_read; // ChildrenFirst: its children are above it on the stack
};

constexpr size_t kFrameEntries = 64;

// Beyond the frame's entries, the stack lives in one heap block, its entries
// behind its registration, that a crash recovered by a jump releases.
void release_spilled(CrashRelease* held) {
    std::free(held);
}

Pending* entries_of(CrashRelease* block) {
    return reinterpret_cast<Pending*>(block + 1);
}

class WalkStack {
public:
    WalkStack() = default;
    WalkStack(const WalkStack&) = delete;
    WalkStack& operator=(const WalkStack&) = delete;
    ~WalkStack() { free_spilled(); }

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    Pending& top() { return entries_[size_ - 1]; }
    void pop() { --size_; }
    void push(void* object) {
        if (size_ == capacity_) grow();
        entries_[size_++] = {object, false};
    }
    // The entries from position first to the top, in reverse order.
    void reverse_from(size_t first) { std::reverse(entries_ + first, entries_ + size_); }

private:
    void grow() {
        size_t capacity = capacity_ * 2;
        auto* block = static_cast<CrashRelease*>(std::malloc(sizeof(CrashRelease) + capacity * sizeof(Pending)));
        if (!block) err_fatal("Insufficient memory allocation.");
        block->release = release_spilled;
        std::copy(entries_, entries_ + size_, entries_of(block));
        crash_release_hold(block);
        free_spilled();
        spilled_ = block;
        entries_ = entries_of(block);
        capacity_ = capacity;
    }

    void free_spilled() {
        if (spilled_) {
            crash_release_drop(spilled_);
            release_spilled(spilled_);
        }
    }

    Pending frame_[kFrameEntries];
    Pending* entries_ = frame_;
    size_t capacity_ = kFrameEntries;
    size_t size_ = 0;
    CrashRelease* spilled_ = nullptr;
};

int32_t push_child(void* object, void* stack) {
    static_cast<WalkStack*>(stack)->push(object);
    return 0;
}

// Pushes the object's children so that the first of them is on top.
void push_children(WalkStack& stack, void* object, ModelIterator children) {
    size_t first = stack.size();
    children(object, push_child, &stack);
    stack.reverse_from(first);
}

} // namespace

int32_t model_walk(void* root, ModelCallback callback, void* client_data, ModelIterator children, WalkOrder order) {
    WalkStack stack;
    stack.push(root);
    while (!stack.empty()) {
        Pending& next = stack.top();
        void* object = next.object;
        if (order == WalkOrder::ChildrenFirst && !next.children_read) {
            next.children_read = true;
            push_children(stack, object, children);
            continue;
        }
        stack.pop();
        if (int32_t result = callback(object, client_data)) return result;
        if (order == WalkOrder::SelfFirst) push_children(stack, object, children);
    }
    return 0;
}

} // namespace fen
