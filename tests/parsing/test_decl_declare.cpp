// Declaring names on a fresh model: where each storage class puts a name,
// which statement records it, how redeclarations find the first symbol, the
// rings of one declaration, and the begin of a function definition.
#include <gtest/gtest.h>

#include <string>

#include "common/model_builder.h"
#include "model/model.h"
#include "parsing/decl_declare.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/scope.h"
#include "parsing/stmt_build.h"
#include "parsing/type_spec.h"
#include "support/err.h"
#include "support/strpool.h"

namespace fen {
namespace {

// Gives each test a fresh model with the unit d.c open. The session is a member, so it exists
// before SetUp and outlives TearDown, and unit_end still has its model.
class DeclDeclareTest : public testing::Test {
protected:
    // The declaration state an earlier parse left is not this test's.
    void SetUp() override {
        decl_state_reset();
        file = test::build_file("d.c");
        unit_begin(file);
    }
    void TearDown() override {
        decl_declare_reset();
        unit_end();
    }

    // Tests that check which type a name received keep this pointer and pass it as the base.
    Type* int_type() { return type_from_specifiers(nullptr, SPEC_INT, nullptr, 0, nullptr); }
    Variable* name(const char* text, int32_t line) { return declarator_from_identifier(text, file, line); }
    Variable* function(const char* text, int32_t line, Variable* parameters = nullptr) {
        return declarator_add_function(name(text, line), parameters, file, line);
    }
    // One declaration of several declarators, the way the grammar joins them.
    void declare_all(uint32_t bits, std::initializer_list<Variable*> holders, Type* base) {
        // Declarators are declared first, without their base type, and joined into one list; the
        // type is applied once to the whole list. Stopping before that last step is what a syntax
        // error does.
        Instruction* list = nullptr;
        for (Variable* holder : holders)
            list = stmt_list_join(list, declaration_declare(bits, holder, nullptr, nullptr, 0));
        decl_list_apply_type(base, list);
    }

    // The lookup only returns whether it matched and leaves the symbol in sema.found_variable, so
    // that field is read at once. Returns null when the scope has no such variable.
    static SymbolVariable* variable_in(Scope* scope, const char* text) {
        return scope_lookup(scope, symbol_match_variable, strpool_intern(nullptr, text)) ? sema.found_variable
                                                                                         : nullptr;
    }
    static std::vector<InstructionSymbol*> statements(Scope* scope) {
        std::vector<InstructionSymbol*> found;
        // The scope's list starts with the newest statement; inserting each at the front gives
        // back declaration order, so index 0 is the first one declared.
        for (InstructionSymbol* s = scope->instructionDef; s != nullptr; s = s->next_instructionDef)
            found.insert(found.begin(), s);
        return found;
    }

