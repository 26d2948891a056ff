// The input stack of the preprocessor: file sources, macro expansions and
// pushed strings, the raw character reader, give-back and the current position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "preprocessor/pp_macro_dump.h"

namespace fen {

struct File;

// One entry of the input stack: the header, then its text buffer in the same block.
struct PpSource {
    char* read_pos;      // next character to read
    File* file;          // model File of this source, NULL when none
    int32_t saved_line;  // this source's line while another one is stacked on it
    FILE* stream;        // file sources only
    PpSource* enclosing; // the source below
    char* name;          // file name, macro name, or "" for a pushed string
    char* reported_name; // file name of the last line marker read from this source
    int32_t nested_expansions;
    int32_t capacity; // bytes of the text buffer
    char* text_end;   // file sources: end of the text held (a NUL before it is data)
};

inline char* pp_source_text(PpSource* source) {
    return reinterpret_cast<char*>(source + 1);
}

inline constexpr int32_t PpLineBufferSize = 8192;

// In-band codes of the character stream.
enum PpMark : int {
    PP_MARK_EXPANSION_END = 2,
    PP_MARK_ARG_END = 3,
    PP_MARK_ARG_START = 4,
    PP_MARK_STRINGIZE = 28,
    PP_MARK_NO_EXPAND = 29,
    PP_MARK_PASTE = 30,
};

struct PpInputState {
    PpSource* current = nullptr;
    int32_t line = 0;
    std::string pushback{}; // characters read before any source; the back is read first
    int in_string = 0;
    int trigraph_guard = 0;
    int arg_depth = 0;
    int arg_end_count = 0;
    int refresh = 0;       // a new input line begins for the lexer
    int not_compiling = 0; // the lexer skips an inactive region
    int expansion_depth = 0;
    PpSource* temp_source = nullptr; // the full preprocessor's output, deleted at its end
    char* temp_path = nullptr;
    // What the last raw read returned and where from, so a give-back is exact.
    int last_char = -1;              // -1: nothing to give back
    PpSource* last_source = nullptr; // NULL: the push-back area or a source popped since
    // The current source while the raw reader may take its characters straight
    // from the buffer: nothing given back waits and no expansion below it is
    // still to be accounted for; NULL otherwise.
    PpSource* plain = nullptr;
};

extern PpInputState pp_in;

int pp_read_raw_slow();
// Newlines read (or, below 0, given back) outside the raw reader.
void pp_count_newlines(int delta);

// The next raw character, 0 at the end of all input. The common case, an
// ordinary character whose reading ends no source and changes no expansion
// accounting, takes no call. Every text buffer ends with a NUL, which
// takes the slow way.
inline int pp_read_raw() {
    if (PpSource* source = pp_in.plain) {
        int c = static_cast<unsigned char>(*source->read_pos);
        if (c > PP_MARK_PASTE) {
            ++source->read_pos;
            pp_in.last_source = source;
            pp_in.last_char = c;
            if (pp_macro_dump_recording) pp_macro_dump_char(c);
            return c;
        }
    }
    return pp_read_raw_slow();
}
// Where the next characters stand in the current buffer when the raw reader
// would hand each one above PP_MARK_PASTE out with nothing else to do (the
// buffer's NUL ends such a run); none when it takes its slow way.
inline const char* pp_plain_position() {
    PpSource* source = pp_in.plain;
    if (!source || pp_macro_dump_recording) return nullptr;
    return source->read_pos;
}
// The characters from pp_plain_position() up to end have been read.
inline void pp_plain_read_to(const char* end) {
    PpSource* source = pp_in.current;
    if (end == source->read_pos) return;
    source->read_pos = const_cast<char*>(end);
    pp_in.last_source = source;
    pp_in.last_char = static_cast<unsigned char>(end[-1]);
}
void pp_ungetc();
int pp_unget_char(int c);
void pp_unget_string(const char* text);
void pp_push_string(const char* text);
void pp_push_file(FILE* stream, const char* name);
int pp_open_and_push(const char* name);
PpSource* pp_source_new(int32_t buffer_size, const char* name);
// Replaces the character just read in place, so that a give-back re-reads it.
void pp_replace_last(int c);

inline int pp_input_is_closed() {
    return (!pp_in.current || !pp_in.current->stream) ? 1 : 0;
}

int pp_current_line_below();
// The line of the nearest file source: while a file is read, the current line.
inline int pp_current_line() {
    if (!pp_in.current || pp_in.current->stream) return pp_in.line;
    return pp_current_line_below();
}

const char* pp_current_file_name();

File* pp_current_file_object_below();
inline File* pp_current_file_object() {
    if (pp_in.current && pp_in.current->stream) return pp_in.current->file;
    return pp_current_file_object_below();
}
const char* pp_current_line_text();

void pp_close_all();
void pp_reset();

} // namespace fen
