// The option words of the line for the outside preprocessor: a vector whose
// slot 0 stays NULL.
#pragma once

#include <string>
#include <vector>

namespace fen {

void cppopt_reset();
// A word holding a blank or a tab is stored in double quotes.
void cppopt_add(const char* word);
// Slot 0 NULL, then copies of the words, NULL-terminated; free with cppopt_free_copy.
char** cppopt_copy();
void cppopt_free_copy(char** copy);
// The slots, slot 0 included.
int cppopt_count();
// A stored word as it was given (without the quotes cppopt_add put around it).
std::string cppopt_as_given(const char* stored);
// The words as they were given, for a command's argument list.
std::vector<std::string> cppopt_words();
// Frees the vector (the job's end of line).
void cppopt_free();

} // namespace fen
