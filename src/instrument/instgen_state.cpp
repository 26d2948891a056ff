/*
 * Holds the per-file instrumentation state and the basic token edits of a body's text buffer.
 */
#include "instrument/instgen_state.h"

#include <cstdlib>

#include "support/strbuf.h"

namespace fen {

InstState inst;

void instgen_begin_file() {
    std::free(inst.display_name);
    inst = InstState{};
}

void instgen_echo_token(const char* token, int32_t* begin, int32_t* end) {
    *begin = inst_text->end;
    strbuf_add(inst_text, token);
    *end = inst_text->end;
    // The blank stays outside the range: "foo" added at 10 gives 10 and 13, while the buffer ends
    // at 14.
    strbuf_add_char(inst_text, ' ');
}

void instgen_drop_closer() {
    strbuf_pop_char(inst_text);
    strbuf_pop_char(inst_text);
}

} // namespace fen
