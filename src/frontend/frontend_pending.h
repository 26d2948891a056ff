// Bodies waiting for the function metrics, source capture and instrumentation
// modules; only what the lexer and the preprocessor call.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct StrBuf;

// Function metrics and control counters.
extern int32_t MACP; // macro uses with an argument list
extern int32_t MACC; // macro uses without one
extern int in_function_body;
inline constexpr int CTR_LC_PARSE = 18;
void ctr_add(int index, int32_t amount);
int32_t ctr_get(int index);

// Source capture.
void capture_expanded_add(const char* text);
void capture_source_add(const char* text);
void capture_macro_call(const char* name, char** arguments);

// Instrumentation.
extern int instrumenting;
extern FILE* inst_file;
extern StrBuf* inst_text;

} // namespace fen
