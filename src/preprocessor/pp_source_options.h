// What the preprocessor must know of the run for the source it reads: the
// layer above sets it once per source, before the source is opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fen {

// An outside preprocessor option: as the command's text shows it, and as the
// program gets it.
struct PpOptionWord {
    std::string shown;
    std::string given;
};

struct PpOptions {
    std::string dialect; // the selected dialect's name
    std::optional<std::string> definitions_file;
    std::optional<std::string> macro_file;
    int macro_mode = 1; // 0: no macro is expanded
    std::vector<PpOptionWord> option_words;
    std::optional<std::string> source; // the source being analysed
    bool instrumenting = false;
};

const PpOptions& pp_source_options();
void pp_set_source_options(PpOptions options);

} // namespace fen
