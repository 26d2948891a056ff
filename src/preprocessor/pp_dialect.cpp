/*
 * Holds run-wide switches that start off and that the setters only turn on. The reset also
 * restores the character table, because the '$' choice is kept there.
 */
#include "preprocessor/pp_dialect.h"

#include "preprocessor/pp_charclass.h"

namespace fen {

PpDialectSwitches pp_dialect{0, 0};

void pp_set_standard_mode() {
    pp_dialect.standard_mode = 1;
}

void pp_allow_ellipsis_non_std() {
    pp_dialect.ellipsis_non_std = 1;
}

int pp_ellipsis_non_std_allowed() {
    return pp_dialect.ellipsis_non_std;
}

void pp_dialect_reset_for_tests() {
    pp_dialect = PpDialectSwitches{0, 0};
    pp_charclass_reset_for_tests();
}

} // namespace fen
