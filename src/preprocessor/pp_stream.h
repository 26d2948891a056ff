// The cooked character stream that the lexer pulls: trigraphs, argument marks,
// carriage returns and comments handled, annotations handed to their reader.
#pragma once

#include <cstdint>

#include "preprocessor/pp_input.h"

namespace fen {

struct StrBuf;

// The marker that opens an annotation comment of the full preprocessor's output.
inline constexpr char PpAnnotationMarker[] = "@FEN #";
inline constexpr int PpAnnotationMarkerLength = 6;

struct PpCommentStats {
    int32_t seen;
    int32_t lines;
    int32_t letters;
    int32_t last_block_end_line;
};

extern PpCommentStats pp_comment_stats;

// The cooking of a raw character that may need it: a '/' or '?', a carriage
// return or an argument mark.
int pp_getc_special(int c);

// Whether the cooked reader does more with the raw character than hand it out.
inline bool pp_needs_cooking(int c) {
    return c == '/' || c == '?' || c == '\r' || c == PP_MARK_ARG_END || c == PP_MARK_ARG_START;
}

// The next cooked character, 0 at the end of all input.
inline int pp_getc() {
    int c = pp_read_raw();
    if (pp_needs_cooking(c)) return pp_getc_special(c);
    return c;
}
// After "/*" has been read: an annotation or an ordinary block comment.
int pp_read_comment_body();
// After "//": the rest of the line is a comment; returns the newline (0 at the
// end of input). counted: whether it counts among the comments seen.
int pp_read_line_comment(bool counted);

void pp_skip_line();
int pp_skip_blanks();
int pp_skip_blanks_marks();
int pp_getc_nomark();

using PpCharSink = void (*)(int c, void* data);
int pp_scan_quoted(int quote, PpCharSink sink, void* data);
int pp_copy_literal(int quote, StrBuf* buffer);

// 1 in seen when a comment was counted since the last call; clears the three.
inline void pp_comment_stats_take(int32_t* seen, int32_t* lines, int32_t* letters) {
    *seen = (pp_comment_stats.seen > 0) ? 1 : 0;
    *lines = pp_comment_stats.lines;
    *letters = pp_comment_stats.letters;
    pp_comment_stats.seen = 0;
    pp_comment_stats.lines = 0;
    pp_comment_stats.letters = 0;
}
void pp_comment_stats_reset();

} // namespace fen
