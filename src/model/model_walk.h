// The transitive roles (allScope, allExpression, allInstruction): an object
// and everything below it along one child role, walked with a stack of its
// own rather than the C stack, so a model as deep as the parser accepts (an
// operator chain of tens of thousands of operands) is walked like a shallow
// one.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

enum class WalkOrder {
    ChildrenFirst, // each child's walk in the children's order, then the object
    SelfFirst,     // the object, then each child's walk
};

// Calls the callback on every object of the walk; the first nonzero result
// stops it and is returned, else 0. The children of an object are read when
// the walk reaches it, before any of them is given to the callback.
int32_t model_walk(void* root, ModelCallback callback, void* client_data, ModelIterator children, WalkOrder order);

} // namespace fen
