/*
 * Keeps one file name for the run in a string of its own, so the pointer handed out stays valid
 * until a reset.
 */
#include "rules/rule_definition_file.h"

#include <optional>
#include <string>

namespace fen {

namespace {

std::optional<std::string> remembered;

} // namespace

void rule_remember_definition_file(const char* name) {
    if (name && !remembered) remembered = name;
}

const char* rule_definition_file() {
    return remembered ? remembered->c_str() : nullptr;
}

void rule_definition_file_reset_for_tests() {
    remembered.reset();
}

} // namespace fen
