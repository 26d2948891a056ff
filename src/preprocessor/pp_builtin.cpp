/*
 * Enters the four built-in macros into the macro table and reports each through the events. Date
 * and time are ordinary object macros with a fixed quoted text, while line and file have an empty
 * text and are told apart by the kind in arg_count.
 */
#include "preprocessor/pp_builtin.h"

#include <iomanip>
#include <locale>
#include <sstream>

#include "preprocessor/pp_events.h"
#include "preprocessor/pp_macro.h"

namespace fen {

namespace {

std::string quoted_time(const std::tm& moment, const char* format) {
    std::ostringstream text;
    // The classic locale keeps month names in English whatever the user's settings.
    text.imbue(std::locale::classic());
    text << '"' << std::put_time(&moment, format) << '"';
    return text.str();
}

void define_builtin(const char* name, int32_t kind, const std::string& text) {
    PpMacro* macro = pp_macro_define(name);
    macro->arg_count = kind;
    macro->model_slot = macro;
    pp_macro_set_text(macro, text.c_str());
    pp_events.macro_defined(name);
    pp_events.macro_body(macro->model_slot, macro->text);
}

} // namespace

std::string pp_builtin_date_text(const std::tm& moment) {
    // %e pads the day with a blank, as in "Jan  5 2024".
    return quoted_time(moment, "%h %e %Y");
}

std::string pp_builtin_time_text(const std::tm& moment) {
    return quoted_time(moment, "%T");
}

void pp_init_builtin_macros() {
    // One clock reading serves both texts, so they cannot fall on different sides of midnight.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    define_builtin("__LINE__", PP_MACRO_LINE, "");
    define_builtin("__FILE__", PP_MACRO_FILE, "");
    define_builtin("__DATE__", PP_MACRO_OBJECT, pp_builtin_date_text(local));
    define_builtin("__TIME__", PP_MACRO_OBJECT, pp_builtin_time_text(local));
}

} // namespace fen
