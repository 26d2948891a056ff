// Model scopes of the parse: translation unit, blocks, for scopes, lookups,
// labels, the file registry, comments and macro symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model_builder.h"
#include "model/model_object.h"
#include "parsing/scope.h"
#include "support/err.h"
#include "support/strpool.h"

using namespace fen;

namespace {

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error counts are process-wide, so they are reset before anything here can report;
        // the label test expects exactly one syntax error afterwards.
        err_reset_for_tests();
        file = file_of_path("unit.c");
        unit_begin(file);
    }
    void TearDown() override {
        // The hook is global too and would outlive the test that set it. It is removed before
        // unit_end, so nothing reported while closing the unit lands in reports.
        err_set_report_hook(nullptr);
        unit_end();
    }

    // What the function-definition start does with the model's scopes.
    ScopeFunction* open_function() {
        ScopeFunction* scope = ScopeFunction_new();
        // The parent link is taken from sema.current before that moves on; in the other order the
        // new scope would become its own parent.
        Scope_link_superScope(scope, sema.current);
        // The stack and sema.current both record which scope is innermost, so they must change
        // together. The unwinding test checks the two separately.
        stack_push(sema.scopes, scope);
        sema.current = scope;
        return scope;
    }

    // Names the symbol before linking it, so it is already complete when it enters the scope's
    // list. The long-block test links one by hand in the opposite order to cover late naming.
    template <class T>
    T* named(T* symbol, const char* name, Scope* scope) {
        Symbol_set_name(symbol, name);
        Scope_link_symbolDef(scope, symbol);
        return symbol;
    }

    // As a fixture member the session is destroyed only after TearDown, so unit_end still has a
    // live model to work on.
    test::ModelSession session;
    File* file = nullptr;
};

std::vector<Scope*> stack_bottom_up() {
    std::vector<Scope*> scopes;
    // The stack is linked from the top down, so each scope is inserted at the front to give the
    // order of opening, global scope first.
    for (StackNode* node = sema.scopes->top; node != nullptr; node = node->next)
        scopes.insert(scopes.begin(), static_cast<Scope*>(node->value));
    return scopes;
}

// Equal names from the pool share one address, so a lookup can be handed the same pointer that the
// symbol's name has.
const char* intern(const char* name) {
    return strpool_intern(nullptr, name);
}

// The hook is a plain function and cannot capture anything, so what it collects has to live
// outside the fixture. A test that reads this must clear it first.
std::vector<std::pair<int, std::string>> reports;
void keep_report(int severity, const char*, int, const char* message) {
    reports.emplace_back(severity, message);
}

} // namespace

TEST_F(ScopeTest, UnitSitsOnTheGlobalScope) {
    ScopeTranslationUnit* unit = sema.unit_scope;
    EXPECT_EQ(sema.current, unit);
    EXPECT_EQ(unit->superScope, session.global());
    EXPECT_EQ(Origin_get_file_handle(unit), file->handle);
    EXPECT_EQ(stack_bottom_up(), (std::vector<Scope*>{session.global(), unit}));
}

TEST_F(ScopeTest, PopThroughUnwindsToItsOwnScopeOnlyWhenItIsOpen) {
    ScopeTranslationUnit* unit = sema.unit_scope;
    ScopeFunction* function = open_function();
    ScopeBlock* body = block_scope_begin(file, 2);
    block_scope_begin(file, 3); // left open by a broken inner block
    EXPECT_EQ(scope_pop_through(body), 1);
    EXPECT_EQ(sema.current, function);
    EXPECT_EQ(scope_pop_through(function), 1);
    EXPECT_EQ(stack_bottom_up(), (std::vector<Scope*>{session.global(), unit}));
    EXPECT_EQ(sema.current, unit);
    // Closed already, never opened, or none: the open scopes stay.
    ScopeStructure* never_pushed = ScopeStructure_new();
    for (Scope* gone :
         {static_cast<Scope*>(function), static_cast<Scope*>(never_pushed), static_cast<Scope*>(nullptr)}) {
        // A pop that just ran until it met its target would empty the stack here, global scope
        // included. The target must therefore be found before anything is removed, and 0 says that
        // nothing was.
        EXPECT_EQ(scope_pop_through(gone), 0);
        EXPECT_EQ(stack_bottom_up(), (std::vector<Scope*>{session.global(), unit}));
        EXPECT_EQ(sema.current, unit);
    }
    // It was never linked under another scope, so the test has to free it.
    Scope_delete(never_pushed);
}

