// The run-wide id sequence of the entity store and the entities result
// writer: ids are unique across every file of a run.
#pragma once

#include <cstdint>

namespace fen {

void idseq_reset();
uint32_t idseq_next();

} // namespace fen
