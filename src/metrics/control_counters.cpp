/*
 * Keeps a global table of named counters that is reset, changed by row index and then published
 * through the entity store. Publishing leaves the values standing, so a reset must come before the
 * next function is counted. The store drops metrics while no component is current, so publishing
 * belongs before entstore_end_component.
 */
#include "metrics/control_counters.h"

#include "metrics/entstore.h"

namespace fen {

// Rows are found by position and must stay in the order of the CTR_ constants. Row 0 has no name,
// which is why the loops start at 1.
ControlCounter control_counters[CTR_ROWS] = {
    {nullptr, 0},       {"ct_andthen", 0},      {"ct_orelse", 0},   {"ct_ternary", 0},        {"ct_switch", 0},
    {"ct_case", 0},     {"ct_for", 0},          {"ct_while", 0},    {"ct_dowhile", 0},        {"ct_if", 0},
    {"ct_casepath", 0}, {"ct_break_inloop", 0}, {"ct_continue", 0}, {"ct_break_inswitch", 0}, {"ct_bran", 0},
    {"ct_decis", 0},    {"ct_nest", 0},         {"ct_loop", 0},     {"lc_parse", 0},
};

namespace {

bool is_row(int index) {
    return index > 0 && index < CTR_ROWS;
}

} // namespace

void ctr_reset_all() {
    for (int i = 1; i < CTR_ROWS; ++i) control_counters[i].value = 0;
}

void ctr_publish_all() {
    for (int i = 1; i < CTR_ROWS; ++i)
        entstore_put_metric(control_counters[i].name, static_cast<float>(control_counters[i].value));
}

void ctr_increment_if(int index, int flag) {
    if (flag) ctr_add(index, 1);
}

void ctr_add(int index, int32_t amount) {
    if (is_row(index)) control_counters[index].value += amount;
}

void ctr_set(int index, int32_t value) {
    if (is_row(index)) control_counters[index].value = value;
}

int32_t ctr_get(int index) {
    return is_row(index) ? control_counters[index].value : 0;
}

} // namespace fen
