/*
 * Defines the function metrics globals with their starting values; the begin, end and reset calls
 * here leave them unchanged.
 */
#include "frontend/metrics.h"

namespace fen {

FunctionMetrics function_metrics;
int in_function_body = 0;
InstFunc* current_function = nullptr;
char* current_display_name = nullptr;
int begin_numbered = 0;

void metrics_begin_function(const char*, int32_t) {}
void metrics_parameters_done() {}
void metrics_end_function(int32_t, float, int32_t) {}
void metrics_reset_comments() {}
void metrics_file_init() {}

} // namespace fen
