// Composition of iterators: the derived roles are built with it.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// model_traverse(root, callback, data, iterator1, ..., iteratorN, nullptr), N >= 1:
// the callback sees every object reached by applying iterator 1 to the root,
// iterator 2 to each object found, and so on, depth first; the first nonzero
// callback result stops everything and is returned.
int32_t model_traverse(void* root, ModelCallback callback, void* client_data, ModelIterator first, ...);

} // namespace fen
