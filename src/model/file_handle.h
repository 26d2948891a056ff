// The table that turns the 16-bit file handle of every located object into
// its File. Slot 0 is never handed out: handle 0 means no file.
#pragma once

#include <cstdint>

#include "model/model_classes.h"

namespace fen {

inline constexpr uint32_t FILE_HANDLE_GROWTH = 256;
inline constexpr uint32_t FILE_HANDLE_LIMIT = 65536; // handles are 16 bits

// A slot holds a File pointer, or a free slot's next free index as (index << 1) | 1.
struct FileHandleTable {
    uintptr_t* slots;
    uint32_t free_head; // 0: no free slot
    uint32_t capacity;
};

extern FileHandleTable file_handle_table;

// The lowest free handle, now naming file; growing past 65535 live files is fatal.
uint16_t file_handle_take(File* file);
void file_handle_release(uint16_t handle);
// Gives file the handle wanted in place of its own when wanted is free.
bool file_handle_move(File* file, uint16_t wanted);
// Points handle at file for a while, whatever holds it: returns the slot as it
// was, for file_handle_restore.
uintptr_t file_handle_lend(uint16_t handle, File* file);
void file_handle_restore(uint16_t handle, uintptr_t slot);
// None for 0, a free slot or a handle out of range.
File* file_handle_lookup(uint32_t handle);

File* Origin_get_file(Origin* object);

} // namespace fen
