/*
 * Filters the raw characters for the lexer: pp_getc_special resolves trigraphs, drops argument
 * marks and carriage returns, and takes comments out. At a comment start pp_read_comment_body
 * tells annotations from plain comments; block_comment then alternates between scan_comment_text,
 * which runs through the file buffer, and the raw reader for whatever the scan can't take. The
 * position, pushback and string flag are shared through pp_in, and comment counts collect in
 * pp_comment_stats. Helpers for skipping blanks and copying literals build on the same readers. A
 * character of 0 means end of input.
 */
#include "preprocessor/pp_stream.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/file_registry.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_macro_dump.h"
#include "support/strbuf.h"

namespace fen {

PpCommentStats pp_comment_stats{0, 0, 0, 0};

namespace {

bool counting() {
    return !pp_in.not_compiling;
}

void count_letter(int c) {
    if (counting() && pp_is_ident_char(c)) ++pp_comment_stats.letters;
}

// The statistics of a comment that starts on the current line.
void count_comment_start() {
    if (!counting()) return;
    ++pp_comment_stats.seen;
    if (pp_in.line != pp_comment_stats.last_block_end_line) ++pp_comment_stats.lines;
}

void record_comment(File* file, int first_line, int line_count) {
    if (file && first_line >= 1 && counting()) file_comment_add(file, first_line, line_count);
}

int trigraph_of(int c) {
    switch (c) {
    case '=': return '#';
    case '/': return '\\';
    case '\'': return '^';
    case '(': return '[';
    case ')': return ']';
    case '!': return '|';
    case '<': return '{';
    case '>': return '}';
    case '-': return '~';
    default: return 0;
    }
}

// The first '?' has been read.
int read_trigraph() {
    // While the guard is above 0, pp_getc_special starts no trigraph, so the '?' read next comes
    // back as a plain character.
    ++pp_in.trigraph_guard;
    int second = pp_getc();
    if (second != '?') {
        if (second != 0) pp_ungetc();
        --pp_in.trigraph_guard;
        return '?';
    }
    ++pp_in.trigraph_guard;
    int third = pp_getc();
    pp_in.trigraph_guard -= 2;
    if (int replaced = trigraph_of(third)) return replaced;
    if (third != 0) pp_unget_char(third);
    pp_unget_char('?');
    return '?';
}

// Comment text is read in blocks of this many bytes, its identifier characters
// (those of the class table) counted on the way.
constexpr int CommentBlock = 16;

#if defined(__SSE2__)

// All ones in the lanes whose byte, taken unsigned, lies in [first, last].
__m128i bytes_within(__m128i bytes, int first, int last) {
    // SSE2 compares bytes only as signed, so the range is moved to start at -128. For '0' to '9',
    // '0' becomes -128 and '9' becomes -119, below the limit of -118; ':' lands on the limit and
    // '/' wraps round to 127, so both fail.
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - first)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (last - first) + 1)));
}

// Letters and blanks alternate unpredictably: sixteen bytes are classified
// at once and the letters summed per byte lane, without a branch.
class LetterTally {
public:
    explicit LetterTally(bool dollar) : dollar_(dollar ? _mm_set1_epi8('$') : _mm_set1_epi8('_')) {}

