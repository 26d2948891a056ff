// Crash recovery inside rule commands: a test-only command that faults.
#include "common/crash_helpers.h"
#include "test_rule_fixture.h"

#include "rules/rule_command.h"

#include <stdexcept>

namespace fen::test {
namespace {

int faulting_handler(ClientData, Tcl_Interp* interp, int, Tcl_Obj* const[]) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj("half done", -1));
    crash_segv();
    return TCL_OK;
}

// Evaluates its argument from inside a wrapped command.
int nesting_handler(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) return TCL_ERROR;
    return rule_eval_nested(interp, objv[1]);
}

int throwing_handler(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) {
    throw std::runtime_error("lost");
}

const RuleCommandSpec faulting = {{"fault", nullptr, nullptr}, faulting_handler, ""};
const RuleCommandSpec nesting = {{"nest", nullptr, nullptr}, nesting_handler, " script"};
const RuleCommandSpec throwing = {{"throws", nullptr, nullptr}, throwing_handler, ""};

class RuleRecoveryTest : public RuleTest {
protected:
    static void SetUpTestSuite() { install_crash_handlers(); }
    static void TearDownTestSuite() { restore_default_crash_handlers(); }
    void SetUp() override {
        RuleTest::SetUp();
        for (const RuleCommandSpec* spec : {&faulting, &nesting, &throwing}) rule_create_command(interp, spec);
    }
};

TEST_F(RuleRecoveryTest, AFaultBecomesATclErrorAndTheInterpreterGoesOn) {
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(ok("catch fault message"), "1");
        EXPECT_EQ(ok("set message"), "half done");
        EXPECT_EQ(ok("set errorCode"), "SIGNAL SIGSEGV {segmentation violation}");
        EXPECT_NE(ok("set errorInfo").find("During command fault: segmentation violation"), std::string::npos);
        EXPECT_FALSE(recovery_armed());
    }
    EXPECT_EQ(ok("llength [Classes]"), "146");
}

TEST_F(RuleRecoveryTest, FaultsInsideNestedScriptsReturnToTheirOwnCommand) {
    // The fault returns to the inner command; the outer one sees its Tcl error.
    EXPECT_EQ(ok("catch {nest {nest fault}}"), "1");
    EXPECT_EQ(ok("set errorCode"), "SIGNAL SIGSEGV {segmentation violation}");
    EXPECT_EQ(ok("nest {catch fault}"), "1");
    SymbolFunction* f = build_function(model.global(), "f");
    append(body_of(f), InstructionBreak_new());
    append(body_of(f), InstructionBreak_new());
    bind("body", body_of(f), CLASS_Instruction);
    ok("proc faultOn {o} {incr ::visits; fault}");
    EXPECT_EQ(ok("catch {MapRole $body sequence faultOn}"), "1");
    EXPECT_EQ(ok("set visits"), "1");
    ok("proc caught {o} {nest {catch fault}}");
    EXPECT_EQ(ok("MapRole $body sequence caught"), "2");
    EXPECT_FALSE(recovery_armed());
}

TEST_F(RuleRecoveryTest, AFaultDeepInsideAWalkReleasesWhatTheWalkHeld) {
    // A sum deep enough for the walk's stack to leave its frame, whose
    // innermost operand list is broken: the walk faults at its far end.
    ExpressionComplex* innermost =
        build_operation(model_builtins.FunctionAdd, build_constant("a"), build_constant("a"));
    Expression* sum = innermost;
    for (int i = 0; i < 5000; ++i) sum = build_operation(model_builtins.FunctionAdd, sum, build_constant("a"));
    Expression* operands = innermost->operand;
#ifdef FEN_POOL_MALLOC
    innermost->operand.pointer = reinterpret_cast<Expression*>(const_cast<int*>(bad_address));
#else
    innermost->operand.offset = UINT32_MAX; // the far end of the arena's range, never made usable
#endif
    bind("sum", sum, CLASS_Expression);
    for (const char* walk : {"MapRole $sum allExpression", "MapRole $sum allExpression -filterclass Expression* yes",
                             "MapRole $sum subExpression allExpression yes"}) {
        SCOPED_TRACE(walk);
        ok("proc yes {o} {return 1}");
        EXPECT_EQ(ok(std::string("catch {") + walk + "}"), "1");
        EXPECT_EQ(ok("set errorCode"), "SIGNAL SIGSEGV {segmentation violation}");
    }
    innermost->operand = operands;
    EXPECT_EQ(ok("MapRole $sum allExpression"), "10003");
    EXPECT_FALSE(recovery_armed());
}

TEST_F(RuleRecoveryTest, RuleCommandsInsideEachOtherAreBounded) {
    // Tcl's own limit, raised by a rule, no longer stops the recursion first.
    ok("interp recursionlimit {} 10000000");
    ok("proc down {} {incr ::depth; nest down}");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ok("set depth 0");
        EXPECT_EQ(fails("down"), "nest: too many nested rule commands (more than 1000)");
        EXPECT_EQ(ok("set errorCode"), "TCL LIMIT STACK");
        EXPECT_EQ(ok("set depth"), "1001");
        // A fault inside nested commands gives their places back.
        EXPECT_EQ(ok("nest {nest {catch fault}}"), "1");
    }
    EXPECT_EQ(ok("nest {nest {llength [Classes]}}"), "146");
}

TEST_F(RuleRecoveryTest, ExceptionsNeverReachTcl) {
    EXPECT_EQ(fails("throws"), "throws: internal error");
    EXPECT_FALSE(recovery_armed());
}

} // namespace
} // namespace fen::test
