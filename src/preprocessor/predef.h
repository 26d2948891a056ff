// The definitions file of a platform and dialect: predefined macros (D),
// include directories (I) and assertions (A) of a compiler.
#pragma once

namespace fen {

// Each returns 0 when it refuses the line.
using PredefIncludeFn = int (*)(const char* directory);
using PredefDefineFn = int (*)(const char* name, const char* body, int parameter_count);
using PredefAssertFn = int (*)(const char* predicate);

// Reads the file line by line; bad lines are warned about and skipped.
void predef_read_file(const char* path, PredefIncludeFn include, PredefDefineFn define, PredefAssertFn assert_fn);

} // namespace fen
