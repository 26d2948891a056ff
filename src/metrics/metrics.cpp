/*
 * Keeps the running counts of one function and hands them to the entity store when the function
 * ends. A function passes through metrics_begin_function, metrics_parameters_done and
 * metrics_end_function in that order, while the counts in function_metrics, comment_metrics and
 * the control counters are raised from outside. The end publishes first and clears afterwards,
 * because publication reads the same shared state. in_function_body ties the two ends together, so
 * an end without a begin publishes nothing and only resets.
 */
#include "metrics/metrics.h"

#include "metrics/control_counters.h"
#include "metrics/control_numbering.h"
#include "metrics/entstore.h"
#include "preprocessor/pp_input.h"

namespace fen {

FunctionMetrics function_metrics;
CommentMetrics comment_metrics;
int in_function_body = 0;

namespace {

#ifdef FEN_METRICS_UNPUBLISHED
// The metrics benchmark's baseline: everything but the publication.
constexpr bool metrics_published = false;
#else
constexpr bool metrics_published = true;
#endif

// The parameter count of the last list read is the function's own.
void reset_function_counts(int32_t start_line) {
    // The old param_count is read while the new value is being built, before the assignment
    // overwrites it. VG starts at 1 because a body without branches still has one path.
    function_metrics = FunctionMetrics{
        .VG = 1, .LEVL = 1, .nesting_level = 1, .start_line = start_line, .param_count = function_metrics.param_count};
}

// The comments before the token that began the function belong to it, not
// to the text before it.
void move_comments_into_function() {
    // This relies on total including what is pending: with 5 blocks in total and 2 pending, 3 stay
    // before the function.
    CommentCounts& before = comment_metrics.total;
    const CommentCounts& inside = comment_metrics.pending;
    before.blocks -= inside.blocks;
    before.lines -= inside.lines;
    before.letters -= inside.letters;
}

struct MetricValue {
    const char* key;
    float value;
};

float as_metric(int32_t value) {
    return static_cast<float>(value);
}

// lc_line replaces the start line by the function's line count.
void publish_function_metrics(int32_t end_line, float path) {
    FunctionMetrics& m = function_metrics;
    const CommentCounts& inside = comment_metrics.pending;
    const CommentCounts& before = comment_metrics.total;
    m.start_line = end_line - m.start_line + 1;
    const MetricValue values[] = {
        {"STMT", 0},
        {"CALL_PATHS", 0},
        {"CALL", as_metric(m.CALL)},
        {"VG", as_metric(m.VG)},
        {"LEVL", as_metric(m.LEVL)},
        {"GOTO", as_metric(m.GOTO)},
        {"N_OUT", as_metric(m.N_OUT)},
        {"RETU", as_metric(m.RETU)},
        {"PARA", as_metric(m.PARA)},
        {"LVAR", as_metric(m.declarator_count)},
        {"UPRO", as_metric(m.UPRO)},
        {"MACP", as_metric(m.MACP)},
        {"MACC", as_metric(m.MACC)},
        {"N1", 0},
        {"n1", 0},
        {"N2", 0},
        {"n2", 0},
        {"BCOM", as_metric(inside.blocks)},
        {"lc_comm", as_metric(inside.lines)},
        {"CCOM", as_metric(inside.letters)},
        {"BCOB", as_metric(before.blocks)},
        {"LCOB", as_metric(before.lines)},
        {"CCOB", as_metric(before.letters)},
        {"PATH", path},
        {"COND_STRUCT", as_metric(m.COND_STRUCT)},
        {"lc_line", as_metric(m.start_line)},
    };
    for (const MetricValue& metric : values) entstore_put_metric(metric.key, metric.value);
}

void publish_control_counters() {
    const FunctionMetrics& m = function_metrics;
    // LEVL starts at 1, so a body without nesting gives 0. The sums must be set before
    // ctr_publish_all, or it would publish them without this function's values.
    ctr_set(CTR_NEST, m.LEVL - 1);
    ctr_set(CTR_BRAN, ctr_get(CTR_BREAK_INLOOP) + m.GOTO + ctr_get(CTR_CONTINUE));
    ctr_set(CTR_LOOP, ctr_get(CTR_FOR) + ctr_get(CTR_WHILE) + ctr_get(CTR_DOWHILE));
    ctr_set(CTR_DECIS, ctr_get(CTR_SWITCH) + ctr_get(CTR_IF));
    ctr_publish_all();
}

} // namespace

void metrics_begin_function(const char* display_name, int32_t start_line) {
    reset_function_counts(start_line);
    move_comments_into_function();
    in_function_body = 1;
    ctr_reset_all();
    if (display_name) {
        const char* file_name = pp_current_file_name();
        entstore_begin_component(display_name, file_name ? file_name : "", static_cast<uint32_t>(start_line));
    }
}

void metrics_parameters_done() {
    FunctionMetrics& m = function_metrics;
    // Without a counted parameter list, the declarators read since the function began are taken as
    // the parameters. The count then restarts so that LVAR holds only those that follow.
    m.PARA = m.param_count != 0 ? m.param_count : m.declarator_count;
    m.declarator_count = 0;
}

void metrics_end_function(int32_t end_line, float path) {
    if (in_function_body) {
        if (metrics_published) {
            publish_function_metrics(end_line, path);
            publish_control_counters();
        }
        entstore_end_component();
        in_function_body = 0;
    }
    // Done even when no function was open, so neither control numbers nor comments carry over to
    // what comes next.
    ctl_reset_number();
    metrics_reset_comments();
}

void metrics_reset_comments() {
    comment_metrics.pending = CommentCounts{0, 0, 0};
    comment_metrics.total = CommentCounts{0, 0, 0};
}

void metrics_file_init() {
    // Unlike a function begin, this also clears param_count. The comment counts are left alone.
    function_metrics = FunctionMetrics{};
    function_metrics.nesting_level = 1;
    in_function_body = 0;
}

} // namespace fen