    test::ModelSession session;
    File* file = nullptr;
};

TEST_F(DeclDeclareTest, FileLevelRedeclarationsReferToTheFirstSymbol) {
    Type* first = int_type();
    declare_all(0, {name("x", 1)}, first);
    // The second "int x;" makes no symbol of its own, only another statement that refers to the
    // first.
    declare_all(0, {name("x", 2)}, int_type());
    SymbolVariable* x = variable_in(session.global(), "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->variable->type, first) << "the type of x stays the first one";
    EXPECT_EQ(Variable_get_persistent(x->variable), 1);
    std::vector<InstructionSymbol*> in_unit = statements(sema.unit_scope);
    ASSERT_EQ(in_unit.size(), 2u);
    for (InstructionSymbol* s : in_unit) {
        EXPECT_EQ(s->kind, KIND_InstructionTentativeDefinition);
        EXPECT_EQ(s->symbol, x);
    }
    // Each statement keeps its own line even though both share the symbol.
    EXPECT_EQ(Origin_get_line(in_unit[1]), 2u);
    // The symbol lives in the global scope, but its statements are recorded in the unit's.
    EXPECT_EQ(session.global()->instructionDef, nullptr);
}

TEST_F(DeclDeclareTest, ExternThenDefinitionShareTheGlobalSymbol) {
    declare_all(SPEC_EXTERN, {name("y", 1)}, int_type());
    ExpressionConstant* one = test::build_constant("1");
    // The initializer is what turns this statement into a definition; without one, a file-level
    // variable would be tentative, as in the test above.
    Instruction* defined = declaration_declare(0, name("y", 2), one, file, 2);
    decl_list_apply_type(int_type(), defined);
    SymbolVariable* y = variable_in(session.global(), "y");
    ASSERT_NE(y, nullptr);
    std::vector<InstructionSymbol*> in_unit = statements(sema.unit_scope);
    ASSERT_EQ(in_unit.size(), 2u);
    EXPECT_EQ(in_unit[0]->kind, KIND_InstructionDeclaration);
    // Storage belongs to the statement and not to the symbol: 2 for the extern one and 0 for the
    // plain one, although both refer to y.
    EXPECT_EQ(InstructionSymbol_get_storage(in_unit[0]), 2u);
    EXPECT_EQ(in_unit[1]->kind, KIND_InstructionDefinition);
    EXPECT_EQ(InstructionSymbol_get_storage(in_unit[1]), 0u);
    EXPECT_EQ(static_cast<InstructionDefinition*>(in_unit[1])->initialization, one);
    EXPECT_EQ(in_unit[0]->symbol, y);
    EXPECT_EQ(in_unit[1]->symbol, y);
}

TEST_F(DeclDeclareTest, StaticAtFileLevelStaysInTheUnit) {
    declare_all(SPEC_STATIC, {name("z", 1)}, int_type());
    // Static gives the name to the unit alone, so the global scope must not find it, yet the
    // variable is still persistent.
    EXPECT_EQ(variable_in(session.global(), "z"), nullptr);
    SymbolVariable* z = variable_in(sema.unit_scope, "z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(Variable_get_persistent(z->variable), 1);
    std::vector<InstructionSymbol*> in_unit = statements(sema.unit_scope);
    ASSERT_EQ(in_unit.size(), 1u);
    EXPECT_EQ(in_unit[0]->kind, KIND_InstructionTentativeDefinition);
    EXPECT_EQ(InstructionSymbol_get_storage(in_unit[0]), 1u);
}

TEST_F(DeclDeclareTest, StorageBitsGiveTheStorageCode) {
    struct Case {
        uint32_t bits;
        uint32_t code;
    };
    // Inline counts 4, and static adds 1 or extern adds 2, which gives 5 and 6. Static and extern
    // together cancel to 0, and inline does not bring the 4 back.
    const Case cases[] = {
        {SPEC_STATIC | SPEC_INLINE, 5},
        {SPEC_EXTERN | SPEC_INLINE, 6},
        {SPEC_INLINE, 4},
        {SPEC_EXTERN | SPEC_STATIC, 0},
        {SPEC_EXTERN | SPEC_STATIC | SPEC_INLINE, 0},
    };
    int line = 1;
    for (const Case& c : cases) {
        // A name for each case, f1 to f5, so that none is a redeclaration of another with
        // different storage.
        std::string text = "f" + std::to_string(line);
        Instruction* s = declaration_declare(c.bits, function(text.c_str(), line), nullptr, nullptr, 0);
        ++line;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(InstructionSymbol_get_storage(static_cast<InstructionSymbol*>(s)), c.code) << c.bits;
        // Finishes the declaration before the next case starts one.
        decl_list_apply_type(int_type(), s);
    }
}

// Two symbols, one in the global scope and one in the block, share a single Variable; the block's
// statement refers to the local symbol.
TEST_F(DeclDeclareTest, ExternInABlockGetsALocalSymbolOfTheGlobalObject) {
    ScopeBlock* block = block_scope_begin(file, 3);
    declare_all(SPEC_EXTERN, {name("e", 3)}, int_type());
    SymbolVariable* global = variable_in(session.global(), "e");
    SymbolVariable* local = variable_in(block, "e");
    ASSERT_NE(global, nullptr);
    ASSERT_NE(local, nullptr);
    EXPECT_NE(global, local);
    EXPECT_EQ(local->variable, global->variable);
    EXPECT_EQ(Variable_get_persistent(global->variable), 1);
    std::vector<InstructionSymbol*> in_block = statements(block);
    ASSERT_EQ(in_block.size(), 1u);
    EXPECT_EQ(in_block[0]->kind, KIND_InstructionDeclaration);
    EXPECT_EQ(in_block[0]->symbol, local);
    // A second block's extern finds the object and relinks its own name to it.
    scope_pop();
    ScopeBlock* other = block_scope_begin(file, 4);
    declare_all(SPEC_EXTERN, {name("e", 4)}, int_type());
    SymbolVariable* again = variable_in(other, "e");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->variable, global->variable);
    // Each block opened here is popped by the test itself, so TearDown ends the unit with the
    // unit's scope current.
    scope_pop();
}

TEST_F(DeclDeclareTest, DeclaratorsOfOneDeclarationFormARing) {
    block_scope_begin(file, 1);
    Type* base = int_type();
    declare_all(0, {name("a", 1), name("b", 1), name("c", 1)}, base);
    std::vector<InstructionSymbol*> in_block = statements(sema.current);
    ASSERT_EQ(in_block.size(), 3u);
    InstructionSymbol* a = in_block[0];
    InstructionSymbol* b = in_block[1];
    InstructionSymbol* c = in_block[2];
    for (InstructionSymbol* s : in_block) {
        // In a block a plain variable is a definition at once; the tentative kind is for file
        // level.
        EXPECT_EQ(s->kind, KIND_InstructionDefinition);
        EXPECT_EQ(static_cast<SymbolVariable*>(s->symbol)->variable->type, base);
        EXPECT_EQ(s->next_sequence, nullptr) << "taken off the declaration's list";
    }
    // Each statement points to the one declared before it, and the first points to the last: c to
    // b, b to a, a to c. Following sameInstruction from any of them visits the whole declaration.
    EXPECT_EQ(c->sameInstruction, b);
    EXPECT_EQ(b->sameInstruction, a);
    EXPECT_EQ(a->sameInstruction, c);
    declare_all(0, {name("d", 2)}, base);
    // A lone declarator is a ring of one and points to itself. Index 3 is d, after a, b and c in
    // the same scope.
    EXPECT_EQ(statements(sema.current)[3]->sameInstruction, statements(sema.current)[3]);
    scope_pop();
}

TEST_F(DeclDeclareTest, TypedefsDeclareTypeSymbolsAndLeaveNoStatement) {
    Type* base = int_type();
    // Stands for "typedef int T, *PT;": one base type, with the pointer belonging to the second
    // name only.
    declare_all(SPEC_TYPEDEF, {name("T", 1), declarator_add_pointer(name("PT", 1), file, 1)}, base);
    EXPECT_EQ(sema.unit_scope->instructionDef, nullptr);
    // The statement list of the application must be empty too, so no placeholder is left behind
    // there.
    EXPECT_EQ(session.application()->instruction, nullptr);
    ASSERT_TRUE(scope_lookup(sema.unit_scope, symbol_match_typedef, strpool_intern(nullptr, "PT")));
    TypeSymbol* pt = sema.found_typedef->typeSymbol;
    ASSERT_NE(pt, nullptr);
    // The base type ends up under the pointer: PT leads to a pointer type, and that pointer's
    // target is the base.
    ASSERT_EQ(pt->ancestor->kind, KIND_TypePointer);
    EXPECT_EQ(static_cast<TypePointer*>(pt->ancestor)->type, base);
    ASSERT_TRUE(scope_lookup(sema.unit_scope, symbol_match_typedef, strpool_intern(nullptr, "T")));
    EXPECT_EQ(sema.found_typedef->typeSymbol->ancestor, base);
    // A use is a new TypeSymbol at the typedef's line.
    TypeSymbol* use = type_from_typedef_name("T");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->ancestor, base);
    EXPECT_EQ(Origin_get_line(use), 1u);
    // A name with no typedef yields null, not a new type.
    EXPECT_EQ(type_from_typedef_name("U"), nullptr);
}

TEST_F(DeclDeclareTest, ACutShortDeclarationLeavesSoundStatementsAndReleasesItsTypedefs) {
    // int a, <syntax error>: a's statement is made and keeps its real kind.
    Instruction* a = declaration_declare(0, name("a", 1), nullptr, nullptr, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, KIND_InstructionTentativeDefinition);
    // Counted after a is declared, so that only what the typedef leaves behind is measured.
    int64_t before = test::model_live_objects();
    declaration_declare(SPEC_TYPEDEF, name("T", 2), nullptr, nullptr, 0);
    // Takes the place of decl_list_apply_type: the typedef never gets its base type, and the reset
    // has to release what was waiting for it.
    decl_state_reset();
    // What stays: the typedef's symbol and type; its placeholder and holder are gone.
    EXPECT_EQ(test::model_live_objects(), before + 2);
    EXPECT_EQ(declaration_declare(0, nullptr, nullptr, nullptr, 0), nullptr);
    // A pointer declarator without an identifier, as in "int *;", has nothing to declare and gives
    // null, like a missing holder.
    Variable* unnamed = declarator_add_pointer(nullptr, file, 3);
    EXPECT_EQ(declaration_declare(0, unnamed, nullptr, nullptr, 0), nullptr);
}

TEST_F(DeclDeclareTest, FunctionDeclarationThenDefinitionMovesTheSymbol) {
    // A prototype's parameter may have a type and no name, so the text is null here; the
    // definition below supplies the name.
    Variable* a = declarator_from_identifier(nullptr, file, 1);
    parameter_declarator_set_type(a, int_type());
    declare_all(0, {function("f", 1, a)}, int_type());
    ASSERT_TRUE(scope_lookup(session.global(), symbol_match_function, strpool_intern(nullptr, "f")));
    SymbolFunction* f = sema.found_function;
    EXPECT_EQ(Origin_get_line(f), 1u);
    // Kept to show that the definition attaches its scope to the Function the prototype made,
    // instead of making a second one.
    Function* fn = f->function;
    ASSERT_NE(fn->typeFunction, nullptr);

    Variable* named = parameter_declarator_set_type(name("a", 5), int_type());
    ScopeFunction* scope = function_definition_begin(0, int_type(), function("f", 5, named));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(sema.current, scope);
    EXPECT_EQ(fn->scopeFunction, scope);
    // The symbol moves from the prototype's line to the definition's.
    EXPECT_EQ(Origin_get_line(f), 5u);
    EXPECT_EQ(scope->superScope, session.global());
    SymbolVariable* parameter = variable_in(scope, "a");
    ASSERT_NE(parameter, nullptr);
    // A named and typed parameter is recorded like a local variable, with a definition statement
    // in the function's own scope.
    std::vector<InstructionSymbol*> in_function = statements(scope);
    ASSERT_EQ(in_function.size(), 1u);
    EXPECT_EQ(in_function[0]->kind, KIND_InstructionDefinition);
    EXPECT_EQ(in_function[0]->symbol, parameter);
    // A successful begin leaves the function's scope current, so it has to be popped before the
    // unit can end.
    scope_pop();
}

TEST_F(DeclDeclareTest, OldStyleParameterDeclarationsTypeTheParameters) {
    // The parameters of "int g(a, b)": linked names that carry no type yet.
    Variable* ids = declarator_list_link(name("a", 1), name("b", 1));
    ScopeFunction* scope = function_definition_begin(0, int_type(), function("g", 1, ids));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->instructionDef, nullptr) << "identifiers have no type yet";
    Type* base = int_type();
    // The declaration between the header and the body takes the ordinary route. With the
    // function's scope current, it finds parameter a and gives it a type.
    declare_all(0, {name("a", 2)}, base);
    SymbolVariable* a = variable_in(scope, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->variable->type, base);
    // b was not declared, so it stays without a type and adds no statement: only one is found
    // below.
    EXPECT_EQ(variable_in(scope, "b")->variable->type, nullptr);
    std::vector<InstructionSymbol*> in_function = statements(scope);
    ASSERT_EQ(in_function.size(), 1u);
    EXPECT_EQ(in_function[0]->symbol, a);
    EXPECT_EQ(InstructionSymbol_get_storage(in_function[0]), 0u);
    scope_pop();
}

TEST_F(DeclDeclareTest, BodiesOfNonFunctionsAndSecondBodiesAreReported) {
    // The count runs on across tests, so only the difference is checked.
    int errors = err_error_count();
    EXPECT_EQ(function_definition_begin(0, int_type(), name("x", 1)), nullptr);
    EXPECT_EQ(err_error_count(), errors + 1) << "the syntax error counts";
    // A refused body opens no scope, which is why these two calls have no scope_pop.
    EXPECT_EQ(sema.current, sema.unit_scope);
    EXPECT_EQ(function_definition_begin(0, int_type(), nullptr), nullptr);

    ScopeFunction* first = function_definition_begin(0, int_type(), function("h", 2));
    scope_pop();
    // The warning goes to stderr, so it is captured around this one call.
    testing::internal::CaptureStderr();
    ScopeFunction* second = function_definition_begin(0, int_type(), function("h", 3));
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Component h already analysed"), std::string::npos) << messages;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The later body still gets a scope of its own, and the function now points to that one and no
    // longer to the first.
    EXPECT_EQ(second->function->scopeFunction, second);
    scope_pop();

    // Only a header read again by another source is the same definition.
    testing::internal::CaptureStderr();
    // Same file and same line as the body before it, and still a repeat: the whole text is
    // compared, so a second message would fail too.
    ASSERT_NE(function_definition_begin(0, int_type(), function("h", 3)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "d.c(3): Warning:  Component h already analysed\n")
        << "the unit's own source read again keeps its warning";
    scope_pop();
}

} // namespace
} // namespace fen
