// The option words of the line for the compiler.
#pragma once

#include <string>
#include <vector>

namespace fen {

void ccopt_add(const char* word);
// In the order given; each is one argument of the compile command.
const std::vector<std::string>& ccopt_words();

} // namespace fen
