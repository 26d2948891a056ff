// Whether the preprocessor is reading a directive line rather than text.
#pragma once

namespace clang {
class Preprocessor;
}

namespace fen {

// True while the preprocessor reads a directive line (the text of #if, #include, #define, ...).
bool fp_in_directive(clang::Preprocessor& pp);

} // namespace fen
