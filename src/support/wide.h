// Conversions between multibyte and wide texts under the current locale.
// Results are malloc'd: release them with free.
#pragma once

#include <cstddef>

namespace fen {

// NULL for NULL and for text that is not valid in the locale.
wchar_t* str_to_wide(const char* text);
char* wide_to_str(const wchar_t* text);
// count + 1 entries, the last NULL; an entry that does not convert is NULL too.
char** wide_vector_to_str(int count, const wchar_t* const* texts);

} // namespace fen
