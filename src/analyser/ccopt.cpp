/*
 * Keeps the line's compiler option words in analysis_job, in order, until job_free clears them.
 */
#include "analyser/ccopt.h"

#include "analyser/job.h"

namespace fen {

void ccopt_add(const char* word) {
    analysis_job.compiler_options.emplace_back(word);
}

const std::vector<std::string>& ccopt_words() {
    return analysis_job.compiler_options;
}

} // namespace fen
