// The front end's state for one source file: every layer of it starts afresh
// before the file is read and lets go of what it held after.
#pragma once

namespace fen {

void front_end_begin_file();
void front_end_end_file();

} // namespace fen
