// Bodies waiting for their subsystems: the functions the run driver calls whose
// real subsystems are not built yet. Each moves to its own header when it lands.
#pragma once

namespace fen {

// Model cache writer and reader.
int cache_write_file(const char* path);
int cache_load(const char* path);

} // namespace fen
