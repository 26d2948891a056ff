/*
 * Default callbacks that own nothing: elements compare by address and copy by sharing the pointer.
 */
#include "support/cb.h"

namespace fen {

void cb_noop(void**) {}

int cb_same(const void* a, const void* b) {
    return a == b;
}

void* cb_identity(void* element) {
    return element;
}

int cb_false(const void*) {
    return 0;
}

} // namespace fen
