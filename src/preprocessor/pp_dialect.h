// The preprocessor's switches that the dialect selection sets for the run.
#pragma once

namespace fen {

struct PpDialectSwitches {
    int standard_mode;
    int ellipsis_non_std; // "..." allowed in non-standard parameter declarations
};

extern PpDialectSwitches pp_dialect;

inline int pp_standard_mode() {
    return pp_dialect.standard_mode;
}

void pp_set_standard_mode();
void pp_allow_ellipsis_non_std();
int pp_ellipsis_non_std_allowed();
void pp_dialect_reset_for_tests();

} // namespace fen
