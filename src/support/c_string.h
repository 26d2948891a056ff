// File names (and other texts) as the body of a C string literal, as line
// markers, include records and __FILE__ carry them: any byte a name holds is
// written so that the literal stays on its line and is read back whole.
#pragma once

#include <string>
#include <string_view>

namespace fen {

// A backslash before '"' and '\', \n, \t and \r for those bytes, and three
// octal digits for every other control byte, for the characters of `also`
// and for a '/' after '*' (so that the text may stand inside a comment).
std::string c_string_escape(std::string_view text, std::string_view also = {});
// The bytes of a literal's body: simple, octal and hexadecimal escapes
// replaced; an unknown escape gives its character, as compilers read it.
std::string c_string_unescape(std::string_view body);
// The same into out, whose room is kept from one call to the next.
void c_string_unescape_into(std::string_view body, std::string& out);
// The offset of the first double quote of the text that no backslash
// escapes: the end of a literal's body; npos when there is none.
size_t c_string_body_end(std::string_view text);

} // namespace fen
