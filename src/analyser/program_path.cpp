#include "analyser/program_path.h"

#include <cstring>
#include <string_view>

namespace fen {

namespace {

char* copy_of(std::string_view text) {
    return strndup(text.data(), text.size());
}

} // namespace

size_t path_last_component_offset(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

const char* path_last_component(const char* path) {
    return path + path_last_component_offset(path);
}

char* path_file_stem(const char* path) {
    std::string_view name = path_last_component(path ? path : "");
    return copy_of(name.substr(0, name.find('.')));
}

char* platform_name_of_path(const char* path) {
    std::string_view text = path ? path : "";
    size_t last = text.rfind('/');
    if (last == std::string_view::npos || last == 0) return strdup("sun4");
    size_t before = text.rfind('/', last - 1);
    if (before == std::string_view::npos) return strdup("sun4");
    return copy_of(text.substr(before + 1, last - before - 1));
}

} // namespace fen
