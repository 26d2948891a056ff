// What names and members denote once declarations, blocks and function
// definitions are in the model: shadowing, members through types, calls
// across the files of one analyser call, member designators.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/parse_source.h"
#include "parsing/test_expr_render.h"

using namespace fen;

namespace {

using Texts = std::vector<std::string>;

// A null scope gives "none". Kinds without a case of their own fall to "member", so a new kind of
// scope would be reported under that name until it gets a case.
const char* scope_name(Scope* scope) {
    if (scope == nullptr) return "none";
    switch (scope->kind) {
    case KIND_ScopeFunction: return "function";
    case KIND_ScopeGlobal: return "global";
    case KIND_ScopeBlock: return "block";
    case KIND_ScopeTranslationUnit: return "unit";
    default: return "member";
    }
}

// Where the symbol of each reference to the name was declared, in source order.
Texts declared_in(Application* application, const char* name) {
    Texts places;
    // The list runs from the newest expression to the oldest, hence the insertion at the front.
    // References without a symbol are passed over, so an unresolved use shows up as a missing
    // entry, not as "none".
    for (Expression* e = application->expression; e != nullptr; e = e->next_expression) {
        if (e->kind != KIND_ExpressionSymbol) continue;
        Symbol* symbol = static_cast<ExpressionSymbol*>(e)->symbol;
        if (symbol != nullptr && std::string(Symbol_get_name_string(symbol)) == name)
            places.insert(places.begin(), scope_name(symbol->definedIn));
    }
    return places;
}

// A syntax error is recorded as a failure, but the model is still returned and the calling test
// goes on with it.
test::ParsedModel parsed_clean(const std::vector<test::SourceFile>& files, const char* dialect = "c99") {
    test::ParsedModel parsed = test::parse_c_sources(files, dialect);
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    return parsed;
}

// The uses of x in order: x = 1 means the parameter, x = 2 the block's own x, and x = 3 that same
// x seen from a nested block. The next block is a sibling, so x = y means the parameter again, as
// does the return. In g there is no parameter, which leaves the global. The static y has unit
// scope in both functions.
TEST(ExprResolve, InnermostDeclarationOfANameWins) {
    test::ParsedModel parsed = parsed_clean({{"a.c", "int x;\n"
                                                     "static int y;\n"
                                                     "int f(int x)\n"
                                                     "{\n"
                                                     "  x = 1;\n"
                                                     "  { int x; x = 2; { x = 3; } }\n"
                                                     "  { x = y; }\n"
                                                     "  return x;\n"
                                                     "}\n"
                                                     "int g(void) { return x + y; }\n"}});
    EXPECT_EQ(declared_in(parsed.application(), "x"),
              (Texts{"function", "block", "block", "function", "function", "global"}));
    EXPECT_EQ(declared_in(parsed.application(), "y"), (Texts{"unit", "unit"}));
}

// A name is in scope from the end of its declarator: its own initializer, a
// later declarator's array bound and initializer see the object declared.
TEST(ExprResolve, ADeclaredNameIsInScopeInItsOwnInitializer) {
    struct Case {
        const char* source;
        const char* name;
        Texts places;
    };
    // The prelude gives g a prototype and struct s a body, so the cases need no implicit
    // declaration of g and sizeof *p has a complete type.
    const char* prelude = "void *g(unsigned long);\nstruct s { int v; };\n";
    // Where an outer d, p or k exists, finding it would give "global" in place of "block". The
    // case with n has two uses, one in its own initializer and one in the array bound of the next
    // declarator.
    const Case cases[] = {
        {"static int x = sizeof x;\n", "x", {"unit"}},
        {"int n = sizeof n, a[sizeof n];\n", "n", {"global", "global"}},
        {"void f(void) { int *d = g(sizeof(*d)); }\n", "d", {"block"}},
        {"int d;\nvoid f(void) { int *d = g(sizeof *d); }\n", "d", {"block"}},
        {"struct s *p;\nvoid f(void) { struct s *p = g(sizeof *p), *q = p; }\n", "p", {"block", "block"}},
        {"int k = 1;\nvoid f(void) { static int k = sizeof k; }\n", "k", {"block"}},
    };
    for (const Case& c : cases) {
        test::ParsedModel parsed = parsed_clean({{"a.c", std::string(prelude) + c.source}});
        EXPECT_EQ(declared_in(parsed.application(), c.name), c.places) << c.source;
        // If a name were looked up before its declarator had taken effect, the use could declare
        // it implicitly as a function in the global scope. The places alone might not show such a
        // leftover symbol, so the scope is searched for one.
        for (Symbol* symbol = parsed.global()->symbolDef; symbol != nullptr; symbol = symbol->next_symbolDef)
            EXPECT_FALSE(symbol->kind == KIND_SymbolFunction && std::string(Symbol_get_name_string(symbol)) == c.name)
                << c.source << ": no function of the name";
    }
}

// The two uses in s sit at different block depths, and the third stands outside any function, so
// both sharing and the file-level case are covered.
TEST(ExprResolve, FuncNameIsOneVariableOfTheFunctionBody) {
    test::ParsedModel parsed = parsed_clean({{"a.c", "const char *s(void)\n"
                                                     "{\n"
                                                     "  { { log(__func__); } }\n"
                                                     "  return __func__;\n"
                                                     "}\n"
                                                     "const char *t = __func__;\n"}});
    EXPECT_EQ(declared_in(parsed.application(), "__func__"), (Texts{"block", "block", "global"}));
    std::vector<Symbol*> symbols;
    for (Expression* e = parsed.application()->expression; e != nullptr; e = e->next_expression)
        if (e->kind == KIND_ExpressionSymbol)
            if (Symbol* symbol = static_cast<ExpressionSymbol*>(e)->symbol;
                symbol != nullptr && std::string(Symbol_get_name_string(symbol)) == "__func__")
                symbols.insert(symbols.begin(), symbol);
    ASSERT_EQ(symbols.size(), 3u);
    // The same pointer is required, not just an equal name: the inner block must not get a
    // __func__ of its own.
    EXPECT_EQ(symbols[0], symbols[1]);
    EXPECT_EQ(symbols[0]->kind, KIND_SymbolVariable);
    // A block directly under the function scope is the body itself; the two inner blocks have a
    // block above them.
    Scope* body = symbols[0]->definedIn;
    EXPECT_EQ(body->superScope->kind, KIND_ScopeFunction) << "the outermost block of the function";
    EXPECT_EQ(symbols[2]->kind, KIND_SymbolFunction) << "outside a body the name is declared implicitly";
}

// Each operand of the sum reaches a member by another route: a typedef, a chain of pointers, a
// conditional, a comma, a cast, a call result, an indirection and an index. The comma expression
// takes the type of its right operand, so (c, v).a finds a. The last operand is the control: c is
// an int, so c.a keeps ? for its member.
TEST(ExprResolve, MembersAreFoundThroughTheTypesOfTheirObjects) {
    test::ParsedModel parsed = parsed_clean({{"a.c", "struct S { int a; struct S *next; };\n"
                                                     "typedef struct S T;\n"
                                                     "T v;\n"
                                                     "T *p;\n"
                                                     "struct S f(void);\n"
                                                     "int t(int c)\n"
                                                     "{\n"
                                                     "  return v.a + p->next->a + (c ? v : v).a + (c, v).a\n"
                                                     "       + ((T *) 0)->a + f().a + (*p).a + p[0].a + c.a;\n"
                                                     "}\n"}});
    Texts members;
    for (Expression* e : test::root_expressions(parsed.application())) members.push_back(test::render(e));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], "(+ (+ (+ (+ (+ (+ (+ (+ (. v a) (-> (-> p next) a)) (. (?: c v v)^1 a)) (. (, c v)^1 a))"
                          " (-> ((cast) type 0)^1 a)) (. (f) a)) (. (*x p)^1 a)) (. ([] p 0) a)) (. c ?))");
}