TEST_F(ScopeTest, LookupFindsByKindAndName) {
    Scope* unit = sema.unit_scope;
    // A tag and a variable may share the name "s" because C keeps tags in a name space of their
    // own. The matcher decides which one answers and which sema.found_ field receives it.
    SymbolTag* tag = named(SymbolTag_new(), "s", unit);
    SymbolVariable* variable = named(SymbolVariable_new(), "s", unit);
    SymbolType* type = named(SymbolType_new(), "t", unit);

    EXPECT_EQ(scope_lookup(unit, symbol_match_tag, intern("s")), 1);
    EXPECT_EQ(sema.found_tag, tag);
    EXPECT_EQ(scope_lookup(unit, symbol_match_ordinary, intern("s")), 1);
    EXPECT_EQ(sema.found_ordinary, variable);
    EXPECT_EQ(scope_lookup(unit, symbol_match_typedef, intern("t")), 1);
    EXPECT_EQ(sema.found_typedef, type);
    // The name "t" exists, but only as a typedef, and "s" is no function: a name match of the
    // wrong kind counts as not found.
    EXPECT_EQ(scope_lookup(unit, symbol_match_variable, intern("t")), 0);
    EXPECT_EQ(scope_lookup(unit, symbol_match_function, intern("s")), 0);

    // Block scopes are searched through their list, newest first.
    ScopeBlock* block = block_scope_begin(file, 3);
    named(SymbolVariable_new(), "v", block);
    SymbolVariable* newer = named(SymbolVariable_new(), "v", block);
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v")), 1);
    EXPECT_EQ(sema.found_variable, newer);
    named(SymbolTag_new(), "only_tag", block);
    // The ordinary matcher must pass over tags even when the tag is the only symbol of that name.
    EXPECT_EQ(scope_lookup(block, symbol_match_ordinary, intern("only_tag")), 0);
    scope_pop();

    // After the unit ends its index is gone; the list still answers.
    unit_end();
    EXPECT_EQ(sema.unit_scope->index, nullptr);
    EXPECT_EQ(scope_lookup(unit, symbol_match_variable, intern("s")), 1);
    EXPECT_EQ(sema.found_variable, variable);
    // Opens a unit again so that the unit_end in TearDown has one to close.
    unit_begin(file);
}

// A scope with a long list answers as a walk of its list would: newest
// first, by kind, also for symbols added or named after earlier lookups.
TEST_F(ScopeTest, LongBlockScopeAnswersAsItsListWould) {
    ScopeBlock* block = block_scope_begin(file, 3);
    std::vector<SymbolVariable*> variables;
    // The hundred variables share forty names, so each name occurs two or three times. "v7" is
    // given to indexes 7, 47 and 87, and "v0" to 0, 40 and 80; the last of each is the newest and
    // must be the one found.
    for (int i = 0; i < 100; ++i)
        variables.push_back(named(SymbolVariable_new(), ("v" + std::to_string(i % 40)).c_str(), block));
    // This tag is newer than variables[87] and has the same name, so the variable lookup has to
    // skip it and the tag lookup has to stop at it.
    SymbolTag* tag = named(SymbolTag_new(), "v7", block);

    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v7")), 1);
    EXPECT_EQ(sema.found_variable, variables[87]);
    EXPECT_EQ(scope_lookup(block, symbol_match_tag, intern("v7")), 1);
    EXPECT_EQ(sema.found_tag, tag);
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v0")), 1);
    EXPECT_EQ(sema.found_variable, variables[80]);
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("w")), 0);
    EXPECT_EQ(scope_lookup(block, symbol_match_function, intern("v1")), 0);

    // Lookups of "v0" have already been answered from this scope. If they left any table behind,
    // linking a symbol must bring it up to date, or variables[80] would be found again.
    SymbolVariable* newest = named(SymbolVariable_new(), "v0", block);
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v0")), 1);
    EXPECT_EQ(sema.found_variable, newest);

    // Linked while it still has no name, so it must neither match nor disturb the search: "v3" is
    // still variables[83], from indexes 3, 43 and 83. Once named, it is the newest "v3" and wins.
    SymbolVariable* later_named = SymbolVariable_new();
    Scope_link_symbolDef(block, later_named);
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v3")), 1);
    EXPECT_EQ(sema.found_variable, variables[83]);
    Symbol_set_name(later_named, "v3");
    EXPECT_EQ(scope_lookup(block, symbol_match_variable, intern("v3")), 1);
    EXPECT_EQ(sema.found_variable, later_named);
    scope_pop();
}

