// Captures what the violation outputs receive during a test.
#pragma once

#include "rules/violation_output.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fen::test {

// Captures what each violation output receives.
class Outputs {
public:
    // Takes over the global violation_output for the lifetime of the object, so at most one stream
    // per format is opened and a format not asked for stays null. open_memstream keeps the
    // addresses of the text and size members and updates them as the stream is written.
    Outputs(bool table, bool old) {
        saved_ = violation_output;
        violation_output = {table ? open_memstream(&table_text_, &table_size_) : nullptr,
                            old ? open_memstream(&old_text_, &old_size_) : nullptr, nullptr, false};
    }
    ~Outputs() {
        // Closing comes before the frees because fclose still writes buffered text into the
        // buffers. The streams are taken from the global, so a test must not replace
        // violation_output while this object lives.
        close();
        std::free(table_text_);
        std::free(old_text_);
        violation_output = saved_;
    }
    // A copy would free the same buffers twice, and the streams would go on updating the first
    // object's members.
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    std::string table() { return read(violation_output.table, table_text_, table_size_); }
    std::string old() { return read(violation_output.old_format, old_text_, old_size_); }

private:
    static std::string read(FILE* stream, char* text, size_t size) {
        if (!stream) return {};
        std::fflush(stream);
        return std::string(text, size);
    }
    void close() {
        if (violation_output.table) std::fclose(violation_output.table);
        if (violation_output.old_format) std::fclose(violation_output.old_format);
    }
    ViolationOutput saved_{};
    char* table_text_ = nullptr;
    size_t table_size_ = 0;
    char* old_text_ = nullptr;
    size_t old_size_ = 0;
};

} // namespace fen::test
