// Scans of raw source text where tokens are not enough: directive lines written back as they stand,
// and the argument spelling of a macro use.
#pragma once

#include <string>
#include <string_view>

namespace fen {

// The start of the logical line holding p: its physical line, and the lines that splice into it.
const char* fpscan_line_start(const char* buffer_begin, const char* p);

// The newline that ends the logical line from p (or buffer_end): splices, comments and literals
// do not end it.
const char* fpscan_line_end(const char* p, const char* buffer_end);

// The newlines in the text.
size_t fpscan_count_newlines(std::string_view text);

// The text without its backslash-newline splices and carriage returns.
std::string fpscan_join_splices(std::string_view text);
// The joined text: the text itself when it holds no backslash or carriage return, else the copy
// kept in storage.
std::string_view fpscan_joined(std::string_view text, std::string& storage);

// The text with its trigraphs replaced by the characters they stand for.
std::string fpscan_replace_trigraphs(std::string_view text);

// The arguments between a macro use's parentheses: comments removed, white space collapsed to one
// blank, no blanks around the top-level commas nor at either end.
std::string fpscan_macro_args(std::string_view inner);

} // namespace fen
