// The File of every path the front end meets, made on first use, and the
// comments recorded on a File in line order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/model_classes.h"

namespace fen {

File* file_of_path(const char* path);
// The handles a model gave back, each with its File.
using GivenHandles = std::vector<std::pair<File*, uint16_t>>;
// The handles of a model that only waits to be deleted go back to the run,
// for the Files made after it: nothing of that model is looked up by file
// again, unless they are lent to it.
GivenHandles file_handles_give_back(Application* model);
// Each File of given holds its handle again, until file_handles_return hands
// back to their holders what the returned value displaced.
std::vector<uintptr_t> file_handles_lend(const GivenHandles& given);
void file_handles_return(const GivenHandles& given, const std::vector<uintptr_t>& displaced);
void file_comment_add(File* file, int32_t line, int32_t line_count);

} // namespace fen
