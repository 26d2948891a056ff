#include "frontend/cond_tree.h"

// No action builds a tree yet, so there is nothing to free.
namespace fen {

void cond_free(CondNode*) {}

} // namespace fen
