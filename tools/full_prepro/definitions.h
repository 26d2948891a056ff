// The definitions file of a compiler dialect (D, I, A and E lines) and the command line's -D and -U
// options, turned into predefinitions and system include directories.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "options.h"

namespace fen {

struct Predefinitions {
    std::string text; // #define and #undef lines read before the source
    std::vector<std::string> system_dirs;
};

// Called with the line number and the message of each line that is neither a command nor a comment.
using DefWarning = std::function<void(int line, const std::string& message)>;

// Appends the file's D lines to text and its I lines to system_dirs; false when it cannot be read.
bool fpdef_read_file(const std::string& path, Predefinitions& into, const DefWarning& warn);

// Undefines the built-in macros of the preprocessor library that the compiler's preprocessor has
// not (__has_feature and its kin), so that code tests for them as it does with the compiler.
void fpdef_undefine_library_builtins(Predefinitions& into);

// Appends the macro options in order, after the definitions file so that they override it.
void fpdef_add_options(const std::vector<MacroOption>& macros, Predefinitions& into);

// A macro body without its comments (literals are kept whole) and without trailing blanks.
std::string fpdef_strip_comments(const std::string& body);

} // namespace fen
