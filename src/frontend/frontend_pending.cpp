// Bodies waiting for the instrumentation modules; only what the lexer, the
// preprocessor and the function metrics call.
#include "frontend/frontend_pending.h"

namespace fen {

int instrumenting = 0;
FILE* inst_file = nullptr;
StrBuf* inst_text = nullptr;
int32_t mcdc_active = 0;
int32_t decision_id = 0;
int32_t max_conditions = 0;
int32_t max_decision_number = 0;

void instgen_flush(StrBuf*) {}
void instgen_function_end() {}
void instgen_close_brace() {}

} // namespace fen
