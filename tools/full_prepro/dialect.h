// The language options of a compiler dialect, as far as a preprocessor sees them.
#pragma once

#include <string>

namespace clang {
class LangOptions;
}

namespace fen {

enum class DialectFamily { Iso89, Iso99, Gnu, Microsoft };

// The family of a dialect name (any case); unknown names are ISO C90, as the analyser assumes.
DialectFamily fpdial_family(const std::string& name);

// Sets the options of the family; trigraphs and '$' are the command line's own switches.
void fpdial_lang_options(DialectFamily family, bool trigraphs, bool dollar_in_identifiers, clang::LangOptions& opts);

} // namespace fen
