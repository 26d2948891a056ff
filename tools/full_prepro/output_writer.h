// The annotated output file: text with line markers that keep every token on the line it had in
// its own file.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace fen {

class OutputWriter {
public:
    explicit OutputWriter(std::FILE* out);
    ~OutputWriter() { flush(); }
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // "# line "name"" on a line of its own, the name escaped as in a C string literal: the next
    // line is that line of that file.
    void marker(int line, std::string_view name);
    // Goes to the line (newlines for a small gap, else a marker); text after it stands on that line.
    void move_to(std::string_view name, int line);
    // As move_to, and at the start of that line.
    void line_start_at(std::string_view name, int line);
    // A token or an annotation; a blank before it unless at a line start or told otherwise.
    void text(std::string_view s, bool blank_before);
    // Blanks that put the next text at that column of a fresh line.
    void indent(unsigned column);
    // A whole line of its own (a directive written back); its own newlines are counted.
    void whole_line(std::string_view s);
    void newline();
    // Text after a line comment would belong to it: the next text must begin a line.
    void line_comment_written() { line_comment_open_ = true; }
    void count_newlines(std::string_view s);
    void flush();
    bool ok() const { return ok_; }

    bool at_line_start() const { return at_line_start_; }

private:
    void put(std::string_view s);
    void put(char c) {
        if (used_ == kBufferSize) flush();
        buffer_[used_++] = c;
    }
    void write_out(const char* data, size_t size);

    static constexpr size_t kBufferSize = 1 << 16;

    std::FILE* out_;
    // Filled up to its end before it is written: a text or a line marker is many small pieces.
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
    std::string name_;
    int line_ = 1;
    bool at_line_start_ = true;
    bool line_comment_open_ = false;
    bool ok_ = true;
};

} // namespace fen
