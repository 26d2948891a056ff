/*
 * Gathers the characters of a #define into one buffer and hands finished directive lines to a
 * sink. A record is opened by pp_macro_dump_begin, edited by pp_macro_dump_char and
 * pp_macro_dump_unget, then closed and sent by pp_macro_dump_end_define, while #undef lines are
 * built and sent at once. All of them work on the single dump state.
 */
#include "preprocessor/pp_macro_dump.h"

#include <string>

#include "preprocessor/pp_source_options.h"

namespace fen {

namespace {

constexpr size_t DumpBufferSize = 8192;

struct MacroDump {
    PpMacroDumpSink sink = nullptr;
    bool recording = false;
    std::string text;
};

MacroDump dump;

void update_recording() {
    // The flag needs both a record and a sink, so whatever changes either one calls this
    // afterwards.
    pp_macro_dump_recording = dump.recording && dump.sink;
}

} // namespace

bool pp_macro_dump_recording = false;

void pp_set_macro_dump(PpMacroDumpSink sink) {
    dump.sink = sink;
    dump.text.clear();
    dump.text.reserve(DumpBufferSize);
    update_recording();
}

int pp_macro_dump_active() {
    return dump.sink && pp_source_options().instrumenting ? 1 : 0;
}

void pp_macro_dump_begin() {
    dump.recording = true;
    dump.text.clear();
    update_recording();
}

void pp_macro_dump_end_define() {
    if (!dump.recording) return;
    dump.recording = false;
    update_recording();
    if (dump.sink) dump.sink(("#define " + dump.text).c_str());
    dump.text.clear();
}

void pp_macro_dump_undef(const char* name) {
    if (pp_macro_dump_active()) dump.sink((std::string("#undef ") + name).c_str());
}

void pp_macro_dump_char(int c) {
    if (pp_macro_dump_recording) dump.text.push_back(static_cast<char>(c));
}

void pp_macro_dump_unget() {
    if (pp_macro_dump_recording && !dump.text.empty()) dump.text.pop_back();
}

void pp_macro_dump_reset() {
    dump.sink = nullptr;
    dump.recording = false;
    update_recording();
    // Swapping with an empty string gives the reserved memory back, which clear() would keep.
    std::string().swap(dump.text);
}

} // namespace fen