TEST_F(ScopeTest, BlockOfAFunctionBodyIsItsBodyAndKeepsSourceOrder) {
    ScopeFunction* function = open_function();
    block_scope_begin(file, 10);
    InstructionBreak* first = InstructionBreak_new();
    InstructionBreak* second = InstructionBreak_new();
    second->next_sequence = first; // statement lists run from the last one back
    InstructionBlock* body = block_new(second);
    EXPECT_EQ(function->body, body);
    EXPECT_EQ(body->sequence, first);
    EXPECT_EQ(first->next_sequence, second);
    EXPECT_EQ(second->next_sequence, nullptr);
    EXPECT_EQ(Origin_get_line(body), 10u);

    block_scope_begin(file, 11);
    // This scope's parent is a block rather than a function scope, so the function's body must not
    // be replaced. A null list stands for an empty block.
    InstructionBlock* nested = block_new(nullptr);
    EXPECT_EQ(function->body, body);
    EXPECT_EQ(nested->scopeBlock->superScope->kind, KIND_ScopeBlock);
    model_object_delete(nested, CLASS_InstructionBlock); // no statement list holds it
    scope_pop();
    // block_new leaves its scope on the stack; the caller pops it, and scope_pop returns the scope
    // it removed.
    EXPECT_EQ(scope_pop(), body->scopeBlock);
    EXPECT_EQ(sema.current, function);
}

TEST_F(ScopeTest, ForWithoutDeclarationsLeavesNoScopeOfItsOwn) {
    ScopeFunction* function = open_function();
    InstructionFor* plain = InstructionFor_new();
    block_scope_begin(file, 5); // the for statement's own scope
    ScopeBlock* body = block_scope_begin(file, 5);
    // block_scope_end works on the innermost scope, so the body must be closed before the for
    // statement is.
    scope_pop();
    // The for scope holds no symbols and just one inner block, so it is dissolved: body moves up
    // to the function scope as its only child, and the statement gets no scope.
    EXPECT_EQ(block_scope_end(plain), nullptr);
    EXPECT_EQ(body->superScope, function);
    EXPECT_EQ(function->subScope, body);
    EXPECT_EQ(body->next_subScope, nullptr);
    EXPECT_EQ(plain->scopeBlock, nullptr);

    InstructionFor* declaring = InstructionFor_new();
    ScopeBlock* kept = block_scope_begin(file, 7);
    // One declared symbol is enough to keep the scope, which is then linked with its statement in
    // both directions.
    named(SymbolVariable_new(), "i", kept);
    EXPECT_EQ(block_scope_end(declaring), kept);
    EXPECT_EQ(declaring->scopeBlock, kept);
    EXPECT_EQ(kept->instruction, declaring);

    InstructionFor* two_blocks = InstructionFor_new();
    ScopeBlock* holder = block_scope_begin(file, 8);
    block_scope_begin(file, 8);
    scope_pop();
    block_scope_begin(file, 8);
    scope_pop();
    // Nothing is declared here either, but the scope has two inner blocks instead of one, and that
    // also keeps it.
    EXPECT_EQ(block_scope_end(two_blocks), holder);

    // No block holds these statements.
    for (InstructionFor* statement : {plain, declaring, two_blocks})
        model_object_delete(statement, CLASS_InstructionFor);
}

TEST_F(ScopeTest, GotosAndLabelsShareOneLabelPerFunction) {
    ScopeFunction* function = open_function();
    block_scope_begin(file, 1);
    InstructionGoto* early = stmt_goto_new("out", file, 2);
    InstructionBreak* target = InstructionBreak_new();
    stmt_label("out", target, file, 4);
    InstructionGoto* late = stmt_goto_new("out", file, 6);

    LabelIdent* label = early->target;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(late->target, label);
    EXPECT_EQ(label->instruction, target);
    EXPECT_EQ(Instruction_get_tag(target), label);
    EXPECT_EQ(Origin_get_line(label), 4u);
    EXPECT_EQ(label->symbol->definedIn, function) << "labels live in the function scope";

    // A second definition moves the label but keeps its first statement.
    InstructionBreak* other = InstructionBreak_new();
    stmt_label("out", other, file, 9);
    EXPECT_EQ(label->instruction, target);
    EXPECT_EQ(Origin_get_line(label), 9u);
    EXPECT_EQ(Instruction_get_tag(other), nullptr);

    InstructionBreak* cased = InstructionBreak_new();
    ExpressionConstant* value = test::build_constant("1");
    // One statement can carry several labels. The newest heads the tag list, so the default label
    // comes first and the case label, with its expression as target, follows through next_tag.
    stmt_case_label(value, cased, file, 12);
    stmt_default_label(cased, file, 13);
    ASSERT_NE(Instruction_get_tag(cased), nullptr);
    EXPECT_EQ(Instruction_get_tag(cased)->kind, KIND_LabelDefault);
    ASSERT_NE(Instruction_get_tag(cased)->next_tag, nullptr);
    EXPECT_EQ(static_cast<LabelCase*>(Instruction_get_tag(cased)->next_tag)->target, value);
    EXPECT_EQ(session.application()->label, Instruction_get_tag(cased));

    // A block owns the statements, and they their labels.
    Instruction* order[] = {early, target, late, other, cased};
    // Each statement points back to the one before it, the order block_new expects, so the last
    // statement is the one handed over.
    for (size_t i = 1; i < std::size(order); ++i) order[i]->next_sequence = order[i - 1];
    block_new(cased);
}

