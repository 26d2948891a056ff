// Bodies waiting for the instrumentation modules; only what the lexer, the
// preprocessor and the function metrics call.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct StrBuf;

// Instrumentation.
extern int instrumenting;
extern FILE* inst_file;
extern StrBuf* inst_text;
extern int32_t mcdc_active;
extern int32_t decision_id;
extern int32_t max_conditions;
extern int32_t max_decision_number;
void instgen_flush(StrBuf* buffer);
void instgen_function_end();
void instgen_close_brace();

} // namespace fen
