// Declarations through the real front end: small sources parsed into a
// model and read back (symbols and their scopes, types and their chains,
// declaration statements, their rings and lines), several files in one
// analyser call where linkage matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/parse_source.h"
#include "model/model.h"
#include "model/model_object.h"

namespace fen {
namespace {

using test::parse_c_source;
using test::parse_c_sources;
using test::ParsedModel;

// A type as text: "const Pointer(Int)"; derived levels name what they lead to.
std::string describe(Type* type) {
    // A missing type reads as "none" at whatever depth it occurs, so a pointer whose base was left
    // unset comes out as "Pointer(none)" instead of crashing. The redeclaration test searches for
    // that word.
    if (type == nullptr) return "none";
    std::string text;
    // Qualifiers print in the order of their list, before the type they belong to, which is why
    // "int const volatile" is expected as "const volatile Int". Anything that is neither const nor
    // volatile prints as restrict.
    for (Qualifier* q = Type_get_qualifier(type); q != nullptr; q = q->next_qualifier)
        text += q->kind == KIND_QualifierConst      ? "const "
                : q->kind == KIND_QualifierVolatile ? "volatile "
                                                    : "restrict ";
    // Adding 4 skips the leading "Type" of the class name, so TypePointer reads "Pointer". This
    // relies on the classes reached here sharing that prefix.
    std::string name = class_info[model_object_class(type, CLASS_Type)].name + 4;
    // The implicit flag is shown for Int alone. A LongLong carries such a flag too but prints the
    // same either way, so a test that cares must read the flag itself.
    if (type->kind == KIND_TypeInt && TypeInt_get_implicit(static_cast<TypeInt*>(type))) name = "implicit " + name;
    text += name;
    Type* next = nullptr;
    // These four kinds lead on to another type and recurse. Other kinds end the text here, tagged
    // types included, so a struct prints as "Struct" without its members and a struct that points
    // to itself cannot cause endless recursion.
    switch (type->kind) {
    case KIND_TypePointer: next = static_cast<TypePointer*>(type)->type; break;
    case KIND_TypeArray: next = static_cast<TypeArray*>(type)->type; break;
    case KIND_TypeFunction: next = static_cast<TypeFunction*>(type)->type; break;
    // A use of a typedef name prints as a level of its own: with "typedef int *PT", a variable of
    // type PT reads "Symbol(Pointer(Int))".
    case KIND_TypeSymbol: next = static_cast<TypeSymbol*>(type)->ancestor; break;
    default: return text;
    }
    return text + "(" + describe(next) + ")";
}

// Looks in the given scope alone and not in the scopes around it, so a null result also tells that
// a name was not placed here. The caller must pair S with the matching kind, since the cast rests
// on the kind comparison. A null scope gives null.
template <class S>
S* find(Scope* scope, const char* name, uint32_t kind) {
    for (Symbol* s = scope != nullptr ? scope->symbolDef : nullptr; s != nullptr; s = s->next_symbolDef)
        if (s->kind == kind && std::string(Symbol_get_name_string(s)) == name) return static_cast<S*>(s);
    return nullptr;
}
SymbolVariable* variable(Scope* scope, const char* name) {
    return find<SymbolVariable>(scope, name, KIND_SymbolVariable);
}
SymbolFunction* function(Scope* scope, const char* name) {
    return find<SymbolFunction>(scope, name, KIND_SymbolFunction);
}
SymbolType* typedef_symbol(Scope* scope, const char* name) {
    return find<SymbolType>(scope, name, KIND_SymbolType);
}

// Counts symbols of all kinds with this name, so a function and a variable called the same would
// give 2. Unlike find, it needs a scope that is not null.
int count_named(Scope* scope, const char* name) {
    int count = 0;
    for (Symbol* s = scope->symbolDef; s != nullptr; s = s->next_symbolDef)
        count += std::string(Symbol_get_name_string(s)) == name;
    return count;
}

// In source order.
std::vector<InstructionSymbol*> statements(Scope* scope) {
    std::vector<InstructionSymbol*> found;
    // The scope links its newest statement first. Inserting at the front turns the list round, so
    // that index 0 is the first statement in the source.
    for (InstructionSymbol* s = scope->instructionDef; s != nullptr; s = s->next_instructionDef)
        found.insert(found.begin(), s);
    return found;
}
// Sub-scopes are linked newest first as well, so the same reversal puts the unit of the first
// source at index 0. The linkage test depends on this when it takes unit[0] for a.c and unit[1]
// for b.c.
std::vector<Scope*> units(const ParsedModel& parsed) {
    std::vector<Scope*> found;
    for (Scope* s = parsed.global()->subScope; s != nullptr; s = s->next_subScope)
        if (s->kind == KIND_ScopeTranslationUnit) found.insert(found.begin(), s);
    return found;
}
// Takes the first match in list order and looks one level down, without descending. The tests call
// it where a scope has a single block directly below it, so the order of the list does not matter
// to them.
Scope* first_sub_scope(Scope* scope, uint32_t kind) {
    for (Scope* s = scope->subScope; s != nullptr; s = s->next_subScope)
        if (s->kind == kind) return s;
    return nullptr;
}

// A type name has no symbol to look up, so each one is wrapped in sizeof, which leaves it in the
// model as the type of an expression.
TEST(DeclModelTest, TypeNamesBuildTheirChainsAroundTheSpecifierType) {
    struct Case {
        const char* type_name;
        const char* type;
    };
    // The text reads from the outermost level inwards. In "int *[3]" the brackets bind before the
    // star, giving an array of pointers; the parentheses in "int (*)[3]" turn that round. "const
    // *" and "volatile" name no type, so their base is an Int marked implicit.
    const Case cases[] = {
        {"int *[3]", "Array(Pointer(Int))"},
        {"int (*)[3]", "Pointer(Array(Int))"},
        {"int (*)(void)", "Pointer(Function(Int))"},
        {"const *", "Pointer(const implicit Int)"},
        {"volatile", "volatile implicit Int"},
        {"char * const *", "Pointer(const Pointer(Char))"},
        {"unsigned long long", "UnsignedLongLong"},
        {"long double _Complex", "LongDoubleComplex"},
        {"signed char", "SignedChar"},
        {"const int", "const Int"},
        {"int const volatile", "const volatile Int"},
    };
    for (const Case& c : cases) {
        std::string source = "int f(void) { return sizeof(" + std::string(c.type_name) + "); }\n";
        ParsedModel parsed = parse_c_source(source.c_str());
        EXPECT_EQ(parsed.syntax_errors, 0) << source << parsed.messages;
        ExpressionType* operand = nullptr;
        // The loop keeps the last match, which is enough because each source contains exactly one
        // type operand.
        for (Expression* e = parsed.application()->expression; e != nullptr; e = e->next_expression)
            if (e->kind == KIND_ExpressionType) operand = static_cast<ExpressionType*>(e);
        ASSERT_NE(operand, nullptr) << source;
        EXPECT_EQ(describe(operand->type), c.type) << source;
    }
}

TEST(DeclModelTest, DeclaratorsGiveEachNameItsChain) {
    ParsedModel parsed = parse_c_source("int *p[3];\n"
                                        "int (*q)[3];\n"
                                        "int * const * pp;\n"
                                        "int (*fp)(int a);\n"
                                        "long long int ll; long long l2; unsigned u; _Complex cx;\n"
                                        "const struct S { int m; } cs;\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    struct Case {
        const char* name;
        const char* type;
    };
    // A qualifier belongs to the level it was written on: in "int * const * pp" the const follows
    // the first star, so it marks the inner pointer, and pp itself stays unqualified.
    const Case cases[] = {
        {"p", "Array(Pointer(Int))"},
        {"q", "Pointer(Array(Int))"},
        {"pp", "Pointer(const Pointer(Int))"},
        {"fp", "Pointer(Function(Int))"},
        {"ll", "LongLong"},
        {"l2", "LongLong"},
        {"u", "UnsignedInt"},
        {"cx", "implicit Int"},
        {"cs", "const Struct"},
    };
    for (const Case& c : cases) {
        SymbolVariable* symbol = variable(parsed.global(), c.name);
        ASSERT_NE(symbol, nullptr) << c.name;
        EXPECT_EQ(describe(symbol->variable->type), c.type) << c.name;
    }
    // describe gives "LongLong" for both variables, so the flag is read directly: "long long int"
    // spells out the int and has 0, while "long long" leaves it to be understood and has 1.
    auto* ll = static_cast<TypeLongLong*>(variable(parsed.global(), "ll")->variable->type);
    auto* l2 = static_cast<TypeLongLong*>(variable(parsed.global(), "l2")->variable->type);
    EXPECT_EQ(TypeLongLong_get_implicit(ll), 0);
    EXPECT_EQ(TypeLongLong_get_implicit(l2), 1);
    // The pointer to function keeps no parameter declaration.
    Type* pointed = static_cast<TypePointer*>(variable(parsed.global(), "fp")->variable->type)->type;
    EXPECT_EQ(TypeFunction_get_paramDecls(static_cast<TypeFunction*>(pointed)), nullptr);
    // const struct S: a relay copy of the defining type, which stays unqualified.
    auto* relay = static_cast<TypeTagged*>(variable(parsed.global(), "cs")->variable->type);
    // The qualifier sits on a separate TypeTagged with reference 1, which leads back to the
    // defining type. Were const put on the defining type itself, other uses of struct S would
    // become const with it.
    EXPECT_EQ(relay->reference, 1u);
    TypeTagged* defining = TypeTagged_get_defining(relay);
    ASSERT_NE(defining, nullptr);
    EXPECT_NE(defining, relay);
    EXPECT_EQ(Type_get_qualifier(defining), nullptr);
    // cs is the one qualified use of a tagged type in this source, so the application's relayType
    // is exactly this copy.
    EXPECT_EQ(parsed.application()->relayType, relay);
}

TEST(DeclModelTest, FunctionTypesCountTheirParameters) {
    ParsedModel parsed =
        parse_c_source("int f(void);\nint g();\nint h(int a, char *b);\nint k(a, b) int a; { return a; }\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    struct Case {
        const char* name;
        int32_t arity;
        int32_t parameter_types;
    };
    // Arity and the list of parameter types are independent. "f(void)" has arity 0 but one type
    // cell, which sets it apart from "g()" with none. The old-style k counts its two names in the
    // arity and has no type cells, although a is declared with a type.
    const Case cases[] = {{"f", 0, 1}, {"g", 0, 0}, {"h", 2, 2}, {"k", 2, 0}};
    for (const Case& c : cases) {
        SymbolFunction* symbol = function(parsed.global(), c.name);
        ASSERT_NE(symbol, nullptr) << c.name;
        TypeFunction* type = symbol->function->typeFunction;
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(describe(type->type), "Int") << c.name;
        EXPECT_EQ(TypeFunction_get_arity(type), c.arity) << c.name;
        int parameter_types = 0;
        for (TypeParameter* cell = type->parameter; cell != nullptr; cell = cell->next) ++parameter_types;
        EXPECT_EQ(parameter_types, c.parameter_types) << c.name;
    }
}

TEST(DeclModelTest, FileLevelObjectsFollowTheirStorageClass) {
    ParsedModel parsed = parse_c_source("int x;\nint x;\n"
                                        "extern int y;\nint y = 1;\n"
                                        "static int z;\n"
                                        "int a = 1, b;\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    Scope* unit = units(parsed).at(0);
    SymbolVariable* x = variable(parsed.global(), "x");
    SymbolVariable* y = variable(parsed.global(), "y");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // Both "int x;" lines share one symbol, yet each leaves its own statement, as the first two
    // rows of the table below show.
    EXPECT_EQ(count_named(parsed.global(), "x"), 1);
    // A static object goes into the scope of its unit and must not appear in the global scope,
    // where another file's object of the same name could meet it.
    EXPECT_EQ(variable(parsed.global(), "z"), nullptr);
    SymbolVariable* z = variable(unit, "z");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(Variable_get_persistent(z->variable), 1);

    struct Expected {
        uint32_t kind;
        // Null means the symbol is not compared. The rows for a and b use it, since what matters
        // there is the kind, the line and the ring.
        SymbolObject* symbol;
        uint32_t line;
        // As the rows below show, 0 stands for no storage class, 1 for static and 2 for extern.
        uint32_t storage;
    };
    std::vector<InstructionSymbol*> in_unit = statements(unit);
    // Two statements each for x and y, one for z, and one each for a and b make seven. This has to
    // be fatal, because the loop below indexes the seven rows of the table by the statements
    // found.
    ASSERT_EQ(in_unit.size(), 7u);
    const Expected expected[] = {
        {KIND_InstructionTentativeDefinition, x, 1, 0},
        {KIND_InstructionTentativeDefinition, x, 2, 0},
        {KIND_InstructionDeclaration, y, 3, 2},
        {KIND_InstructionDefinition, y, 4, 0},
        {KIND_InstructionTentativeDefinition, z, 5, 1},
        {KIND_InstructionDefinition, nullptr, 6, 0},
        {KIND_InstructionTentativeDefinition, nullptr, 6, 0},
    };
    for (size_t i = 0; i < in_unit.size(); ++i) {
        EXPECT_EQ(in_unit[i]->kind, expected[i].kind) << i;
        if (expected[i].symbol != nullptr) {
            EXPECT_EQ(in_unit[i]->symbol, expected[i].symbol) << i;
        }
        EXPECT_EQ(Origin_get_line(in_unit[i]), expected[i].line) << i;
        EXPECT_EQ(InstructionSymbol_get_storage(in_unit[i]), expected[i].storage) << i;
    }
    // Index 3 is "int y = 1;". The cast fits because that statement is an InstructionDefinition,
    // the class that holds the initializer.
    EXPECT_NE(static_cast<InstructionDefinition*>(in_unit[3])->initialization, nullptr);
    // a and b form one ring of two.
    EXPECT_EQ(in_unit[5]->sameInstruction, in_unit[6]);
    EXPECT_EQ(in_unit[6]->sameInstruction, in_unit[5]);
}

TEST(DeclModelTest, RedeclarationsLeaveNoTypeWithoutItsBase) {
    // The found symbol keeps its first type; the second declarator's chain stays in the
    // Application's types and is completed all the same.
    const char* sources[] = {
        "extern char *p;\nchar *p = 0;\n",
        "int a[3];\nint a[3];\n",
        "int *f(void);\nint *f(void);\n",
        "static char **s;\nstatic char **s;\n",
        "extern int *q;\nvoid g(void) { extern int *q; }\n",
        "void h(p) char *p; { extern long *e; extern long *e; }\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        ParsedModel parsed = parse_c_source(source);
        ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
        std::vector<void*> types;
        // The walk goes over the application's types and not over the symbols, because the chain
        // built for a second declarator has no symbol pointing to it. A chain left unfinished
        // would show up here as something like "Pointer(none)".
        Application_foreach_type(parsed.application(), test::collect_into, &types);
        for (void* type : types)
            EXPECT_EQ(describe(static_cast<Type*>(type)).find("none"), std::string::npos)
                << describe(static_cast<Type*>(type));
    }
    // The check above says only that no chain has a hole. This one makes sure that the type kept
    // by the symbol is the right one.
    ParsedModel parsed = parse_c_source("extern char *p;\nchar *p = 0;\n");
    SymbolVariable* p = variable(parsed.global(), "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(describe(p->variable->type), "Pointer(Char)");
}

TEST(DeclModelTest, BlockDeclarationsStayLocalAndExternReachesTheGlobalObject) {
    ParsedModel parsed =
        parse_c_source("void f(void)\n{\n    extern int e;\n    int a, b, c;\n    const k;\n    static s;\n}\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    SymbolFunction* f = function(parsed.global(), "f");
    ASSERT_NE(f, nullptr);
    // Locals live in the block below the function scope, while the function scope itself holds the
    // parameters.
    Scope* body = first_sub_scope(f->function->scopeFunction, KIND_ScopeBlock);
    ASSERT_NE(body, nullptr);
    SymbolVariable* global_e = variable(parsed.global(), "e");
    SymbolVariable* local_e = variable(body, "e");
    ASSERT_NE(global_e, nullptr);
    ASSERT_NE(local_e, nullptr);
    // The extern inside the block makes a symbol of its own, so that the name is found in this
    // scope, but both symbols share one Variable. There is one object, whichever symbol is used to
    // reach it.
    EXPECT_EQ(local_e->variable, global_e->variable);
    std::vector<InstructionSymbol*> in_body = statements(body);
    // One statement for each name declared, in source order: e, a, b, c, k, s.
    ASSERT_EQ(in_body.size(), 6u);
    EXPECT_EQ(in_body[0]->kind, KIND_InstructionDeclaration);
    EXPECT_EQ(in_body[0]->symbol, local_e);
    EXPECT_EQ(InstructionSymbol_get_storage(in_body[0]), 2u);
    InstructionSymbol* a = in_body[1];
    InstructionSymbol* b = in_body[2];
    InstructionSymbol* c = in_body[3];
    // Each declarator links to the one before it and the first links to the last, which closes the
    // ring: c to b, b to a, a to c.
    EXPECT_EQ(c->sameInstruction, b);
    EXPECT_EQ(b->sameInstruction, a);
    EXPECT_EQ(a->sameInstruction, c);
    for (InstructionSymbol* s : {a, b, c}) {
        // At block level a declaration without an initializer is already a definition. Tentative
        // definitions are seen at file level.
        EXPECT_EQ(s->kind, KIND_InstructionDefinition);
        EXPECT_EQ(Origin_get_line(s), 4u);
        EXPECT_EQ(Variable_get_persistent(static_cast<SymbolVariable*>(s->symbol)->variable), 0);
    }
    EXPECT_EQ(describe(variable(body, "k")->variable->type), "const implicit Int");
    // The qualifier in "const k;" is enough to get an implicit Int, but "static s;" has neither
    // type nor qualifier, and its variable is left with no type at all.
    EXPECT_EQ(describe(variable(body, "s")->variable->type), "none");
    EXPECT_EQ(InstructionSymbol_get_storage(in_body[5]), 1u);
}

TEST(DeclModelTest, ADefinitionAdoptsItsParametersAndMovesTheFunctionSymbol) {
    ParsedModel parsed = parse_c_source("int f(int);\n\nint f(int a)\n{\n    return a;\n}\n"
                                        "int g(a, b)\nint a;\n{\n    return a;\n}\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    EXPECT_EQ(count_named(parsed.global(), "f"), 1);
    SymbolFunction* f = function(parsed.global(), "f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Origin_get_line(f), 3u);
    ScopeFunction* scope = f->function->scopeFunction;
    ASSERT_NE(scope, nullptr);
    SymbolVariable* a = variable(scope, "a");
    ASSERT_NE(a, nullptr);
    std::vector<InstructionSymbol*> in_f = statements(scope);
    // The single statement belongs to the parameter a. The unnamed parameter of the prototype
    // leaves none here, and the body declares nothing.
    ASSERT_EQ(in_f.size(), 1u);
    EXPECT_EQ(in_f[0]->kind, KIND_InstructionDefinition);
    EXPECT_EQ(in_f[0]->symbol, a);

    ScopeFunction* g = function(parsed.global(), "g")->function->scopeFunction;
    ASSERT_NE(g, nullptr);
    ASSERT_NE(variable(g, "a"), nullptr);
    ASSERT_NE(variable(g, "b"), nullptr);
    EXPECT_EQ(describe(variable(g, "a")->variable->type), "Int");
    // b is named in the identifier list but has no declaration. It still gets a symbol, with no
    // type and no statement, so the one statement counted below is that of a.
    EXPECT_EQ(describe(variable(g, "b")->variable->type), "none");
    std::vector<InstructionSymbol*> in_g = statements(g);
    ASSERT_EQ(in_g.size(), 1u);
    EXPECT_EQ(in_g[0]->symbol, variable(g, "a"));
    EXPECT_EQ(Origin_get_line(in_g[0]), 8u);
}

TEST(DeclModelTest, TypedefsDeclareTypeSymbolsAndEveryUseIsANewOne) {
    ParsedModel parsed = parse_c_source("typedef int T, *PT;\n\nT one;\nT two;\nPT three;\n");
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    Scope* unit = units(parsed).at(0);
    // Typedef names are kept in the unit's scope, whereas the variables declared with them are
    // looked up in the global scope.
    SymbolType* t = typedef_symbol(unit, "T");
    SymbolType* pt = typedef_symbol(unit, "PT");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(describe(pt->typeSymbol->ancestor), "Pointer(Int)");
    Type* one = variable(parsed.global(), "one")->variable->type;
    Type* two = variable(parsed.global(), "two")->variable->type;
    EXPECT_EQ(describe(one), "Symbol(Int)");
    EXPECT_EQ(describe(variable(parsed.global(), "three")->variable->type), "Symbol(Pointer(Int))");
    // The two uses of T are separate objects with the same ancestor, and the symbol field leads
    // each one back to its typedef. Compare uses through that symbol or the ancestor, not by
    // address.
    EXPECT_NE(one, two);
    EXPECT_EQ(Origin_get_line(one), 1u) << "placed at the typedef";
    EXPECT_EQ(static_cast<TypeSymbol*>(one)->symbol, t);
    std::vector<InstructionSymbol*> in_unit = statements(unit);
    ASSERT_EQ(in_unit.size(), 3u) << "the typedef leaves no statement";
    EXPECT_EQ(Origin_get_line(in_unit[0]), 3u);
}

// A definition in a header that a second source reads again (the same file
// and line) is the one already known; a second definition at another line of
// a header is a second one, and warns.
TEST(DeclModelTest, OnlyAHeaderDefinitionReadAgainIsNoSecondDefinition) {
    ParsedModel parsed = parse_c_sources({
        {"once.h", "int once(void) { return 1; }\n"},
        {"twice.h", "int twice(void) { return 1; }\nint twice(void) { return 2; }\n"},
        {"a.c", "#include \"once.h\"\n#include \"twice.h\"\n"},
        {"b.c", "#include \"once.h\"\n"},
    });
    EXPECT_EQ(parsed.messages, "twice.h(2): Warning:  Component twice already analysed\n");
}

TEST(DeclModelTest, LinkageAcrossFilesOfOneCall) {
    ParsedModel parsed = parse_c_sources({
        {"a.c", "int shared;\nstatic int hidden;\nint f(void);\nstatic int g(void) { return 0; }\n"},
        {"b.c", "extern int shared;\nint shared = 2;\nstatic int hidden;\nint f(void) { return shared; }\n"
                "static int g(void) { return 1; }\n"},
    });
    ASSERT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    // g is defined in both files, but as a static function of each, so it must not count as
    // defined twice.
    EXPECT_EQ(parsed.messages.find("already analysed"), std::string::npos) << parsed.messages;
    std::vector<Scope*> unit = units(parsed);
    ASSERT_EQ(unit.size(), 2u);
    EXPECT_EQ(count_named(parsed.global(), "shared"), 1);
    EXPECT_EQ(count_named(parsed.global(), "hidden"), 0);
    SymbolVariable* hidden_a = variable(unit[0], "hidden");
    SymbolVariable* hidden_b = variable(unit[1], "hidden");
    ASSERT_NE(hidden_a, nullptr);
    ASSERT_NE(hidden_b, nullptr);
    EXPECT_NE(hidden_a->variable, hidden_b->variable);
    SymbolVariable* shared = variable(parsed.global(), "shared");
    // Both statements for shared in b.c, the extern declaration and the definition, must lead to
    // the symbol that a.c already introduced.
    for (InstructionSymbol* s : statements(unit[1])) {
        if (std::string(Symbol_get_name_string(s->symbol)) == "shared") {
            EXPECT_EQ(s->symbol, shared);
        }
    }
    EXPECT_EQ(count_named(parsed.global(), "f"), 1);
    // a.c only declares f and b.c supplies the body. A function scope on the single global symbol
    // shows that the two were joined.
    EXPECT_NE(function(parsed.global(), "f")->function->scopeFunction, nullptr);
    ASSERT_NE(function(unit[0], "g"), nullptr);
    ASSERT_NE(function(unit[1], "g"), nullptr);
    EXPECT_NE(function(unit[0], "g"), function(unit[1], "g"));
}

TEST(DeclModelTest, BrokenDeclarationsLeaveSoundStatements) {
    ParsedModel parsed = parse_c_source("int a, 5;\nint x { }\nint y;\nvoid h(void) { int b, 6; int c; }\n");
    // How many errors are counted depends on how the parser recovers, so the test asks only that
    // there are some.
    EXPECT_GT(parsed.syntax_errors, 0);
    Scope* unit = units(parsed).at(0);
    // Recovery may drop a declarator, but whatever statement it leaves in the unit must have one
    // of the three ordinary kinds.
    for (InstructionSymbol* s : statements(unit))
        EXPECT_TRUE(s->kind == KIND_InstructionTentativeDefinition || s->kind == KIND_InstructionDeclaration ||
                    s->kind == KIND_InstructionDefinition)
            << s->kind;
    ASSERT_NE(variable(parsed.global(), "a"), nullptr);
    ASSERT_NE(variable(parsed.global(), "y"), nullptr) << "the unit scope stays in place";
    EXPECT_NE(parsed.messages.find("syntax error"), std::string::npos);
}

TEST(DeclModelTest, AnEllipsisAmongOldStyleDeclarationsWarnsWhereTheDialectForbidsIt) {
    const char* source = "int f(a) int a; ... { return a; }\n";
    const char* warning = "\"...\" is not authorized in non ANSI parameter declaration";
    ParsedModel c99 = parse_c_source(source, "c99");
    // The ellipsis is reported as a warning and parsing goes on, so the count of syntax errors
    // stays at 0 even where the dialect forbids it.
    EXPECT_EQ(c99.syntax_errors, 0) << c99.messages;
    EXPECT_NE(c99.messages.find(warning), std::string::npos) << c99.messages;
    // The same source in the other dialect shows that the warning depends on the dialect and not
    // on the syntax alone.
    ParsedModel gnu = parse_c_source(source, "gnu");
    EXPECT_EQ(gnu.messages.find(warning), std::string::npos) << gnu.messages;
}

TEST(DeclModelTest, OnlyTheTagOfItsOwnDeclarationBecomesATypedefName) {
    // In a block "typedef struct T { ... };" declares T a typedef name; a
    // tag named by an earlier declaration is forgotten at that one's end.
    ParsedModel parsed = parse_c_source("void f(void)\n{\n    typedef struct T { int m; };\n    T t;\n"
                                        "    struct S *p;\n    typedef int;\n    S *q;\n}\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    Scope* body = first_sub_scope(function(parsed.global(), "f")->function->scopeFunction, KIND_ScopeBlock);
    ASSERT_NE(body, nullptr);
    // "T t;" can be read as a declaration only once T is a typedef name, so finding t proves that
    // the tag became one.
    EXPECT_NE(variable(body, "t"), nullptr);
    EXPECT_NE(variable(body, "p"), nullptr);
    // "typedef int;" names nothing. Had the tag S from the line before still been remembered, it
    // would have become a typedef name here, and "S *q;" would have declared q.
    EXPECT_EQ(variable(body, "q"), nullptr) << "S * q is a product, not a declaration";
}

TEST(DeclModelTest, NestedDeclarationsEndOnTheirOwn) {
    // The block of a statement expression declares y while x's declaration
    // is still open.
    ParsedModel parsed =
        parse_c_source("int f(void)\n{\n    int x = ({ int y = 1; y; }), z;\n    return x;\n}\n", "gnu");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeFunction* f = function(parsed.global(), "f")->function->scopeFunction;
    Scope* body = first_sub_scope(f, KIND_ScopeBlock);
    ASSERT_NE(body, nullptr);
    SymbolVariable* x = variable(body, "x");
    SymbolVariable* z = variable(body, "z");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(z, nullptr);
    // The specifier int must outlive the nested declaration, because z is declared with it after
    // the inner block has ended.
    EXPECT_EQ(describe(x->variable->type), "Int");
    EXPECT_EQ(describe(z->variable->type), "Int");
    std::vector<InstructionSymbol*> in_body = statements(body);
    // y belongs to the inner block. A third statement here, or a ring passing through y, would
    // mean that the nested declaration had mixed with the open one.
    ASSERT_EQ(in_body.size(), 2u);
    EXPECT_EQ(in_body[0]->sameInstruction, in_body[1]);
    EXPECT_EQ(in_body[1]->sameInstruction, in_body[0]);
    Scope* inner = first_sub_scope(body, KIND_ScopeBlock);
    ASSERT_NE(inner, nullptr);
    SymbolVariable* y = variable(inner, "y");
    ASSERT_NE(y, nullptr);
    // A declaration with a single name forms a ring of one, so its statement points to itself.
    EXPECT_EQ(statements(inner).at(0)->sameInstruction, statements(inner).at(0));
}

} // namespace
} // namespace fen
