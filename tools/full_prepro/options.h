// The command line of full_prepro: the analyser's fixed options, then the job's preprocessor options,
// then the source and the output file.
#pragma once

#include <string>
#include <vector>

namespace fen {

// A -D or -U option, kept in command-line order because a later one overrides an earlier one.
struct MacroOption {
    bool define;      // -D when true, -U when false
    std::string text; // "name" or "name=value"
};

struct FpOptions {
    std::string source; // spelled as given: it names the first line marker
    std::string output;
    std::string dialect = "ansi";
    bool trigraphs = false;
    bool dollar_in_identifiers = true;
    std::string definitions_file;    // empty: no predefined macros at all
    bool expand_listed_only = false; // -mode=noexp
    std::string macro_list_file;     // empty: looked for as the analyser does
    std::vector<MacroOption> macros;
    std::vector<std::string> include_dirs;
};

// Fills options from argv; false with a message when the words cannot name a source and an output.
bool fpopt_parse(int argc, const char* const* argv, FpOptions& options, std::string& error);

} // namespace fen
