// #define and #undef as this preprocessor sees them (a source #define defines
// nothing; it is copied to the macro dump), and the end of every directive.
#pragma once

namespace fen {

int pp_do_define();
// 0 when not compiling.
int pp_do_undef();
// Skips the rest of the directive line and forgets the expansions read on it.
void pp_end_directive();

} // namespace fen
