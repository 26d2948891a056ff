// The instrumentation's state and the writers that the lexer, the analyser's
// per-file set-up and the actions share: the switch, the instrumented file,
// the text buffer of the function body being read, the words of the file
// being read (the function being defined, its decisions), and the writers
// and edits of the buffer and the file.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

struct InstFunc;
struct StrBuf;

extern int instrumenting;
extern FILE* inst_file; // NULL when the source's copy was refused
extern StrBuf* inst_text;

// The words of the file being read, reset with it.
struct InstState {
    InstFunc* function;           // record of the function being defined, NULL outside one
    char* display_name;           // of that function ("base/name" when file-local), owned
    int32_t mcdc_active;          // MC/DC probes in the function body being read
    int32_t logical_op_count;     // &&, || and ! read and not yet rendered by a probe
    int32_t in_decision;          // 1 only inside the decision block
    int32_t decision_context;     // node number of the statement whose condition is read
    int32_t decision_number = -1; // last decision probe of the statement; -1 for none
    int32_t decision_id;          // MC/DC descriptions written for the function
    int32_t max_conditions;
    int32_t max_decision_number;
    int32_t text_shift; // how far the last decision probe moved the text behind it
};

extern InstState inst;

// Per-file set-up: a fresh state (the display name of a function left open by
// the last file is freed).
void instgen_begin_file();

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
// A token of a function body into the text buffer, followed by a blank;
// *begin and *end take its place there.
void instgen_echo_token(const char* token, int32_t* begin, int32_t* end);
// Takes the buffer's last token back, a closing brace or parenthesis and its
// blank, which the probes write again in their own place.
void instgen_drop_closer();

// Empties the buffer (its text stays readable until the next append); the
// last decision probe's shift was measured in that text, so it goes too.
void instgen_clear_text(StrBuf* buffer);
// The buffer's text and a newline, then the buffer is emptied.
void instgen_flush(StrBuf* buffer);
void instgen_function_end();
void instgen_close_brace();

} // namespace fen
