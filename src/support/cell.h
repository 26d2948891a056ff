// Cell: a one-word box from a free list of its own.
#pragma once

#include <cstdint>

namespace fen {

struct Cell {
    intptr_t value;
};

Cell* cell_new(intptr_t value);
// Returns the cell and clears the caller's variable.
void cell_free(Cell** cell);
Cell* cell_copy(const Cell* cell);

} // namespace fen
