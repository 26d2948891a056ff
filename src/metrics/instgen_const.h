// Which calls of an instrumented function body get no call probe: those that
// the compiler answers while it compiles (builtins such as
// __builtin_constant_p, or any call in a constant expression, where a probe
// would make the expression no longer constant), since the copy must still
// build and such a call does not run.
#pragma once

#include <cstdint>

struct yystype;

namespace fen {

// Around a context whose expressions must stay constant: a case label, the
// member list of a struct or union, the initializer of a static object.
void instgen_constant_begin();
void instgen_constant_end();
// The initializer of a declarator begins: a constant context when the
// declaration is static; 1 when it was entered, for instgen_initializer_end.
uint32_t instgen_initializer_begin();
void instgen_initializer_end(uint32_t entered);
// A new function body starts outside every constant context, whatever a
// syntax error left open.
void instgen_constant_reset();

// Whether a call of the named callee gets a probe where it stands.
bool instgen_call_probed(const char* callee);

// The call probes inside the value's text in the text buffer (an enumerator's
// value, an array size: read before they are known to be constant) are taken
// out again; the text behind the value moves back with it.
void instgen_unprobe_calls(const yystype* value);

} // namespace fen