    // The bytes of the block before the first that ends plain text (a special
    // character or '/'): how many there are; their letters are counted.
    int take_block(const char* p) {
        // Reads sixteen bytes whatever they hold, so the caller must have that many left in the
        // buffer.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i ends =
            _mm_or_si128(bytes_within(bytes, 0, PP_MARK_PASTE), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')));
        const auto stops = static_cast<unsigned>(_mm_movemask_epi8(ends));
        // Setting bit 0x20 folds capitals onto small letters, so one range test covers both.
        const __m128i alpha = bytes_within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
        const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')), _mm_cmpeq_epi8(bytes, dollar_));
        __m128i letters = _mm_or_si128(_mm_or_si128(alpha, bytes_within(bytes, '0', '9')), other);
        int plain = CommentBlock;
        if (stops != 0) {
            // The lowest set bit is the index of the first stop. For "ab c/" it is 4, so lanes 0
            // to 3 are kept and three letters are counted.
            plain = std::countr_zero(stops);
            const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            letters = _mm_and_si128(letters, _mm_cmplt_epi8(lanes, _mm_set1_epi8(static_cast<char>(plain))));
        }
        // A matching lane holds -1, so subtracting it adds one to the count.
        lanes_ = _mm_sub_epi8(lanes_, letters);
        // A lane holds at most 255.
        if (++blocks_ == 255) fold();
        return plain;
    }

    void add(int letters) { total_ += letters; }

    int total() {
        fold();
        return total_;
    }

private:
    void fold() {
        // Adds up the bytes of each half into its own sum, at most 8 * 255 = 2040, which fits the
        // 16 bits read from the upper half.
        const __m128i sums = _mm_sad_epu8(lanes_, _mm_setzero_si128());
        total_ += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
        lanes_ = _mm_setzero_si128();
        blocks_ = 0;
    }

    __m128i dollar_; // '_' again while '$' is no identifier character
    __m128i lanes_ = _mm_setzero_si128();
    int blocks_ = 0;
    int total_ = 0;
};

#else

// The same contract without SSE2, one byte at a time.
class LetterTally {
public:
    explicit LetterTally(bool) {}

    int take_block(const char* p) {
        for (int i = 0; i < CommentBlock; ++i) {
            const int c = static_cast<unsigned char>(p[i]);
            if (c <= PP_MARK_PASTE || c == '/') return i;
            total_ += pp_is_ident_char(c);
        }
        return CommentBlock;
    }

    void add(int letters) { total_ += letters; }

    int total() const { return total_; }

private:
    int total_ = 0;
};

#endif

// Reads block-comment text straight from a file's buffer, newlines included,
// up to another special character or the end of the buffer; true when "*/"
// ended the comment.
bool scan_comment_text(int* previous, int* line_count) {
    PpSource* source = pp_in.current;
    // Only plain file text can be scanned here. Characters given back have to be read first, and
    // an active macro dump relies on the raw reader seeing each character.
    if (!source || !source->stream || source->enclosing || !pp_in.pushback.empty() || pp_macro_dump_active())
        return false;
    const char* const start = source->read_pos;
    const char* p = start;
    const char* end = source->text_end;
    bool ended = false;
    int newlines = 0;
    LetterTally letters(pp_dollar_allowed());
    for (;;) {
        // After a full plain block the loop goes straight on; otherwise the byte that stopped it,
        // or one byte of a tail shorter than a block, is handled below.
        if (end - p >= CommentBlock) {
            const int plain = letters.take_block(p);
            p += plain;
            if (plain == CommentBlock) continue;
        } else if (p == end) {
            break;
        }
        const int c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            ++newlines;
        } else if (c == '/') {
            // At the first byte the star may have been read by the caller, so *previous stands in
            // for p[-1].
            if ((p - start >= 1 ? p[-1] : *previous) == '*') {
                ++p;
                ended = true;
                break;
            }
        } else if (c <= PP_MARK_PASTE) {
            // Left unread for the raw reader, which the caller turns to next.
            break;
        } else {
            letters.add(pp_is_ident_char(c));
        }
        ++p;
    }
    // Nothing was taken, so no state is touched and the caller reads one character itself.
    if (p == start) return false;
    const int last = static_cast<unsigned char>(p[-1]);
    if (counting()) {
        pp_comment_stats.letters += letters.total();
        pp_comment_stats.lines += newlines;
    }
    if (newlines > 0) {
        *line_count += newlines;
        pp_in.refresh = 1;
        pp_count_newlines(newlines);
    }
    // These bytes went past the raw reader, so the read position and the record of the last
    // character are brought up to date by hand.
    source->read_pos = const_cast<char*>(p);
    pp_in.last_source = source;
    pp_in.last_char = last;
    *previous = last;
    return ended;
}

