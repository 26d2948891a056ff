// The preprocessing runs on a thread of its own with a large stack: the preprocessor library
// recurses once per level of nested macro calls, so the depth it may reach is measured on it.
#pragma once

#include <functional>

namespace fen {

// Runs work on a thread whose stack is large, waiting for it to end.
void fpstack_run(const std::function<void()>& work);

// True once the running work has used half of its stack: deeper nesting must be refused.
bool fpstack_nearly_exhausted();

} // namespace fen
