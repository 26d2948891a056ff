// Source captures: while a condition is read, the lexer appends its token
// texts as written (source capture) and as expanded (expanded capture).
#pragma once

namespace fen {

void capture_expanded_start();
void capture_source_start();
void capture_expanded_add(const char* text);
void capture_source_add(const char* text);
// arguments: the expansion's argument array (PpObjectLikeMark first when the
// macro has no argument list, else texts up to a NULL entry).
void capture_macro_call(const char* name, char** arguments);
// End the capture and return its text without its last character (the
// condition's closing token); valid until the next append. "" when the
// capture was not started.
const char* capture_source_take();
const char* capture_expanded_take();
// Both captures off (their buffers kept): at the start of an analyser call,
// so that a capture that error recovery left on is not carried over.
void capture_stop_all();
void capture_free();

} // namespace fen
