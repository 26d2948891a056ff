/*
 * Collects the output in a fixed buffer while tracking the file and line that the next character
 * belongs to. Callers move to a position, then write; newlines and line markers both update that
 * position. Text is not scanned for newlines, so whoever writes a token spanning lines must count
 * them separately.
 */
#include "output_writer.h"

#include <algorithm>
#include <cstring>

#include "support/c_string.h"
#include "text_scan.h"

namespace fen {

namespace {

// A larger gap takes a line marker instead of empty lines.
constexpr int kMaxBlankLines = 8;

} // namespace

OutputWriter::OutputWriter(std::FILE* out) : out_(out), buffer_(new char[kBufferSize]) {}

void OutputWriter::write_out(const char* data, size_t size) {
    // A failure sticks: later successful writes do not reset ok_.
    if (size > 0 && std::fwrite(data, 1, size, out_) != size) ok_ = false;
}

void OutputWriter::put(std::string_view s) {
    if (s.size() > kBufferSize - used_) {
        flush();
        // The flush above keeps the order when a large piece bypasses the buffer.
        if (s.size() >= kBufferSize) return write_out(s.data(), s.size());
    }
    std::memcpy(buffer_.get() + used_, s.data(), s.size());
    used_ += s.size();
}

// Call before closing the stream, so that the destructor finds nothing left to write.
void OutputWriter::flush() {
    write_out(buffer_.get(), used_);
    used_ = 0;
}

void OutputWriter::newline() {
    put('\n');
    ++line_;
    at_line_start_ = true;
    line_comment_open_ = false;
}

void OutputWriter::marker(int line, std::string_view name) {
    if (!at_line_start_) newline();
    put("# ");
    put(std::to_string(line));
    put(" \"");
    put(c_string_escape(name));
    put("\"\n");
    name_ = name;
    line_ = line;
    at_line_start_ = true;
    line_comment_open_ = false;
}

void OutputWriter::move_to(std::string_view name, int line) {
    if (name == name_ && line == line_ && !line_comment_open_) return;
    if (name == name_ && line > line_ && line - line_ <= kMaxBlankLines) {
        while (line_ < line) newline();
        return;
    }
    marker(line, name);
}

void OutputWriter::line_start_at(std::string_view name, int line) {
    move_to(name, line);
    // Text already stands on this line, so a marker repeats its number on a fresh one.
    if (!at_line_start_) marker(line, name);
}

void OutputWriter::text(std::string_view s, bool blank_before) {
    if (line_comment_open_) {
        const std::string name = name_;
        marker(line_, name);
    }
    if (blank_before && !at_line_start_) put(' ');
    put(s);
    at_line_start_ = false;
}

void OutputWriter::indent(unsigned column) {
    // Columns count from 1: column 5 gives four blanks. at_line_start_ stays true, so the next
    // text adds no blank.
    if (!at_line_start_ || column <= 1) return;
    for (size_t blanks = column - 1; blanks > 0;) {
        if (used_ == kBufferSize) flush();
        const size_t here = std::min(blanks, kBufferSize - used_);
        std::memset(buffer_.get() + used_, ' ', here);
        used_ += here;
        blanks -= here;
    }
}

void OutputWriter::whole_line(std::string_view s) {
    if (!at_line_start_) newline();
    put(s);
    count_newlines(s);
    newline();
}

void OutputWriter::count_newlines(std::string_view s) {
    line_ += static_cast<int>(fpscan_count_newlines(s));
}

} // namespace fen
