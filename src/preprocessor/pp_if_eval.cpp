/*
 * Evaluates a #if condition by operator precedence, with one stack of waiting operators and one of
 * values. pp_if_eval takes tokens from pp_if_lex, passing it the skip state of the top operator,
 * and has pp_if_apply reduce the waiting operators that are at least as strong as the incoming
 * one. Skipped operands are still parsed and computed; the skip state stacked with each operator
 * silences the division by zero warning there.
 */
#include "preprocessor/pp_if_eval.h"

#include <limits>

#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_if_lex.h"

namespace fen {

namespace {

constexpr size_t MaxOperators = 128;
constexpr size_t MaxValues = 127;
// While they wait, '(' and '?' have other strengths than in the table. At 11 a '(' is reached only
// by ')' (11) or the end (1); at 28 a '?' stays in place when its ':' (33) arrives.
constexpr uint8_t StackedParen = 11;
constexpr uint8_t StackedQuestion = 28;

struct OperatorEntry {
    int op;
    uint8_t precedence;
    int skip;
};

int32_t pop(std::vector<int32_t>* values) {
    if (values->empty()) return 0;
    int32_t value = values->back();
    values->pop_back();
    return value;
}

int32_t wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

// '/' and '%' by zero give 0; the most negative value over -1 does not trap.
int32_t divide(int op, int32_t left, int32_t right, int skip) {
    if (right == 0) {
        if (!skip) pp_warning("%s by zero in #if, zero result assumed", op == PPOP_DIV ? "divide" : "mod");
        return 0;
    }
    // The true quotient, 2147483648, does not fit in 32 bits; the dividend is what wrapping would
    // give.
    if (right == -1 && left == std::numeric_limits<int32_t>::min()) return op == PPOP_DIV ? left : 0;
    return op == PPOP_DIV ? left / right : left % right;
}

int32_t binary(int op, int32_t left, int32_t right, int skip) {
    uint32_t l = static_cast<uint32_t>(left);
    uint32_t r = static_cast<uint32_t>(right);
    switch (op) {
    case PPOP_PLUS: return wrap(l + r);
    case PPOP_MINUS: return wrap(l - r);
    case PPOP_MUL: return wrap(l * r);
    case PPOP_DIV:
    case PPOP_MOD: return divide(op, left, right, skip);
    // The count is taken modulo 32, since a shift by 32 or more is undefined: 1 << 33 gives 2, and
    // a count of -1 acts as 31.
    case PPOP_SHL: return wrap(l << (r % 32));
    case PPOP_SHR: return left >> (r % 32);
    case PPOP_AND: return wrap(l & r);
    case PPOP_OR: return wrap(l | r);
    case PPOP_XOR: return wrap(l ^ r);
    case PPOP_EQ: return left == right;
    case PPOP_NE: return left != right;
    case PPOP_LT: return left < right;
    case PPOP_LE: return left <= right;
    case PPOP_GE: return left >= right;
    case PPOP_GT: return left > right;
    case PPOP_ANDAND: return left && right;
    case PPOP_OROR: return left || right;
    default: return 0;
    }
}

// The skip state of an operator pushed above the given entry.
int skip_state(int op, const OperatorEntry& below, int32_t left) {
    // A zero before && or a nonzero value before || settles the result, so the right side is
    // skipped. In 0 && 1/0 the '/' inherits the state of the && below it and gives no warning.
    switch (op) {
    case PPOP_ANDAND: return left == 0 ? PpSkipOperand : below.skip;
    case PPOP_OROR: return left != 0 ? PpSkipOperand : below.skip;
    // Inside any skipped text both branches of a nested ?: are skipped.
    case PPOP_QUESTION: return (below.skip ? PpSkipOperand : 0) | (left == 0 ? PpSkipUntakenBranch : 0);
    case PPOP_COLON:
        // The entry below is the matching '?': its operand flag is kept and its branch flag
        // flipped. In 0 ? 1/0 : 2 the '?' holds 1, which silences the division, and the ':' holds
        // 0.
        return (below.skip & PpSkipOperand) | ((below.skip & PpSkipUntakenBranch) ? 0 : PpSkipUntakenBranch);
    default: return below.skip;
    }
}

const char* op_name(int op) {
    return PpIfOperators[op].name;
}

int misplaced_conditional(int previous) {
    pp_error("misplaced '?' or ':', previous operator is %s", op_name(previous));
    return 1;
}

} // namespace

int pp_if_apply(std::vector<int32_t>* values, int op, int skip) {
    switch (op) {
    case PPOP_UPLUS: return 0;
    case PPOP_UMINUS: values->push_back(wrap(0u - static_cast<uint32_t>(pop(values)))); return 0;
    case PPOP_COMPL: values->push_back(~pop(values)); return 0;
    case PPOP_NOT: values->push_back(pop(values) == 0); return 0;
    // The condition and both branches lie on the stack in reading order: 1 ? 5 : 7 pops 7, 5 and
    // 1, then pushes 5.
    case PPOP_COLON: {
        int32_t otherwise = pop(values);
        int32_t then = pop(values);
        values->push_back(pop(values) != 0 ? then : otherwise);
        return 0;
    }
    default: break;
    }
    // A comma ends up here: it has a strength and can be stacked, but has no evaluation. Two
    // values out and one in leave the stack as deep as a valid binary operator would.
    if (op < PPOP_PLUS || op > PPOP_OROR) {
        pop(values);
        pop(values);
        values->push_back(0);
        pp_error("syntax error : unknown operator");
        return 1;
    }
    int32_t right = pop(values);
    int32_t left = pop(values);
    values->push_back(binary(op, left, right, skip));
    return 0;
}

int pp_if_eval() {
    // The bottom entry is never popped, so ops.back() always exists; meeting it with the end token
    // finishes the evaluation.
    std::vector<OperatorEntry> ops{{PPOP_NONE, PpIfOperators[PPOP_NONE].precedence, 0}};
    std::vector<int32_t> values;
    bool operator_expected = false;
    bool after_paren = false;
    for (;;) {
        int op = pp_if_lex(ops.back().skip);
        if (op == PPOP_ERROR) return 1;
        // The flag lives for one token, because only what directly follows the ')' can make the
        // parentheses a cast.
        bool closed_paren = after_paren;
        after_paren = false;
        if (op == PPOP_VALUE) {
            if (operator_expected) {
                if (!closed_paren) {
                    pp_error("misplaced constant in #if");
                    return 1;
                }
                pop(&values); // a parenthesised name before a value is a cast
            }
            if (values.size() >= MaxValues) {
                pp_error("#if value stack overflow");
                return 1;
            }
            values.push_back(pp_if_value);
            operator_expected = true;
            continue;
        }
        // A sign is unary only where an operand is expected. After a cast it stays binary, so
        // (name) -1 is computed as 0 - 1 when the name counts as 0.
        if (!operator_expected && op == PPOP_PLUS) op = PPOP_UPLUS;
        if (!operator_expected && op == PPOP_MINUS) op = PPOP_UMINUS;
        uint8_t precedence = PpIfOperators[op].precedence;
        bool is_binary = (precedence & PpOpBinary) != 0;
        if (closed_paren && operator_expected && !is_binary) {
            pop(&values); // a cast before '(', '!' or '~'
            operator_expected = false;
        }
        // An empty condition fails here as well, because the end token needs an operand before it.
        if (is_binary != operator_expected) {
            pp_error("operator %s in incorrect context", op_name(op));
            return 1;
        }
        operator_expected = (precedence & PpOpOperatorAfter) != 0;
        bool read_next = false;
        // An operator where an operand is expected reduces nothing (!!X, - -1);
        // a '?' leaves a ':' below it, so that ?: groups to the right.
        while (is_binary && !read_next && ops.back().precedence >= precedence &&
               !(op == PPOP_QUESTION && ops.back().op == PPOP_COLON)) {
            OperatorEntry top = ops.back();
            switch (top.op) {
            case PPOP_COLON:
                ops.pop_back();
                if (ops.back().op != PPOP_QUESTION) return misplaced_conditional(ops.back().op);
                ops.pop_back();
                pp_if_apply(&values, PPOP_COLON, top.skip);
                break;
            case PPOP_QUESTION: return misplaced_conditional(PPOP_QUESTION);
            case PPOP_LPAREN:
                if (op != PPOP_RPAREN) {
                    pp_error("unbalanced paren's, op is \"%s\"", op_name(op));
                    return 1;
                }
                // The value of the parentheses is already on top of the value stack, so the '('
                // just goes.
                ops.pop_back();
                after_paren = true;
                read_next = true;
                break;
            case PPOP_NONE:
                if (op == PPOP_END) return values.empty() ? 1 : values.back();
                read_next = true;
                break;
            default:
                ops.pop_back();
                if (pp_if_apply(&values, top.op, top.skip)) return 1;
                break;
            }
        }
        if (read_next) continue;
        if (ops.size() >= MaxOperators) {
            pp_error("expression stack overflow at op \"%s\"", op_name(op));
            return 1;
        }
        uint8_t stacked = op == PPOP_LPAREN ? StackedParen : op == PPOP_QUESTION ? StackedQuestion : precedence;
        // Everything at least as strong to the left has been reduced by now, so for &&, || and '?'
        // this is the finished left operand that decides what is skipped.
        int32_t left = values.empty() ? 0 : values.back();
        ops.push_back({op, stacked, skip_state(op, ops.back(), left)});
    }
}

} // namespace fen
