// The entities text format shared by the family's configuration and result
// files: a section of entity definitions with typed attributes and of value
// rows, read against the caller's table of entity descriptions, and the
// writers of the definitions part and of its string literal.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fen {

enum AttrType : int32_t {
    ATTR_INTEGER = 13,
    ATTR_REAL = 14,
    ATTR_BOOLEAN = 15,
    ATTR_CHARACTER = 16,
    ATTR_STRING = 17,
    ATTR_STRING_HEAP = 18,
    ATTR_OID = 19,
    ATTR_META_ENTITY = 20,
    ATTR_BITS = 21,
};

enum AttrConstructor : int32_t {
    ATTR_SCALAR = 0,
    ATTR_SEQUENCE_OF = 11,
};

// Hexadecimal digits as 32-bit words, the last eight digits first.
struct BitVector {
    int32_t byte_count;
    uint32_t words[1]; // byte_count / 4 of them
};

struct EntdefCell;

// One attribute value; which member holds it follows from the attribute's type
// and constructor.
union AttrValue {
    int32_t integer; // integer, boolean, character
    float real;
    char* text; // string, oid, meta_entity
    BitVector* bits;
    EntdefCell* list; // SEQUENCE OF, in file order
    void* pointer;
};

// An element of a SEQUENCE OF value; the cells belong to the row callback.
struct EntdefCell {
    EntdefCell* next;
    AttrValue value;
};

struct AttrDescription {
    const char* name;
    int32_t type;
    int32_t constructor;
    AttrValue value;
};

struct EntityDescription;
// 0 goes on; any other result ends the read with that code.
using EntdefRowFn = int (*)(EntityDescription* entity, void* datum);

inline constexpr int EntdefMaxAttributes = 20;

// Tables end with an entry whose name is NULL.
struct EntityDescription {
    const char* name;
    int32_t attr_count;
    AttrDescription* attrs;
    EntdefRowFn row_callback;
    int32_t defined;
    int32_t file_attr_count;
    int32_t file_map[EntdefMaxAttributes]; // file position -> attribute index, -1 unknown
};

// 0, the code the read ended with, or errno + 100 when the file cannot be opened.
int entdef_read_file(const char* path, EntityDescription* table);
int entdef_read_stream(const char* path, int first_line, FILE* stream, EntityDescription* table);
// Reports the code's message at the reader's file and line and ends the read;
// -1 ends it silently.
[[noreturn]] void entdef_raise(int code);
void entdef_write_definitions(FILE* stream, const EntityDescription* table);
// The text (NULL as empty) in double quotes, each double quote and backslash
// escaped by a backslash.
void entdef_write_string(FILE* stream, const char* text);
const char* entdef_code_text();
const char* entdef_message_text();
// The message of a code, "unknown error" for a code without one.
const char* entdef_message_of(int code);
// A value slot of the current read (at least 256 bytes), valid until its row
// callback returns.
char* entdef_slot_alloc();

} // namespace fen
