/*
 * Checks the rewriting of #if and #elif lines before preprocessing, and the parsing of #assert and
 * #unassert. fpif_rewrite returns a value only when it changed something; otherwise the source can
 * be used as it is. Rewritten text keeps its number of lines, so later positions stay right.
 */
#include "if_lines.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(IfLines, PredicateTestsBecomeTheirMacrosAndLinesStay) {
    // The macro name is taken from the function itself, so the cases do not depend on how it is
    // spelled. Blanks inside a test do not count: machine ( x 86 ) and machine(x86) share one
    // macro.
    const std::string m = fpif_predicate_macro("machine(x86)");
    struct Case {
        std::string source;
        std::optional<std::string> rewritten;
    } cases[] = {
        {"#if #machine(x86)\n", "#if " + m + "\n"},
        {"  #  elif !# machine ( x 86 ) /* # c(d) */\n",
         "  #  elif !" + fpif_predicate_macro("machine(x86)") + " /* # c(d) */\n"},
        // A splice inside the test: the line it took stays, empty, after the directive.
        {"#if 1 || #machine(\\\nx86)\nint a;\n", "#if 1 || " + m + "\n\nint a;\n"},
        {"%:if #machine(x86)\n", "%:if " + m + "\n"},
        // The directive may follow a comment or a splice, and a splice may split the digraph.
        {"/* c */ #if #machine(x86)\n", "/* c */ #if " + m + "\n"},
        {"\\\n#if #machine(x86)\n", "#if " + m + "\n\n"},
        {"#if %\\\n:machine(x86)\n", "#if " + m + "\n\n"},
        // Not a test: other directives, text, comments and malformed tests.
        {"#ifdef X\n#define Y #machine(x86)\nint z = '#';\n", std::nullopt},
        {"/*\n#if #machine(x86)\n*/\n", std::nullopt},
        {"#if #machine\n#if # (x)\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto lines = fpif_rewrite(c.source);
        // Asserted rather than expected, because the value is dereferenced below.
        ASSERT_EQ(lines.has_value(), c.rewritten.has_value()) << c.source;
        if (lines) {
            EXPECT_EQ(lines->text, *c.rewritten) << c.source;
            EXPECT_TRUE(lines->too_deep.empty());
        }
    }
}

// Parentheses, unary operators and conditionals all count as nesting, also when mixed, while long
// chains of binary operators do not.
TEST(IfLines, ExpressionsNestedTooDeeplyAreRefused) {
    const auto deep = [](const std::string& one) {
        std::string s;
        // The loop includes the limit, so each string holds kIfNestingLimit + 1 copies, one level
        // too many.
        for (int i = 0; i <= kIfNestingLimit; ++i) s += one;
        return s;
    };
    struct Case {
        std::string expression;
        bool refused;
    } cases[] = {
        {deep("(") + "1" + deep(")"), true},
        {deep("!") + "1", true},
        {deep("-") + "1", true},
        {deep("1 ? ") + "1" + deep(" : 0"), true},
        {"!(" + deep("(") + "1" + deep(")") + ")", true},
        // Flat expressions are not nested however long they are.
        {"0" + deep(" || defined(X)"), false},
        {"1" + deep(" - 1"), false},
        {deep("!1 || "), false},
    };
    for (const Case& c : cases) {
        const std::string source = "int a;\n#if 0\n#elif \\\n" + c.expression + "\nint b;\n#endif\n";
        const auto lines = fpif_rewrite(source);
        // An accepted expression holds no predicate test, so nothing is rewritten and no value
        // comes back.
        EXPECT_EQ(lines.has_value(), c.refused) << c.expression.substr(0, 20);
        if (lines) {
            EXPECT_EQ(lines->text, "int a;\n#if 0\n#elif 0\n\nint b;\n#endif\n");
            // The line recorded is that of the directive, not of the expression.
            EXPECT_EQ(lines->too_deep, std::vector<unsigned>{3});
        }
    }
}

// The predicate comes back without blanks or trailing text. A malformed #assert is still
// recognised, with an empty predicate, while #assertion must not match by its prefix.
TEST(IfLines, AssertDirectives) {
    struct Case {
        const char* line;
        std::optional<AssertDirective> expected;
    } cases[] = {
        {"#assert machine ( x86 (64) )", AssertDirective{true, "machine(x86(64))"}},
        {" # unassert cpu(i386) trailing", AssertDirective{false, "cpu(i386)"}},
        {"#assert machine", AssertDirective{true, ""}},
        {"#assertion machine(x)", std::nullopt},
        {"#define assert(x) x", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto directive = fpif_assert_directive(c.line);
        // Both sides must agree on presence before either value is read.
        ASSERT_EQ(directive.has_value(), c.expected.has_value()) << c.line;
        if (directive) {
            EXPECT_EQ(directive->assert, c.expected->assert) << c.line;
            EXPECT_EQ(directive->predicate, c.expected->predicate) << c.line;
        }
    }
}

} // namespace
} // namespace fen
