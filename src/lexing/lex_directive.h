// The start of every input line: directives, line markers, inactive regions
// and the ignore sequences that begin with '#'.
#pragma once

namespace fen {

// Called for every newline between tokens; returns the next character for the lexer.
int lex_directive();

} // namespace fen
