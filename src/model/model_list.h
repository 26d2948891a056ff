// The two walkers under every iterator over an intrusive list; the link
// offset is the position of the elements' next-reference for that list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// Reads each element's link before the callback, which may delete the element.
int32_t model_list_foreach(ModelCallback callback, void* client_data, void* first, size_t link_offset);
// Reads each element's link after the callback.
int32_t model_list_visit(ModelCallback callback, void* client_data, void* first, size_t link_offset);

} // namespace fen
