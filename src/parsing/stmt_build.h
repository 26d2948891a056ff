// The statement objects of the model. Each builder that makes a statement
// places it at the file and line given, sets the roles it is given (a null
// argument leaves its role unset) and puts it on the Application's statement
// list.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

// A statement list runs from its last statement back to the first through
// the sequence links; the block that takes the list puts it in source order.
Instruction* stmt_list_join(Instruction* list, Instruction* statement);

InstructionExpression* stmt_expression_new(Expression* expression, File* file, int32_t line);
InstructionIf* stmt_if_new(Expression* condition, Instruction* then_branch, Instruction* else_branch, File* file,
                           int32_t line);
InstructionIf* stmt_if_set_else(InstructionIf* statement, Instruction* else_branch);
InstructionWhile* stmt_while_new(Expression* condition, Instruction* body, File* file, int32_t line);
InstructionDoWhile* stmt_do_new(Expression* condition, Instruction* body, File* file, int32_t line);
InstructionFor* stmt_for_new(Expression* initialization, Expression* condition, Expression* increment,
                             Instruction* body, File* file, int32_t line);
InstructionSwitch* stmt_switch_new(Expression* condition, Instruction* body, File* file, int32_t line);
InstructionBreak* stmt_break_new(File* file, int32_t line);
InstructionContinue* stmt_continue_new(File* file, int32_t line);
InstructionReturn* stmt_return_new(Expression* expression, File* file, int32_t line);

} // namespace fen
