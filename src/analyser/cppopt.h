// The option words of the line for the outside preprocessor: a vector whose
// slot 0 stays NULL.
#pragma once

namespace fen {

void cppopt_reset();
// A word holding a blank or a tab is stored in double quotes.
void cppopt_add(const char* word);
// Slot 0 NULL, then copies of the words, NULL-terminated; free with cppopt_free_copy.
char** cppopt_copy();
void cppopt_free_copy(char** copy);
// The slots, slot 0 included.
int cppopt_count();
// The words, each followed by a blank; a new text.
char* cppopt_joined();
// Frees the vector (the job's end of line).
void cppopt_free();

} // namespace fen
