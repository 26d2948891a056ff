/*
 * Scans PrimesTable upward for the next bucket count: 7 gives 15.
 */
#include "support/primes.h"

namespace fen {

int32_t primes_next_size(int32_t current) {
    for (int32_t i = 1; i < PrimesTableLength; ++i) {
        if (PrimesTable[i] > current) return PrimesTable[i];
    }
    return 0;
}

} // namespace fen
