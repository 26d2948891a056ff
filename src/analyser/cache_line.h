// What a line in cache mode settles before its sources are analysed: the
// cache file it is dumped to, named after its last source, and, with
// -noupdate, whether that file is taken instead of analysing the line.
#pragma once

namespace fen {

// Claims the line's cache file and records its words and sources for the dump; false,
// after reporting the error, when an earlier line claimed the same file.
bool cache_line_claim();

// Whether the line's cache file is valid for this line as its files are now: then it is
// recorded for the reload and true is returned; else the reason is told
// (about the first source, which is analysed next).
bool cache_line_load(const char* first_source);

} // namespace fen
