/*
 * Hands out consecutive ids from 1; a reset starts again at 1.
 */
#include "metrics/idseq.h"

namespace fen {

namespace {

uint32_t next_id = 1;

} // namespace

void idseq_reset() {
    next_id = 1;
}

uint32_t idseq_next() {
    return next_id++;
}

} // namespace fen
