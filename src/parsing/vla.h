// Variably modified types, as far as the instrumentation needs them: which
// operands of sizeof and typeof are evaluated (those of a variable-length
// array type), so that the calls in them run and keep their probes.
#pragma once

namespace fen {

struct Expression;
struct Type;

// Whether an array bound is a constant, not a variable length.
bool expr_constant_bound(const Expression* expression);
// An array whose bound is not a constant, or whose element type is one
// (through typedef names).
bool type_is_vla(const Type* type);
// Whether the expression has such a type, as far as its form tells: a name, a
// subscript or an indirection of one.
bool expr_type_is_vla(const Expression* expression);

} // namespace fen
