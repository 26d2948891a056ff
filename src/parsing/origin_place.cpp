/*
 * Passes a token's signed line on as the unsigned one Origin_set_place takes.
 */
#include "parsing/origin_place.h"

#include "model/model.h"

namespace fen {

void origin_place(Origin* object, File* file, int32_t line) {
    Origin_set_place(object, file, static_cast<uint32_t>(line));
}

} // namespace fen
