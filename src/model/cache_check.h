// Whether a model cache file is valid whole: every record parses as the
// writer writes it, every reference names an object of the class its item
// takes, and the closing record ends the file. A file that is not is never
// loaded, so that no run sees part of a model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fen {

struct CacheCheck {
    bool readable = false; // the file could be opened and read
    int version = 0;       // 0: the file does not begin with a version record
    std::string fault;     // empty: valid whole
    std::vector<std::string> sources; // the sources its model was made from
};

CacheCheck cache_check_text(std::string_view text);

// Why a file is not valid, for a message: "cut short", "damaged (...)", ...
std::string cache_fault_text(const CacheCheck& check);

// text, when given, receives what was read.
CacheCheck cache_check_file(const char* path, std::string* text = nullptr);

} // namespace fen
