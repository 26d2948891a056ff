// Which calls of an instrumented function body get no call probe: those that
// the compiler answers while it compiles (builtins such as
// __builtin_constant_p, or any call in a constant expression, where a probe
// would make the expression no longer constant), since the copy must still
// build and such a call does not run.
#pragma once

#include <cstdint>

namespace fen {

// Around a context whose expressions must stay constant: a case label, the
// member list of a struct or union, the initializer of a static object.
void instgen_constant_begin();
void instgen_constant_end();
// A new function body starts outside every constant context, whatever a
// syntax error left open.
void instgen_constant_reset();

// Whether a call of the named callee gets a probe where it stands.
bool instgen_call_probed(const char* callee);

// The call probes inside a value's text, between begin and end in the text
// buffer (an enumerator's value, an array size: read before they are known to
// be constant), are taken out again; the text behind the value moves back with
// it, by the count returned.
int32_t instgen_unprobe_calls(int32_t begin, int32_t end);

} // namespace fen
