// Role traversal: MapRole chains, filters, actions and counts; GetRole.
#include "test_rule_fixture.h"

#include <string>

namespace fen::test {
namespace {

// Holds a function f whose body has three direct statements, the last an if with a block around a
// return. The tests count on this shape: three objects through sequence, six through
// allInstruction.
class RuleTraverseTest : public RuleTest {
protected:
    void SetUp() override {
        RuleTest::SetUp();
        file = build_file("a.c");
        function = build_function(model.global(), "f");
        body = body_of(function);
        // f's body: x = 1; break; if (...) { return; }
        first = at(append(body, InstructionExpression_new()), file, 2);
        InstructionExpression_set_expression(first, at(build_constant("1"), file, 2));
        at(append(body, InstructionBreak_new()), file, 3);
        InstructionIf* branch = at(append(body, InstructionIf_new()), file, 4);
        InstructionBlock* inner = at(build_block(body->scopeBlock), file, 4);
        InstructionIf_set_ifTrue(branch, inner);
        at(append(inner, InstructionReturn_new()), file, 5);
        bind("body", body, CLASS_Instruction);
        bind("f", function, CLASS_Symbol);
        // classes logs the class of each object it is called with in the global seen. Both
        // procedures return 1, which as an action means go on and as a filter means keep. The
        // object arrives as the last argument.
        ok("proc classes {o} {lappend ::seen [Class $o]; return 1}");
        ok("proc yes {o} {return 1}");
    }
    File* file = nullptr;
    SymbolFunction* function = nullptr;
    InstructionBlock* body = nullptr;
    InstructionExpression* first = nullptr;
};

TEST_F(RuleTraverseTest, CountsAndVisitsInRoleOrder) {
    // A null source visits nothing, so the action does not run and seen is not even created.
    EXPECT_EQ(ok("MapRole {} sequence classes"), "0");
    EXPECT_EQ(ok("info exists seen"), "0");
    // Without a script MapRole just counts.
    EXPECT_EQ(ok("MapRole $body sequence"), "3");
    EXPECT_EQ(ok("maprole $body sequence classes; set seen"), "InstructionExpression InstructionBreak InstructionIf");
    ok("unset seen");
    // allInstruction yields the statements below a statement before it.
    EXPECT_EQ(ok("MapRole $body allInstruction classes"), "6");
    EXPECT_EQ(ok("set seen"), "InstructionExpression InstructionBreak InstructionReturn InstructionBlock "
                              "InstructionIf InstructionBlock");
}

TEST_F(RuleTraverseTest, FiltersSkipAndActionsStop) {
    EXPECT_EQ(ok("MapRole $body sequence -filterclass {InstructionIf InstructionBreak}"), "2");
    EXPECT_EQ(ok("MapRole $body allInstruction -filterclass Instruction*"), "6");
    ok("proc notBreak {o} {expr {[Class $o] ne {InstructionBreak}}}");
    // An object that a filter turns away is neither passed on nor counted, and the traversal
    // continues: of three statements the break is dropped and two remain.
    EXPECT_EQ(ok("MapRole $body sequence -filter notBreak classes"), "2");
    EXPECT_EQ(ok("set seen"), "InstructionExpression InstructionIf");
    ok("unset seen");
    // An action answering 0 stops the traversal; the object it stopped on counts.
    ok("proc untilBreak {o} {lappend ::seen [Class $o]; expr {[Class $o] ne {InstructionBreak}}}");
    // The count is again 2, but for another reason: the expression and the break were visited, and
    // the if was not reached.
    EXPECT_EQ(ok("MapRole $body sequence untilBreak"), "2");
    EXPECT_EQ(ok("set seen"), "InstructionExpression InstructionBreak");
    // Filters chain after any role.
    EXPECT_EQ(ok("MapRole $body sequence -filterclass InstructionIf subInstruction -filterclass InstructionBlock "
                 "sequence -filter yes"),
              "1");
}

TEST_F(RuleTraverseTest, ChainsOfRolesVisitEveryObjectOfTheLastRole) {
    // keep logs its argument and the traversal variable side by side; equal classes show that the
    // variable holds the object being visited.
    ok("proc keep {o} {lappend ::seen [Class $o] [Class $::__v_d_m_s__]; return 1}");
    // Only the first of the three statements was given an expression, so the chain ends in one
    // object.
    EXPECT_EQ(ok("MapRole $body sequence expression keep"), "1");
    EXPECT_EQ(ok("set seen"), "ExpressionConstant ExpressionConstant");
    // In a procedure the traversal variable is the procedure's own.
    ok("unset __v_d_m_s__");
    // After the traversal the variable still holds the last object visited, the if. The global was
    // unset just before and must not come back.
    EXPECT_EQ(ok("proc inner {b} {MapRole $b sequence yes; Class $__v_d_m_s__}; inner $body"), "InstructionIf");
    EXPECT_EQ(ok("info exists __v_d_m_s__"), "0");
}

TEST_F(RuleTraverseTest, ChainsHaveNoFixedLength) {
    std::string script = "MapRole $body sequence";
    // Each added filter passes all objects, so the count stays 3 however long the chain grows.
    for (int i = 0; i < 150; ++i) script += " -filter yes";
    EXPECT_EQ(ok(script), "3");
}

TEST_F(RuleTraverseTest, ScriptsMayChangeTheirOwnValuesAndTheVariable) {
    // The script shimmers its own value to a list, and the traversal variable to a string.
    ok("proc shimmer {o} {llength $::script; set ::__v_d_m_s__ text; return 1}");
    ok("set script shimmer");
    // The one value serves as both filter and action, so it is converted while in use in both
    // places.
    EXPECT_EQ(ok("MapRole $body sequence -filter $script $script"), "3");
    ok("proc keepIt {o} {lappend ::kept $o; return 1}");
    EXPECT_EQ(ok("MapRole $body sequence keepIt; llength $kept"), "3");
    // The stored handles still name the first and the last statement, so moving on to the next
    // object must not alter a value that a script has kept.
    EXPECT_EQ(ok("Class [lindex $kept 0]"), "InstructionExpression");
    EXPECT_EQ(ok("Class [lindex $kept 2]"), "InstructionIf");
}

TEST_F(RuleTraverseTest, BreakAndContinueActOnTheRulesLoop) {
    // stop ends with the completion code it is given; MapRole appends the object as its second
    // argument.
    ok("proc stop {code o} {return -code $code}");
    EXPECT_EQ(ok("set n 0; foreach i {1 2 3} {incr n; MapRole $body sequence {stop break}}; set n"), "1");
    EXPECT_EQ(ok("set n 0; foreach i {1 2 3} {MapRole $body sequence -filter {stop continue}; incr n}; set n"), "0");
    // catch answers 2, Tcl's code for return, so MapRole hands that code on as well.
    EXPECT_EQ(ok("catch {MapRole $body sequence {stop return}}"), "2");
}

TEST_F(RuleTraverseTest, ScriptFailuresNameTheScript) {
    ok("proc words {o} {return {a b}}");
    // The script itself succeeds, but its answer "a b" is no boolean. The trace then says
    // "returned by", while a script that fails is traced with "in", along with the option it
    // belongs to.
    EXPECT_EQ(fails("MapRole $body sequence words"), "expected boolean value but got \"a b\"");
    EXPECT_NE(ok("set errorInfo").find("\n    (returned by script line 1)"), std::string::npos);
    EXPECT_EQ(fails("MapRole $body sequence -filter {error boom}"), "boom");
    EXPECT_NE(ok("set errorInfo").find("\n    (in -filter script line 1)"), std::string::npos);
}

TEST_F(RuleTraverseTest, RoleErrors) {
    // As with attributes, a name that is a role of no class and a role that the object's class
    // lacks give different messages. In the second case the first statement visited is the one
    // reported.
    EXPECT_EQ(fails("MapRole $body nosuch"), "nosuch: no such role");
    EXPECT_EQ(fails("MapRole $body sequence scopeBlock yes"),
              "scopeBlock: no such role for class InstructionExpression");
    // A null source answers 0 even for a role name that does not exist.
    EXPECT_EQ(ok("MapRole {} nosuch"), "0");
    const char* usage =
        "usage: MapRole sourceObject roleName ?-filter filterScript? ?-filterclass classes? ?roleName ...? ?script?";
    EXPECT_EQ(fails("MapRole $body sequence -filterclass Nosuch"), std::string(usage) + "\nNosuch: no such class");
    // One good class does not rescue the list: the pattern that matches nothing is reported on a
    // second line below the usage. An unknown option such as -filterx gives the usage alone.
    EXPECT_EQ(fails("MapRole $body sequence -filterclass {InstructionBlock Nosuch*} yes"),
              std::string(usage) + "\nNosuch*: no such class");
    EXPECT_EQ(fails("MapRole $body sequence -filterx -filter"), usage);
}

TEST_F(RuleTraverseTest, GetRoleFollowsToOneRoles) {
    EXPECT_EQ(ok("Class [GetRole $body scopeBlock]"), "ScopeBlock");
    // The answer is the concrete class of the object found, here FunctionBuiltout, reached through
    // the role named function.
    EXPECT_EQ(ok("Class [getrole $f function]"), "FunctionBuiltout");
    bind("first", first, CLASS_Instruction);
    // Of the two roles named expression, GetRole takes the to-one role.
    EXPECT_EQ(ok("Get [GetRole $first expression] value"), "1");
    EXPECT_EQ(ok("Class [GetRole [GetRole $body scopeBlock] superScope]"), "ScopeFunction");
    // The setup places the statements in the file but not the body block itself, so its file role
    // is empty and so is the result.
    EXPECT_EQ(ok("GetRole $body file"), "");
    EXPECT_EQ(ok("GetRole {} nosuch"), "");
    // The multiplicity of the role decides, not the number of objects it holds at the moment.
    EXPECT_EQ(fails("GetRole $body sequence"),
              "sequence: multiplicity > 1 (a role to many objects, even when it holds one: follow it with MapRole)");
    EXPECT_EQ(fails("GetRole $body nosuch"), "nosuch: no such role");
}

} // namespace
} // namespace fen::test
