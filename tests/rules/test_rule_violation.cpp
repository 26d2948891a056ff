// Violations: the three output formats, localization and components.
#include "test_rule_scene.h"

#include "rules/violation.h"
#include "test_rule_outputs.h"

namespace fen::test {
namespace {

// GoogleTest makes a new fixture object for each test, so SetUp builds the scene anew each time.
// Tests add statements, declarations or functions to it and then report violations on its objects
// through script commands run by ok and fails.
class RuleViolationTest : public RuleTest {
protected:
    void SetUp() override {
        RuleTest::SetUp();
        scene = build_rule_scene();
    }
    // The table row of a violation on the object.
    std::string row_of(void* object, uint32_t class_code) {
        // A fresh Outputs with only the table switched on makes the returned text exactly the one
        // row of this call. The script variable o is bound again on every call, so a test can go
        // through many objects in turn.
        Outputs outputs(true, false);
        bind("o", object, class_code);
        ok("Violation $o R m");
        return outputs.table();
    }
    RuleScene scene{};
};

TEST(ViolationWrite, TableOldFormatAndStandardOutput) {
    {
        // With both files switched on nothing may reach standard output, hence the capture around
        // the calls. The inner block ends the life of these outputs before the second half of the
        // test sets up a run without them.
        Outputs outputs(true, true);
        testing::internal::CaptureStdout();
        violation_write("dir/a.c", "a/f", 12, "R1", "say \"hi\"\tthere \\n");
        violation_write(nullptr, nullptr, 0, "R2", "");
        violation_write("", "", -1, "R3", "none");
        violation_write("new\nline.c", "", -1, "R4", "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        // The table has a row for each of the four calls: file, component, line, rule and message,
        // separated by tabs. Null and empty texts both become "", and a tab or newline inside a
        // text is written as an escape, so it can't split a field or a row.
        EXPECT_EQ(outputs.table(), "\"dir/a.c\"\t\"a/f\"\t12\t\"R1\"\t\"say \\\"hi\\\"\\tthere \\\\n\"\n"
                                   "\"\"\t\"\"\t0\t\"R2\"\t\"\"\n"
                                   "\"\"\t\"\"\t-1\t\"R3\"\t\"none\"\n"
                                   "\"new\\nline.c\"\t\"\"\t-1\t\"R4\"\t\"\"\n");
        EXPECT_EQ(outputs.old(), "Fa.c(12)\nRR1\nMsay \"hi\"\tthere \\n (in function a/f)\n"
                                 "FAll Files()\nRR2\nM\n");
    }
    // With neither file switched on the violations go to standard output instead.
    Outputs none(false, false);
    testing::internal::CaptureStdout();
    violation_write("dir/a.c", "a/f", 12, "R1", "m1");
    violation_write("dir/b.c", nullptr, 3, "R2", "m2");
    violation_write(nullptr, nullptr, 0, "R3", "m3");
    violation_write("", "", -2, "R4", "error");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "R1\na.c a/f\ndir/a.c 12\nm1\n\n"
                                                      "R2\nb.c\ndir/b.c 3\nm2\n\n"
                                                      "R3\n\n 0\nm3\n\n");
}

// Every text field reads back whole, and the table is UTF-8 throughout.
TEST(ViolationWrite, TableTextsAreEscapedToValidUtf8) {
    // Valid sequences of two, three and four bytes pass unchanged, while a byte that is not part
    // of valid UTF-8 becomes \xHH by itself, so the cut sequence E2 82 gives \xE2\x82. The pair C0
    // 80 is the exception: Tcl encodes a NUL that way, and it is written as \0.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"cr\r here", "cr\\r here"},
        {"nul \xc0\x80 from Tcl", "nul \\0 from Tcl"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"latin \xe9t\xe9", "latin \\xE9t\\xE9"},
        {"overlong \xc0\xaf, cut \xe2\x82", "overlong \\xC0\\xAF, cut \\xE2\\x82"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Outputs outputs(true, false);
        // The same text serves as file and as message, so both columns are checked for the same
        // escaping.
        violation_write(c.text, nullptr, 1, "R", c.text);
        std::string field = std::string("\"") + c.written + "\"";
        EXPECT_EQ(outputs.table(), field + "\t\"\"\t1\t\"R\"\t" + field + "\n");
    }
}

TEST_F(RuleViolationTest, ANulOrACarriageReturnFromARuleReadsBack) {
    Outputs outputs(true, false);
    // The script makes the NUL with format %c 0, because a literal one would end the C string that
    // carries the script.
    ok("ViolationRaw \"a[format %c 0]b\" 3 R \"x\\ry[format %c 0]\"");
    EXPECT_EQ(outputs.table(), "\"a\\0b\"\t\"\"\t3\t\"R\"\t\"x\\ry\\0\"\n");
}

TEST_F(RuleViolationTest, WordsAndLocalizedObjects) {
    Outputs outputs(true, false);
    bind("file", scene.file, CLASS_File);
    bind("x", scene.x, CLASS_Symbol);
    // The words stand in for an object and choose the line: none gives -1, error -2 and
    // application 0, each with an empty file. A real object brings its own file and line, and
    // ViolationRaw takes both as given. The second command also shows that the lower case name
    // works.
    ok("Violation none R1");
    ok("violation error R2 {went wrong}");
    ok("Violation application R3 whole");
    ok("Violation $file R4");
    ok("Violation $x R5 {global x}");
    ok("ViolationRaw some/where.c 99 R6 raw");
    EXPECT_EQ(outputs.table(), "\"\"\t\"\"\t-1\t\"R1\"\t\"\"\n"
                               "\"\"\t\"\"\t-2\t\"R2\"\t\"went wrong\"\n"
                               "\"\"\t\"\"\t0\t\"R3\"\t\"whole\"\n"
                               "\"src/a.c\"\t\"\"\t1\t\"R4\"\t\"\"\n"
                               "\"src/a.c\"\t\"\"\t2\t\"R5\"\t\"global x\"\n"
                               "\"some/where.c\"\t\"\"\t99\t\"R6\"\t\"raw\"\n");
}

TEST_F(RuleViolationTest, ComponentsAreTheEnclosingFunctions) {
    // The cast relies on the scene: the first statement in the body of f must be an expression
    // statement.
    InstructionExpression* statement = static_cast<InstructionExpression*>(body_of(scene.f)->sequence);
    InstructionBreak* in_main = at(append(body_of(scene.main), InstructionBreak_new()), scene.file, 41);
    // A statement of f written over two lines: its expression lies below every statement.
    InstructionExpression* two_lines = at(append(body_of(scene.f), InstructionExpression_new()), scene.file, 29);
    ExpressionConstant* continued = at(build_constant("8"), scene.file, 30);
    InstructionExpression_set_expression(two_lines, continued);
    // L: int late = h(9); in the nested block, below every statement of f:
    // a declaration of the body's scopes, with its initializer and label.
    InstructionDefinition* late = at(InstructionDefinition_new(), scene.file, 31);
    // The declaration is linked to the nested block's scope and not appended to the statements, so
    // it can be reached from f only by way of its scopes.
    Scope_link_instructionDef(scene.nested->scopeBlock, late);
    ExpressionConstant* argument = at(build_constant("9"), scene.file, 31);
    ExpressionComplex* call = at(build_operation(model_builtins.FunctionCall, argument, nullptr), scene.file, 31);
    // The violation will be reported on the argument 9, which sits inside the call and not
    // directly in the initializer.
    InstructionDefinition_set_initialization(late, call);
    LabelIdent* label = at(LabelIdent_new(), scene.file, 31);
    Instruction_link_tag(late, label);
    // char buf[16]; below it: the array bound is the body's as well.
    ExpressionConstant* bound = at(build_constant("16"), scene.file, 32);
    TypeArray* array = TypeArray_new();
    TypeArray_set_size(array, bound);
    TypeArray_set_type(array, model_builtins.TypeChar);
    InstructionDefinition* buffer = at(InstructionDefinition_new(), scene.file, 32);
    // The bound hangs on the type of the symbol: it is reached from the declaration through buf
    // and its array type, not through an initializer.
    InstructionSymbol_link_symbol(buffer, build_variable(scene.nested->scopeBlock, "buf", array));
    Scope_link_instructionDef(scene.nested->scopeBlock, buffer);
    struct Case {
        const char* what;
        void* object;
        uint32_t class_code;
        const char* row;
    } cases[] = {
        {"global function's symbol", scene.g, CLASS_Symbol, "\"src/a.c\"\t\"\"\t10\t\"R\"\t\"m\"\n"},
        {"statement of g", body_of(scene.g), CLASS_Instruction, "\"src/a.c\"\t\"g\"\t10\t\"R\"\t\"m\"\n"},
        {"statement of main", in_main, CLASS_Instruction, "\"src/a.c\"\t\"a/main\"\t41\t\"R\"\t\"m\"\n"},
        {"local symbol", scene.local, CLASS_Symbol, "\"src/a.c\"\t\"a/f\"\t21\t\"R\"\t\"m\"\n"},
        {"nested symbol", scene.inner, CLASS_Symbol, "\"src/a.c\"\t\"a/f\"\t27\t\"R\"\t\"m\"\n"},
        {"statement", statement, CLASS_Instruction, "\"src/a.c\"\t\"a/f\"\t25\t\"R\"\t\"m\"\n"},
        {"expression", scene.in_f, CLASS_Expression, "\"src/a.c\"\t\"a/f\"\t25\t\"R\"\t\"m\"\n"},
        {"expression below the statements", continued, CLASS_Expression, "\"src/a.c\"\t\"a/f\"\t30\t\"R\"\t\"m\"\n"},
        {"initializer of a local declaration", argument, CLASS_Expression, "\"src/a.c\"\t\"a/f\"\t31\t\"R\"\t\"m\"\n"},
        {"label of a local declaration", label, CLASS_Label, "\"src/a.c\"\t\"a/f\"\t31\t\"R\"\t\"m\"\n"},
        {"array bound of a local declaration", bound, CLASS_Expression, "\"src/a.c\"\t\"a/f\"\t32\t\"R\"\t\"m\"\n"},
        {"block scope", scene.nested->scopeBlock, CLASS_Scope, "\"\"\t\"a/f\"\t0\t\"R\"\t\"m\"\n"},
        {"file level expression", scene.global_initializer, CLASS_Expression, "\"src/a.c\"\t\"\"\t24\t\"R\"\t\"m\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(row_of(c.object, c.class_code), c.row);
    }
}

TEST_F(RuleViolationTest, AFunctionOnOneLineIsTheComponentOfItsStatements) {
    // void h(void) { return; } written on line 50, after f and g on other lines.
    SymbolFunction* h = build_function(model.global(), "h");
    at(h->function->scopeFunction.get(), scene.file, 50);
    InstructionReturn* statement = at(append(body_of(h), InstructionReturn_new()), scene.file, 50);
    EXPECT_EQ(row_of(statement, CLASS_Instruction), "\"src/a.c\"\t\"h\"\t50\t\"R\"\t\"m\"\n");
    // A statement of f reported after h was indexed still finds f.
    EXPECT_EQ(row_of(scene.in_f, CLASS_Expression), "\"src/a.c\"\t\"a/f\"\t25\t\"R\"\t\"m\"\n");
}

TEST_F(RuleViolationTest, FailuresWriteNothing) {
    // Both files are on for the whole test, so the two checks at the end cover every failing
    // command before them.
    Outputs outputs(true, true);
    bind("variable", scene.x->variable, CLASS_Variable);
    // Reading the variable back gives the object's id as the script sees it, which the error
    // message has to repeat.
    std::string variable = ok("set variable");
    EXPECT_EQ(fails("Violation $variable R"), "Violation: " + variable + ": no localization");
    // An empty word is accepted as an argument but names no object, which leaves nothing between
    // the two colons.
    EXPECT_EQ(fails("Violation {} R"), "Violation: : no localization");
    // Functions are not located: rules report on their symbols or statements.
    bind("function", scene.g->function, CLASS_Function);
    EXPECT_EQ(fails("Violation $function R"), "Violation: " + ok("set function") + ": no localization");
    // A newline is refused before anything is written, and the message names the offending
    // argument: ruleName here, message in the next check.
    EXPECT_EQ(fails("Violation none \"R\nS\""), "Violation: ruleName may not contain '\\n'");
    EXPECT_EQ(fails("ViolationRaw a.c 1 R \"two\nlines\""), "ViolationRaw: message may not contain '\\n'");
    // This error lacks the command's name in front, unlike the others: the malformed id itself is
    // what gets reported.
    EXPECT_EQ(fails("Violation i.5.1234 R"), "i.5.1234: ill formed object id");
    EXPECT_EQ(outputs.table(), "");
    EXPECT_EQ(outputs.old(), "");
}

} // namespace
} // namespace fen::test
