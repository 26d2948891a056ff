// Function definitions, parameter lists and file-level declarations across
// files, parsed through the real front end and read back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/parse_source.h"
#include "decl_model_reading.h"
#include "metrics/entstore.h"

using namespace fen;
using namespace fen::test;

namespace {

using Names = std::vector<std::string>;

// Reads the scope's variables in list order, with "" for a variable that has no symbol. The scope
// must not be null, so callers assert it first.
Names variable_names(Scope* scope) {
    Names names;
    for (Variable* variable = scope->variableDef; variable != nullptr; variable = variable->next_variableDef)
        names.emplace_back(variable->symbol != nullptr ? Symbol_get_name_string(variable->symbol) : "");
    return names;
}

// Null when the name is missing, when two function symbols share it, or when the function has no
// scope of its own. A result that is not null therefore also proves that the declarations of the
// name ended up as one symbol. A null scope is accepted and gives null.
ScopeFunction* scope_of_function(Scope* scope, const char* name) {
    auto* symbol = symbol_named<SymbolFunction>(scope, KIND_SymbolFunction, name);
    return symbol != nullptr && symbol->function != nullptr ? symbol->function->scopeFunction : nullptr;
}

TEST(DeclFunction, DefinitionHoldsItsParametersInOrder) {
    ParsedModel parsed = parse_c_source("int f(int a, char *b) { return a; }\nint after;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeFunction* scope = scope_of_function(parsed.global(), "f");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->superScope, parsed.global());
    EXPECT_EQ(variable_names(scope), (Names{"a", "b"}));
    // Parameters are defined by statements in the function's scope, one each, so a and b give 2.
    // Other kinds of statement in the list are not counted.
    int definitions = 0;
    for (InstructionSymbol* statement = scope->instructionDef; statement != nullptr;
         statement = statement->next_instructionDef)
        definitions += statement->kind == KIND_InstructionDefinition;
    EXPECT_EQ(definitions, 2);
    EXPECT_NE(scope->body, nullptr);
    expect_file_level(parsed, "after");
}

// The parameter a is read without trouble before the error at '+', but it goes with the rest: no
// variables and no parameter declarations are left. The function itself is still defined, so its
// scope exists.
TEST(DeclFunction, BrokenParameterListIsEmpty) {
    ParsedModel parsed = parse_c_source("int f(int a, int +) { return 0; }\nint after;\n");
    EXPECT_EQ(parsed.syntax_errors, 1) << parsed.messages;
    ScopeFunction* scope = scope_of_function(parsed.global(), "f");
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(variable_names(scope).empty());
    ASSERT_NE(scope->function->typeFunction, nullptr);
    EXPECT_EQ(TypeFunction_get_paramDecls(scope->function->typeFunction), nullptr);
    expect_file_level(parsed, "after");
}

// The identifier list alone fixes which parameters exist and their order. "int a;" then gives a
// its type and its definition statement; b has no declaration, so it stays in the list with a null
// type and adds no statement.
TEST(DeclFunction, OldStyleDeclarationsTypeTheIdentifierList) {
    ParsedModel parsed = parse_c_source("int g(a, b) int a; { return a; }\nint after;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeFunction* scope = scope_of_function(parsed.global(), "g");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(variable_names(scope), (Names{"a", "b"}));
    Variable* a = scope->variableDef;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next_variableDef, nullptr);
    ASSERT_NE(a->type, nullptr);
    EXPECT_EQ(a->type->kind, KIND_TypeInt);
    EXPECT_EQ(a->next_variableDef->type, nullptr);
    ASSERT_NE(scope->instructionDef, nullptr);
    EXPECT_EQ(scope->instructionDef->kind, KIND_InstructionDefinition);
    EXPECT_EQ(scope->instructionDef->symbol, a->symbol);
    // The statement of a is the only one, so b got none.
    EXPECT_EQ(scope->instructionDef->next_instructionDef, nullptr);
    expect_file_level(parsed, "after");
}

// Qualifiers before a declarator without a type qualify the implicit int
// the function returns; a storage class alone gives it no return type.
TEST(DeclFunction, ModifiersWithoutATypeQualifyTheImplicitReturnType) {
    ParsedModel parsed = parse_c_source("const f(void) { return 0; }\nstatic g(void) { return 1; }\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    auto* f = symbol_named<SymbolFunction>(parsed.global(), KIND_SymbolFunction, "f");
    ASSERT_NE(f, nullptr);
    TypeFunction* type = f->function->typeFunction;
    ASSERT_NE(type, nullptr);
    expect_implicit_const_int(type->type);

    // static puts the symbol in the scope of the file, not in the global scope where f was found.
    auto* g = symbol_named<SymbolFunction>(unit_of(parsed.global(), "test.c"), KIND_SymbolFunction, "g");
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->function->typeFunction, nullptr);
    EXPECT_EQ(g->function->typeFunction->type, nullptr);
}

// Heads that define no function still leave the scopes as they found them.
TEST(DeclFunction, BrokenHeadsLeaveTheUnitScopeInPlace) {
    // Three ways to spoil a head: a body after a plain object, a stray character where the
    // declarator should be, and the same without a return type. Each may cost one error, so the
    // body that follows must not add another.
    for (const char* source :
         {"int x { }\nint after;\n", "int (`) { return 0; }\nint after;\n", "f(`) { }\nint after;\n"}) {
        ParsedModel parsed = parse_c_source(source);
        EXPECT_EQ(parsed.syntax_errors, 1) << source << parsed.messages;
        expect_file_level(parsed, "after");
    }
    // A head broken past its declarator loses the definition up to the end of
    // its body, and nothing after it.
    ParsedModel parsed = parse_c_source("int f(x) ] { y; } int after;\n");
    // The head breaks at ']', and "{ y; }" is dropped along with it without an error of its own.
    // Reading resumes right behind the closing brace, on the same line, with "int after;".
    EXPECT_EQ(parsed.syntax_errors, 1) << parsed.messages;
    expect_file_level(parsed, "after");
}

// A syntax error loses the declaration or statement it stands in and nothing
// after it: each source has one error, the name it would have declared is
// missing, and what follows (a block's later local, the file's later
// declarations and functions) is all there. A name with a broken initializer
// was declared at its '=' and stays.
TEST(DeclFunction, RecoveryResumesAfterTheBrokenConstruct) {
    // Each row is broken code, a variable that must not turn up in the scopes below the global
    // one, and a local that must. A null name skips its check. A row can split one declaration: in
    // "int a[] = { 1, ) }, b;" the error loses b, while a stays.
    const struct {
        const char* source;
        const char* lost;
        const char* kept_local;
    } cases[] = {
        {"x y;\n", "y", nullptr},
        {"FILE *fp;\n", "fp", nullptr},
        {"int bad = ;\n", "bad", nullptr},
        {"static foo_t f(int a) { int b; return a; }\n", "f", nullptr},
        {"int a[] = { 1, ) , 2 }, b;\n", "b", nullptr},
        {"unknown_t v = { { 1 }, 2 };\n", "v", nullptr},
        {"}\n", nullptr, nullptr},
        {"struct s { int a; foo_t b; int c; } s;\n", nullptr, nullptr},
        {"void f(void) { foo_t x = { 1 }; int kept; }\n", "x", "kept"},
        {"void f(void) { int a[] = { 1, ) }; int kept; }\n", nullptr, "kept"},
        {"void f(void) { int a[] = { 1, ) }, b; }\n", "b", "a"},
        {"void f(int n) { FOREACH(i, n) { n++; } int kept; }\n", nullptr, "kept"},
        {"void f(int n) { if (n) x y; int kept; }\n", "y", "kept"},
        {"void f(void) { x y }\n", "y", nullptr},
    };
    for (const auto& c : cases) {
        // The same tail follows each row. q shows that file-level declarations land in the right
        // scope again, and g and h that whole functions can still be defined, even after a row
        // that broke inside a body.
        const std::string source =
            std::string(c.source) + "int q;\nint g(void) { return 0; }\nint h(void) { return g(); }\n";
        ParsedModel parsed = parse_c_source(source.c_str());
        // Exactly one: if recovery stopped too early, the leftovers would be reported again, and
        // if a brace were miscounted, the tail would add errors.
        EXPECT_EQ(parsed.syntax_errors, 1) << c.source << parsed.messages;
        expect_file_level(parsed, "q");
        EXPECT_NE(scope_of_function(parsed.global(), "g"), nullptr) << c.source;
        EXPECT_NE(scope_of_function(parsed.global(), "h"), nullptr) << c.source;
        if (c.lost != nullptr) {
            EXPECT_EQ(variable_below(parsed.global(), c.lost), nullptr) << c.source;
        }
        if (c.kept_local != nullptr) {
            EXPECT_NE(variable_below(parsed.global(), c.kept_local), nullptr) << c.source;
        }
    }
}

// A name declared through a function typedef is a function: one symbol that
// its definition joins, called by name.
TEST(DeclFunction, ANameOfAFunctionTypedefIsAFunction) {
    ParsedModel parsed = parse_c_source("typedef void visitor(void *);\n"
                                        "visitor visit;\n"
                                        "void f(void *a) { visit(a); }\n"
                                        "void visit(void *a) { (void)a; }\n"
                                        "static visitor hidden;\n"
                                        "int old(p) visitor *p; { return p != 0; }\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    EXPECT_TRUE(symbols_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "visit").empty());
    auto* visit = symbol_named<SymbolFunction>(parsed.global(), KIND_SymbolFunction, "visit");
    ASSERT_NE(visit, nullptr);
    ASSERT_NE(visit->function->scopeFunction, nullptr) << "the definition joins the declaration";
    EXPECT_EQ(Origin_get_line(visit), 4u);
    ASSERT_NE(visit->instruction, nullptr);
    EXPECT_EQ(Origin_get_line(visit->instruction), 2u) << "the declaration statement";
    int calls = 0;
    for (Expression* e = parsed.application()->expression; e != nullptr; e = e->next_expression)
        calls += e->kind == KIND_ExpressionComplex && static_cast<ExpressionComplex*>(e)->function == visit->function;
    EXPECT_EQ(calls, 1) << "a call by name";
    auto* hidden = symbol_named<SymbolFunction>(unit_of(parsed.global(), "test.c"), KIND_SymbolFunction, "hidden");
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(hidden->function->typeFunction, nullptr);
    // hidden has no parameter list of its own; the one parameter comes from the typedef's "void
    // *".
    EXPECT_EQ(TypeFunction_get_arity(hidden->function->typeFunction), 1);
    EXPECT_NE(symbol_named<SymbolVariable>(scope_of_function(parsed.global(), "old"), KIND_SymbolVariable, "p"),
              nullptr)
        << "an old-style parameter of the type is a pointer";
}

// In the body, "T * 2" must read as a multiplication by the parameter; with T still a type name it
// would not parse. Once the function ends, "T after;" needs the typedef back.
TEST(DeclFunction, TypedefNamesAreHiddenByParametersOnlyInTheBody) {
    ParsedModel parsed = parse_c_source("typedef int T;\nint f(int T) { int x; x = T * 2; return x; }\nT after;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    expect_file_level(parsed, "after");
}

// What the function metrics publish, per function and metric.
std::map<std::string, std::map<std::string, float>> published;
// Receives one value per function and metric while a source is parsed. The values go to the
// file-level map, as the context argument is not used, and a second value for the same pair
// replaces the first.
void keep_metric(EntComponent* component, const char* metric, float value, void*) {
    published[component->name][metric] = value;
}

// Turns the map round to one metric over all functions. A function that did not publish the metric
// is left out rather than given 0, so comparing with a full map also shows that no other function
// published it.
std::map<std::string, float> metric_of(const char* metric) {
    std::map<std::string, float> values;
    for (const auto& [function, metrics] : published)
        if (auto found = metrics.find(metric); found != metrics.end()) values[function] = found->second;
    return values;
}

TEST(DeclFunction, MetricsCountParametersAndExits) {
    // The map outlives a test, so it is emptied before the parse that fills it.
    published.clear();
    EntMetricSink previous = entstore_set_metric_sink(keep_metric, nullptr);
    ParsedModel parsed = parse_c_source("int p(int, int);\nint one(int a) { return a; }\n"
                                        "int none(void) { return 0; }\n"
                                        "int two(int a, ...) { return a; }\n"
                                        "int four(int a, int (*cb)(int b, int c)) { return a; }\n"
                                        "int kr(a, b) int a; int b; { return a; }\n"
                                        "void falls(int a) { if (a) return; }\n");
    // The former sink is put back right after the parse, before the checks, so later tests do not
    // publish into this map.
    entstore_set_metric_sink(previous, nullptr);
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    using Counts = std::map<std::string, float>;
    // The ellipsis counts as a parameter, so two has 1 + 1 = 2. The parameters of a function
    // pointer count as well as the pointer: four has a, cb, b and c, which makes 4. "(void)" gives
    // 0. p is only declared and does not appear.
    EXPECT_EQ(metric_of("PARA"), (Counts{{"one", 1}, {"none", 0}, {"two", 2}, {"four", 4}, {"kr", 2}, {"falls", 1}}));
    // A body that can fall off its end has one exit more than its returns.
    EXPECT_EQ(metric_of("N_OUT"), (Counts{{"one", 1}, {"none", 1}, {"two", 1}, {"four", 1}, {"kr", 1}, {"falls", 2}}));
}

// The three parses vary one thing at a time: the warning needs both the ansi dialect and an
// ellipsis with nothing before it. It remains a warning, so the syntax error count stays 0.
TEST(DeclFunction, EllipsisAloneWarnsInStandardDialects) {
    const char* const warning = "ANSI C requires formal parameter before \"...\"";
    ParsedModel standard = parse_c_source("int f(...);\n", "ansi");
    EXPECT_EQ(standard.syntax_errors, 0);
    EXPECT_NE(standard.messages.find(warning), std::string::npos) << standard.messages;
    ParsedModel classic = parse_c_source("int f(...);\n", "kr78");
    EXPECT_EQ(classic.messages.find(warning), std::string::npos) << classic.messages;
    ParsedModel named = parse_c_source("int f(int a, ...);\n", "ansi");
    EXPECT_EQ(named.messages.find(warning), std::string::npos) << named.messages;
}

TEST(DeclFunction, FileLevelDeclarationEnds) {
    // "typedef;" leaves the typedef marker for the next declaration, whose
    // name then reads as a type; a typedef with a type and no declarator
    // does not.
    EXPECT_EQ(parse_c_source("typedef;\nint x;\nx *p;\n").syntax_errors, 0);
    // Here y is an ordinary object, so "y *q;" cannot start a declaration and costs the one error.
    EXPECT_EQ(parse_c_source("typedef int;\nint y;\ny *q;\n").syntax_errors, 1);

    ParsedModel parsed = parse_c_source("const z;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    auto* z = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "z");
    ASSERT_NE(z, nullptr);
    // A lone const is enough to declare an object: z gets the implicit int, just as a function's
    // return type does.
    expect_implicit_const_int(z->variable->type);
}

// "typedef struct T {...};" names no typedef at file level, but does in a block.
TEST(DeclFunction, TaggedTypedefWithoutDeclaratorDiffersByPlace) {
    ParsedModel file_level = parse_c_source("typedef struct T { int a; };\nT *p;\n");
    // T is then only a struct tag, and "T *p;" without the word struct is the one error.
    EXPECT_EQ(file_level.syntax_errors, 1) << file_level.messages;
    ParsedModel in_block = parse_c_source("void f(void) { typedef struct T { int a; }; T *p; }\n");
    EXPECT_EQ(in_block.syntax_errors, 0) << in_block.messages;
}

TEST(DeclFunction, FilesOfOneCallShareTheGlobalScope) {
    // Both files go into one model. They repeat names on purpose: hidden is static in each, shared
    // is tentative in one and initialised in the other, and later and f are declared in a.c and
    // defined in b.c.
    ParsedModel parsed = parse_c_sources({
        {"a.c", "static int hidden;\nint shared;\nextern int later;\nint f(int);\n"
                "int use(void) { return g(); }\n"},
        {"b.c", "static int hidden;\nint shared = 1;\nint later;\nint f(int v) { return v; }\n"},
    });
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeTranslationUnit* a = unit_of(parsed.global(), "a.c");
    ScopeTranslationUnit* b = unit_of(parsed.global(), "b.c");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each file's static object is its own; the others are one symbol each.
    EXPECT_NE(symbol_named<SymbolVariable>(a, KIND_SymbolVariable, "hidden"), nullptr);
    // Each unit is searched separately, so this finds b.c's own object and not the one of a.c.
    EXPECT_NE(symbol_named<SymbolVariable>(b, KIND_SymbolVariable, "hidden"), nullptr);
    for (const char* name : {"shared", "later"})
        EXPECT_EQ(symbols_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, name).size(), 1u) << name;
    auto* f = symbol_named<SymbolFunction>(parsed.global(), KIND_SymbolFunction, "f");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->function, nullptr);
    ASSERT_NE(f->function->scopeFunction, nullptr);
    EXPECT_EQ(Origin_get_line(f), 4u); // moved to the definition
    EXPECT_EQ(Origin_get_file(f), Origin_get_file(b));
    // The prototype leaves its parameter unnamed; the name v can only come from the definition.
    EXPECT_EQ(variable_names(f->function->scopeFunction), (Names{"v"}));
    // A call of an undeclared name declares it in the global scope.
    EXPECT_NE(symbol_named<SymbolFunction>(parsed.global(), KIND_SymbolFunction, "g"), nullptr);
}

} // namespace