TEST_F(ScopeTest, LabelOutsideAFunctionIsASyntaxErrorInTheGlobalScope) {
    reports.clear();
    err_set_report_hook(keep_report);
    // Only the unit is open here. The error is reported, yet a label still comes back, with its
    // symbol in the global scope, so the parse can go on with a valid pointer.
    LabelIdent* label = label_of_name("nowhere", file, 3);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (std::pair<int, std::string>{SEV_SYNTAX, "Label outside function.\n"}));
    EXPECT_EQ(label->symbol->definedIn, session.global());
    EXPECT_EQ(err_syntax_count(), 1);
    model_object_delete(label, CLASS_LabelIdent); // no statement holds it
}

TEST_F(ScopeTest, PathsThatNormaliseAlikeShareOneFile) {
    // Spellings are reduced before the lookup: "./" is dropped, "dir/.." cancels out and a double
    // slash becomes one. The reduced form is also the path the File keeps, as "dir/other.c" shows.
    EXPECT_EQ(file_of_path("./unit.c"), file);
    EXPECT_EQ(file_of_path("dir/../unit.c"), file);
    File* other = file_of_path("dir//other.c");
    EXPECT_NE(other, file);
    EXPECT_EQ(file_of_path("dir/other.c"), other);
    EXPECT_STREQ(File_get_pathname_string(other), "dir/other.c");
    // A new file goes to the head of the application's list, and finding it again under another
    // spelling adds nothing.
    EXPECT_EQ(session.application()->file, other);
}

TEST_F(ScopeTest, CommentsAreKeptInLineOrderWithoutExactRepeats) {
    // Of these seven, the second {5, 1} is an exact repeat and {0, 4} has no valid line, so five
    // remain. {5, 2} shares its line with {5, 1} but differs in count, so it stays, behind the
    // earlier one. A null file is ignored.
    const std::pair<int, int> added[] = {{5, 1}, {2, 3}, {5, 2}, {9, 1}, {5, 1}, {3, 1}, {0, 4}};
    for (auto [line, count] : added) file_comment_add(file, line, count);
    file_comment_add(nullptr, 4, 1);
    std::vector<std::pair<int, int>> kept;
    for (Comment* c = file->comment; c != nullptr; c = c->next_comment)
        kept.emplace_back(static_cast<int>(Origin_get_line(c)), Comment_get_lineCount(c));
    EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{2, 3}, {3, 1}, {5, 1}, {5, 2}, {9, 1}}));
    EXPECT_EQ(Origin_get_file_handle(file->comment), file->handle);
}

TEST_F(ScopeTest, FunctionLikeMacroHasItsParametersInOrder) {
    SymbolMacro* macro = macro_symbol_new("MAX");
    EXPECT_EQ(macro->definedIn, sema.unit_scope);
    EXPECT_EQ(scope_lookup(sema.unit_scope, symbol_match_macro, intern("MAX")), 1);
    EXPECT_EQ(sema.found_macro, macro);

    char a[] = "a";
    char b[] = "b";
    char* names[] = {a, b};
    // Scope lists are normally newest first, so linking the parameters as they are written would
    // give "b", "a". The builder has to make up for that to keep the macro's own order.
    FunctionMacro* function = macro_function_new(macro, names, 2);
    EXPECT_EQ(function->symbol, macro);
    EXPECT_EQ(function->definedIn, sema.unit_scope);
    ScopeFunction* parameters = function->scopeFunction;
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->superScope, sema.unit_scope);
    std::vector<std::string> order;
    for (Symbol* s = parameters->symbolDef; s != nullptr; s = s->next_symbolDef)
        order.emplace_back(Symbol_get_name_string(s));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}
