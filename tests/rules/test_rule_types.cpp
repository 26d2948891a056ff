// The object types of the rule engine: handles and their registry, names,
// class filters and class switch tables.
#include "test_rule_fixture.h"

#include "model/tcl_constants.h"
#include "rules/rule_class_filter.h"
#include "rules/rule_name_index.h"
#include "rules/rule_switch_table.h"

#include <cstdio>

namespace fen::test {
namespace {

using RuleTypesTest = RuleTest;

// A handle is text: "application" for the application, empty for null, and otherwise "i.", the
// class code in decimal, a dot and the address in hexadecimal.
TEST_F(RuleTypesTest, HandleTextsReadBackIntoTheirObjects) {
    SymbolVariable* x = build_variable(model.global(), "x", model_builtins.TypeInt);
    EXPECT_EQ(handle(model.application(), CLASS_Application), "application");
    EXPECT_EQ(handle(nullptr, CLASS_Symbol), "");
    // Reached through a role of a more general class, the handle names the concrete one.
    std::string text = handle(x, CLASS_Symbol);
    char expected[64];
    std::snprintf(expected, sizeof expected, "i.%u.%lx", CLASS_SymbolVariable, reinterpret_cast<unsigned long>(x));
    EXPECT_EQ(text, expected);
    // string range builds a new string from the handle, so the object has to be found from the
    // text alone.
    EXPECT_EQ(ok("Class [string range " + text + " 0 end]"), "SymbolVariable");
    EXPECT_EQ(ok("Class application"), "Application");
    EXPECT_EQ(ok("isNullObject {}"), "1");
    EXPECT_EQ(ok("isSameObject " + text + " [string range " + text + " 0 end]"), "1");
}

TEST_F(RuleTypesTest, IllFormedObjectIds) {
    SymbolVariable* x = build_variable(model.global(), "x", model_builtins.TypeInt);
    // Asking for the handle makes this address known under SymbolVariable. The texts below differ
    // from it in one respect each.
    std::string known = handle(x, CLASS_SymbolVariable);
    char other_class[64];
    // The address is that of x, but with the class code of a function.
    std::snprintf(other_class, sizeof other_class, "i.%u.%lx", CLASS_SymbolFunction,
                  reinterpret_cast<unsigned long>(x));
    char never_handed_out[64];
    SymbolVariable* y = build_variable(model.global(), "y", model_builtins.TypeInt);
    // y exists and both its class code and address are right, yet no handle was requested for it,
    // so its text is refused.
    std::snprintf(never_handed_out, sizeof never_handed_out, "i.%u.%lx", CLASS_SymbolVariable,
                  reinterpret_cast<unsigned long>(y));
    // Valid class codes run from 1 to 146, so 0 and 147 lie just outside. The others have bad
    // hexadecimal digits, trailing text, an empty part, a wrong prefix or a leading space.
    // Application with a capital is a class name, not the handle.
    for (std::string text :
         {std::string("i.0.1234"), std::string("i.147.1234"), std::string("i.5.zz"), std::string("i.5.1234x"),
          std::string("i.5."), std::string("i..1234"), std::string("x.5.1234"), std::string(" ") + known,
          std::string(other_class), std::string(never_handed_out), std::string("Application")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fails("Class {" + text + "}"), text + ": ill formed object id");
    }
}

TEST_F(RuleTypesTest, HandlesOfAReleasedModelAreNoLongerAccepted) {
    SymbolVariable* x = build_variable(model.global(), "x", model_builtins.TypeInt);
    std::string text = handle(x, CLASS_SymbolVariable);
    bind("kept", x, CLASS_SymbolVariable);
    // Using the value once lets it be resolved while the model is still alive; the check on $kept
    // below depends on this.
    ok("Class $kept");
    // The rule engine's constants are released and set up again along with the model they belong
    // to. An old handle holds only a class code and an address, and memory may be used again, so
    // it must be refused and not name some new object.
    model_destroy();
    rule_free_tcl_constants();
    model_create();
    rule_init_tcl_constants();
    EXPECT_EQ(fails("Class {" + text + "}"), text + ": ill formed object id");
    // A value kept in a variable since then is read from its text again.
    EXPECT_EQ(fails("Class $kept"), text + ": ill formed object id");
    // The fixed word application carries no address and works with the new model.
    EXPECT_EQ(ok("Class application"), "Application");
}

TEST_F(RuleTypesTest, NameIndexCoversTheMetamodel) {
    EXPECT_EQ(ok("llength [Classes]"), "146");
    EXPECT_EQ(ok("lindex [Classes] 0"), "Application");
    EXPECT_EQ(ok("lindex [Classes] end"), "Variable");
    // An ASSERT, since the record is handed to the next lookup.
    ASSERT_NE(rule_find_role_name("expression"), nullptr);
    // Of the two roles named expression, the to-one role answers.
    const RoleRecord* role = rule_role_of_class(rule_find_role_name("expression"), CLASS_InstructionExpression);
    ASSERT_NE(role, nullptr);
    // A getter is what marks the to-one role of the two.
    EXPECT_NE(role->get, nullptr);
    EXPECT_EQ(rule_find_role_name("nosuch"), nullptr);
    EXPECT_EQ(rule_find_class("Variable"), CLASS_Variable);
    EXPECT_EQ(rule_find_class("Application"), CLASS_Application);
    // Code 0 stands for no class, which is why the loop below starts at 1.
    EXPECT_EQ(rule_find_class("Nosuch"), 0u);
    size_t roles = 0;
    size_t attributes = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        roles += rule_class_roles(code).size();
        attributes += rule_class_attributes(code).size();
    }
    // The sums run over all classes, so adding or removing a role or attribute in the metamodel
    // changes these totals.
    EXPECT_EQ(roles, 642u);
    EXPECT_EQ(attributes, 116u);
}

TEST_F(RuleTypesTest, ClassFilters) {
    bind("v", build_variable(model.global(), "v", model_builtins.TypeInt), CLASS_SymbolVariable);
    EXPECT_EQ(ok("isClassObject Symbol* $v"), "1");
    // Without a star the pattern means the class itself, not the classes whose names begin with
    // it.
    EXPECT_EQ(ok("isClassObject Symbol $v"), "0");
    EXPECT_EQ(ok("isClassObject {SymbolFunction SymbolVariable} $v"), "1");
    // Several patterns may come before the object, and one match is enough: Type* does not cover
    // SymbolVariable, but the question mark stands for its V.
    EXPECT_EQ(ok("isClassObject Type* Symbol?ariable $v"), "1");
    EXPECT_EQ(fails("isClassObject Nosuch* $v"), "Nosuch*: no such class");
    // Symbol* already covers the object, yet the unknown name after it is still an error.
    EXPECT_EQ(fails("isClassObject Symbol* Nosuch $v"), "Nosuch: no such class");
    EXPECT_EQ(ok("isClassObject Symbol* {}"), "0");

    Tcl_Obj* filter = Tcl_NewStringObj("Symbol*", -1);
    // A new Tcl value has no references, so the test takes one to keep it alive through the calls
    // below and drops it at the end.
    Tcl_IncrRefCount(filter);
    const ClassFilter* members = nullptr;
    ASSERT_EQ(rule_get_class_filter(interp, filter, &members), TCL_OK);
    int count = 0;
    // Each class in the filter adds 1, which gives the ten classes listed below.
    for (uint8_t member : members->members) count += member;
    EXPECT_EQ(count, 10);
    // The text regenerated from the filter lists its members in class-code order.
    Tcl_InvalidateStringRep(filter);
    EXPECT_EQ(std::string(Tcl_GetString(filter)),
              "Symbol SymbolEnum SymbolField SymbolFunction SymbolLabel SymbolMacro SymbolObject SymbolTag "
              "SymbolType SymbolVariable");
    Tcl_DecrRefCount(filter);
}

// Symbol* also covers the variable and function classes, but they keep the action of the earlier
// pattern, set x 1. SymbolTag is covered only by Symbol* and gets set x 2.
TEST_F(RuleTypesTest, SwitchTablesTakeTheFirstPatternThatCoversAClass) {
    Tcl_Obj* body =
        Tcl_NewStringObj("SymbolVariable - SymbolFunction {set x 1} Symbol* {set x 2} default {set x 0}", -1);
    Tcl_IncrRefCount(body);
    const ClassSwitchTable* table = nullptr;
    ASSERT_EQ(rule_get_switch_table(interp, body, &table), TCL_OK);
    EXPECT_STREQ(Tcl_GetString(table->actions[CLASS_SymbolVariable]), "set x 1");
    EXPECT_STREQ(Tcl_GetString(table->actions[CLASS_SymbolFunction]), "set x 1");
    EXPECT_STREQ(Tcl_GetString(table->actions[CLASS_SymbolTag]), "set x 2");
    // The default action sits in slot 0, which belongs to no class. A class that no pattern covers
    // has a null slot, not a copy of the default.
    EXPECT_STREQ(Tcl_GetString(table->actions[0]), "set x 0");
    EXPECT_EQ(table->actions[CLASS_Variable], nullptr);

    // A table that lost its text reads back into the same slots.
    Tcl_InvalidateStringRep(body);
    // The copy starts from the rebuilt text alone, so its table has to be read anew and cannot be
    // the first one.
    Tcl_Obj* copy = Tcl_NewStringObj(Tcl_GetString(body), -1);
    Tcl_IncrRefCount(copy);
    const ClassSwitchTable* reread = nullptr;
    ASSERT_EQ(rule_get_switch_table(interp, copy, &reread), TCL_OK);
    // The loop starts at 0 to compare the default slot too.
    for (uint32_t code = 0; code <= CLASS_COUNT; ++code) {
        SCOPED_TRACE(code);
        // An ASSERT, because the texts below can be read only if both slots hold an action.
        ASSERT_EQ(reread->actions[code] != nullptr, table->actions[code] != nullptr);
        if (table->actions[code]) {
            EXPECT_STREQ(Tcl_GetString(reread->actions[code]), Tcl_GetString(table->actions[code]));
        }
    }
    Tcl_DecrRefCount(copy);
    Tcl_DecrRefCount(body);
}

// The whole body is checked before an action is chosen: Symbol* covers v in the second case, but
// the dangling "-" at the end still fails. The first case has a single element, so it lacks its
// pattern and action pair.
TEST_F(RuleTypesTest, SwitchTableErrors) {
    bind("v", build_variable(model.global(), "v", model_builtins.TypeInt), CLASS_SymbolVariable);
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {"{set x 1}", "not an even number of element"},
        {"Symbol* {set x 1} SymbolVariable -", "missing last action"},
        {"default {set x 1} default {set x 2}", "too many defaults"},
        {"Nosuch {set x 1}", "Nosuch: no such class"},
        {"Nosuch* {set x 1}", "Nosuch*: no such class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(fails(std::string("switchClass $v {") + c.body + "}"), c.message);
    }
    // The quoted text reaches the command as an opening brace and an x, which cannot be split into
    // a list.
    EXPECT_EQ(fails("switchClass $v \"\\{x\""), "unmatched open brace in list");
}

} // namespace
} // namespace fen::test
