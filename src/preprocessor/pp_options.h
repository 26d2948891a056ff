// The preprocessor options -I, -D, -U and -S of the analyser's command line.
#pragma once

namespace fen {

// Applies the options of the vector and moves the other words (the first
// kept) to its front; returns their count.
int pp_do_options(int argc, char** argv);

} // namespace fen
