// Labels: one LabelIdent per name and function, made by its first goto or
// definition; case and default labels attached to their statements.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

LabelIdent* label_of_name(const char* name, File* file, int32_t line);
InstructionGoto* stmt_goto_new(const char* name, File* file, int32_t line);
Instruction* stmt_label(const char* name, Instruction* statement, File* file, int32_t line);
Instruction* stmt_case_label(Expression* expression, Instruction* statement, File* file, int32_t line);
Instruction* stmt_default_label(Instruction* statement, File* file, int32_t line);

} // namespace fen
