/*
 * Defines the table of rule commands and installs it on an interpreter. Registration first loads
 * Tcl's own library, then creates a command from each table row, and last builds the name index. A
 * library that fails to load is reported, and the remaining steps still run.
 */
#include "rules/rule_register.h"

#include "rules/rule_name_index.h"
#include "rules/rule_qualified_name.h"
#include "rules/rule_query.h"
#include "rules/rule_traverse.h"
#include "rules/rule_violation.h"
#include "support/err.h"

#include <string>

namespace fen {

// A row holds up to three names, with nullptr for an unused one, then the function and its
// argument text. That text starts with its own blank unless it is empty. A new row is picked up by
// the count and by the registration loop.
const RuleCommandSpec rule_commands[] = {
    {{"InternalError", "internalerror", nullptr}, rule_cmd_internal_error, " errorMessage"},
    {{"Violation", "violation", nullptr}, rule_cmd_violation, " object ruleName ?message?"},
    {{"ViolationRaw", "violationraw", nullptr}, rule_cmd_violation_raw, " pathName line ruleName ?message?"},
    {{"Name", "name", nullptr}, rule_cmd_name, " namableObject"},
    {{"Object", "object", nullptr}, rule_cmd_object, " name"},
    {{"MapRole", "maprole", nullptr},
     rule_cmd_map_role,
     " sourceObject roleName ?-filter filterScript? ?-filterclass classes? ?roleName ...? ?script?"},
    {{"GetRole", "getrole", nullptr}, rule_cmd_get_role, " sourceObject roleName"},
    {{"Class", "class", nullptr}, rule_cmd_class, " object"},
    {{"Get", "get", nullptr}, rule_cmd_get, " sourceObject attributeName"},
    {{"RolesOf", "rolesof", nullptr}, rule_cmd_roles_of, " sourceObject or className"},
    {{"AttributesOf", "attributesof", nullptr}, rule_cmd_attributes_of, " sourceObject or className"},
    {{"Classes", "classes", nullptr}, rule_cmd_classes, ""},
    {{"isClassObject", "OrClassObject", "orClassObject"}, rule_cmd_is_class_object, " class ?class ..? object"},
    {{"switchClass", nullptr, nullptr}, rule_cmd_switch_class, " object body"},
    {{"VdmsObj", "vdmsobj", "vdmsObj"}, rule_cmd_vdms_obj, " equal o1 o2 | sameclass o1 o2 | null o"},
    {{"_breakpoint", nullptr, nullptr}, rule_cmd_breakpoint, ""},
    {{"isSameClass", nullptr, nullptr}, rule_cmd_is_same_class, " object1 object2 "},
    {{"isSameObject", nullptr, nullptr}, rule_cmd_is_same_object, " object1 object2 "},
    {{"isNullObject", nullptr, nullptr}, rule_cmd_is_null_object, " object "},
};

// Computed from the array, so it follows any change to the rows.
const size_t rule_command_count = sizeof rule_commands / sizeof rule_commands[0];

void rule_register_commands(Tcl_Interp* interp) {
    // clock and the other library commands, for the rules.
    if (Tcl_Init(interp) != TCL_OK) {
        err_warning("the Tcl library is not available to the rules");
        // The reason is read here, before later calls on the interpreter can replace its result.
        err_write((std::string(Tcl_GetStringResult(interp)) + "\n").c_str());
    }
    // The loop variable must stay a reference: it passes the address of the table row, which
    // outlives the call, where a copy would not.
    for (const RuleCommandSpec& spec : rule_commands) rule_create_command(interp, &spec);
    rule_build_name_index();
}

} // namespace fen
