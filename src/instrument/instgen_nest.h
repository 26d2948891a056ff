// Statement expressions in instrumented function bodies. The statements inside
// one flush the text buffer and write their probes, which would put the text of
// the statement around it (a return's exit probe, a call probe around the
// statement expression) out of order. While one is read, what would go to the
// instrumented file goes to a buffer of its own, which starts with the text
// read before it; at its end that buffer goes back in front of the text buffer,
// so the enclosing statement's text is whole again.
#pragma once

namespace fen {

struct StrBuf;

void instgen_nest_begin();
void instgen_nest_end();
// Statement expressions left open by error recovery: what they hold is written
// out in order, and the text buffer is kept.
void instgen_nest_unwind();
// Where the file's writes go while a statement expression is read; NULL for the file.
StrBuf* instgen_nest_target();

} // namespace fen
