// The #if and #elif lines of a source as the analyser's own preprocessor reads them: a predicate
// test "#name(answer)" asks whether that assertion holds, and an expression nested deeper than the
// preprocessor library can recurse is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

// The nesting of an #if expression (parentheses, unary operators, conditional operators) that is
// still evaluated; a deeper one is refused.
constexpr int kIfNestingLimit = 50000;

struct IfLines {
    std::string text;               // the source with its #if and #elif lines rewritten
    std::vector<unsigned> too_deep; // the lines where the directives of refused expressions begin
};

// The source with each predicate test of its #if and #elif lines replaced by the name of the
// macro that stands for the assertion, and each expression nested too deeply by 0 (its lines kept
// as empty lines); nullopt when there is nothing to rewrite.
std::optional<IfLines> fpif_rewrite(std::string_view source);

// The macro defined while the assertion holds; the predicate's blanks do not count.
std::string fpif_predicate_macro(std::string_view predicate);

struct AssertDirective {
    bool assert;           // #assert, else #unassert
    std::string predicate; // "name(answer)", or empty when malformed
};

// An #assert or #unassert line (splices joined, comments removed); nullopt for any other line.
std::optional<AssertDirective> fpif_assert_directive(std::string_view line);

} // namespace fen
