#include "instrument/instgen_nest.h"

#include <vector>

#include "instrument/instgen_state.h"
#include "metrics/metrics.h"
#include "support/strbuf.h"

namespace fen {

namespace {

constexpr int32_t NestCapacity = 256;

// One per statement expression being read; NULL where nothing is instrumented.
std::vector<StrBuf*> nests;

void write_out(StrBuf* nest) {
    instgen_write(strbuf_text(nest));
    strbuf_free(nest);
}

} // namespace

void instgen_nest_begin() {
    if (!instrumenting) return;
    if (!inst_file || !inst_text || !in_function_body) {
        nests.push_back(nullptr);
        return;
    }
    StrBuf* nest = strbuf_new(NestCapacity);
    strbuf_add(nest, strbuf_text(inst_text));
    instgen_clear_text(inst_text);
    nests.push_back(nest);
}

void instgen_nest_end() {
    if (nests.empty()) return;
    StrBuf* nest = nests.back();
    nests.pop_back();
    if (!nest) return;
    strbuf_add(nest, strbuf_text(inst_text));
    instgen_clear_text(inst_text);
    strbuf_add(inst_text, strbuf_text(nest));
    strbuf_free(nest);
}

void instgen_nest_unwind() {
    // The innermost is written into the one around it, the outermost into the file.
    while (!nests.empty()) {
        StrBuf* nest = nests.back();
        nests.pop_back();
        if (nest) write_out(nest);
    }
}

StrBuf* instgen_nest_target() {
    return nests.empty() ? nullptr : nests.back();
}

} // namespace fen
