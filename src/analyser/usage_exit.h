// The analyser's usage exit: the message, the program name and the usage
// text found through FEN_MESSAGE, then status 1.
#pragma once

namespace fen {

[[noreturn]] void usage_exit(const char* message);

} // namespace fen
