/*
 * Boxes one word in a cell taken from, and returned to, a single pool.
 */
#include "support/cell.h"

#include "support/mem.h"

namespace fen {

namespace {
FEN_POOL(cell_pool, Cell, 1000);
}

Cell* cell_new(intptr_t value) {
    Cell* cell = pool_new<Cell>(cell_pool);
    if (cell) cell->value = value;
    return cell;
}

void cell_free(Cell** cell) {
    if (!cell) return;
    pool_free(&cell_pool, *cell);
    *cell = nullptr;
}

// Null copies to null; otherwise the copy is a separate cell.
Cell* cell_copy(const Cell* cell) {
    return cell ? cell_new(cell->value) : nullptr;
}

} // namespace fen
