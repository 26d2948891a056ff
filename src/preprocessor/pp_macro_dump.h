// The macro dump of instrumentation: the raw text of #define lines and the
// names of #undef lines, copied to the instrumented output.
#pragma once

namespace fen {

// Takes each directive of the dump, its line without the newline.
using PpMacroDumpSink = void (*)(const char* line);

void pp_set_macro_dump(PpMacroDumpSink sink);
// 1 when a sink is set and instrumentation is on.
int pp_macro_dump_active();
// Recording of what the raw reader takes, between begin and end.
void pp_macro_dump_begin();
// Writes "#define " and the recorded text, then empties the record.
void pp_macro_dump_end_define();
void pp_macro_dump_undef(const char* name);

// Set while a #define is recorded for a sink; the raw reader hands
// its characters to pp_macro_dump_char only then.
extern bool pp_macro_dump_recording;

// The characters the raw reader takes and gives back while recording.
void pp_macro_dump_char(int c);
void pp_macro_dump_unget();
void pp_macro_dump_reset();

} // namespace fen
