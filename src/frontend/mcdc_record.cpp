/*
 * Stores no MC/DC rows; appending still takes over the vector text and frees it.
 */
#include "frontend/mcdc_record.h"

#include <cstdlib>

namespace fen {

McdcRowArray mcdc_rows;

McdcRecord* mcdc_record_new() { return nullptr; }
void mcdc_record_free(void*) {}
void mcdc_record_append(int32_t, char* vector, int32_t, int32_t, int32_t) { std::free(vector); }

} // namespace fen
