// Small integers stored as container elements.
#pragma once

#include <cstdint>

namespace fen::test {

inline void* item(intptr_t v) {
    return reinterpret_cast<void*>(v);
}

inline intptr_t value(const void* element) {
    return reinterpret_cast<intptr_t>(element);
}

} // namespace fen::test
