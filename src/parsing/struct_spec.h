// Struct and union bodies: the defining type and its member scope, opened at
// the '{' and closed at the '}'.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

struct yystype;

namespace fen {

// Finds or makes the defining type of a body (kind 17 union, 18 struct) and
// its tag, reports a redefinition or a tag clash, and pushes the member scope.
TypeStructured* struct_definition_begin(uint32_t kind, const char* name, File* file, int32_t line);

// The mid-rule action of a body: the type in `node`, the enclosing
// declaration's typedef flags saved in the value and cleared for the body;
// whether the parser holds a lookahead past the '{'.
void struct_body_open(yystype* result, uint32_t kind, char* tag_name, const yystype* position, bool lookahead_held);

// The closing action of a body opened by struct_body_open: the saved flags come
// back and the member scope is popped (with whatever a broken member list
// left above it); the result is the type, which becomes the last struct type.
void struct_body_close(yystype* result, const yystype* opened);

// A declaration abandoned by a syntax error leaves the member scopes of the
// bodies it had begun open on top of the stack: they are popped.
void struct_bodies_abandon();

// "struct S" or "union S" without a body: the tagged type, which becomes the
// last struct type, its name the last tag name.
void struct_reference(yystype* result, uint32_t kind, const yystype* tag);

// The member scope of a struct or union type or of a relay copy of one; none
// for other types and for a type that has no body yet.
ScopeStructure* struct_member_scope(Type* type);

} // namespace fen
