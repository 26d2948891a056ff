/*
 * Answers control numbering calls with fixed values, 1 for the current number and 0 for the other
 * results, and frees the heap text it is handed.
 */
#include "frontend/ctl.h"

#include <cstdlib>

namespace fen {

void ctl_listing_init() {}
void ctl_reset_number() {}
int32_t ctl_current_number() { return 1; }
int32_t ctl_line(CtlKind, const char*, int32_t) { return 0; }
// Ownership of selector_text passes to this call, so the caller must not use or free it
// afterwards.
void ctl_switch_push(char* selector_text) { std::free(selector_text); }
int32_t ctl_switch_pop(int32_t) { return 0; }
int32_t ctl_case_label(char* label_text, int32_t) {
    std::free(label_text);
    return 0;
}
int32_t ctl_default_label(int32_t) { return 0; }
int32_t ctl_case_flush() { return 0; }
void ctl_switch_reset() {}

} // namespace fen
