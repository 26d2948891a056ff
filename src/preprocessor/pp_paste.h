// Token pasting in #if text (standard mode): a name followed by the paste code
// is joined with what follows it.
#pragma once

namespace fen {

// After a name (in the name buffer): 1 when the joined text was pushed as input.
int pp_paste();

} // namespace fen
