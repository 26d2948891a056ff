#include "frontend/instgen.h"

// The probes are written by the generator's own module; until then every
// writer leaves the instrumented text as the actions flush it.
namespace fen {

int32_t logical_op_count = 0;
int32_t in_decision = 0;
int32_t decision_context = 0;
int32_t decision_number = -1;

void instgen_decision(yystype*, int32_t) {}
void instgen_flush_opt(StrBuf*) {}
void instgen_function_begin(const char*) {}
void instgen_open_brace() {}
void instgen_declare_brk() {}
void instgen_declare_bool() {}
void instgen_once_probe(int32_t) {}
void instgen_branch_probe(int32_t) {}
void instgen_loop_probe(int32_t) {}
void instgen_flush_branch_probe(StrBuf*, int32_t) {}
void instgen_else_probe(int32_t) {}
void instgen_loop_exit_probe(int32_t) {}
void instgen_break_probe(StrBuf*) {}
void instgen_do_head(StrBuf*) {}
void instgen_do_tail() {}
void instgen_do_cond_probe(StrBuf*, int32_t, int32_t) {}
void instgen_default_probe(int32_t) {}
void instgen_call_probe(int32_t, StrBuf*, int32_t*, int32_t*, CondNode*) {}
void instgen_call_probe_sp(int32_t, StrBuf*, int32_t*, int32_t*, CondNode*) {}

} // namespace fen
