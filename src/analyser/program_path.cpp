/*
 * Cuts names out of a path as views and returns them as malloc'd copies, which the caller frees; a
 * null path is treated as "".
 */
#include "analyser/program_path.h"

#include <cstring>
#include <string_view>

#include "support/path.h"

namespace fen {

namespace {

char* copy_of(std::string_view text) {
    return strndup(text.data(), text.size());
}

} // namespace

char* path_file_stem(const char* path) {
    std::string_view name = path_last_component(path ? path : "");
    return copy_of(name.substr(0, name.find('.')));
}

char* platform_name_of_path(const char* path) {
    std::string_view text = path ? path : "";
    size_t last = text.rfind('/');
    // A slash at index 0 has nothing before it, and last - 1 would wrap. For "/opt/sun/fen", last
    // is 8 and before is 4, giving "sun".
    if (last == std::string_view::npos || last == 0) return strdup("sun4");
    size_t before = text.rfind('/', last - 1);
    if (before == std::string_view::npos) return strdup("sun4");
    return copy_of(text.substr(before + 1, last - before - 1));
}

} // namespace fen