int block_comment() {
    PpSource* source = pp_in.current;
    // Taken now, because the comment may run over several lines before it is recorded.
    File* file = source ? source->file : nullptr;
    int first_line = pp_in.line;
    int line_count = 1;
    count_comment_start();
    int previous = 0;
    for (;;) {
        if (scan_comment_text(&previous, &line_count)) break;
        int c = pp_read_raw();
        if (c == 0) {
            // A comment cut off by the end of input is recorded with the lines read so far.
            record_comment(file, first_line, line_count);
            pp_in.in_string = 0;
            pp_error("EOF in comment");
            return 0;
        }
        if (previous == '*' && c == '/') break;
        count_letter(c);
        if (c == '\n') {
            ++line_count;
            if (counting()) ++pp_comment_stats.lines;
            pp_in.refresh = 1;
        }
        previous = c;
    }
    pp_comment_stats.last_block_end_line = pp_in.line;
    record_comment(file, first_line, line_count);
    pp_in.in_string = 0;
    if (pp_standard_mode()) {
        pp_replace_last(' ');
        return ' ';
    }
    return pp_read_raw();
}

// The rest of a line comment, whose first characters may already have been read.
int line_comment_rest(bool counted, const int* read, int read_count) {
    File* file = pp_in.current ? pp_in.current->file : nullptr;
    int first_line = pp_in.line;
    for (int i = 0; i < read_count; ++i) {
        if (read[i] == '\n') --first_line; // the newline already raised the line
    }
    if (counted) {
        count_comment_start();
    }
    int c = 0;
    for (int i = 0;; ++i) {
        // Characters the caller has already read are used up first, so they are counted and can
        // end the comment like fresh ones.
        c = i < read_count ? read[i] : pp_read_raw();
        if (c == '\n' || c == 0) break;
        count_letter(c);
    }
    pp_in.in_string = 0;
    record_comment(file, first_line, 1);
    return c;
}

// "//" has been read. A '*' and the marker after it open an annotation at the
// second '/', which is given back with what followed it.
int line_comment_or_annotation() {
    // Room for the '*' and the whole marker.
    int read[PpAnnotationMarkerLength + 1];
    int n = 0;
    read[n++] = pp_read_raw();
    if (read[0] == '*') {
        bool marker = true;
        for (int i = 0; i < PpAnnotationMarkerLength && marker; ++i) {
            read[n++] = pp_read_raw();
            marker = read[n - 1] == PpAnnotationMarker[i];
        }
        if (marker) {
            // Last one first, so they are read again in their old order.
            for (int i = n - 1; i >= 0; --i) pp_unget_char(read[i]);
            pp_unget_char('/');
            // Must be lowered, or the '/' given back would not be seen as the start of a comment.
            pp_in.in_string = 0;
            return '/';
        }
    }
    return line_comment_rest(true, read, n);
}

// The marker's characters that stand plain in the buffer at the comment's start,
// up to the first that differs; -1 when a character that the raw reader would
// not hand out as it stands comes first.
int plain_marker_match() {
    const char* p = pp_plain_position();
    if (!p) return -1;
    int matched = 0;
    while (matched < PpAnnotationMarkerLength && p[matched] == PpAnnotationMarker[matched]) ++matched;
    // The mismatch may be a code the raw reader treats specially, so the buffer can't settle it
    // and the slow way has to.
    if (matched < PpAnnotationMarkerLength && static_cast<unsigned char>(p[matched]) <= PP_MARK_PASTE) return -1;
    return matched;
}

} // namespace

int pp_read_comment_body() {
    pp_annot_begin_comment();
    // Most comments are told from annotations without reading their start and giving it back.
    if (const int plain = plain_marker_match(); plain >= 0) {
        // Nothing has been consumed yet: a full match steps over the marker, and a mismatch leaves
        // the comment at its first character.
        if (plain == PpAnnotationMarkerLength) {
            pp_plain_read_to(pp_plain_position() + plain);
            return pp_annotation_read();
        }
        pp_annot_not_annotation();
        return block_comment();
    }
    int matched = 0;
    int c = 0;
    while (matched < PpAnnotationMarkerLength) {
        c = pp_read_raw();
        if (c != PpAnnotationMarker[matched]) break;
        ++matched;
    }
    if (matched == PpAnnotationMarkerLength) return pp_annotation_read();
    // The differing character goes back first and the matched ones after it in reverse, so
    // block_comment sees the text from its start.
    if (c != 0) pp_ungetc();
    for (int i = matched - 1; i >= 0; --i) pp_unget_char(PpAnnotationMarker[i]);
    pp_annot_not_annotation();
    return block_comment();
}

