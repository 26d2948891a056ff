// The one walk of a model that every pass of the cache writer makes, so that
// the passes meet the objects in the same order and number them alike.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Called with each object met and the class code of its walk family
// (Application, Comment, EnumValue, Expression, File, ...); an object may be met
// more than once.
using CacheVisit = void (*)(void* object, uint32_t family, void* data);

// Files and their comments, the scope tree from the global scope, the
// Application, its file inclusions, statements, labels and expressions, then
// its types and relay types with their qualifiers and, for a defining type,
// its members or enumerators.
void cache_walk_application(Application* application, CacheVisit visit, void* data);

} // namespace fen
