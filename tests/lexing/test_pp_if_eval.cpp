// The #if evaluator: values, precedence, skipped operands, the messages of bad
// expressions (which make the condition true), sizeof, _argt$ and predicates.
#include "own_pp_fixture.h"

#include <climits>
#include <iterator>
#include <string>

#include "preprocessor/pp_if_eval.h"
#include "preprocessor/pp_macro.h"

namespace fen::test {
namespace {

// Evaluates #if expressions by pushing the text and calling pp_if_eval() directly, with no #if
// line around it. The results are signed 32-bit numbers. A reported syntax error makes the whole
// result 1, while a zero divisor or an unsupported sizeof or _argt$ only warns and counts as 0.
// The table tests call restart() before each row so that its reports are its own; the later tests
// keep macros, sizes or predicates across several evaluations.
class IfTest : public OwnPpTest {
protected:
    int32_t eval(const std::string& expression) {
        // The newline ends the expression; pp_if_eval() stops in front of it.
        push_text(expression + "\n");
        return pp_if_eval();
    }
};

// The value is compared in rows with a message too; the severity is compared only there, so the 0
// in the other rows is a filler.
struct IfCase {
    const char* expression;
    int32_t value;
    const char* message; // "" for none
    int severity;
};

constexpr int W = SEV_WARNING;
constexpr int E = SEV_ERROR;

// Precedence is that of C: 1 | 2 ^ 3 is 1 | 1 = 1, and 6 & 3 ^ 1 is 2 ^ 1 = 3. Arithmetic wraps at
// 32 bits, so 2147483647 + 1 is negative, and the lowest number divided by -1 gives itself with
// remainder 0. A shift count is taken modulo 32: 1 << 33 is 1 << 1 = 2.
TEST_F(IfTest, ValuesAndMessages) {
    standard_mode();
    // Each further character of a constant is shifted up by 8 bits: 'ab' is 97 + (98 << 8) =
    // 25185. A hex escape is not cut to a byte, so \x141 counts 321. Operands that && , || and ?:
    // skip give no message; "0 && @" is silent as well, yet its value is 1. The factor 100 keeps
    // two _argt$ results apart: 312 is 3 and 12, 1102 is 11 and 2.
    const IfCase cases[] = {
        {"1 | 2 ^ 3", 1, "", 0},
        {"6 & 3 ^ 1", 3, "", 0},
        {"~1", -2, "", 0},
        {"!0", 1, "", 0},
        {"-1 < 0", 1, "", 0},
        {"1 << 33", 2, "", 0},
        {"-8 >> 1", -4, "", 0},
        {"(2 + 3) * 2 - 7 % 4", 7, "", 0},
        {"2147483647 + 1 < 0", 1, "", 0},
        {"(-2147483647 - 1) / -1 == -2147483647 - 1", 1, "", 0},
        {"(-2147483647 - 1) % -1", 0, "", 0},
        {"!!5", 1, "", 0},
        {"- -1", 1, "", 0},
        {"-~0", 1, "", 0},
        {"+3", 3, "", 0},
        {"(long)1", 1, "", 0},
        {"(int)!0", 1, "", 0},
        {"1 ? 2 : 0 ? 3 : 4", 2, "", 0},
        {"0 ? 1 : 0 ? 3 : 4", 4, "", 0},
        {"1 ? 0 ? 5 : 6 : 7", 6, "", 0},
        {"'ab'", 'a' + ('b' << 8), "", 0},
        {"'\\n' + '\\x41' + '\\101' + '\\''", 10 + 65 + 65 + 39, "", 0},
        {"''", 0, "", 0},
        {"'\\x141' + 'a\\xfff'", 0x141 + 'a' + (0xfff << 8), "", 0},
        {"0x10 + 010 + 10UL + 0XfF", 16 + 8 + 10 + 255, "", 0},
        {"1 \\\n + 1", 2, "", 0},
        {"UNKNOWN", 0, "", 0},
        {"1 / 0", 0, "divide by zero in #if, zero result assumed", W},
        {"1 % 0", 0, "mod by zero in #if, zero result assumed", W},
        {"0 && (1 / 0)", 0, "", 0},
        {"1 || 1 / 0", 1, "", 0},
        {"0 ? 1 / 0 : 2", 2, "", 0},
        {"1 ? 2 : 1 ? 1 / 0 : 3", 2, "", 0},
        {"0 ? (1 ? 1 / 0 : 2) : 3", 3, "", 0},
        {"1 ? (1 ? 2 : 1 / 0) : 3", 2, "", 0},
        {"0 ? 1 : (1 ? 1 / 0 : 2)", 0, "divide by zero in #if, zero result assumed", W},
        {"0 && @", 1, "", 0},
        {"1 ?", 1, "operator end of expression in incorrect context", E},
        {"0 ? 2", 1, "misplaced '?' or ':', previous operator is ?", E},
        {"1 : 2", 1, "misplaced '?' or ':', previous operator is (none)", E},
        {"\"x\"", 1, "can't use a string in an #if", E},
        {"0 +", 1, "operator end of expression in incorrect context", E},
        {"0 * * 1", 1, "operator * in incorrect context", E},
        {"0 = 1", 1, "= not allowed in #if", E},
        {"0 1", 1, "misplaced constant in #if", E},
        {"(0", 1, "unbalanced paren's, op is \"end of expression\"", E},
        {"0 @ 1", 1, "illegal character '@' in #if", E},
        {"0 \x01", 1, "illegal character (1 decimal) in #if", E},
        {"0 , 0", 1, "syntax error : unknown operator", E},
        {"0 \\ 1", 1, "Unexpected \\ in #if", E},
        {"defined(", 1, "bad #if ... defined() syntax", E},
        {"defined(X", 1, "bad #if ... defined() syntax", E},
        {"'a", 1, "unterminated character constant in #if", E},
        {"sizeof(long) + sizeof(char *) + sizeof(unsigned short int)", 4 + 4 + 2, "", 0},
        {"sizeof(double) + sizeof(int (*)()) + sizeof(void *) + sizeof(unsigned)", 8 + 4 + 4 + 4, "", 0},
        {"sizeof(struct x)", 0, "not supported #if ... sizeof() syntax (replaced by __ON_SIZEOF_NOT_SUPPORTED__)", W},
        {"sizeof(long double)", 0, "not supported #if ... sizeof() syntax (replaced by __ON_SIZEOF_NOT_SUPPORTED__)",
         W},
        {"sizeof(int ()) + 5", 5, "not supported #if ... sizeof() syntax (replaced by __ON_SIZEOF_NOT_SUPPORTED__)", W},
        {"sizeof(int (*)(int)) + 5", 5,
         "not supported #if ... sizeof() syntax (replaced by __ON_SIZEOF_NOT_SUPPORTED__)", W},
        {"sizeof(short char) + 1", 1, "not supported #if ... sizeof() syntax (replaced by __ON_SIZEOF_NOT_SUPPORTED__)",
         W},
        {"_argt$(unsigned short) * 100 + _argt$(char *)", 312, "", 0},
        {"_argt$(long double) * 100 + _argt$(signed char)", 1102, "", 0},
        {"_argt$(void)", 0, "not supported #if ... argt$() syntax (replaced by __ON_ARGTDOLLAR_NOT_SUPPORTED__)", W},
    };
    for (const IfCase& c : cases) {
        SCOPED_TRACE(c.expression);
        restart();
        // A warning does not stop the evaluation: sizeof(int ()) + 5 takes 0 for the sizeof and
        // gives 5.
        EXPECT_EQ(eval(c.expression), c.value);
        if (*c.message) {
            // ASSERT, not EXPECT, because reports[0] is read next and must exist.
            ASSERT_EQ(reports.size(), 1u) << joined_messages();
            EXPECT_EQ(reports[0].message, c.message);
            EXPECT_EQ(reports[0].severity, c.severity);
        } else {
            EXPECT_TRUE(reports.empty()) << joined_messages();
        }
    }
}

// Every binary operator over the same operand pairs: ordered both ways,
// equal, negative, and values that only fit 32 bits unsigned (which read
// back as negative: the evaluator is signed throughout, u suffix or not).
TEST_F(IfTest, EveryBinaryOperatorOverSignedAndUnsignedOperands) {
    standard_mode();
    // As signed numbers 0xFFFFFFFFu is -1 and 0x80000000 is -2147483648, which is why both compare
    // less than their partners.
    const char* const pairs[][2] = {
        {"1", "2"},  {"2", "1"}, {"2", "2"}, {"-3", "2"}, {"0xFFFFFFFFu", "1u"}, {"0x80000000", "0x7fffffff"},
        {"0", "-1"},
    };
    constexpr int32_t Min = INT32_MIN;
    struct OperatorRow {
        const char* op;
        int32_t values[7]; // one per pair, in order
    };
    // Division truncates toward zero, so -3 / 2 and -3 % 2 are both -1. A right shift keeps the
    // sign: -3 >> 2 is -1. Shift counts use their low five bits, so 0x7fffffff shifts by 31, which
    // turns 0x80000000 into 0 to the left and -1 to the right. The product of that pair wraps to
    // Min.
    const OperatorRow rows[] = {
        {"+", {3, 3, 4, -1, 0, -1, -1}},  {"-", {-1, 1, 0, -5, -2, 1, 1}}, {"*", {2, 2, 4, -6, -1, Min, 0}},
        {"/", {0, 2, 1, -1, -1, -1, 0}},  {"%", {1, 0, 0, -1, 0, -1, 0}},  {"<<", {4, 4, 8, -12, -2, 0, 0}},
        {">>", {0, 1, 0, -1, -1, -1, 0}}, {"&", {0, 0, 2, 0, 1, 0, 0}},    {"|", {3, 3, 2, -1, -1, -1, -1}},
        {"^", {3, 3, 0, -1, -2, -1, -1}}, {"==", {0, 0, 1, 0, 0, 0, 0}},   {"!=", {1, 1, 0, 1, 1, 1, 1}},
        {"<", {1, 0, 0, 1, 1, 1, 0}},     {"<=", {1, 0, 1, 1, 1, 1, 0}},   {">=", {0, 1, 1, 0, 0, 0, 1}},
        {">", {0, 1, 0, 0, 0, 0, 1}},     {"&&", {1, 1, 1, 1, 1, 1, 0}},   {"||", {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const OperatorRow& row : rows) {
        for (size_t i = 0; i < std::size(pairs); ++i) {
            // The blanks keep a minus operator apart from a negative operand: "0 - -1", not
            // "0--1".
            std::string expression = std::string(pairs[i][0]) + " " + row.op + " " + pairs[i][1];
            SCOPED_TRACE(expression);
            restart();
            EXPECT_EQ(eval(expression), row.values[i]);
            EXPECT_TRUE(reports.empty()) << joined_messages();
        }
    }
    // Negating the lowest number wraps back to itself.
    const IfCase unary[] = {
        {"-0x80000000", Min, "", 0}, {"+0xFFFFFFFFu", -1, "", 0}, {"~0xFFFFFFFFu", 0, "", 0},
        {"!0xFFFFFFFFu", 0, "", 0},  {"!-1", 0, "", 0},           {"0xFFFFFFFFu ? 2 : 3", 2, "", 0},
    };
    for (const IfCase& c : unary) {
        SCOPED_TRACE(c.expression);
        restart();
        EXPECT_EQ(eval(c.expression), c.value);
        EXPECT_TRUE(reports.empty()) << joined_messages();
    }
}

TEST_F(IfTest, TheNewlineStaysInTheInput) {
    push_text("1 + 2\nx");
    EXPECT_EQ(pp_if_eval(), 3);
    // The newline must still be there for whoever reads the rest of the line.
    EXPECT_EQ(pp_getc(), '\n');
}

TEST_F(IfTest, MacrosAreReplacedAndDefinedTestsNames) {
    options({"-DN=3", "-DE=", "-DBAR"});
    pp_def_macro("F", "x+1", 1);
    EXPECT_EQ(eval("N * 2"), 6);
    // An empty macro disappears and leaves just the 1.
    EXPECT_EQ(eval("E 1"), 1);
    EXPECT_EQ(eval("defined FOO || defined(BAR)"), 1);
    // The name after defined must not be replaced first: N would become 3 and no longer be a name.
    EXPECT_EQ(eval("defined FOO || defined(BAZ) || defined N"), 1);
    EXPECT_EQ(eval("defined FOO || defined(BAZ)"), 0);
    // The text x+1 holds no parameter mark, so the 3 is dropped; x is an unknown name and counts
    // 0, which gives 0 + 1.
    EXPECT_EQ(eval("F(3)"), 1);
    EXPECT_TRUE(reports.empty()) << joined_messages();
}

TEST_F(IfTest, PastedNames) {
    standard_mode();
    options({"-DABCD=5", "-DX12=7"});
    // The byte \x1e joins its neighbours into the one name ABCD. The literal is split because C
    // and D are hex digits and would otherwise belong to the escape.
    EXPECT_EQ(eval("AB\x1e"
                   "CD"),
              5);
    EXPECT_EQ(eval("X\x1e"
                   "12 * 2"),
              14);
    EXPECT_TRUE(reports.empty()) << joined_messages();
    // Nothing can be joined to a plus sign, so a message is given; X then counts 0 and the
    // addition is still done.
    EXPECT_EQ(eval("X\x1e"
                   "+ 1"),
              1);
    EXPECT_EQ(messages(), std::vector<std::string>{"strange character '+' after #"});
}

TEST_F(IfTest, SizeOption) {
    options({"-S1,2,8", "-S*8"});
    // The factor 10 shows two sizes as two digits: 88 is 8 and 8, and the 24 below is 2 and 4.
    EXPECT_EQ(eval("sizeof(int) * 10 + sizeof(char *)"), 88);
    EXPECT_EQ(eval("sizeof(short) * 10 + sizeof(short *)"), 24); // -S*8 set the first row only
    // Options without any -S bring back the default sizes, 4 for both types.
    options({});
    EXPECT_EQ(eval("sizeof(int) * 10 + sizeof(char *)"), 44);
}

TEST_F(IfTest, Predicates) {
    pp_assert_add("machine(x86)");
    // Blanks around the answer do not count when it is compared.
    EXPECT_EQ(eval("#machine(x86) && #machine( x86 )"), 1);
    EXPECT_EQ(eval("#machine(arm)"), 0);
    // A predicate without an answer is a syntax error and so true, whereas the unknown answer
    // above is a silent 0.
    EXPECT_EQ(eval("#machine"), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{"bad #if ... #predicate(answer) syntax"});
}

TEST(IfOperators, TableTotals) {
    EXPECT_EQ(std::size(PpIfOperators), 31u);
    // The named entries show that the PPOP_ constants still index their own rows; a row added on
    // one side alone would shift them.
    EXPECT_STREQ(PpIfOperators[PPOP_NONE].name, "(none)");
    EXPECT_EQ(PpIfOperators[PPOP_LPAREN].precedence, 120);
    EXPECT_EQ(PpIfOperators[PPOP_RPAREN].precedence, 11);
}

} // namespace
} // namespace fen::test
