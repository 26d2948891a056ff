// The source patterns of the line: "*.ext;" entries, "*.c;*.C;" when none was given.
#pragma once

namespace fen {

const char* srcext_list();
// Appends the text and ';'; NULL empties the list.
void srcext_add(const char* text);
// 1 when the name has a '.' and "*<from its last '.'>;" is in the list.
int srcext_is_source(const char* name);

} // namespace fen
