#include "parsing/origin_place.h"

#include "model/model.h"

namespace fen {

void origin_place(Origin* object, File* file, int32_t line)
{
    Origin_set_file(object, file);
    Origin_set_line(object, static_cast<uint32_t>(line));
}

} // namespace fen
