/*
 * Feeds the preprocessor characters from a stack of files, macro expansions and pushed strings.
 * Characters given back wait in the current buffer or in a push-back string that is read before
 * it. A source that runs out is freed, and reading goes on in the one below at its saved line. The
 * state is shared through pp_in: code that changes the stack, the push-back string or the
 * expansion counts must keep pp_in.plain in step, or the inline reader would pass over waiting
 * characters.
 */
#include "preprocessor/pp_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/file_registry.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_cond_stack.h"
#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_expand.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_include.h"
#include "preprocessor/pp_macro.h"
#include "preprocessor/pp_macro_dump.h"
#include "support/path.h"

namespace fen {

PpInputState pp_in;

namespace {

// Header and text share one block, so one free() releases both. buffer_size must be at least 1,
// for the NUL that makes the new buffer read as empty.
PpSource* source_alloc(int32_t buffer_size, const char* name) {
    auto* source = static_cast<PpSource*>(pp_xmalloc(sizeof(PpSource) + static_cast<size_t>(buffer_size)));
    char* text = pp_source_text(source);
    text[0] = '\0';
    *source = PpSource{text, nullptr, 0, nullptr, nullptr, pp_strdup(name ? name : ""), nullptr, 0, buffer_size, text};
    return source;
}

void source_free(PpSource* source) {
    std::free(source->name);
    std::free(source->reported_name);
    std::free(source);
}

// Called after every change of the current source, the push-back area or
// the expansion accounting below the current source.
void update_plain() {
    PpSource* source = pp_in.current;
    const bool plain =
        source && pp_in.pushback.empty() && (!source->enclosing || !source->enclosing->nested_expansions);
    pp_in.plain = plain ? source : nullptr;
}

// Stacks the source on the current one, which keeps the line to come back to.
void source_push(PpSource* source) {
    if (pp_in.current) pp_in.current->saved_line = pp_in.line;
    source->enclosing = pp_in.current;
    pp_in.current = source;
    pp_in.line = 1;
    update_plain();
}

// Unstacks the current source; false when no source is left.
bool source_pop() {
    PpSource* gone = pp_in.current;
    pp_in.current = gone->enclosing;
    update_plain();
    // A later allocation may reuse this address, and a stale last_source would then make
    // pp_ungetc() step back in the wrong buffer.
    if (pp_in.last_source == gone) pp_in.last_source = nullptr;
    source_free(gone);
    if (!pp_in.current) return false;
    pp_in.line = pp_in.current->saved_line;
    return true;
}

void delete_temp_output() {
    if (!pp_in.temp_path) return;
    std::remove(pp_in.temp_path);
    std::free(pp_in.temp_path);
    pp_in.temp_path = nullptr;
    pp_in.temp_source = nullptr;
}

// Refills the buffer with the text that follows; false at the end of the file.
// Reading whole blocks instead of single lines changes nothing that can be seen.
bool refill_buffer(PpSource* source) {
    char* text = pp_source_text(source);
    // One byte is kept for the NUL, so a capacity of 8192 reads up to 8191 characters. The NUL
    // sends the inline reader to the slow way, where text_end tells the end of the block from a
    // NUL in the data.
    size_t n = std::fread(text, 1, static_cast<size_t>(source->capacity - 1), source->stream);
    text[n] = '\0';
    source->read_pos = text;
    source->text_end = text + n;
    return n > 0;
}

void end_file_source() {
    PpSource* source = pp_in.current;
    std::fclose(source->stream);
    source->stream = nullptr;
    // The stream is closed before its temporary file is removed, and include_end() gets the name
    // before source_pop() frees it.
    if (source == pp_in.temp_source) delete_temp_output();
    if (source->enclosing) pp_events.include_end(source->name);
    pp_in.refresh = 1;
    source_pop();
}

// The nearest source, from the current one down, that reads a file.
PpSource* nearest_file_source() {
    PpSource* source = pp_in.current;
    while (source && !source->stream) source = source->enclosing;
    return source;
}

} // namespace

void pp_count_newlines(int delta) {
    pp_in.line += delta;
    if (pp_events.newlines_read) pp_events.newlines_read(delta);
}

// Loops until a source yields a character. The variable ended counts the expansions and strings
// used up on the way; the end of a file is not counted.
int pp_read_raw_slow() {
    int ended = 0;
    for (;;) {
        PpSource* source = pp_in.current;
        if (!source) return 0;
        int c;
        if (!pp_in.pushback.empty()) {
            c = static_cast<unsigned char>(pp_in.pushback.back());
            pp_in.pushback.pop_back();
            update_plain();
            pp_in.last_source = nullptr;
        } else if (source->stream) {
            if (source->read_pos == source->text_end && !refill_buffer(source)) {
                end_file_source();
                continue;
            }
            c = static_cast<unsigned char>(*source->read_pos++);
            if (c == 0) {
                // A NUL inside a line reads as a blank; the line goes on.
                source->read_pos[-1] = ' ';
                c = ' ';
            }
            pp_in.last_source = source;
            if (pp_macro_dump_recording) pp_macro_dump_char(c);
        } else {
            c = static_cast<unsigned char>(*source->read_pos);
            if (c == 0) {
                pp_in.expansion_depth = std::max(0, pp_in.expansion_depth - source->nested_expansions);
                ++ended;
                if (!source_pop()) return 0;
                continue;
            }
            ++source->read_pos;
            pp_in.last_source = source;
            if (pp_macro_dump_recording) pp_macro_dump_char(c);
        }
        // Dropped while a file is current, so this byte in source text cannot pass for the mark.
        if (c == PP_MARK_NO_EXPAND && source->stream) continue;
        if (PpSource* below = source->enclosing) {
            // An ended expansion comes off expansion_depth one character late. With depth 2, no
            // count waiting and one end, the first character after it comes out at depth 2 and the
            // count below becomes 1; the next read lowers the depth to 1 and clears the count.
            if (ended == 0) {
                pp_in.expansion_depth = std::max(0, pp_in.expansion_depth - below->nested_expansions);
                below->nested_expansions = 0;
            } else {
                below->nested_expansions += ended;
            }
            update_plain();
        }
        if (c == '\n') pp_count_newlines(1);
        pp_in.last_char = c;
        return c;
    }
}

// Gives back the last character read. Within the buffer this can be repeated down to its start;
// through the push-back string it works once, since last_char is then cleared.
void pp_ungetc() {
    PpSource* source = pp_in.current;
    if (!source || pp_in.last_char < 0) return;
    int c;
    if (pp_in.last_source == source) {
        if (source->read_pos == pp_source_text(source)) {
            pp_fatal("too much pushback");
            return;
        }
        c = static_cast<unsigned char>(*--source->read_pos);
    } else {
        // The character came from the push-back area or from a source popped since.
        c = pp_in.last_char;
        pp_in.pushback.push_back(static_cast<char>(c));
        pp_in.plain = nullptr;
        pp_in.last_char = -1;
    }
    pp_macro_dump_unget();
    if (c == '\n') pp_count_newlines(-1);
}

int pp_unget_char(int c) {
    PpSource* source = pp_in.current;
    if (!source) return c;
    // The character may differ from the one read, so it overwrites the buffer. While push-back
    // text waits it must go there instead, or it would be read after that text.
    if (pp_in.pushback.empty() && source->read_pos > pp_source_text(source)) {
        *--source->read_pos = static_cast<char>(c);
    } else {
        pp_in.pushback.push_back(static_cast<char>(c));
        pp_in.plain = nullptr;
    }
    pp_in.last_char = -1;
    if (c == PP_MARK_EXPANSION_END) pp_repush_position();
    pp_macro_dump_unget();
    if (c == '\n') pp_count_newlines(-1);
    return c;
}

void pp_replace_last(int c) {
    if (pp_in.last_source == pp_in.current && pp_in.current &&
        pp_in.current->read_pos > pp_source_text(pp_in.current)) {
        pp_in.current->read_pos[-1] = static_cast<char>(c);
    }
    pp_in.last_char = c;
}

void pp_unget_string(const char* text) {
    // Pushed from the end because the back is read first: "ab" is stored as "ba". Unlike in
    // pp_unget_char(), newlines are not taken off the line count.
    for (size_t i = std::strlen(text); i > 0; --i) pp_in.pushback.push_back(text[i - 1]);
    update_plain();
    pp_in.last_char = -1;
}

PpSource* pp_source_new(int32_t buffer_size, const char* name) {
    PpSource* source = source_alloc(buffer_size, name);
    source_push(source);
    return source;
}

void pp_push_string(const char* text) {
    size_t length = std::strlen(text);
    PpSource* source = pp_source_new(static_cast<int32_t>(length + 1), "");
    std::memcpy(pp_source_text(source), text, length + 1);
}

// Takes over the stream, which is closed at the end of the file or by pp_close_all().
void pp_push_file(FILE* stream, const char* name) {
    PpSource* source = source_alloc(PpLineBufferSize, name);
    source->stream = stream;
    source_push(source);
    pp_in.refresh = 1;
}

int pp_open_and_push(const char* name) {
    FILE* stream = path_open_file(name, "r", 0);
    if (!stream) return 0;
    pp_push_file(stream, name);
    pp_in.current->file = file_of_path(name);
    return 1;
}

// saved_line is set when something is stacked on the file, so the result holds only while the file
// is not the current source; pp_current_line() checks that first.
int pp_current_line_below() {
    PpSource* source = nearest_file_source();
    return source ? source->saved_line : pp_in.line;
}

const char* pp_current_file_name() {
    if (pp_in.current && pp_in.current->reported_name) return pp_in.current->reported_name;
    PpSource* source = nearest_file_source();
    if (!source) return "";
    return source->reported_name ? source->reported_name : source->name;
}

File* pp_current_file_object_below() {
    PpSource* source = nearest_file_source();
    return source ? source->file : nullptr;
}

// Starts at the next unread character, not at the line's beginning, and runs to the buffer's NUL,
// which may lie several lines further. The pointer is good until the next refill or the end of the
// source.
const char* pp_current_line_text() {
    PpSource* source = pp_in.current;
    if (source && !source->reported_name) source = nearest_file_source();
    if (!source) return "";
    const char* text = source->read_pos;
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

void pp_close_all() {
    while (PpSource* source = pp_in.current) {
        if (source->stream) std::fclose(source->stream);
        source_pop();
    }
    delete_temp_output();
}

void pp_reset() {
    pp_cond_reset();
    pp_close_all();
    // Must follow pp_close_all(): clearing the state earlier would lose the stacked sources and
    // their open streams.
    pp_in = PpInputState{};
    pp_include_dirs_free();
    pp_annot_reset();
    pp_expansion_stack_clear();
    pp_expansion_count_reset();
    pp_macro_table_free();
    pp_macro_dump_reset();
    pp_name_buffer_free();
}

} // namespace fen
