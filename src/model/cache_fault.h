// The program's own fault injection for tests of crash recovery: with the
// environment variable FEN_CRASH_CACHE_WRITE (FEN_CRASH_CACHE_LOAD) set, a
// dump (load) of a cache file whose name begins with its value crashes with
// a segmentation fault half-way through; a value ending in ":N" raises
// signal N there instead (":9" is a killed writer).
#pragma once

namespace fen {

void cache_fault_point(const char* variable, const char* path);

} // namespace fen
