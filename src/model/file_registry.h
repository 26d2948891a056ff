// The File of every path the front end meets, made on first use, and the
// comments recorded on a File in line order.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

File* file_of_path(const char* path);
// The handles of a model that only waits to be deleted go back to the run,
// for the Files made after it: nothing of that model is looked up by file again.
void file_handles_give_back(Application* model);
void file_comment_add(File* file, int32_t line, int32_t line_count);

} // namespace fen
