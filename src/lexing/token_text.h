// Texts of the parse of one file: the `name` and `text` of every token value
// and the texts that actions build from them (concatenated expressions,
// member selections) live in one arena that the file's parse owns. They stay
// valid until the unit of that file ends, which releases them all at once.
// Nothing frees one of them on its own; whoever keeps a text beyond the parse
// (a model object's name) interns or copies it. Static texts (the operator
// spellings of '=' and the compound assignments) are never released.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace fen {

// A copy of the text, NUL-terminated; nullptr stays nullptr.
char* token_text_dup(const char* text);
char* token_text_dup_n(const char* text, size_t length);
// The parts one after the other in a new text; a null part counts as empty.
char* token_text_concat(std::initializer_list<const char*> parts);
// Ends the life of every text handed out so far.
void token_text_release_all();

} // namespace fen
