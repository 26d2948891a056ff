// One run of full_prepro: the source preprocessed into the annotated output.
#pragma once

#include <cstdio>

#include "options.h"

namespace fen {

// Writes the output in every case; returns the exit status: 0 without errors (warnings allowed),
// 1 after an error, 2 when the output file cannot be written.
int fp_preprocess(const FpOptions& options, std::FILE* err);

} // namespace fen
