// Registration of the rule commands on an interpreter.
#pragma once

#include <cstddef>

#include <tcl.h>

#include "rules/rule_command.h"

namespace fen {

extern const RuleCommandSpec rule_commands[];
extern const size_t rule_command_count;

// Readies a new interpreter for the rules: Tcl's own library (a failure is
// a warning), every rule command, wrapped, under all its names, and the
// metamodel name index.
void rule_register_commands(Tcl_Interp* interp);

} // namespace fen
