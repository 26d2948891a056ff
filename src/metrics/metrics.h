// Function metrics: the size and complexity counts of the function definition
// being parsed, published one named metric at a time at its end. The lexer,
// the preprocessor's annotation reader and the declaration, expression and
// statement actions count into function_metrics; the lexer takes the comment
// counts into comment_metrics with each token.
#pragma once

#include <cstdint>

namespace fen {

struct CommentCounts {
    int32_t blocks; // tokens with at least one comment before them
    int32_t lines;
    int32_t letters; // letters and digits inside comments
};

struct CommentMetrics {
    CommentCounts pending; // in the function; outside one, before the last token
    CommentCounts total;   // before the function
};

extern CommentMetrics comment_metrics;

struct FunctionMetrics {
    int32_t VG = 0;            // 1 + if, while, do, for + case labels opening a path
    int32_t LEVL = 0;          // deepest nesting level reached
    int32_t nesting_level = 0; // current nesting of if, while, do, for and switch
    int32_t GOTO = 0;
    int32_t N_OUT = 0; // returns, + 1 when the body falls off its end
    int32_t RETU = 0;
    int32_t PARA = 0;             // fixed by metrics_parameters_done
    int32_t declarator_count = 0; // non-typedef declarators; published as LVAR
    int32_t UPRO = 0;             // calls of names without a function record yet
    int32_t CALL = 0;
    int32_t MACP = 0;             // macro uses with an argument list
    int32_t MACC = 0;             // macro uses without one
    int32_t COND_STRUCT = 0;      // break, continue and __leave
    int32_t start_line = 0;       // first line of the function's declarator
    int32_t distinct_callees = 0; // raised by the call probes
    int32_t param_count = 0;      // parameters of the last parameter list; not reset by a function begin
};

extern FunctionMetrics function_metrics;

// Set from a function begin to its end.
extern int in_function_body;

// The metrics are published under the display name of the function's record;
// a function without a record (NULL) publishes none.
void metrics_begin_function(const char* display_name, int32_t start_line);
void metrics_parameters_done();
// path is the function's PATH count, -1 when undefined.
void metrics_end_function(int32_t end_line, float path);
void metrics_reset_comments();

// Per-file set-up of the metric state words (all 0, the nesting level 1).
void metrics_file_init();

} // namespace fen
