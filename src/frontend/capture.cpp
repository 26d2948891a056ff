/*
 * Accepts the capture calls without storing any text; both take functions return an empty string
 * literal, which the caller must not free.
 */
#include "frontend/capture.h"

namespace fen {

void capture_expanded_start() {}
void capture_source_start() {}
void capture_expanded_add(const char*) {}
void capture_source_add(const char*) {}
void capture_macro_call(const char*, char**) {}
const char* capture_source_take() { return ""; }
const char* capture_expanded_take() { return ""; }
void capture_stop_all() {}
void capture_free() {}

} // namespace fen
