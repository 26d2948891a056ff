/*
 * Copies and joins texts into an arena that only grows until everything is released at once. Both
 * duplicators and the concatenation get their bytes from arena_take, which records each block so
 * that the release can free it. Blocks never move, so earlier texts stay valid while new ones are
 * added.
 */
#include "lexing/token_text.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/mem.h"

namespace fen {

namespace {

// Most texts are short: they are cut from shared chunks; a text longer than
// a chunk gets a block of its own.
constexpr size_t ChunkSize = 64 * 1024;

struct TokenArena {
    std::vector<char*> blocks;
    char* cursor = nullptr;
    size_t left = 0;
};

TokenArena& arena() {
    static TokenArena* the_arena = new TokenArena;
    return *the_arena;
}

char* arena_take(size_t size) {
    TokenArena& a = arena();
    // Above 16384 bytes, terminator included, a text gets its own block; the cursor is untouched,
    // so the current chunk stays in use.
    if (size > ChunkSize / 4) {
        a.blocks.push_back(static_cast<char*>(mem_alloc(size)));
        return a.blocks.back();
    }
    // The rest of the old chunk is given up: with 100 bytes left, a request for 101 opens a new
    // chunk and leaves 65435.
    if (size > a.left) {
        a.blocks.push_back(static_cast<char*>(mem_alloc(ChunkSize)));
        a.cursor = a.blocks.back();
        a.left = ChunkSize;
    }
    char* taken = a.cursor;
    a.cursor += size;
    a.left -= size;
    return taken;
}

} // namespace

char* token_text_dup_n(const char* text, size_t length) {
    char* copy = arena_take(length + 1);
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* token_text_dup(const char* text) {
    return text != nullptr ? token_text_dup_n(text, std::strlen(text)) : nullptr;
}

char* token_text_concat(std::initializer_list<const char*> parts) {
    size_t length = 0;
    for (const char* part : parts) length += part != nullptr ? std::strlen(part) : 0;
    char* joined = arena_take(length + 1);
    char* end = joined;
    for (const char* part : parts) {
        if (part == nullptr) continue;
        const size_t size = std::strlen(part);
        std::memcpy(end, part, size);
        end += size;
    }
    *end = '\0';
    return joined;
}

void token_text_release_all() {
    TokenArena& a = arena();
    for (char* block : a.blocks) std::free(block);
    // The cursor must go with the blocks; zero bytes left makes the next short text open a new
    // chunk.
    a.blocks.clear();
    a.cursor = nullptr;
    a.left = 0;
}

} // namespace fen
