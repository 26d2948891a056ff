// The built-in macros of direct mode: __LINE__, __FILE__, __DATE__, __TIME__.
#pragma once

#include <ctime>
#include <string>

namespace fen {

void pp_init_builtin_macros();
// The texts of __DATE__ and __TIME__ for a moment, in the C locale.
std::string pp_builtin_date_text(const std::tm& moment);
std::string pp_builtin_time_text(const std::tm& moment);

} // namespace fen
