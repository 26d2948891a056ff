/*
 * Composes iterators by building one closure for each: an iterator hands the objects it finds to
 * the next closure, and the last one hands them to the caller's callback. The chain is complete
 * before the first iterator runs, and its closures stay in place until the walk returns. The
 * argument list must end with a null ModelIterator.
 */
#include "model/model_traverse.h"

#include <cstdarg>
#include <cstdlib>

#include "support/err.h"
#include "support/slist.h"

namespace fen {

namespace {

constexpr int kClosuresPerBlock = 50;

struct Closure {
    ModelIterator iterator;
    ModelCallback next_callback;
    void* next_client_data;
};

int32_t model_traverse_step(void* object, void* client_data) {
    Closure* closure = static_cast<Closure*>(client_data);
    return closure->iterator(object, closure->next_callback, closure->next_client_data);
}

} // namespace

int32_t model_traverse(void* root, ModelCallback callback, void* client_data, ModelIterator first, ...) {
    Closure frame[kClosuresPerBlock];
    Closure* block = frame;
    int used = 0;
    SList* extra_blocks = nullptr;
    Closure* previous = nullptr;
    Closure* head = nullptr;

    va_list args;
    va_start(args, first);
    for (ModelIterator iterator = first; iterator; iterator = va_arg(args, ModelIterator)) {
        if (used == kClosuresPerBlock) {
            // A further block is added rather than the old one resized, because next_client_data
            // already points into the earlier blocks.
            block = static_cast<Closure*>(std::malloc(kClosuresPerBlock * sizeof(Closure)));
            if (!block) {
                err_fatal("Insufficient memory allocation.");
                va_end(args);
                return 0;
            }
            if (!extra_blocks) extra_blocks = slist_new(nullptr);
            slist_append(extra_blocks, block);
            used = 0;
        }
        // Starts as the last link, calling the caller's callback; a following iterator redirects
        // it. With iterators A and B, A ends up calling model_traverse_step with B's closure, and
        // B calls the callback.
        Closure* closure = &block[used++];
        *closure = {iterator, callback, client_data};
        if (previous) {
            previous->next_callback = model_traverse_step;
            previous->next_client_data = closure;
        } else {
            head = closure;
        }
        previous = closure;
    }
    va_end(args);

    int32_t result = head ? model_traverse_step(root, head) : 0;
    if (extra_blocks) slist_free_all(extra_blocks);
    return result;
}

} // namespace fen
