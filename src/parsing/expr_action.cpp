/*
 * Turns the reductions of the expression rules into model nodes and keeps the parser value beside
 * each node up to date. The usual path decides the operands' condition trees, builds the node
 * through operate and stretches the result's span to its last token. Decisions and probes change
 * the instrumented text, so operands are handled from left to right and the offsets of later
 * values are moved along. The callers hand in a result that already carries the start of its span.
 * What outlives one call sits in expr_action_state, decl_state, inst and the metric counters.
 */
#include "parsing/expr_action.h"

#include <cstring>

#include "instrument/cond_tree.h"
#include "instrument/instfunc.h"
#include "instrument/instgen.h"
#include "instrument/instgen_const.h"
#include "instrument/instgen_nest.h"
#include "lexing/token_text.h"
#include "lexing/tokens.h"
#include "metrics/control_counters.h"
#include "metrics/metrics.h"
#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/expr_build.h"
#include "parsing/vla.h"
#include "parsing/expr_call.h"
#include "parsing/expr_ident.h"
#include "parsing/expr_member.h"
#include "parsing/expr_paren.h"

namespace fen {

ExprActionState expr_action_state;

namespace {

Expression* expr(const yystype* value) {
    return static_cast<Expression*>(value->node);
}
Type* type(const yystype* value) {
    return static_cast<Type*>(value->node);
}

// False both without a tree and for a tree that is not an operator node, so expr_decide leaves
// such values alone.
bool has_operator_tree(const yystype* value) {
    return value->cond_tree != nullptr && value->cond_tree->kind == COND_OPERATOR;
}

// Only the end moves; text_begin must already be that of the construct's first token.
void extend_span(yystype* result, const yystype* last) {
    result->text_end = last->text_end;
}

// What every operator application does with the result's value.
void operate(yystype* result, const yystype* at, const yystype* last, Function* function, Expression* first,
             Expression* second = nullptr, Expression* third = nullptr) {
    result->node = expr_operator_new(function, first, second, third, at->file, at->line);
    extend_span(result, last);
}

// An index, postfix or brace-block result is an expression of its own, no
// longer the name or text its first part had.
void drop_texts(yystype* result) {
    result->name = nullptr;
    result->text = nullptr;
    result->macro_start = 0;
}

// Whether a type name's specifier was a struct or union specifier: its type
// is the innermost of the type name's chain.
bool has_struct_specifier(const Type* type) {
    // Walks inward through array, pointer and function levels: an array of pointers to a struct
    // gives true, a pointer to int false, and a chain that ends in null false.
    while (type != nullptr) {
        switch (type->kind) {
        case KIND_TypeArray: type = static_cast<const TypeArray*>(type)->type; break;
        case KIND_TypePointer: type = static_cast<const TypePointer*>(type)->type; break;
        case KIND_TypeFunction: type = static_cast<const TypeFunction*>(type)->type; break;
        default: return type->kind == KIND_TypeStruct || type->kind == KIND_TypeUnion;
        }
    }
    return false;
}

} // namespace

void expr_decision(yystype* value, int32_t context) {
    // The probe tree and both span ends go in by address, so the call can update them.
    instgen_decision(value->cond_tree, &value->probe_tree, value->first_line, &value->text_begin, &value->text_end,
                     context);
}

void expr_decide(yystype* value) {
    if (inst.mcdc_active && has_operator_tree(value)) expr_decision(value, inst.decision_context);
}

void expr_decide_pair(yystype* left, yystype* right) {
    // Both sides need a tree: when only one has it, neither is decided here, even if that one is
    // an operator node.
    if (!inst.mcdc_active || left->cond_tree == nullptr || right->cond_tree == nullptr) return;
    if (has_operator_tree(left)) {
        expr_decision(left, inst.decision_context);
        // Deciding the left value can change the text in front of the right one, whose offsets
        // must follow before it is decided itself.
        instgen_shift_behind(&right->text_begin, &right->text_end);
    }
    expr_decide(right);
}

namespace {

// The token read ahead, which stands behind the text, moves back with it.
int32_t unprobe_span(int32_t begin, int32_t end, yystype* lookahead) {
    // The result is the length the text lost, which a caller has to take off any end offset it
    // keeps.
    return instgen_unprobe_calls(begin, end, &lookahead->text_begin, &lookahead->text_end);
}

// An operand that is not evaluated runs no call: the result's span, from its
// operator on, loses its probes and shrinks with them.
void unevaluated(yystype* result, yystype* lookahead) {
    // The span must already reach the operand's end or the closing parenthesis, so this runs after
    // the node is built. With a span from 10 to 40 and 12 characters of probes removed, the end
    // becomes 28.
    result->text_end -= unprobe_span(result->text_begin, result->text_end, lookahead);
}

} // namespace

void expr_unprobe_calls(const yystype* value, yystype* lookahead) {
    // The value is const and keeps its own offsets; only the lookahead's are updated.
    if (value != nullptr) unprobe_span(value->text_begin, value->text_end, lookahead);
}

void expr_typeof_operand(const yystype* keyword, const yystype* operand, const yystype* close, yystype* lookahead) {
    if (!expr_type_is_vla(expr(operand))) unprobe_span(keyword->text_begin, close->text_end, lookahead);
}

void expr_typeof_type_operand(const yystype* keyword, const yystype* type_name, const yystype* close,
                              yystype* lookahead) {
    if (!type_is_vla(type(type_name))) unprobe_span(keyword->text_begin, close->text_end, lookahead);
}

void expr_action_identifier(yystype* result) {
    // A plain name has no object part in front, hence the base length 0; expr_action_select sets a
    // longer one for member accesses.
    result->text = result->name;
    result->text_base_len = 0;
    expr_action_state.struct_type_before_tag = decl_state.last_struct_type;
}

void expr_action_unary_token(yystype* result, const char* spelling, Function* function) {
    // Runs when the operator is read, before its operand. For "-!x" the '-' is stored first, then
    // moves to the previous slot when '!' arrives; expr_action_unary puts it back once "!x" is
    // built.
    expr_action_state.unary_op_prev_text = expr_action_state.unary_op_text;
    expr_action_state.unary_op_text = spelling;
    result->node = function;
}

void expr_action_binary(yystype* result, yystype* left, const yystype* op, yystype* right, Function* function) {
    // Deciding comes before operate, because it can move right->text_end, which operate copies
    // into the result.
    expr_decide_pair(left, right);
    operate(result, op, right, function, expr(left), expr(right));
}

void expr_action_logical(yystype* result, yystype* left, const yystype* op, yystype* right, Function* function,
                         int counter) {
    // Unlike expr_action_binary this decides neither operand: both remain conditions of the larger
    // decision that the logical operator is part of.
    if (inst.mcdc_active) ++inst.logical_op_count;
    // The counter covers only operators inside a function body whose token has from_file_text set;
    // the MC/DC count above has no such limit.
    ctr_increment_if(counter, in_function_body && op->from_file_text);
    operate(result, op, right, function, expr(left), expr(right));
}

void expr_action_ternary(yystype* result, yystype* condition, const yystype* op, yystype* middle, yystype* last) {
    expr_decide_pair(condition, middle);
    // The last operand stands behind both others, so its offsets are moved after those two are
    // decided and before its own decision.
    instgen_shift_behind(&last->text_begin, &last->text_end);
    expr_decide(last);
    ctr_increment_if(CTR_TERNARY, in_function_body && op->from_file_text);
    operate(result, op, last, model_builtins.FunctionTernary, expr(condition), expr(middle), expr(last));
}

void expr_action_join(yystype* result, yystype* list, yystype* item) {
    expr_decide_pair(list, item);
    // The item becomes the head, so the list runs newest first, as expr_operator_list_new expects.
    // The span is not touched here.
    result->node = expr_list_join(expr(list), expr(item));
}

void expr_action_prefix(yystype* result, const yystype* op, yystype* operand, Function* function) {
    expr_decide(operand);
    operate(result, op, operand, function, expr(operand));
}

void expr_action_unary(yystype* result, const yystype* op, yystype* operand) {
    const char* spelling = expr_action_state.unary_op_text;
    // A '!' keeps its operand undecided, since it is itself part of the surrounding condition, and
    // counts as a logical operator. With another operator, such as '-', an operand with an
    // operator tree forms a decision of its own.
    if (spelling != nullptr && std::strcmp(spelling, "!") == 0) {
        if (inst.mcdc_active) ++inst.logical_op_count;
    } else {
        expr_decide(operand);
    }
    // The operator token's node holds the function that expr_action_unary_token stored there, not
    // an expression.
    operate(result, op, operand, static_cast<Function*>(op->node), expr(operand));
    expr_action_state.unary_op_text = expr_action_state.unary_op_prev_text;
}

void expr_action_sizeof(yystype* result, const yystype* op, yystype* operand, yystype* lookahead) {
    const bool evaluated = expr_type_is_vla(expr(operand));
    // Builds first, because this sets the result's end to that of the operand, and the removal of
    // probes below works on that span.
    expr_action_prefix(result, op, operand, model_builtins.FunctionSizeof);
    if (!evaluated) unevaluated(result, lookahead);
}

void expr_action_alignof(yystype* result, const yystype* op, yystype* operand, yystype* lookahead) {
    expr_action_prefix(result, op, operand, model_builtins.FunctionAlignof);
    unevaluated(result, lookahead);
}

void expr_action_sizeof_list(yystype* result, yystype* list, const yystype* close, yystype* lookahead) {
    const Expression* first = expr(list);
    // Only the head of the list is looked at, which is its newest element. A single
    // variable-length array type gives true; an empty list or a head that is no type expression
    // gives false.
    const bool evaluated = first != nullptr && first->kind == KIND_ExpressionType &&
                           type_is_vla(static_cast<const ExpressionType*>(first)->type);
    result->node = expr_operator_list_new(model_builtins.FunctionSizeof, expr(list), result->file, result->line);
    extend_span(result, close);
    if (!evaluated) unevaluated(result, lookahead);
}

void expr_action_alignof_type(yystype* result, const yystype* open, const yystype* type_name, const yystype* close,
                              yystype* lookahead) {
    ExpressionType* operand = expr_type_new(type(type_name), open->file, open->line);
    // The parentheses around the type belong to the operator's syntax but are counted on the
    // operand, as expr_action_paren does for an expression.
    expr_paren_count_inc(operand);
    // The result serves as the place too, so the node gets the keyword's line rather than that of
    // the opening parenthesis.
    operate(result, result, close, model_builtins.FunctionAlignof, operand);
    unevaluated(result, lookahead);
}

void expr_action_cast(yystype* result, yystype* type_name, yystype* operand) {
    expr_decide_pair(type_name, operand);
    // A cast is an operator node with the target type as its first operand and the converted value
    // as its second.
    ExpressionType* target = expr_type_new(type(type_name), result->file, result->line);
    operate(result, result, operand, model_builtins.FunctionCast, target, expr(operand));
}

// A struct specifier in the literal's type name has already made its type the
// last one; the enclosing type is then the one its tag name saw.
void expr_action_compound_begin(yystype* mid, const yystype* type_name) {
    const bool replaced = has_struct_specifier(type(type_name));
    // Inside struct A, the tag in "(struct B){...}" still saw A, but the specifier has since made
    // B the last type, so A comes from the saved field. For "(int[2]){...}" no specifier changed
    // it, and the last type is still the enclosing one.
    mid->node = replaced ? expr_action_state.struct_type_before_tag : decl_state.last_struct_type;
    // Must happen before the elements are parsed, as their designators are looked up in this type.
    decl_state.last_struct_type = type_name->node;
}

namespace {

void compound_literal(yystype* result, const yystype* type_name, const yystype* open, const yystype* mid,
                      Expression* list, const yystype* close) {
    ExpressionType* target = expr_type_new(type(type_name), result->file, result->line);
    ExpressionComplex* elements = expr_initializer_list_new(list, open->file, open->line);
    operate(result, result, close, model_builtins.FunctionCast, target, elements);
    // The value expr_action_compound_begin kept in mid ends the literal's scope; without it, later
    // designators of the enclosing initializer would see the literal's type.
    decl_state.last_struct_type = mid->node;
    // Names read between the braces have overwritten this field with the literal's type, so it is
    // put back as well.
    expr_action_state.struct_type_before_tag = mid->node;
}

} // namespace

void expr_action_compound_end(yystype* result, yystype* type_name, const yystype* open, const yystype* mid,
                              yystype* list, const yystype* close) {
    expr_decide(list);
    expr_decide_pair(type_name, list);
    compound_literal(result, type_name, open, mid, expr(list), close);
}

void expr_action_compound_empty(yystype* result, yystype* type_name, const yystype* open, const yystype* close) {
    expr_decide(type_name);
    // With no elements to parse in between, begin and end follow each other directly and a local
    // value can carry the enclosing type. The null list gives an initializer node without
    // operands.
    yystype mid{};
    expr_action_compound_begin(&mid, type_name);
    compound_literal(result, type_name, open, &mid, nullptr, close);
}

void expr_action_name(yystype* result, int32_t macro_flag) {
    result->text = result->name;
    result->text_base_len = 0;
    result->node = expr_identifier_new(result->name, macro_flag, result->file, result->line);
}

void expr_action_constant(yystype* result) {
    result->text_base_len = 0;
    result->macro_start = 0;
    // On entry the node is the constant's type; it is read as an argument before the new constant
    // replaces it.
    result->node = expr_constant_new(type(result), result->file, result->line, result->text);
}

void expr_action_paren(yystype* result, const yystype* inner) {
    result->node = inner->node;
    // Parentheses make no node of their own: "((a))" is the node of a with its count raised twice.
    expr_paren_count_inc(expr(result));
    drop_texts(result);
    extend_span(result, inner);
}

// The driver has reported the error; what the parenthesis held is lost, and
// nothing stands for it: a name made up here would enter the model.
void expr_action_paren_error(yystype* result, const yystype* open) {
    result->node = nullptr;
    // The result takes over the opening token's line and span, so later steps still find defined
    // offsets.
    result->first_line = open->first_line;
    result->text_begin = open->text_begin;
    result->text_end = open->text_end;
}

void expr_action_statement(yystype* result, yystype* block, const yystype* close) {
    instgen_nest_end();
    expr_decide(block);
    result->node = expr_statement_new(static_cast<InstructionBlock*>(block->node), result->file, result->line);
    // The parentheses of "({ ... })" count as one pair around the statement expression.
    expr_paren_count_inc(expr(result));
    drop_texts(result);
    extend_span(result, close);
}

void expr_action_call(yystype* result, yystype* callee, yystype* arguments, const yystype* open, const yystype* close) {
    expr_decide_pair(callee, arguments);
    result->node = expr_call_new(expr(callee), expr(arguments), open->file, open->line);
    InstFunc* record = nullptr;
    if (in_function_body) {
        // CALL counts each call, UPRO only those that create a record. Starting from an empty
        // table, f(), g(), f() gives CALL 3 and UPRO 2.
        ++function_metrics.CALL;
        int created = 0;
        record = function_table_get(callee->name, &created);
        if (created) ++function_metrics.UPRO;
    }
    // The callee's name and macro flag are still read below, so result and callee must be separate
    // objects.
    result->name = nullptr;
    result->text = nullptr;
    // The span has to include the closing parenthesis before the probe is placed, since the probe
    // works on the whole call.
    extend_span(result, close);
    if (instrumenting && inst.function != nullptr && instgen_call_probed(callee->name)) {
        auto probe = callee->macro_start ? instgen_call_probe_sp : instgen_call_probe;
        // Number 0 is passed when no record was taken because the call is outside a function body.
        probe(record != nullptr ? record->number : 0, inst_text, &result->text_begin, &result->text_end,
              result->probe_tree);
    }
    result->macro_start = 0;
}

void expr_action_index(yystype* result, yystype* object, const yystype* open, yystype* index, const yystype* close) {
    expr_decide_pair(object, index);
    // With the text gone, the member access in "a[i].b" finds no object text and builds none
    // either.
    drop_texts(result);
    operate(result, open, close, model_builtins.FunctionIndex, expr(object), expr(index));
}

void expr_action_select(yystype* result, yystype* object, const yystype* op, yystype* member, Function* function,
                        const char* separator) {
    expr_decide_pair(object, member);
    // The member is resolved against the object's expression, so the object's node must be
    // complete by now.
    ExpressionSymbol* field = expr_member_new(expr(object), member->name, member->file, member->line);
    operate(result, op, member, function, expr(object), field);
    result->name = nullptr;
    result->text = nullptr;
    // One part without the flag is enough to clear it for the whole access, and then no construct
    // text is built.
    result->from_file_text = object->from_file_text && op->from_file_text && member->from_file_text;
    if (in_function_body && result->from_file_text && object->text != nullptr) {
        result->text = token_text_concat({object->text, separator, member->name});
        // The base length is that of everything before the last separator: "a.b" has 1, and
        // "a.b.c", built on it, has 3.
        result->text_base_len = static_cast<int32_t>(std::strlen(object->text));
    }
    result->macro_start = 0;
}

void expr_action_postfix(yystype* result, yystype* operand, const yystype* op, Function* function) {
    expr_decide(operand);
    drop_texts(result);
    // The operator is both the place and the last token, so the span of "i++" ends behind the
    // "++".
    operate(result, op, op, function, expr(operand));
}

void expr_action_asm(yystype* result) {
    result->node = nullptr;
    drop_texts(result);
}

void expr_action_string(yystype* result) {
    result->text_base_len = 0;
    result->node = expr_string_new(result->text, result->file, result->line);
}

// The first literal's constant stands for the whole concatenation; the value
// is the last literal's, with the span of both.
void expr_action_concat(yystype* result, const yystype* first, const yystype* next) {
    *result = *next;
    result->text_base_len = 0;
    // The copy above has already overwritten the result, so first must be a different object. For
    // "ab" "cd" the span starts at "ab" and ends behind "cd".
    result->text_begin = first->text_begin;
    result->node = first->node;
}

} // namespace fen
