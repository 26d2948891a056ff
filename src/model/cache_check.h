// Whether a model cache file is valid whole: the closing record ends the
// file and holds the checksum of every byte before it, every record parses as
// the writer writes it, every reference names an object of the class its item
// takes, and no object owns itself through what it owns. A file that is not is
// never loaded, so that no run sees part or an altered copy of a model.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/cache_line_record.h"

namespace fen {

struct CacheCheck {
    bool readable = false; // the file could be opened and read
    int version = 0;       // 0: the file does not begin with a version record
    std::string fault;     // empty: valid whole
    CacheLineRecord line;  // what its model was made from
};

// The records of a file found valid whole, in the order of the file, for a
// reader that need not parse them again: each record is its letter, its
// class code and then
// - "n": the count;
// - "o", "g": the count k of the objects on its line, then each object's
//   values (line and file number first for a located class);
// - "l": the count k of the objects on its line, then for each its number and
//   items: a reference, or a list as its length and its elements.
struct CacheTokens {
    std::vector<uint32_t> numbers;
    std::vector<std::string> texts;    // the string table
    std::size_t application_types = 0; // where the length of the Application's types list is, 0: none
};

// tokens, when given, receives the records of a file valid whole.
CacheCheck cache_check_text(std::string_view text, CacheTokens* tokens = nullptr);
// Only the version, what the model was made from and the checksum: enough to
// tell whether a file is worth loading, without its records.
CacheCheck cache_check_header(std::string_view text);

// Why a file is not valid, for a message: "cut short", "damaged (...)", ...
std::string cache_fault_text(const CacheCheck& check);

// The whole file; false when it cannot be read. status, when given, receives
// the file's status as it was opened.
bool cache_read_file(const char* path, std::string& text, struct stat* status = nullptr);
// text, when given, receives what was read.
CacheCheck cache_check_file(const char* path, std::string* text = nullptr);
CacheCheck cache_check_file_header(const char* path, struct stat* status = nullptr);

} // namespace fen
