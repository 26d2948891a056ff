#include "dialect.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <clang/Basic/LangOptions.h>

namespace fen {

namespace {

struct FamilyPrefix {
    std::string_view prefix; // lower case; the first matching row wins
    DialectFamily family;
};

constexpr FamilyPrefix kFamilies[] = {
    {"gnu", DialectFamily::Gnu},        {"c99", DialectFamily::Iso99},
    {"msc", DialectFamily::Microsoft},  {"microsoft_", DialectFamily::Microsoft},
    {"diab", DialectFamily::Microsoft},
};

} // namespace

DialectFamily fpdial_family(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const FamilyPrefix& row : kFamilies)
        if (std::string_view(lower).substr(0, row.prefix.size()) == row.prefix) return row.family;
    return DialectFamily::Iso89;
}

void fpdial_lang_options(DialectFamily family, bool trigraphs, bool dollar_in_identifiers, clang::LangOptions& opts) {
    opts.C99 = family != DialectFamily::Iso89;
    opts.Digraphs = true;
    opts.HexFloats = opts.C99;
    opts.GNUMode = family == DialectFamily::Gnu;
    opts.GNUKeywords = opts.GNUMode;
    // Makes include names with backslashes work on this file system.
    opts.MicrosoftExt = family == DialectFamily::Microsoft;
    // The analyser reads // comments in every dialect.
    opts.LineComment = true;
    opts.Trigraphs = trigraphs;
    opts.DollarIdents = dollar_in_identifiers;
}

} // namespace fen
