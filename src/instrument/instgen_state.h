// The instrumentation state that the lexer, the preprocessor's macro dump, the
// function metrics and the actions share: the switch, the instrumented file,
// the text buffer of the function body being read, the per-function MC/DC
// counts, and the writers that put the buffer and the function's closing
// probe into the file.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct StrBuf;

extern int instrumenting;
extern FILE* inst_file; // NULL when the source's copy was refused
extern StrBuf* inst_text;
extern int32_t mcdc_active;
extern int32_t decision_id;
extern int32_t max_conditions;
extern int32_t max_decision_number;
extern int32_t text_shift; // how far the last decision probe moved the text behind it

// The copy's writers; each does nothing while the source has no copy.
// Straight to the file: what stands outside function bodies.
void instgen_write_file(const char* text);
// A probe's text: into the innermost statement expression being read, else
// to the file.
void instgen_write(const char* text);
// Text of the source that the lexer passes on (a token, a skipped sequence):
// into the text buffer inside a function body, else to the file.
void instgen_echo(const char* text);
// A directive the copy keeps (its line, without the newline): on a line of
// its own, in its place among the tokens.
void instgen_directive(const char* line);

// Empties the buffer (its text stays readable until the next append); the
// last decision probe's shift was measured in that text, so it goes too.
void instgen_clear_text(StrBuf* buffer);
// The buffer's text and a newline, then the buffer is emptied.
void instgen_flush(StrBuf* buffer);
void instgen_function_end();
void instgen_close_brace();

} // namespace fen
