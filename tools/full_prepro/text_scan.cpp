#include "text_scan.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace fen {

namespace {

// The length of a backslash-newline splice at p, 0 when there is none.
size_t splice_length(const char* p, const char* end) {
    if (p >= end || *p != '\\') return 0;
    if (p + 1 < end && p[1] == '\n') return 2;
    if (p + 2 < end && p[1] == '\r' && p[2] == '\n') return 3;
    return 0;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The end of the literal that opens at p (its closing quote included, or the line's end).
const char* literal_end(const char* p, const char* end) {
    const char quote = *p++;
    while (p < end && *p != quote && *p != '\n') {
        if (size_t n = splice_length(p, end))
            p += n;
        else
            p += (*p == '\\' && p + 1 < end) ? 2 : 1;
    }
    return p < end && *p == quote ? p + 1 : p;
}

// The bytes looked at together while nothing in them can end or continue a line.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::ptrdiff_t kBlock = sizeof(Block);

// The offset in the block at p of its first newline, backslash, quote or slash; kBlock for none.
std::ptrdiff_t first_stop(const char* p) {
    Block bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const auto stops = (bytes == '\n') | (bytes == '\\') | (bytes == '"') | (bytes == '\'') | (bytes == '/');
    std::uint64_t halves[2];
    std::memcpy(halves, &stops, sizeof halves);
    const auto first_byte = [](std::uint64_t half) {
        return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_ctzll(half) : __builtin_clzll(half)) / 8;
    };
    if (halves[0] != 0) return first_byte(halves[0]);
    if (halves[1] != 0) return 8 + first_byte(halves[1]);
    return kBlock;
}

// Just after the "*/" that closes a block comment whose text begins at p, or end.
const char* block_comment_end(const char* p, const char* end) {
    while (const void* star = std::memchr(p, '*', static_cast<size_t>(end - p))) {
        p = static_cast<const char*>(star) + 1;
        if (p < end && *p == '/') return p + 1;
    }
    return end;
}

} // namespace

const char* fpscan_line_start(const char* buffer_begin, const char* p) {
    for (;;) {
        while (p > buffer_begin && p[-1] != '\n') --p;
        // The line before continues into this one when it ends with a backslash.
        const char* before = p - 1;
        if (before > buffer_begin && before[-1] == '\r') --before;
        if (before <= buffer_begin || before[-1] != '\\') return p;
        p = before - 1;
    }
}

const char* fpscan_line_end(const char* p, const char* end) {
    // Most bytes are none of these: they are looked at sixteen at a time, one by one only near the
    // end of the text.
    static constexpr auto kStops = [] {
        std::array<bool, 256> stops{};
        for (const unsigned char c : {'\n', '\\', '"', '\'', '/'}) stops[c] = true;
        return stops;
    }();
    for (;;) {
        for (std::ptrdiff_t skip = kBlock; skip == kBlock && end - p >= kBlock; p += skip) skip = first_stop(p);
        while (p < end && !kStops[static_cast<unsigned char>(*p)]) ++p;
        if (p >= end || *p == '\n') return p;
        if (size_t n = splice_length(p, end)) {
            p += n;
        } else if (*p == '"' || *p == '\'') {
            p = literal_end(p, end);
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            p = block_comment_end(p + 2, end);
        } else if (*p == '/' && p + 1 < end && p[1] == '/') {
            p += 2;
            while (p < end && *p != '\n') p += splice_length(p, end) ? splice_length(p, end) : 1;
        } else {
            ++p;
        }
    }
}

size_t fpscan_count_newlines(std::string_view text) {
    // Most texts hold none or few: the search for the next one runs on whole words.
    size_t count = 0;
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++count;
    return count;
}

std::string fpscan_join_splices(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // The text up to the next backslash or carriage return is copied as it stands.
        const char* run = p;
        while (p < end && *p != '\\' && *p != '\r') ++p;
        out.append(run, p);
        if (p == end) break;
        if (size_t n = splice_length(p, end))
            p += n;
        else if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        else
            out += *p++;
    }
    return out;
}

std::string_view fpscan_joined(std::string_view text, std::string& storage) {
    // Two searches for one character each are much faster than one for either.
    if (text.find('\\') == std::string_view::npos && text.find('\r') == std::string_view::npos) return text;
    storage = fpscan_join_splices(text);
    return storage;
}

std::string fpscan_replace_trigraphs(std::string_view text) {
    static constexpr std::string_view kThirds = "=/'()!<>-";
    static constexpr std::string_view kMeanings = "#\\^[]|{}~";
    // Most texts hold none: they are copied whole.
    if (text.find("??") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t third = i + 2 < text.size() && text[i] == '?' && text[i + 1] == '?' ? kThirds.find(text[i + 2])
                                                                                         : std::string_view::npos;
        if (third == std::string_view::npos) {
            out += text[i];
        } else {
            out += kMeanings[third];
            i += 2;
        }
    }
    return out;
}

std::string fpscan_macro_args(std::string_view inner) {
    std::string out;
    const char* p = inner.data();
    const char* end = p + inner.size();
    bool pending_blank = false;
    int depth = 0;
    auto put = [&](std::string_view piece, bool top_level_comma) {
        // A blank is kept only between two pieces of one argument.
        if (pending_blank && !out.empty() && !top_level_comma && !(depth == 0 && out.back() == ',')) out += ' ';
        pending_blank = false;
        out += piece;
    };
    while (p < end) {
        if (size_t n = splice_length(p, end)) {
            p += n;
        } else if (is_space(*p)) {
            pending_blank = true;
            ++p;
        } else if (*p == '/' && p + 1 < end && p[1] == '*') {
            p = block_comment_end(p + 2, end);
            pending_blank = true;
        } else if (*p == '/' && p + 1 < end && p[1] == '/') {
            while (p < end && *p != '\n') ++p;
            pending_blank = true;
        } else if (*p == '"' || *p == '\'') {
            const char* stop = literal_end(p, end);
            put(fpscan_join_splices(std::string_view(p, stop - p)), false);
            p = stop;
        } else {
            const char c = *p++;
            // Only parentheses group macro arguments.
            if (c == ')') --depth;
            put(std::string_view(&c, 1), c == ',' && depth == 0);
            if (c == '(') ++depth;
        }
    }
    return out;
}

} // namespace fen
