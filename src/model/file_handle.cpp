/*
 * Keeps one array that serves both as the map from handles to File pointers and as the list of
 * unused handles, with the lowest bit of a slot telling the two apart. Taking a handle pops the
 * head of that list, releasing pushes onto it, and the array grows only when the list is empty.
 * Moving pulls a chosen handle out of the list, while lending overwrites a slot without touching
 * the links. Index 0 ends the list.
 */
#include "model/file_handle.h"

#include <cstdlib>

#include "model/model_attr.h"
#include "support/err.h"

namespace fen {

FileHandleTable file_handle_table;

namespace {

// Files are aligned, so their addresses are even and an odd slot can only be a link: next 2 is
// stored as 5, the end of the list as 1.
constexpr uintptr_t free_link(uint32_t next) {
    return (static_cast<uintptr_t>(next) << 1) | 1;
}
constexpr bool is_free(uintptr_t slot) {
    return (slot & 1) != 0;
}

// Called with an empty free list, so the new slots become the whole list. When it returns false,
// the table is unchanged.
bool grow(FileHandleTable& table) {
    uint32_t old_capacity = table.capacity;
    uint32_t capacity = old_capacity + FILE_HANDLE_GROWTH;
    if (capacity > FILE_HANDLE_LIMIT) {
        err_fatal("Too many files: unable to continue analysis");
        return false;
    }
    void* slots = std::realloc(table.slots, capacity * sizeof(uintptr_t));
    if (!slots) {
        err_fatal("Insufficient memory allocation.");
        return false;
    }
    uint32_t first = old_capacity;
    table.slots = static_cast<uintptr_t*>(slots);
    if (old_capacity == 0) {
        table.slots[0] = 0;
        first = 1;
    }
    // The first growth links 1 to 2 and so on up to 255, which ends the list; the second covers
    // 256 to 511.
    for (uint32_t i = first; i < capacity; ++i) table.slots[i] = free_link(i + 1 < capacity ? i + 1 : 0);
    table.capacity = capacity;
    table.free_head = first;
    return true;
}

} // namespace

uint16_t file_handle_take(File* file) {
    FileHandleTable& table = file_handle_table;
    if (table.free_head == 0 && !grow(table)) return 0;
    uint32_t handle = table.free_head;
    table.free_head = static_cast<uint32_t>(table.slots[handle] >> 1);
    table.slots[handle] = reinterpret_cast<uintptr_t>(file);
    return static_cast<uint16_t>(handle);
}

void file_handle_release(uint16_t handle) {
    FileHandleTable& table = file_handle_table;
    // Linking a slot that is already free a second time would turn the list into a loop.
    if (handle == 0 || handle >= table.capacity || is_free(table.slots[handle])) return;
    table.slots[handle] = free_link(table.free_head);
    table.free_head = handle;
}

bool file_handle_move(File* file, uint16_t wanted) {
    FileHandleTable& table = file_handle_table;
    if (wanted == 0 || wanted >= table.capacity || !is_free(table.slots[wanted])) return false;
    // Out of the free list, which holds only the handles of Files deleted so far.
    const uint32_t after = static_cast<uint32_t>(table.slots[wanted] >> 1);
    if (table.free_head == wanted) {
        table.free_head = after;
    } else {
        // The list is singly linked, so the slot before wanted must be found to join it to the one
        // after.
        uint32_t previous = table.free_head;
        while (static_cast<uint32_t>(table.slots[previous] >> 1) != wanted)
            previous = static_cast<uint32_t>(table.slots[previous] >> 1);
        table.slots[previous] = free_link(after);
    }
    table.slots[wanted] = reinterpret_cast<uintptr_t>(file);
    file_handle_release(file->handle);
    file->handle = wanted;
    return true;
}

uintptr_t file_handle_lend(uint16_t handle, File* file) {
    FileHandleTable& table = file_handle_table;
    if (handle == 0 || handle >= table.capacity) return 0;
    // Kept raw, because it may be a free link as well as a File pointer.
    const uintptr_t slot = table.slots[handle];
    table.slots[handle] = reinterpret_cast<uintptr_t>(file);
    return slot;
}

void file_handle_restore(uint16_t handle, uintptr_t slot) {
    FileHandleTable& table = file_handle_table;
    if (handle != 0 && handle < table.capacity) table.slots[handle] = slot;
}

File* file_handle_lookup(uint32_t handle) {
    const FileHandleTable& table = file_handle_table;
    if (handle == 0 || handle >= table.capacity || is_free(table.slots[handle])) return nullptr;
    return reinterpret_cast<File*>(table.slots[handle]);
}

File* Origin_get_file(Origin* object) {
    return file_handle_lookup(Origin_get_file_handle(object));
}

} // namespace fen
