/*
 * Takes the preprocessor options out of an argument vector and applies them one by one, in the
 * order given, so a later -U can remove what an earlier -D defined. Words that are no options are
 * packed to the front for the caller.
 */
#include "preprocessor/pp_options.h"

#include <cctype>
#include <cstring>
#include <string>

#include "preprocessor/pp_config_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_if_type.h"
#include "preprocessor/pp_include.h"
#include "preprocessor/pp_macro.h"
#include "support/err.h"

namespace fen {

namespace {

bool is_option(const char* word) {
    // A lone "-" or a word such as "-1" is no option and stays in the vector.
    return word && word[0] == '-' && std::isalpha(static_cast<unsigned char>(word[1]));
}

// -Dname or -Dname=value.
void define_option(const char* word) {
    const char* spec = word + 2;
    const char* equals = std::strchr(spec, '=');
    std::string name = equals ? std::string(spec, equals) : std::string(spec);
    if (name.empty()) {
        pp_config_report(SEV_WARNING, std::string("macro name missing in option ") + word);
        return;
    }
    // The first '=' splits: -DN=a=b gives N the text "a=b", -DN= an empty text and -DN the text
    // "1".
    PpMacro* macro = pp_macro_define_text(name.c_str(), equals ? equals + 1 : "1", PP_MACRO_OBJECT);
    if (!macro) return;
    pp_events.macro_defined(macro->name);
    pp_events.macro_body(macro->model_slot, macro->text);
}

void apply_option(const char* word) {
    const char* value = word + 2;
    switch (std::tolower(static_cast<unsigned char>(word[1]))) {
    case 'i': pp_insert_include_dir(value); break;
    case 'd': define_option(word); break;
    case 's': pp_type_sizes_option(value); break;
    case 'u':
        if (!pp_macro_delete(value)) pp_config_report(SEV_WARNING, std::string("\"") + value + "\" wasn't defined");
        break;
    default: break;
    }
}

} // namespace

int pp_do_options(int argc, char** argv) {
    pp_type_sizes_reset();
    int kept = argc > 0 ? 1 : 0;
    for (int i = 1; i < argc; ++i) {
        if (is_option(argv[i])) {
            apply_option(argv[i]);
        } else {
            // kept never passes i, so no unread word is overwritten: {prog, -DA, x.c, -Iinc, y.c}
            // becomes prog, x.c, y.c and 3 is returned.
            argv[kept++] = argv[i];
        }
    }
    return kept;
}

} // namespace fen
