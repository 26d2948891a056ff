// Member references: the member scope (the ScopeStructure of a struct or union)
// reached through a type or an expression, and the reference to a member
// looked up there. A search gives up after a fixed number of steps, so a type
// graph that leads back to itself ends with no scope.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

inline constexpr int32_t MEMBER_SCOPE_STEP_LIMIT = 64;

ScopeStructure* type_member_scope(Type* type);
ScopeStructure* expr_member_scope(Expression* expression);
ScopeStructure* expr_complex_member_scope(ExpressionComplex* expression);

// The reference to the member of that name in the object's member scope;
// without such a member the reference has no symbol.
ExpressionSymbol* expr_member_new(Expression* object, const char* name, File* file, int32_t line);
// The same in the member scope of a type (member designators of initializers).
ExpressionSymbol* expr_type_member_new(Type* type, const char* name, File* file, int32_t line);

} // namespace fen
