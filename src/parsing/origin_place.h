// Gives a located model object the file and line of the token it stands for.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

void origin_place(Origin* object, File* file, int32_t line);

} // namespace fen
