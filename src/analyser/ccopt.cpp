#include "analyser/ccopt.h"

#include <cstring>

#include "analyser/job.h"
#include "support/strbuf.h"

namespace fen {

namespace {

constexpr int32_t InitialCapacity = 8192;

} // namespace

void ccopt_add(const char* word) {
    if (!analysis_job.compiler_options) analysis_job.compiler_options = strbuf_new(InitialCapacity);
    StrBuf* options = analysis_job.compiler_options;
    if (std::strchr(word, ' ')) {
        strbuf_add_quoted(options, word, '"', ' ');
    } else {
        strbuf_add_word(options, word);
    }
}

const char* ccopt_text() {
    return analysis_job.compiler_options ? strbuf_text(analysis_job.compiler_options) : "";
}

} // namespace fen
