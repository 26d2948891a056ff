#include "options.h"

#include <string_view>

namespace fen {

namespace {

bool starts_with(std::string_view word, std::string_view prefix) {
    return word.substr(0, prefix.size()) == prefix;
}

} // namespace

bool fpopt_parse(int argc, const char* const* argv, FpOptions& options, std::string& error) {
    // The last two words are fixed whatever the options hold, so the options never swallow them.
    if (argc < 3) {
        error = "usage: full_prepro [options] source output";
        return false;
    }
    options.source = argv[argc - 2];
    options.output = argv[argc - 1];
    const int option_end = argc - 2;
    for (int i = 1; i < option_end; ++i) {
        std::string_view word = argv[i];
        auto next_word = [&](std::string& into) {
            if (i + 1 < option_end) into = argv[++i];
        };
        if (word == "-dial") {
            next_word(options.dialect);
        } else if (word == "-ddef") {
            next_word(options.definitions_file);
        } else if (word == "-mac") {
            next_word(options.macro_list_file);
        } else if (word == "-trigraphs") {
            options.trigraphs = true;
        } else if (word == "-$") {
            options.dollar_in_identifiers = false;
        } else if (word == "-mode=exp") {
            options.expand_listed_only = false;
        } else if (word == "-mode=noexp") {
            options.expand_listed_only = true;
        } else if (word.size() > 2 && (starts_with(word, "-D") || starts_with(word, "-U"))) {
            options.macros.push_back({word[1] == 'D', std::string(word.substr(2))});
        } else if (word.size() > 2 && starts_with(word, "-I")) {
            options.include_dirs.emplace_back(word.substr(2));
        }
        // Every other word is a compiler option that means nothing to a preprocessor of this kind.
    }
    return true;
}

} // namespace fen