int pp_read_line_comment(bool counted) {
    return line_comment_rest(counted, nullptr, 0);
}

int pp_getc_special(int c) {
    if (c == '?' && pp_standard_mode() && pp_in.trigraph_guard <= 0) {
        pp_in.trigraph_guard = 0;
        c = read_trigraph();
    }
    switch (c) {
    case PP_MARK_ARG_END:
        // The mark only moves the counters; the caller gets the character behind it.
        ++pp_in.arg_end_count;
        --pp_in.arg_depth;
        return pp_read_raw();
    case PP_MARK_ARG_START: ++pp_in.arg_depth; return pp_read_raw();
    case '\r': return pp_read_raw();
    default: break;
    }
    // Inside a string a '/' is just a character.
    if (pp_in.in_string || c != '/') return c;
    // Raised while the opener and the comment are read; the block and line comment readers lower
    // it when they finish.
    pp_in.in_string = 1;
    int next = pp_read_raw();
    if (next == '*') return pp_read_comment_body();
    if (next == '/') return line_comment_or_annotation();
    pp_in.in_string = 0;
    if (next != 0) pp_ungetc();
    return '/';
}

void pp_skip_line() {
    int c;
    do {
        c = pp_getc();
    } while (c != '\n' && c != 0);
    // The newline is given back for the caller to read; the end of input is not.
    if (c != 0) pp_unget_char(c);
}

int pp_skip_blanks() {
    int c;
    do {
        c = pp_getc();
    } while (pp_char_class(c) == PPC_BLANK);
    return c;
}

int pp_skip_blanks_marks() {
    for (;;) {
        int c = pp_getc();
        if (c == PP_MARK_EXPANSION_END) {
            // One expansion is popped for each end mark passed, which keeps the stack in step with
            // the text.
            pp_pop_expansion();
        } else if (pp_char_class(c) != PPC_BLANK) {
            return c;
        }
    }
}

int pp_getc_nomark() {
    int c;
    do {
        c = pp_getc();
    } while (c == PP_MARK_PASTE || c == PP_MARK_STRINGIZE);
    return c;
}

// The caller has read the opening quote, which goes to the sink first. A newline or the end of
// input before the closing quote is an error and returns 0, with the newline given back.
int pp_scan_quoted(int quote, PpCharSink sink, void* data) {
    pp_in.in_string = 1;
    sink(quote, data);
    int c;
    for (;;) {
        c = pp_getc();
        if (c == 0 || c == '\n') break;
        sink(c, data);
        if (c == quote) {
            pp_in.in_string = 0;
            return 1;
        }
        if (c == '\\') {
            // Passed on without a test, so an escaped quote does not close the string.
            c = pp_getc();
            if (c == 0) break;
            sink(c, data);
        }
    }
    pp_in.in_string = 0;
    pp_error("unterminated string");
    if (c != 0) pp_unget_char(c);
    return 0;
}

int pp_copy_literal(int quote, StrBuf* buffer) {
    int backslashes = 0;
    for (;;) {
        int c = pp_read_raw();
        if (c == 0) return 0;
        strbuf_add_char(buffer, static_cast<char>(c));
        // Only a quote behind an even run of backslashes closes: \\" does, \" does not. Newlines
        // are copied like other text, and at the end of input the buffer keeps what was read.
        if (c == quote && backslashes % 2 == 0) return c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
}

void pp_comment_stats_reset() {
    pp_comment_stats = PpCommentStats{0, 0, 0, 0};
}

} // namespace fen
