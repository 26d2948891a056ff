// Bodies waiting for the function metrics, source capture and instrumentation
// modules; only what the lexer and the preprocessor call.
#include "frontend/frontend_pending.h"

namespace fen {

int32_t MACP = 0;
int32_t MACC = 0;
int in_function_body = 0;

namespace {

int32_t control_counters[19];

} // namespace

void ctr_add(int index, int32_t amount) {
    if (index > 0 && index < 19) control_counters[index] += amount;
}

int32_t ctr_get(int index) {
    return (index > 0 && index < 19) ? control_counters[index] : 0;
}

void capture_expanded_add(const char*) {}
void capture_source_add(const char*) {}
void capture_macro_call(const char*, char**) {}

int instrumenting = 0;
FILE* inst_file = nullptr;
StrBuf* inst_text = nullptr;

} // namespace fen
