/*
 * Hands out node numbers from one running counter and keeps a stack of frames for the open
 * switches. The first label after a push or a flush takes a number, and further labels share it
 * until ctl_case_flush closes the group. Only the innermost frame is touched, so an outer switch
 * keeps its pending group while an inner one is open.
 */
#include "metrics/control_numbering.h"

#include <cstdlib>
#include <vector>

namespace fen {

namespace {

struct CtlState {
    int32_t next_node = 1;
    // Grows as needed: error recovery may swallow the end of a switch.
    std::vector<CtlSwitchFrame> frames;
};

CtlState ctl_state;

CtlSwitchFrame* innermost() {
    return ctl_state.frames.empty() ? nullptr : &ctl_state.frames.back();
}

} // namespace

void ctl_listing_init() {
    ctl_begin_file();
}

void ctl_begin_file() {
    ctl_state = CtlState{};
}

// Open switch frames stay as they are; only ctl_begin_file drops them too.
void ctl_reset_number() {
    ctl_state.next_node = 1;
}

int32_t ctl_current_number() {
    return ctl_state.next_node;
}

int32_t ctl_line(CtlKind, const char*, int32_t) {
    return ctl_state.next_node++;
}

void ctl_switch_push(char* selector_text) {
    std::free(selector_text);
    // The frame starts with its group closed, so the first label draws a number.
    ctl_state.frames.push_back(CtlSwitchFrame{0, 1, 0, 0, 0});
}

int32_t ctl_case_label(char* label_text, int32_t) {
    std::free(label_text);
    CtlSwitchFrame* frame = innermost();
    if (!frame) return 0;
    // With the counter at 5, two labels in a row both give 5; after a flush the next label gives
    // 6.
    if (frame->group_closed) {
        frame->node = ctl_state.next_node++;
        frame->group_closed = 0;
    }
    return frame->node;
}

int32_t ctl_default_label(int32_t line) {
    CtlSwitchFrame* frame = innermost();
    if (!frame) return 0;
    frame->default_pending = 1;
    frame->default_node = ctl_case_label(nullptr, line);
    return frame->default_node;
}

int32_t ctl_case_flush() {
    CtlSwitchFrame* frame = innermost();
    if (!frame || frame->group_closed) return 0;
    if (frame->default_pending) {
        frame->default_pending = 0;
        frame->default_closed = 1;
    }
    frame->group_closed = 1;
    return frame->node;
}

int32_t ctl_switch_pop(int32_t line) {
    CtlSwitchFrame* frame = innermost();
    if (!frame) return 0;
    int32_t implicit_default = 0;
    if (!frame->default_closed) {
        // The default label was seen but its group is still pending: the label call returns that
        // same node, and the counter ends unchanged.
        if (frame->default_node != 0) {
            int32_t saved = ctl_state.next_node;
            ctl_state.next_node = frame->default_node;
            ctl_default_label(line);
            ctl_state.next_node = saved;
        } else {
            // After a flush this draws a new number; if case labels are still pending, the
            // implicit default shares their node.
            implicit_default = ctl_default_label(line);
        }
        ctl_case_flush();
    }
    ctl_state.frames.pop_back();
    return implicit_default;
}

} // namespace fen
