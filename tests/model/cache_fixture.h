// Helpers of the model cache tests: dumps of the current model as text, and
// loads of a text into a fresh empty model.
#pragma once

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/cache_digest.h"
#include "model/cache_read.h"
#include "model/cache_write.h"
#include "model/model.h"
#include "model/tcl_constants.h"
#include "support/test_helpers.h"

namespace fen::test {

inline std::string dump_model(const fen_test::ScratchDir& dir, const char* name = "model.dmp") {
    std::string path = dir / name;
    EXPECT_EQ(cache_write_file(path.c_str()), 1);
    return fen_test::read_file(path);
}

// Replaces the current model by an empty one (Application and global scope).
inline void start_empty_model() {
    model_destroy();
    rule_free_tcl_constants();
    model_create_empty();
    rule_init_tcl_constants();
}

// The records as the writer ends a file: the closing record with the count
// of objects and the checksum of every byte before it.
inline std::string sealed(const std::string& records, uint32_t objects) {
    std::ostringstream closing;
    closing << std::hex << "\nz " << objects << " " << cache_checksum(records.data(), records.size()) << "\n";
    return records + closing.str();
}

inline int load_text(const fen_test::ScratchDir& dir, const std::string& text, const char* name = "in.dmp") {
    return cache_load(dir.write(name, text).c_str());
}

} // namespace fen::test
