/*
 * Sends set-up messages with a position if one is set, else without. The position is shared state
 * that stays in force until replaced or cleared, so whoever sets it must clear it after reading; a
 * null path also means none.
 */
#include "preprocessor/pp_config_diag.h"

#include "support/err.h"

namespace fen {

namespace {

struct ConfigPosition {
    std::string path; // empty: no position
    int line = 0;
};

ConfigPosition position;

} // namespace

void pp_config_set_position(const char* path, int line) {
    position.path = path ? path : "";
    position.line = line;
}

void pp_config_clear_position() {
    position.path.clear();
    position.line = 0;
}

void pp_config_report(int severity, const std::string& message) {
    if (position.path.empty()) {
        err_report(severity, message.c_str());
    } else {
        err_report_at(severity, position.path.c_str(), position.line, message.c_str());
    }
}

} // namespace fen
