// The #if expression evaluator: an operator-precedence evaluator over 32-bit
// signed values. Any error makes the condition true after its message.
#pragma once

#include <cstdint>
#include <vector>

namespace fen {

enum PpIfOp : int {
    PPOP_END = 0,
    PPOP_VALUE = 1,
    PPOP_ID = 2,
    PPOP_PLUS = 3,
    PPOP_MINUS = 4,
    PPOP_MUL = 5,
    PPOP_DIV = 6,
    PPOP_MOD = 7,
    PPOP_SHL = 8,
    PPOP_SHR = 9,
    PPOP_AND = 10,
    PPOP_OR = 11,
    PPOP_XOR = 12,
    PPOP_EQ = 13,
    PPOP_NE = 14,
    PPOP_LT = 15,
    PPOP_LE = 16,
    PPOP_GE = 17,
    PPOP_GT = 18,
    PPOP_ANDAND = 19,
    PPOP_OROR = 20,
    PPOP_QUESTION = 21,
    PPOP_COLON = 22,
    PPOP_COMMA = 23,
    PPOP_UPLUS = 24,
    PPOP_UMINUS = 25,
    PPOP_COMPL = 26,
    PPOP_NOT = 27,
    PPOP_LPAREN = 28,
    PPOP_RPAREN = 29,
    PPOP_NONE = 30,
    PPOP_ERROR = 31,
};

struct PpIfOperator {
    const char* name;
    uint8_t precedence; // strength in the upper six bits, then the two flags
};

// Precedence flags.
inline constexpr uint8_t PpOpBinary = 1;        // needs an operand before it
inline constexpr uint8_t PpOpOperatorAfter = 2; // after it an operator is expected

inline constexpr PpIfOperator PpIfOperators[] = {
    {"end of expression", 1},
    {"val", 2},
    {"id", 0},
    {"+", 97},
    {"-", 97},
    {"*", 105},
    {"/", 105},
    {"%", 105},
    {"<<", 89},
    {">>", 89},
    {"&", 65},
    {"|", 57},
    {"^", 61},
    {"==", 73},
    {"!=", 73},
    {"<", 81},
    {"<=", 81},
    {">=", 81},
    {">", 81},
    {"&&", 49},
    {"||", 41},
    {"?", 33},
    {":", 33},
    {",", 25},
    {"unary +", 112},
    {"unary -", 112},
    {"~", 112},
    {"!", 112},
    {"(", 120},
    {")", 11},
    {"(none)", 19},
};

// Skip states: evaluation goes on, but nothing is reported.
inline constexpr int PpSkipUntakenBranch = 1; // the branch of ?: that is not taken
inline constexpr int PpSkipOperand = 2;       // the skipped operand of && or ||

int pp_if_eval();
// Applies one operator to the top of the value stack; 1 after an error.
int pp_if_apply(std::vector<int32_t>* values, int op, int skip);

} // namespace fen
