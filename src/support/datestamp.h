// Date stamps "mm/dd/yy-hh:mm:ss" in local time. Results live in a static
// buffer that the next call overwrites.
#pragma once

namespace fen {

// The file's modification time; the literal "mm/dd/yy-hh:mm:ss" while the
// fixed-date switch is on or when the file cannot be examined.
const char* datestamp_of_file(const char* path);
// The current time, whatever the switch.
const char* datestamp_now();
void datestamp_set_fixed(int fixed);
int datestamp_is_fixed();

} // namespace fen
