// The File of every path the front end meets, made on first use, and the
// comments recorded on a File in line order.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

File* file_of_path(const char* path);
void file_comment_add(File* file, int32_t line, int32_t line_count);

} // namespace fen
