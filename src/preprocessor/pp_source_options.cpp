/*
 * Keeps one options object that each set replaces whole, so references handed out earlier show the
 * new values.
 */
#include "preprocessor/pp_source_options.h"

#include <utility>

namespace fen {

namespace {

PpOptions options;

} // namespace

const PpOptions& pp_source_options() {
    return options;
}

void pp_set_source_options(PpOptions given) {
    options = std::move(given);
}

} // namespace fen
