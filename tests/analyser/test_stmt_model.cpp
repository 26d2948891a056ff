// Statements of function bodies as the real front end puts them into the
// model: their kinds and parts, blocks and for scopes, goto and labels, and
// the PATH count of each function.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/parse_source.h"
#include "metrics/entstore.h"

using namespace fen;

namespace {

using Metrics = std::map<std::string, std::map<std::string, float>>; // by function, then by name

// Parses short C texts with the real front end and checks both the statements in the model and the
// metrics that were published. parse_files collects the two in one run, with a metric callback
// installed for just that time. A test then finds a body by function name, flattens its linked
// statements into a vector and compares the kinds, because the casts that follow are unchecked.
// PATH is read from the metrics alone, where a missing value stands for an undefined count.
struct Parsed {
    test::ParsedModel model;
    Metrics metrics; // an undefined PATH is not published
    // The function's PATH; -1 when it was not published.
    float path(const char* function) const {
        const auto found = metrics.find(function);
        if (found == metrics.end() || found->second.count("PATH") == 0) return -1.0F;
        return found->second.at("PATH");
    }
};

// Called back for a published metric; the last argument is the map handed over at registration. A
// metric published twice for one function keeps the later value.
void keep_metric(EntComponent* component, const char* metric, float value, void* metrics) {
    (*static_cast<Metrics*>(metrics))[component->name][metric] = value;
}

Parsed parse_files(const std::vector<test::SourceFile>& files, const char* dialect = "gnu") {
    Parsed parsed;
    // The callback gets the address of a local, so it has to be removed again before the function
    // returns; a later parse would otherwise write through a stale pointer.
    entstore_set_metric_sink(keep_metric, &parsed.metrics);
    parsed.model = test::parse_c_sources(files, dialect);
    entstore_set_metric_sink(nullptr, nullptr);
    return parsed;
}

Parsed parse(const char* text, const char* dialect = "gnu") {
    return parse_files({{"test.c", text}}, dialect);
}

// Searches depth first and gives the first function scope whose name matches, or null. A scope
// without a function or symbol cannot match but is still descended into.
ScopeFunction* function_scope(Scope* scope, const char* name) {
    for (Scope* inner = scope->subScope; inner != nullptr; inner = inner->next_subScope) {
        if (inner->kind == KIND_ScopeFunction) {
            // This variable hides the function of the same name up to the end of the block, so the
            // recursive call has to stay outside.
            auto* function_scope = static_cast<ScopeFunction*>(inner);
            Function* function = function_scope->function;
            if (function != nullptr && function->symbol != nullptr &&
                std::strcmp(Symbol_get_name_string(function->symbol), name) == 0)
                return function_scope;
        }
        if (ScopeFunction* found = function_scope(inner, name)) return found;
    }
    return nullptr;
}

// Null both for an unknown function and for one without a body. sequence and kinds read the block
// at once, so callers check the result first.
InstructionBlock* body_of(const Parsed& parsed, const char* name) {
    ScopeFunction* scope = function_scope(parsed.model.global(), name);
    return scope != nullptr ? scope->body : nullptr;
}

std::vector<Instruction*> sequence(const InstructionBlock* block) {
    std::vector<Instruction*> statements;
    for (Instruction* statement = block->sequence; statement != nullptr; statement = statement->next_sequence)
        statements.push_back(statement);
    return statements;
}

std::vector<uint32_t> kinds(const InstructionBlock* block) {
    std::vector<uint32_t> result;
    for (Instruction* statement : sequence(block)) result.push_back(statement->kind);
    return result;
}

// Follows the labels attached to one statement in chain order; an unlabelled statement gives an
// empty vector.
std::vector<uint32_t> tag_kinds(const Instruction* statement) {
    std::vector<uint32_t> result;
    for (Label* label = Instruction_get_tag(statement); label != nullptr; label = label->next_tag)
        result.push_back(label->kind);
    return result;
}

// The cast is not checked at run time, so the statement's kind must already match T; a mismatch
// would read members that are not there.
template <class T>
T* as(Instruction* statement) {
    return static_cast<T*>(statement);
}

TEST(StmtModel, EveryStatementKindWithItsParts) {
    const Parsed parsed = parse("int f(int a, int b)\n"
                                "{\n"
                                "    int i;\n"
                                "    a = b;\n"
                                "    ;\n"
                                "    if (a) a++; else b++;\n"
                                "    while (a) { if (b) continue; a--; }\n"
                                "    do b++; while (b < 3);\n"
                                "    for (i = 0; i < 3; i++) b += i;\n"
                                "    switch (a) { case 1: b = 1; break; default: b = 2; }\n"
                                "    { a = 0; }\n"
                                "    __asm__(\"nop\");\n"
                                "    if (b) return;\n"
                                "    return a;\n"
                                "}\n");
    EXPECT_EQ(parsed.model.syntax_errors, 0) << parsed.model.messages;
    InstructionBlock* body = body_of(parsed, "f");
    ASSERT_NE(body, nullptr);
    // The declaration of i makes no statement, so eleven entries remain. The lone semicolon and
    // the asm count as expression statements, at positions 1 and 8.
    const std::vector<uint32_t> expected = {
        KIND_InstructionExpression, KIND_InstructionExpression, KIND_InstructionIf,     KIND_InstructionWhile,
        KIND_InstructionDoWhile,    KIND_InstructionFor,        KIND_InstructionSwitch, KIND_InstructionBlock,
        KIND_InstructionExpression, KIND_InstructionIf,         KIND_InstructionReturn,
    };
    // A mismatch has to end the test, as the checks below pick statements by position and cast
    // them.
    ASSERT_EQ(kinds(body), expected);
    const std::vector<Instruction*> s = sequence(body);

    EXPECT_NE(as<InstructionExpression>(s[0])->expression, nullptr);
    EXPECT_EQ(as<InstructionExpression>(s[1])->expression, nullptr);
    EXPECT_EQ(Origin_get_line(s[1]), 5U);

    auto* if_else = as<InstructionIf>(s[2]);
    EXPECT_NE(if_else->condition, nullptr);
    ASSERT_NE(if_else->ifTrue, nullptr);
    ASSERT_NE(if_else->ifFalse, nullptr);
    EXPECT_EQ(if_else->ifTrue->kind, KIND_InstructionExpression);
    EXPECT_EQ(if_else->ifFalse->kind, KIND_InstructionExpression);
    EXPECT_EQ(Origin_get_line(if_else), 6U);

    auto* loop = as<InstructionWhile>(s[3]);
    EXPECT_NE(loop->condition, nullptr);
    ASSERT_EQ(loop->body->kind, KIND_InstructionBlock);
    const std::vector<Instruction*> loop_body = sequence(as<InstructionBlock>(loop->body));
    ASSERT_EQ(loop_body.size(), 2U);
    EXPECT_EQ(as<InstructionIf>(loop_body[0])->ifTrue->kind, KIND_InstructionContinue);
    EXPECT_EQ(as<InstructionIf>(loop_body[0])->ifFalse, nullptr);

    auto* repeat = as<InstructionDoWhile>(s[4]);
    EXPECT_NE(repeat->condition, nullptr);
    EXPECT_EQ(repeat->body->kind, KIND_InstructionExpression);

    auto* counted = as<InstructionFor>(s[5]);
    EXPECT_NE(counted->initialization, nullptr);
    EXPECT_NE(counted->condition, nullptr);
    EXPECT_NE(counted->increment, nullptr);
    EXPECT_EQ(counted->body->kind, KIND_InstructionExpression);

    auto* choice = as<InstructionSwitch>(s[6]);
    EXPECT_NE(choice->condition, nullptr);
    ASSERT_EQ(choice->body->kind, KIND_InstructionBlock);
    const std::vector<Instruction*> cases = sequence(as<InstructionBlock>(choice->body));
    // Labels are not statements of their own: the body holds b = 1, break and b = 2, with case 1
    // and default attached to the first and third.
    ASSERT_EQ(cases.size(), 3U);
    EXPECT_EQ(tag_kinds(cases[0]), (std::vector<uint32_t>{KIND_LabelCase}));
    EXPECT_NE(static_cast<LabelCase*>(Instruction_get_tag(cases[0]))->target, nullptr);
    EXPECT_EQ(cases[1]->kind, KIND_InstructionBreak);
    EXPECT_EQ(tag_kinds(cases[2]), (std::vector<uint32_t>{KIND_LabelDefault}));
    // The label also points back at the statement it stands on.
    EXPECT_EQ(Instruction_get_tag(cases[2])->instruction, cases[2]);

    // A nested block has its scope inside the body's.
    auto* inner = as<InstructionBlock>(s[7]);
    ASSERT_NE(inner->scopeBlock, nullptr);
    EXPECT_EQ(inner->scopeBlock->superScope, static_cast<Scope*>(body->scopeBlock));
    EXPECT_EQ(sequence(inner).size(), 1U);

    EXPECT_EQ(as<InstructionExpression>(s[8])->expression, nullptr); // asm
    // A bare return has a null expression, as opposed to the return a at the end.
    EXPECT_EQ(as<InstructionReturn>(as<InstructionIf>(s[9])->ifTrue)->expression, nullptr);
    EXPECT_NE(as<InstructionReturn>(s[10])->expression, nullptr);
    EXPECT_EQ(Origin_get_line(s[10]), 14U);
}

TEST(StmtModel, EmptyBodyAndNestedEmptyBlock) {
    const Parsed parsed = parse("void f(void) { }\nvoid g(void) { { } }\n");
    ASSERT_NE(body_of(parsed, "f"), nullptr) << parsed.model.messages;
    EXPECT_TRUE(sequence(body_of(parsed, "f")).empty());
    InstructionBlock* g = body_of(parsed, "g");
    ASSERT_NE(g, nullptr);
    // The inner braces make one statement, a block that is itself empty.
    ASSERT_EQ(kinds(g), (std::vector<uint32_t>{KIND_InstructionBlock}));
    EXPECT_TRUE(sequence(as<InstructionBlock>(g->sequence)).empty());
}

// A for statement keeps a scope of its own only when its clause declares
// something; otherwise its body's scope moves up to the enclosing one.
TEST(StmtModel, ForStatementScopes) {
    const Parsed parsed = parse("void f(void)\n"
                                "{\n"
                                "    int n = 0;\n"
                                "    for (;;) { n++; }\n"
                                "    for (int i = 0; i < 2; i++) { n += i; }\n"
                                "}\n");
    EXPECT_EQ(parsed.model.syntax_errors, 0) << parsed.model.messages;
    InstructionBlock* body = body_of(parsed, "f");
    ASSERT_NE(body, nullptr);
    const std::vector<Instruction*> s = sequence(body);
    // The declaration of n is no statement, which leaves the two loops.
    ASSERT_EQ(s.size(), 2U);

    auto* endless = as<InstructionFor>(s[0]);
    EXPECT_EQ(endless->initialization, nullptr);
    EXPECT_EQ(endless->condition, nullptr);
    EXPECT_EQ(endless->increment, nullptr);
    EXPECT_EQ(endless->scopeBlock, nullptr);
    EXPECT_EQ(as<InstructionBlock>(endless->body)->scopeBlock->superScope, static_cast<Scope*>(body->scopeBlock));

    auto* counted = as<InstructionFor>(s[1]);
    EXPECT_EQ(counted->initialization, nullptr); // a declaration, not an expression
    ASSERT_NE(counted->scopeBlock, nullptr);
    EXPECT_EQ(counted->scopeBlock->instruction, static_cast<Instruction*>(counted));
    ASSERT_NE(counted->scopeBlock->symbolDef, nullptr);
    EXPECT_STREQ(Symbol_get_name_string(counted->scopeBlock->symbolDef), "i");
    // Here the scope of the for statement sits in between, so i is visible in the body and gone
    // after the loop.
    EXPECT_EQ(as<InstructionBlock>(counted->body)->scopeBlock->superScope, static_cast<Scope*>(counted->scopeBlock));
}

TEST(StmtModel, GotoAndLabels) {
    const Parsed parsed = parse("void f(int a)\n"
                                "{\n"
                                "    goto done;\n"
                                "    if (a) {\n"
                                "        goto done;\n"
                                "    }\n"
                                "done:\n"
                                "    a = 0;\n"
                                "}\n"
                                "void g(void) { done: ; }\n");
    EXPECT_EQ(parsed.model.syntax_errors, 0) << parsed.model.messages;
    ASSERT_NE(body_of(parsed, "f"), nullptr);
    const std::vector<Instruction*> s = sequence(body_of(parsed, "f"));
    ASSERT_EQ(s.size(), 3U);
    ASSERT_EQ(s[0]->kind, KIND_InstructionGoto);
    // The goto comes before its label in the text, and still its target is set by the end of the
    // parse; the second goto, inside a block, shares the same label object.
    LabelIdent* label = as<InstructionGoto>(s[0])->target;
    ASSERT_NE(label, nullptr);
    auto* inner = as<InstructionBlock>(as<InstructionIf>(s[1])->ifTrue);
    EXPECT_EQ(as<InstructionGoto>(inner->sequence)->target, label);

    EXPECT_EQ(label->instruction, s[2]);
    EXPECT_EQ(tag_kinds(s[2]), (std::vector<uint32_t>{KIND_LabelIdent}));
    EXPECT_EQ(Origin_get_line(label), 7U);
    ASSERT_NE(label->symbol, nullptr);
    // The label's name belongs to the function's scope and not to a block, as labels in C have
    // function scope.
    EXPECT_EQ(label->symbol->definedIn->kind, KIND_ScopeFunction);

    ASSERT_NE(body_of(parsed, "g"), nullptr);
    const std::vector<Instruction*> g = sequence(body_of(parsed, "g"));
    ASSERT_EQ(g.size(), 1U);
    ASSERT_NE(Instruction_get_tag(g[0]), nullptr);
    // g has a label with the same name, which must be an object of its own.
    EXPECT_NE(Instruction_get_tag(g[0]), static_cast<Label*>(label));
}

TEST(StmtModel, LabelsInARowTagOneStatement) {
    const Parsed parsed = parse("void f(int a) { switch (a) { case 1: case 2: default: a = 0; } }\n");
    ASSERT_NE(body_of(parsed, "f"), nullptr) << parsed.model.messages;
    const std::vector<Instruction*> s = sequence(body_of(parsed, "f"));
    ASSERT_EQ(s.size(), 1U);
    const std::vector<Instruction*> cases = sequence(as<InstructionBlock>(as<InstructionSwitch>(s[0])->body));
    ASSERT_EQ(cases.size(), 1U);
    // The chain keeps the order of the text, and the three labels share the one statement.
    EXPECT_EQ(tag_kinds(cases[0]), (std::vector<uint32_t>{KIND_LabelCase, KIND_LabelCase, KIND_LabelDefault}));
}

struct PathCase {
    const char* what;
    const char* body; // of int f(int a, int b)
    float path;       // -1: undefined
};

// Statements in a row multiply their paths and alternatives add them: two ifs give 2 * 2 = 4, an
// if inside a then branch gives 2 + 1 = 3. A loop adds 1 for passing it by, so a body with two
// ways through gives 3. A switch adds 1 when it has no default, hence 2 + 1 = 3 against 2. A
// return ends its path there, and its count is added to the paths that reach the end. A goto or a
// lost statement leaves the count undefined.
const PathCase path_cases[] = {
    {"empty body", "", 1},
    {"sequence", "a++; b--; a = b;", 1},
    {"declarations among statements", "int c = a; a++; int d = c; b = d;", 1},
    {"if else", "if (a) a++; else b++;", 2},
    {"if without else", "if (a) a++;", 2},
    {"if nested in a then branch", "if (a) if (b) a++;", 3},
    {"two ifs in a row", "if (a) a++; if (b) b++;", 4},
    {"else if", "if (a) a++; else if (b) b++; else a--;", 3},
    {"while with break", "while (a) { if (b) break; a--; }", 3},
    {"for with continue", "for (;;) { if (a) continue; b++; }", 3},
    {"do while", "do a--; while (a);", 2},
    {"return in a branch", "if (a) return 1; return 0;", 2},
    {"return in a loop", "while (a) { if (b) return 1; a--; } return 0;", 3},
    {"switch without default", "switch (a) { case 1: b++; break; case 2: b--; break; }", 3},
    {"switch with default", "switch (a) { case 1: b++; break; default: b--; break; }", 2},
    {"labels in a row share a path", "switch (a) { case 1: case 2: b++; break; default: b--; }", 2},
    {"fall through", "switch (a) { case 1: b++; case 2: b--; }", 3},
    {"goto", "if (a) goto out; b++; out: return b;", -1},
    {"asm with operands", "__asm__ __volatile__(\"add %1, %0\" : \"+r\"(a) : \"r\"(b) : \"cc\");", 1},
    {"statement lost to a syntax error", "a++; ] b++;", -1},
};

TEST(StmtModel, PathCountsOfFunctions) {
    for (const PathCase& c : path_cases) {
        const std::string source = std::string("int f(int a, int b)\n{\n") + c.body + "\n}\n";
        const Parsed parsed = parse(source.c_str());
        // Tells an undefined PATH from a function that was never measured, since path gives -1 for
        // both.
        ASSERT_EQ(parsed.metrics.count("f"), 1U) << c.what << "\n" << parsed.model.messages;
        // A row expecting -1 may hold a syntax error on purpose, so its error count is not
        // checked.
        if (c.path != -1) {
            EXPECT_EQ(parsed.model.syntax_errors, 0) << c.what << "\n" << parsed.model.messages;
        }
        EXPECT_EQ(parsed.path("f"), c.path) << c.what;
    }
}

// __try, __finally and __except make no statement of their own, nor does
// __leave; each leaves the count undefined.
TEST(StmtModel, GuardedStatements) {
    const Parsed parsed = parse("int f(int a)\n"
                                "{\n"
                                "    __try { a++; __leave; } __finally { a--; }\n"
                                "    __try { a++; } __except (a > 0) { a = 0; }\n"
                                "}\n",
                                "msc40");
    EXPECT_EQ(parsed.model.syntax_errors, 0) << parsed.model.messages;
    InstructionBlock* body = body_of(parsed, "f");
    ASSERT_NE(body, nullptr);
    // The four blocks are the braces after the two __try, the __finally and the __except, side by
    // side in the function body.
    ASSERT_EQ(kinds(body), std::vector<uint32_t>(4, KIND_InstructionBlock));
    EXPECT_EQ(kinds(as<InstructionBlock>(body->sequence)), (std::vector<uint32_t>{KIND_InstructionExpression}));
    ASSERT_EQ(parsed.metrics.count("f"), 1U);
    EXPECT_EQ(parsed.path("f"), -1.0F);
}

// 2^33 paths reach the first return and 2^34 the last; the loop between
// them saves and restores the count of the first.
TEST(StmtModel, PathCountsBeyondTheIntegerRange) {
    std::string source = "int f(int a)\n{\n";
    for (int i = 0; i < 33; ++i) source += "    if (a) a++;\n";
    source += "    if (a) return 0;\n    while (a) a--;\n    return 1;\n}\n";
    const Parsed parsed = parse(source.c_str());
    // 33 ifs give 2^33 paths. The if with a return sends 2^33 of them out and lets as many go on,
    // and the loop doubles those to 2^34. The sum, 2^33 + 2^34 = 3 * 2^33, is beyond 32 bits, yet
    // a float holds it exactly because it is a small integer times a power of two.
    EXPECT_EQ(parsed.path("f"), 3.0F * std::ldexp(1.0F, 33)) << parsed.model.messages;
}

// The first file ends inside a switch in a loop; the next one starts
// outside any loop or switch and with no statement read.
TEST(StmtModel, FileStartForgetsTheLastFilesContext) {
    const Parsed parsed = parse_files({
        {"a.c", "void f(int a) { while (a) { switch (a) { case 1: a++;"},
        {"b.c", "void g(int a) { a++; }\nvoid h(void) { break; }\n"},
        {"c.c", "void k(void) { default: ; }\n"},
    });
    // The at calls below throw on a missing name, so the function's presence is asserted before
    // its values are read.
    ASSERT_EQ(parsed.metrics.count("h"), 1U) << parsed.model.messages;
    // The break in h stands in no loop or switch. A switch context left over from a.c would show
    // in the second count.
    EXPECT_EQ(parsed.metrics.at("h").at("ct_break_inloop"), 1.0F);
    EXPECT_EQ(parsed.metrics.at("h").at("ct_break_inswitch"), 0.0F);
    ASSERT_EQ(parsed.metrics.count("k"), 1U);
    // k has a default outside any switch with nothing before it in its file, although a.c ended
    // after a statement inside a case.
    EXPECT_EQ(parsed.metrics.at("k").at("ct_casepath"), 0.0F);
}

} // namespace
