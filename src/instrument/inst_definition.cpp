/*
 * Frames a function definition for instrumentation and metrics. The begin call looks up the
 * function's record, makes it current and starts the metrics under its display name. The end call
 * finishes the instrumented text, copies the counts into the record and then ends the metrics.
 * Both calls share the current function and display name in inst, so an end belongs to the latest
 * begin.
 */
#include "instrument/inst_definition.h"

#include <cstdlib>
#include <cstring>

#include "instrument/instfunc.h"
#include "instrument/instgen_nest.h"
#include "instrument/instgen_state.h"
#include "metrics/control_numbering.h"
#include "metrics/front_end_options.h"
#include "metrics/metrics.h"
#include "support/str.h"
#include "support/strbuf.h"

namespace fen {

namespace {

void mark_local(InstFunc* record, const char* name, bool declared_local) {
    // A function is local when it is declared so, when it is main, or when its name is in the
    // static set.
    record->local = declared_local || std::strcmp(name, "main") == 0 || instfunc_static_contains(name) ? 1 : 0;
    if (!record->local) return;
    // The record owns base, so the old text is freed before a copy of the source name replaces it;
    // functions that are not local keep theirs.
    std::free(record->base);
    const char* base = front_end_options.source_name;
    record->base = str_dup(base ? base : "");
}

void forget_display_name() {
    std::free(inst.display_name);
    // Both begin and end call this, so the pointer must be null after the free or the next call
    // would free it twice.
    inst.display_name = nullptr;
}

void close_instrumented_body(int32_t ends_in_return) {
    instgen_nest_unwind();
    if (!ends_in_return) {
        // The closing brace goes after the exit probe; a directive read with
        // it stays before.
        instgen_drop_closer();
        // Text still waiting is written out ahead of the exit probe; an empty buffer is only
        // cleared.
        if (inst_text->end > 0)
            instgen_flush(inst_text);
        else
            instgen_clear_text(inst_text);
        if (inst.function) {
            instgen_function_end();
            instgen_close_brace();
        }
        strbuf_add(inst_text, "}");
    }
    // Added on both paths: a body that does not end in a return gets this brace after the one
    // added above.
    strbuf_add(inst_text, "}");
    instgen_flush(inst_text);
}

void fill_record(InstFunc* record) {
    record->call_count = function_metrics.CALL;
    record->node_count = ctl_current_number();
    record->distinct_callees = function_metrics.distinct_callees;
    // Without instrumentation, or with conditions switched off, the MC/DC fields of the record
    // keep their earlier values.
    if (instrumenting && !front_end_options.no_condition) {
        instfunc_collect_mcdc_records(record);
        inst.decision_id = 0;
        record->max_conditions = inst.max_conditions;
        record->max_decision = inst.max_decision_number;
    }
}

} // namespace

void inst_definition_begin(const char* name, int32_t start_line, bool declared_local) {
    instfunc_reset_callee_index();
    InstFunc* record = function_table_get(name, nullptr);
    inst.function = record;
    forget_display_name();
    // The lookup may give null; the display name then stays null and the metrics start with a null
    // name.
    if (record) {
        mark_local(record, name, declared_local);
        inst.display_name = instfunc_display_name(record);
    }
    metrics_begin_function(inst.display_name, start_line);
}

// The record takes the counts before the metrics' end resets them.
void inst_definition_end(int32_t end_line, float path, int32_t ends_in_return) {
    inst.mcdc_active = 0;
    // Must run while inst.function is still set, because the exit probe is written only for a
    // current function.
    if (instrumenting && inst_text) close_instrumented_body(ends_in_return);
    forget_display_name();
    if (in_function_body && inst.function) fill_record(inst.function);
    inst.function = nullptr;
    metrics_end_function(end_line, path);
}

} // namespace fen
