// Control numbering: the nodes of a function's control structure are
// numbered from 1 in parse order; switch frames group case labels so that a
// run of labels shares one node and a switch without default gets one at its
// end.
#pragma once

#include <cstdint>

namespace fen {

enum class CtlKind : int32_t {
    If,
    Else,
    While,
    EndWhile,
    Repeat,
    EndRepeat,
    ForLoop,
    EndForLoop,
    Case,
    ElseCase,
    Begin,
};

struct CtlSwitchFrame {
    int32_t node;            // node of the pending group of case labels
    int32_t group_closed;    // no group pending: the next label opens one
    int32_t default_closed;  // a group holding the default label was closed
    int32_t default_node;    // node of the default label's group, 0 when none yet
    int32_t default_pending; // the pending group holds the default label
};

// Start of an analyser call: counter 1, no switch frame.
void ctl_listing_init();
// Start of a file: counter 1, no switch open.
void ctl_begin_file();
void ctl_reset_number();
int32_t ctl_current_number();
// Returns the node's number; the text stays the caller's.
int32_t ctl_line(CtlKind kind, const char* text, int32_t line);

// The texts are handed over (freed here). A pop or a label without an open
// switch does nothing and gives 0.
void ctl_switch_push(char* selector_text);
// The node of an implicit default, else 0.
int32_t ctl_switch_pop(int32_t line);
int32_t ctl_case_label(char* label_text, int32_t line);
int32_t ctl_default_label(int32_t line);
// The pending group's node, 0 when none is pending.
int32_t ctl_case_flush();

} // namespace fen
