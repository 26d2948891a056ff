// The query commands and the usage errors of every rule command.
#include "test_rule_fixture.h"

#include "model/model_attr.h"

namespace fen::test {
namespace {

using RuleQueryTest = RuleTest;

TEST_F(RuleQueryTest, GetReadsAttributesThroughTheMetamodel) {
    File* file = build_file("src/a.c");
    SymbolVariable* x = at(build_variable(model.global(), "x", model_builtins.TypeInt), file, 7);
    // x is bound under the general class Symbol, yet the error for pathname below names
    // SymbolVariable: attributes are looked up in the object's concrete class.
    bind("x", x, CLASS_Symbol);
    bind("file", file, CLASS_File);
    bind("variable", x->variable, CLASS_Variable);
    EXPECT_EQ(ok("Get $x name"), "x");
    EXPECT_EQ(ok("get $x line"), "7");
    EXPECT_EQ(ok("Get $file pathname"), "src/a.c");
    EXPECT_EQ(ok("Get $variable persistent"), "0");
    // A null object answers with an empty result whatever the attribute name, even one that does
    // not exist.
    EXPECT_EQ(ok("Get {} whatever"), "");
    // Two different failures: nosuch is an attribute of no class, while pathname exists, for File,
    // but not for the class of x.
    EXPECT_EQ(fails("Get $x nosuch"), "nosuch: no such attribute");
    EXPECT_EQ(fails("Get $x pathname"), "pathname: no such attribute for class SymbolVariable");
    // The text has the shape of an object id, but no object was handed out under it.
    EXPECT_EQ(fails("Get i.5.1234 name"), "i.5.1234: ill formed object id");
}

TEST_F(RuleQueryTest, RolesAndAttributesOfObjectsAndClasses) {
    bind("x", build_variable(model.global(), "x", model_builtins.TypeInt), CLASS_SymbolVariable);
    EXPECT_EQ(ok("AttributesOf $x"), "line name");
    EXPECT_EQ(ok("AttributesOf Variable"), "persistent");
    // A known class without attributes gives an empty list, unlike an unknown class name, which is
    // an error.
    EXPECT_EQ(ok("AttributesOf Qualifier"), "");
    EXPECT_EQ(ok("RolesOf {}"), "");
    EXPECT_EQ(ok("RolesOf Variable"), "definedIn function symbol type");
    // Both rows named expression, the to-many one first.
    EXPECT_EQ(ok("RolesOf InstructionExpression"), "allInstruction expression expression file subInstruction tag");
    // The word application is the handle of the application object, so this asks about an object
    // and not about a class name.
    EXPECT_EQ(ok("lindex [RolesOf application] end"), "variable");
    EXPECT_EQ(fails("RolesOf Nosuch"), "Nosuch: no such object or class");
    // Every call answers the class's one list: a script changing its copy changes no later answer.
    EXPECT_EQ(ok("set r [RolesOf Variable]; lappend r extra; lset r 0 changed; set r"),
              "changed function symbol type extra");
    EXPECT_EQ(ok("set a [AttributesOf $x]; lappend a extra; set a"), "line name extra");
    EXPECT_EQ(ok("RolesOf Variable"), "definedIn function symbol type");
    EXPECT_EQ(ok("AttributesOf $x"), "line name");
}

TEST_F(RuleQueryTest, IdentityAndClassQuestions) {
    SymbolVariable* x = build_variable(model.global(), "x", model_builtins.TypeInt);
    SymbolVariable* y = build_variable(model.global(), "y", model_builtins.TypeInt);
    bind("x", x, CLASS_SymbolVariable);
    // The same object is bound a second time under a more general class. isSameObject must still
    // answer 1 for x and x2, so the class given at binding plays no part in identity.
    bind("x2", x, CLASS_Symbol);
    bind("y", y, CLASS_SymbolVariable);
    bind("f", build_function(model.global(), "f"), CLASS_SymbolFunction);
    // Two null objects count as the same object and the same class, and a null object differs from
    // a real one in both. The VdmsObj forms give the same answers through options, and Class of a
    // null object is empty.
    struct Case {
        const char* script;
        const char* answer;
    } cases[] = {
        {"isSameObject $x $x2", "1"},
        {"isSameObject $x $y", "0"},
        {"isSameObject {} {}", "1"},
        {"isSameObject {} $x", "0"},
        {"isSameClass $x $y", "1"},
        {"isSameClass $x $f", "0"},
        {"isSameClass {} {}", "1"},
        {"isSameClass {} $x", "0"},
        {"isNullObject $x", "0"},
        {"isNullObject {}", "1"},
        {"VdmsObj equal $x $x2", "1"},
        {"vdmsobj sameclass $x $f", "0"},
        {"vdmsObj null {}", "1"},
        {"Class $f", "SymbolFunction"},
        {"Class {}", ""},
        {"OrClassObject SymbolVariable SymbolFunction $f", "1"},
        {"orClassObject Type* $f", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(ok(c.script), c.answer);
    }
    // No option at all gives Tcl's own argument message and an unknown option lists the valid
    // ones. A valid option with the wrong number of objects, here two for null, gives the
    // command's usage.
    EXPECT_EQ(fails("VdmsObj"), "wrong # args: should be \"VdmsObj option arg ?arg ...?\"");
    EXPECT_EQ(fails("VdmsObj bogus $x $y"), "bad option \"bogus\": must be equal, sameclass, or null");
    EXPECT_EQ(fails("VdmsObj null $x $y"), "usage: VdmsObj equal o1 o2 | sameclass o1 o2 | null o");
}

// As in Tcl's switch, a "-" lets a pattern share the next action, so variables and functions both
// set x to symbol, and the file falls to the default.
TEST_F(RuleQueryTest, SwitchClassRunsTheActionOfTheObjectsClass) {
    bind("v", build_variable(model.global(), "v", model_builtins.TypeInt), CLASS_SymbolVariable);
    bind("f", build_function(model.global(), "f"), CLASS_SymbolFunction);
    bind("file", build_file("a.c"), CLASS_File);
    const std::string body = " {SymbolVariable - SymbolFunction {set x symbol} default {set x other}}";
    EXPECT_EQ(ok("switchClass $v" + body), "symbol");
    EXPECT_EQ(ok("switchClass $f" + body), "symbol");
    EXPECT_EQ(ok("switchClass $file" + body), "other");
    // x gets a known value so that the check after the next two switches can show that neither ran
    // an action.
    ok("set x unset");
    // The body has a default, but a null object does not run it; otherwise x would now be other.
    EXPECT_EQ(ok("switchClass {}" + body), "");
    // Without a covering pattern or a default, the result is empty and there is no error.
    EXPECT_EQ(ok("switchClass $file {Symbol* {set x symbol}}"), "");
    EXPECT_EQ(ok("set x"), "unset");
    // break, continue and errors reach the caller's loop.
    EXPECT_EQ(ok("set n 0; foreach i {1 2 3} {incr n; switchClass $v {SymbolVariable break}}; set n"), "1");
    // The incr comes after the switch, so continue skips it in all three rounds and n stays 0. If
    // the code were swallowed, n would reach 3.
    EXPECT_EQ(ok("set n 0; foreach i {1 2 3} {switchClass $v {SymbolVariable continue}; incr n}; set n"), "0");
    EXPECT_EQ(fails("switchClass $v {SymbolVariable {error boom}}"), "boom");
    // The action runs in the frame of the calling procedure, so a variable it sets is a local of
    // p.
    EXPECT_EQ(ok("proc p {v} {switchClass $v {SymbolVariable {set local 1}}; info exists local}; p $v"), "1");
}

TEST_F(RuleQueryTest, InternalErrorFailsWithAnEmptyResult) {
    // Capturing starts before the command runs because the message goes to stderr; the Tcl result
    // of the failed command stays empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fails("InternalError {it broke}"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "InternalError: it broke\n");
    // _breakpoint accepts these arguments and succeeds with an empty result.
    EXPECT_EQ(ok("_breakpoint anything at all"), "");
}

// The usage repeats the command name as the script spelled it, so violation and Violation give
// different texts. A line number such as 12a, which is not a whole number, is answered with the
// usage too. The texts are compared exactly, including the space that ends some of them.
TEST_F(RuleQueryTest, EveryCommandAnswersAWrongArgumentCountWithItsUsage) {
    struct Case {
        const char* script;
        const char* usage;
    } cases[] = {
        {"InternalError", "usage: InternalError errorMessage"},
        {"violation {}", "usage: violation object ruleName ?message?"},
        {"Violation {} r m extra", "usage: Violation object ruleName ?message?"},
        {"ViolationRaw a.c 1", "usage: ViolationRaw pathName line ruleName ?message?"},
        {"ViolationRaw a.c 12a r", "usage: ViolationRaw pathName line ruleName ?message?"},
        {"Name", "usage: Name namableObject"},
        {"object a b", "usage: object name"},
        {"MapRole {}",
         "usage: MapRole sourceObject roleName ?-filter filterScript? ?-filterclass classes? ?roleName ...? ?script?"},
        {"GetRole {} a b", "usage: GetRole sourceObject roleName"},
        {"Class", "usage: Class object"},
        {"get {}", "usage: get sourceObject attributeName"},
        {"RolesOf", "usage: RolesOf sourceObject or className"},
        {"attributesof a b", "usage: attributesof sourceObject or className"},
        {"Classes x", "usage: Classes"},
        {"isClassObject {}", "usage: isClassObject class ?class ..? object"},
        {"switchClass {}", "usage: switchClass object body"},
        {"isSameClass {}", "usage: isSameClass object1 object2 "},
        {"isSameObject {} {} {}", "usage: isSameObject object1 object2 "},
        {"isNullObject", "usage: isNullObject object "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(fails(c.script), c.usage);
    }
    size_t names = 0;
    // Name slots that a command does not use are null. The loop adds 1 for each filled slot, so
    // the total counts spellings, not commands, and changes when a command or an alias is added.
    for (size_t i = 0; i < rule_command_count; ++i)
        for (const char* name : rule_commands[i].names) names += name != nullptr;
    EXPECT_EQ(names, 35u);
}

} // namespace
} // namespace fen::test