TEST(ExprResolve, MembersOfATagAnEarlierFileLeftIncompleteAreThoseItNamesHere) {
    // The header names struct inner without a body, and each file starts by repeating it. Only b.c
    // then adds the body.
    const char* header = "struct inner;\nstruct outer { struct inner *in; };\nextern struct outer g;\n";
    test::ParsedModel parsed = parsed_clean({
        {"a.c", std::string(header) + "int a(void) { return g.in != 0; }\n"},
        {"b.c", std::string(header) + "struct inner { int m; };\nint b(void) { return g.in->m; }\n"},
        {"c.c", std::string(header) + "int c(void) { return g.in->m; }\n"},
    });
    // The member m resolves in b.c and stays ? in c.c, although b.c was parsed before it. A body
    // given in one file must not leak into a later file that leaves the tag incomplete.
    EXPECT_EQ(test::rendered_roots(parsed.application()),
              (Texts{"(!= (. g in) 0)", "(-> (. g in) m)", "(-> (. g in) ?)"}));
}

TEST(ExprResolve, CallsAcrossTheFilesOfOneCall) {
    test::ParsedModel parsed = parsed_clean({
        {"a.c", "int f(int);\nint (*fp)(int);\nint a(void) { return f(1) + fp(2) + h(3); }\n"},
        {"b.c", "int b(void) { return h(4) + f(5); }\n"},
    });
    // Calls by a function's name render with that name first, while the call through the variable
    // fp has () as its operator and fp as its first operand.
    EXPECT_EQ(test::rendered_roots(parsed.application()), (Texts{"(+ (+ (f 1) (() fp 2)) (h 3))", "(+ (h 4) (f 5))"}));
    std::vector<ExpressionComplex*> calls;
    // The kind test keeps calls made by name and drops both the additions and the call through fp.
    // That leaves f(1), h(3), h(4) and f(5) in source order, so f is at 0 and 3 and h at 1 and 2.
    for (Expression* e = parsed.application()->expression; e != nullptr; e = e->next_expression)
        if (e->kind == KIND_ExpressionComplex &&
            static_cast<ExpressionComplex*>(e)->function->kind == KIND_FunctionBuiltout)
            calls.insert(calls.begin(), static_cast<ExpressionComplex*>(e));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0]->function, calls[3]->function) << "f";
    EXPECT_EQ(calls[1]->function, calls[2]->function) << "h, one function";
    EXPECT_EQ(calls[1]->function->definedIn, parsed.global());
    // Each file declares what it calls: a prototype, or its own implicit declaration.
    const auto declarations = [](Function* function) {
        Texts places;
        // The chain links the declarations of one symbol over all files. The result is sorted so
        // that the comparison does not depend on the chain's order.
        for (InstructionSymbol* d = function->symbol->instruction; d != nullptr; d = d->next_symbolInstruction)
            places.push_back(std::string(File_get_pathname_string(Origin_get_file(d))) + " " +
                             scope_name(d->definedIn));
        std::sort(places.begin(), places.end());
        return places;
    };
    // The prototype in a.c is declared in the unit scope, while the implicit declaration made by
    // the call in b.c is in the global scope. No prototype of h exists, so both of its entries are
    // global.
    EXPECT_EQ(declarations(calls[0]->function), (Texts{"a.c unit", "b.c global"})) << "f";
    EXPECT_EQ(declarations(calls[1]->function), (Texts{"a.c global", "b.c global"})) << "h";
    EXPECT_NE(calls[0]->function->typeFunction, nullptr) << "f has a.c's type";
    EXPECT_EQ(declared_in(parsed.application(), "fp"), Texts{"global"});
}

// The nested literal switches the lookup to struct T for .x, and .b after it must be looked up in
// struct S again. In [1].b the index comes first, so b belongs to the element type. The object
// declared through the typedef A keeps ? for its designator. In the trees, []. pairs a designator
// with its value.
TEST(ExprResolve, MemberDesignatorsLookInTheDeclaredStruct) {
    test::ParsedModel parsed = parsed_clean({{"a.c", "struct T { int x; };\n"
                                                     "struct S { int a, b; };\n"
                                                     "struct S s = { .a = ((struct T){ .x = 1 }).x, .b = 2 };\n"
                                                     "struct S u[2] = { [1].b = 3 };\n"
                                                     "typedef struct S A;\n"
                                                     "A w = { .a = 4 };\n"}});
    EXPECT_EQ(test::rendered_roots(parsed.application()),
              (Texts{"({} ([]. (. a) (. ((cast) type ({} ([]. (. x) 1)))^1 x)) ([]. (. b) 2))", "2",
                     "({} ([]. (. ([] 1) b) 3))", "({} ([]. (. ?) 4))"}))
        << "the array size 2 stands alone";
}

} // namespace
