// Line markers and #line directives: the line and file name that the following
// text is reported at.
#pragma once

namespace fen {

// The lexer has recognised the marker; its number is the next input.
void pp_line_marker();

} // namespace fen
