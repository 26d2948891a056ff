// Enumerators: each one's symbol joins the tag scope as soon as it is read,
// so later enumerator values can name it.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

EnumValue* enumerator_new(const char* name, Expression* value, File* file, int32_t line);

// The newer enumerator becomes the head of the list; nothing on one side
// gives the other.
EnumValue* enumerator_list_link(EnumValue* list, EnumValue* newer);

} // namespace fen
