// Ignore files: sequences of source text that the analysis must not see, each
// named by its start words and the end tokens that close it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fen {

struct StrBuf;

struct IgnoreOut {
    char* text;      // one end token; a newline stands for "$"; empty: the start sequence is all
    int c_flag;      // the rule line had "C:"
    int u_flag;      // the rule line had "U:": no bracket counting
    char* lookahead; // the word read just after the start sequence
    IgnoreOut* next;
};

struct IgnoreNode {
    char* word;
    IgnoreOut* end; // set where a rule's start sequence ends
    IgnoreNode* child;
    IgnoreNode* sibling;
};

// Reads the rules of a file into those already loaded; a refused file adds none.
void ignore_read_file(const char* path);
// The path of the loaded file, NULL when none is loaded.
const char* ignore_file_name();
void ignore_free_all();
void ignore_set_echo(StrBuf* echo);
// While instrumenting, the sequence just skipped, which the echo buffer holds
// from the offset on, goes to the copy in its place, followed by a newline; a
// directive (a sequence that began with '#') on a line of its own.
void ignore_echo_skipped(int32_t start, bool directive);
// Where the next sequence would begin in the echo buffer.
int32_t ignore_echo_mark();

// Whether a rule's start sequence may begin with the word of this length: most
// words are turned away here, without a lookup.
bool ignore_may_start(const char* word, size_t length);
// Tries the rules that begin with the word the lexer has just read. 1 when a
// sequence was skipped; *end_of_input tells that the input ended inside one.
int ignore_match(const char* first_word, int* c_flag, int* end_of_input);
// The warning when the input ended inside a sequence that began at file and line.
void ignore_warn_unterminated(const char* file, int line);
// One word of the lexer's character stream, NULL at the end of input.
const char* ignore_read_token(int matching);

IgnoreNode* IgnoreNode_new(const char* word);
void IgnoreNode_free(IgnoreNode* node);
IgnoreOut* IgnoreOut_new(const char* text);
void IgnoreOut_free(IgnoreOut* out);

} // namespace fen
