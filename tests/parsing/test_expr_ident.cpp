// What an identifier denotes: the innermost declaration through the open
// scopes, macros, "__func__" and names that nothing declares.
#include "parsing/expr_ident.h"
#include "parsing/unit_names.h"

#include "lexing/lex_macro.h"
#include "support/htab.h"

#include "support/strpool.h"
#include "test_expr_fixture.h"

using namespace fen;
using fen::test::ExprTest;

namespace {

using ExprIdentTest = ExprTest;

// Checks which symbol a name resolves to, given the open scopes, the names the current file
// declares and the macros. Looking a name up is not a pure read: an undeclared name creates an
// implicit global function with a declaration, and later lookups find it, so the order of lookups
// within a test matters. Symbols that build_variable puts straight into scope_global count as
// other files' declarations until unit_names_declare makes them known to the open unit.
Symbol* denoted(const char* name, int32_t macro_flag = 0) {
    return expr_identifier_new(name, macro_flag, nullptr, 1)->symbol;
}

TEST_F(ExprIdentTest, InnermostDeclarationWins) {
    test::build_variable(model_builtins.scope_global, "x", model_builtins.TypeInt);
    test::build_variable(model_builtins.scope_global, "g", model_builtins.TypeInt);
    SymbolVariable* file_level = test::build_variable(sema.unit_scope, "x", model_builtins.TypeInt);
    EXPECT_EQ(denoted("x"), file_level);
    ScopeFunction* function = open_function();
    SymbolVariable* parameter = test::build_variable(function, "x", model_builtins.TypeInt);
    open_block();
    EXPECT_EQ(denoted("x"), parameter);
    // The second block is empty at first, and the local x goes into it. Closing it must therefore
    // uncover the parameter again.
    open_block();
    SymbolVariable* local = test::build_variable(sema.current, "x", model_builtins.TypeInt);
    EXPECT_EQ(denoted("x"), local);
    close();
    EXPECT_EQ(denoted("x"), parameter);
    // This compares addresses, not characters: names are interned, so equal names share one
    // pointer.
    EXPECT_EQ(Symbol_get_name_string(denoted("g")), strpool_intern(nullptr, "g"));
}

TEST_F(ExprIdentTest, MemberScopesOpenAtTheTopArePassedOver) {
    SymbolVariable* outer = test::build_variable(sema.unit_scope, "n", model_builtins.TypeInt);
    TypeStruct* type = struct_type({"n"});
    // A member scope is open while a struct is being declared. An expression in there, such as an
    // array size, must not take a field for a variable.
    open(type->scopeStructure.get());
    EXPECT_EQ(denoted("n"), outer);
}

TEST_F(ExprIdentTest, UndeclaredNameIsDeclaredOnceAsAGlobalFunction) {
    ExpressionSymbol* use = expr_identifier_new("y", 0, file, 5);
    ASSERT_NE(use->symbol, nullptr);
    ASSERT_EQ(use->symbol->kind, KIND_SymbolFunction);
    auto* symbol = static_cast<SymbolFunction*>(use->symbol);
    EXPECT_EQ(symbol->definedIn, model_builtins.scope_global);
    EXPECT_EQ(Origin_get_line(symbol), 5u);
    ASSERT_NE(symbol->function, nullptr);
    EXPECT_EQ(symbol->function->kind, KIND_FunctionBuiltout);
    // Nothing is known about the parameters or the result of an undeclared function, so it has no
    // function type.
    EXPECT_EQ(symbol->function->typeFunction, nullptr);
    EXPECT_EQ(symbol->function->definedIn, model_builtins.scope_global);

    ASSERT_NE(symbol->instruction, nullptr);
    InstructionSymbol* declaration = symbol->instruction;
    EXPECT_EQ(declaration->kind, KIND_InstructionDeclaration);
    EXPECT_EQ(declaration->storage, 0u);
    EXPECT_EQ(declaration->definedIn, model_builtins.scope_global);
    // The implicit function also gets a declaration instruction, as a written declaration would,
    // and it is the first in the application's list.
    EXPECT_EQ(application()->instruction, declaration);

    open_function();
    open_block();
    EXPECT_EQ(denoted("y"), symbol) << "a later use, even inside a function, finds it";
}

// The global scope holds what every file declared; a file sees only its own.
TEST_F(ExprIdentTest, GlobalsAreInScopeInTheFilesThatDeclareThem) {
    SymbolVariable* other_files = test::build_variable(model_builtins.scope_global, "v", model_builtins.TypeInt);
    SymbolFunction* declared_elsewhere = test::build_function(model_builtins.scope_global, "f");
    // The variable v belongs to other files, so it is not reused, and a function symbol of the
    // same name is created beside it. For f a function already exists, so that one is taken and
    // only gains a declaration for this file.
    Symbol* v = denoted("v");
    EXPECT_EQ(v->kind, KIND_SymbolFunction) << "undeclared here: an implicit function";
    EXPECT_NE(v, other_files);
    Symbol* f = denoted("f");
    EXPECT_EQ(f, declared_elsewhere) << "the implicit declaration shares the function";
    ASSERT_NE(declared_elsewhere->instruction, nullptr);
    EXPECT_EQ(declared_elsewhere->instruction->kind, KIND_InstructionDeclaration) << "this file's declaration of it";
    EXPECT_EQ(denoted("f"), declared_elsewhere);
    // The second lookup found the name already declared in this unit, so no further declaration
    // was chained on.
    EXPECT_EQ(declared_elsewhere->instruction->next_symbolInstruction, nullptr) << "declared once in the file";

    // Closing and reopening the unit forgets which names it declared. The next use of v finds the
    // same symbol but adds a second declaration to its chain.
    unit_end();
    unit_begin(file);
    EXPECT_EQ(denoted("v"), v) << "a later file declares the same function again";
    EXPECT_NE(static_cast<SymbolFunction*>(v)->instruction->next_symbolInstruction, nullptr);
}

TEST_F(ExprIdentTest, FuncNameIsOneConstCharArrayOfTheOutermostBlock) {
    open_function();
    ScopeBlock* body = open_block();
    open_block();
    // The first use is in a nested block, yet the symbol must go into the function's outermost
    // block. Otherwise the lookup after close() would not find it and would make a second one.
    Symbol* inner = denoted("__func__");
    close();
    EXPECT_EQ(denoted("__func__"), inner);
    ASSERT_EQ(inner->kind, KIND_SymbolVariable);
    EXPECT_EQ(inner->definedIn, body);
    Variable* variable = static_cast<SymbolVariable*>(inner)->variable;
    EXPECT_EQ(variable->definedIn, body);
    // C defines __func__ as a static array, so the variable outlives the call even though its
    // scope is the body.
    EXPECT_EQ(Variable_get_persistent(variable), 1);
    ASSERT_EQ(variable->type->kind, KIND_TypeArray);
    Type* element = static_cast<TypeArray*>(variable->type)->type;
    EXPECT_EQ(element->kind, KIND_TypeChar);
    // The const is put on the element type itself. Putting it on the shared builtin char would
    // make each use of char const, so the element has to be a separate type.
    EXPECT_NE(element, model_builtins.TypeChar);
    ASSERT_NE(Type_get_qualifier(element), nullptr);
    EXPECT_EQ(Type_get_qualifier(element)->kind, KIND_QualifierConst);
    EXPECT_EQ(application()->type, variable->type);
}

TEST_F(ExprIdentTest, FuncNameOutsideAFunctionBodyIsAnImplicitFunction) {
    // Without an open function there is no body to hold the array, so the name is treated like
    // other undeclared names.
    EXPECT_EQ(denoted("__func__")->kind, KIND_SymbolFunction);
}

TEST_F(ExprIdentTest, MacroNamesAreLookedUpInTheUnitThenGlobally) {
    SymbolMacro* macro = SymbolMacro_new();
    Symbol_set_name(macro, "M");
    Scope_link_symbolDef(sema.unit_scope, macro);
    EXPECT_EQ(denoted("M", 1), macro);

    open_function();
    SymbolVariable* shadow = test::build_variable(sema.current, "M", model_builtins.TypeInt);
    EXPECT_EQ(denoted("M", 1), macro) << "a macro name never sees local declarations";
    EXPECT_EQ(denoted("M", 0), shadow);

    SymbolVariable* global = test::build_variable(model_builtins.scope_global, "G", model_builtins.TypeInt);
    // Without this call the global variable would count as another file's, and the lookup would
    // create an implicit function instead.
    unit_names_declare(global);
    EXPECT_EQ(denoted("G", 1), global);
    // A macro flag on a name that is found nowhere still ends in an implicit function.
    EXPECT_EQ(denoted("N", 1)->kind, KIND_SymbolFunction);
}

// A name in the text that names an expanded macro is what the expansion left
// in place: the program's symbol, also when the macro sits in a nearer scope.
// A macro kept unexpanded is a macro use, found before the program's symbol.
TEST_F(ExprIdentTest, OnlyKeptMacrosHideTheProgramsSymbols) {
    SymbolVariable* variable = test::build_variable(model_builtins.scope_global, "g", model_builtins.TypeInt);
    unit_names_declare(variable);
    SymbolMacro* macro = SymbolMacro_new();
    Symbol_set_name(macro, "g");
    // The macro sits in the unit scope, nearer than the global variable, so a plain
    // innermost-first search would choose it in all four cases.
    Scope_link_symbolDef(sema.unit_scope, macro);
    HashTable* listed = htab_new(7);
    // The table serves as a set of names: only the key matters to the test, and the value is
    // merely non-null.
    htab_insert(listed, "g", reinterpret_cast<void*>(1));
    // The list reverses the mode for the names in it. With mode 1 a listed name is kept, with mode
    // 0 a listed name is expanded, and the macro is expected exactly where g is kept.
    struct {
        int mode;
        HashTable* names;
        Symbol* expected;
    } const cases[] = {
        {1, nullptr, variable}, // exp: every macro expanded
        {1, listed, macro},     // exp: the listed names kept
        {0, nullptr, macro},    // noexp: every macro kept
        {0, listed, variable},  // noexp: the listed names expanded
    };
    for (const auto& c : cases) {
        lex_set_macro_mode(c.mode);
        lex_set_macro_names(c.names);
        EXPECT_EQ(denoted("g"), c.expected) << "mode " << c.mode << (c.names ? " with the list" : "");
    }
    // Mode and name list are global to the lexer. The list has to be detached before the table is
    // freed, or the lexer would be left with a dangling pointer.
    lex_set_macro_mode(1);
    lex_set_macro_names(nullptr);
    htab_free(listed, nullptr);
}

} // namespace
