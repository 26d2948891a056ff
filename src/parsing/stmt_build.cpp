/*
 * Every builder goes through statement_new, which creates the object, places it and registers it
 * with the application; the builder then fills in the roles. Sub-statements and expressions are
 * built earlier and arrive as finished pointers. Two functions make no object: stmt_list_join
 * links statements into a list, and stmt_if_set_else completes an if built before its else branch
 * was known.
 */
#include "parsing/stmt_build.h"

#include "model/model.h"
#include "model/model_object.h"
#include "support/prepend.h"

namespace fen {

namespace {

// T and class_code must name the same class: the cast is unchecked, so a mismatch would go
// unnoticed here.
template <class T>
T* statement_new(uint32_t class_code, File* file, int32_t line) {
    auto* statement = static_cast<T*>(model_object_new(class_code));
    Origin_set_place(statement, file, static_cast<uint32_t>(line));
    // Registration comes before the roles are set and follows the order of creation, not of the
    // source. For "if (a) b; else c;" the order is b, the if, then c.
    Application_add_instruction(model_builtins.application, statement);
    return statement;
}

// While, do-while and switch: a condition and the body it governs.
template <class T>
T* guarded_statement_new(uint32_t class_code, Expression* condition, Instruction* body, File* file, int32_t line) {
    // One template serves three classes because each has members named condition and body. They
    // are assigned directly, whereas the if and for builders use setter functions.
    T* statement = statement_new<T>(class_code, file, line);
    statement->condition = condition;
    statement->body = body;
    return statement;
}

} // namespace

// The new statement becomes the head, so after joining a, b and c the list starts at c and its
// sequence links lead to b, then a.
Instruction* stmt_list_join(Instruction* list, Instruction* statement) {
    return prepend(list, statement, &Instruction::next_sequence);
}

InstructionExpression* stmt_expression_new(Expression* expression, File* file, int32_t line) {
    auto* statement = statement_new<InstructionExpression>(CLASS_InstructionExpression, file, line);
    InstructionExpression_set_expression(statement, expression);
    return statement;
}

// stmt_if_then passes a null else_branch, since at that point the parser has not yet seen whether
// an else follows.
InstructionIf* stmt_if_new(Expression* condition, Instruction* then_branch, Instruction* else_branch, File* file,
                           int32_t line) {
    auto* statement = statement_new<InstructionIf>(CLASS_InstructionIf, file, line);
    InstructionIf_set_condition(statement, condition);
    InstructionIf_set_ifTrue(statement, then_branch);
    InstructionIf_set_ifFalse(statement, else_branch);
    return statement;
}

// An erroneous if leaves no statement to complete.
InstructionIf* stmt_if_set_else(InstructionIf* statement, Instruction* else_branch) {
    // A null statement is also returned as null, so the finished if-else then has no node.
    if (statement != nullptr) InstructionIf_set_ifFalse(statement, else_branch);
    return statement;
}

InstructionWhile* stmt_while_new(Expression* condition, Instruction* body, File* file, int32_t line) {
    return guarded_statement_new<InstructionWhile>(CLASS_InstructionWhile, condition, body, file, line);
}

InstructionDoWhile* stmt_do_new(Expression* condition, Instruction* body, File* file, int32_t line) {
    return guarded_statement_new<InstructionDoWhile>(CLASS_InstructionDoWhile, condition, body, file, line);
}

// Each of the three header expressions can be null, as in "for (;;)".
InstructionFor* stmt_for_new(Expression* initialization, Expression* condition, Expression* increment,
                             Instruction* body, File* file, int32_t line) {
    auto* statement = statement_new<InstructionFor>(CLASS_InstructionFor, file, line);
    InstructionFor_set_initialization(statement, initialization);
    InstructionFor_set_condition(statement, condition);
    InstructionFor_set_increment(statement, increment);
    InstructionFor_set_body(statement, body);
    return statement;
}

InstructionSwitch* stmt_switch_new(Expression* condition, Instruction* body, File* file, int32_t line) {
    return guarded_statement_new<InstructionSwitch>(CLASS_InstructionSwitch, condition, body, file, line);
}

// Holds only its place; nothing here ties it to the loop or switch it leaves.
InstructionBreak* stmt_break_new(File* file, int32_t line) {
    return statement_new<InstructionBreak>(CLASS_InstructionBreak, file, line);
}

InstructionContinue* stmt_continue_new(File* file, int32_t line) {
    return statement_new<InstructionContinue>(CLASS_InstructionContinue, file, line);
}

// The expression is null for a plain "return;".
InstructionReturn* stmt_return_new(Expression* expression, File* file, int32_t line) {
    auto* statement = statement_new<InstructionReturn>(CLASS_InstructionReturn, file, line);
    InstructionReturn_set_expression(statement, expression);
    return statement;
}

} // namespace fen
