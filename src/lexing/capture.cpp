/*
 * Keeps two independent captures of a condition's text, each a switch and a buffer made on first
 * use and reused later. The start calls switch a capture on, the add calls append while it is on
 * and do nothing otherwise, and the take calls switch it off and hand out the text. Macro calls go
 * to the source capture alone.
 */
#include "lexing/capture.h"

#include "instrument/instgen_state.h"
#include "preprocessor/pp_args.h"
#include "support/strbuf.h"

namespace fen {

namespace {

struct Capture {
    int on;
    StrBuf* buffer;
};

Capture source_capture;
Capture expanded_capture;

void start(Capture& capture) {
    if (!capture.buffer) capture.buffer = strbuf_new(512);
    // A capture left on by error recovery must not prefix the next condition.
    if (!capture.on) strbuf_rewind(capture.buffer);
    capture.on = 1;
}

void add(Capture& capture, const char* text) {
    if (capture.on && text) strbuf_add(capture.buffer, text);
}

const char* take(Capture& capture) {
    if (!capture.on) return "";
    // The lexer has added the closing token by now: "a && b)" becomes "a && b".
    strbuf_pop_char(capture.buffer);
    const char* text = strbuf_text(capture.buffer);
    capture.on = 0;
    // The caller still reads text after this, so clearing must leave the bytes in place.
    strbuf_clear(capture.buffer);
    // A decision probe's shift does not outlive the condition it was made in.
    text_shift = 0;
    return text;
}

} // namespace

void capture_expanded_start() {
    start(expanded_capture);
}

void capture_source_start() {
    start(source_capture);
}

void capture_expanded_add(const char* text) {
    add(expanded_capture, text);
}

void capture_source_add(const char* text) {
    add(source_capture, text);
}

void capture_macro_call(const char* name, char** arguments) {
    if (!source_capture.on) return;
    add(source_capture, name);
    // The mark is known by its address, not its text. For an object-like macro the name is all
    // there is to add; with arguments a and b the capture gets "MAX(a, b)", with an empty array
    // "F()".
    if (!arguments || arguments[0] == PpObjectLikeMark) return;
    strbuf_add_char(source_capture.buffer, '(');
    for (char** argument = arguments; *argument; ++argument) {
        if (argument != arguments) strbuf_add(source_capture.buffer, ", ");
        strbuf_add(source_capture.buffer, *argument);
    }
    strbuf_add_char(source_capture.buffer, ')');
}

const char* capture_source_take() {
    return take(source_capture);
}

const char* capture_expanded_take() {
    return take(expanded_capture);
}

void capture_stop_all() {
    source_capture.on = 0;
    expanded_capture.on = 0;
}

void capture_free() {
    capture_stop_all();
    strbuf_free(source_capture.buffer);
    strbuf_free(expanded_capture.buffer);
    source_capture.buffer = nullptr;
    expanded_capture.buffer = nullptr;
}

} // namespace fen
