// The work of the expression rules beyond moving values: each function takes
// the rule's result and right-side values, runs the decision block where the
// rule has one, builds the expression, keeps the instrumentation span, the
// construct's text and the macro flag, and counts what the function metrics
// and control counters count. Texts are token texts of the file's parse.
#pragma once

#include <cstdint>

#include "lexing/yystype.h"
#include "model/model_classes.h"

namespace fen {

struct ExprActionState {
    // Spelling of the operator of the innermost unary expression being read,
    // and the one before it (only one earlier spelling is kept).
    const char* unary_op_text;
    const char* unary_op_prev_text;
    // The last struct type as the latest identifier saw it: the tag name of a
    // compound literal's struct specifier is read before the specifier makes
    // its type the last one.
    void* struct_type_before_tag;
};

extern ExprActionState expr_action_state;

// The decision block on one value, with the node number of its context.
void expr_decision(yystype* value, int32_t context);
// The decision block on one value when its tree is an operator node.
void expr_decide(yystype* value);
// The decision block on a pair of values, the left one first.
void expr_decide_pair(yystype* left, yystype* right);
// A value that must stay constant loses its call probes (none for no value);
// the token read ahead of the reduction, which stands behind it, moves back
// with the text: `lookahead` is the parser's value of it. So for every
// builder here that is handed a lookahead.
void expr_unprobe_calls(const yystype* value, yystype* lookahead);
// The operand of typeof, an expression or a type name, from the keyword to
// the closing parenthesis, loses its call probes unless it is evaluated (of
// a variable-length array type).
void expr_typeof_operand(const yystype* keyword, const yystype* operand, const yystype* close, yystype* lookahead);
void expr_typeof_type_operand(const yystype* keyword, const yystype* type_name, const yystype* close,
                              yystype* lookahead);

void expr_action_identifier(yystype* result);
void expr_action_unary_token(yystype* result, const char* spelling, Function* function);
// Two operands joined by the operator token's function (a ',' gives the sequence).
void expr_action_binary(yystype* result, yystype* left, const yystype* op, yystype* right, Function* function);
void expr_action_logical(yystype* result, yystype* left, const yystype* op, yystype* right, Function* function,
                         int counter);
void expr_action_ternary(yystype* result, yystype* condition, const yystype* op, yystype* middle, yystype* last);
void expr_action_join(yystype* result, yystype* list, yystype* item);
// An operator token before its operand.
void expr_action_prefix(yystype* result, const yystype* op, yystype* operand, Function* function);
void expr_action_unary(yystype* result, const yystype* op, yystype* operand);
// sizeof and __alignof__: their operands are not evaluated, but for sizeof of
// a variable-length array, so calls in them get no probe.
void expr_action_sizeof(yystype* result, const yystype* op, yystype* operand, yystype* lookahead);
void expr_action_alignof(yystype* result, const yystype* op, yystype* operand, yystype* lookahead);
void expr_action_sizeof_list(yystype* result, yystype* list, const yystype* close, yystype* lookahead);
void expr_action_alignof_type(yystype* result, const yystype* open, const yystype* type_name, const yystype* close,
                              yystype* lookahead);
void expr_action_cast(yystype* result, yystype* type_name, yystype* operand);
// Around the braces of a compound literal: the literal's type is the one its
// member designators see, and the enclosing one comes back after it.
void expr_action_compound_begin(yystype* mid, const yystype* type_name);
void expr_action_compound_end(yystype* result, yystype* type_name, const yystype* open, const yystype* mid,
                              yystype* list, const yystype* close);
// "(type) { }": as the empty initializer, a literal without elements.
void expr_action_compound_empty(yystype* result, yystype* type_name, const yystype* open, const yystype* close);

void expr_action_name(yystype* result, int32_t macro_flag);
void expr_action_constant(yystype* result);
void expr_action_paren(yystype* result, const yystype* inner);
void expr_action_paren_error(yystype* result, const yystype* open);
void expr_action_statement(yystype* result, yystype* block, const yystype* close);
void expr_action_call(yystype* result, yystype* callee, yystype* arguments, const yystype* open, const yystype* close);
void expr_action_index(yystype* result, yystype* object, const yystype* open, yystype* index, const yystype* close);
void expr_action_select(yystype* result, yystype* object, const yystype* op, yystype* member, Function* function,
                        const char* separator);
void expr_action_postfix(yystype* result, yystype* operand, const yystype* op, Function* function);
// The MCC68K asm expression: its expressions stay in the model without a parent.
void expr_action_asm(yystype* result);
void expr_action_string(yystype* result);
void expr_action_concat(yystype* result, const yystype* first, const yystype* next);

} // namespace fen
