// Struct, union and enum specifiers, members, bit fields, enumerators and
// initializers, parsed through the real front end and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/parse_source.h"
#include "decl_model_reading.h"

using namespace fen;
using namespace fen::test;

namespace {

using Names = std::vector<std::string>;

// Returns the type behind a tag, or null if this scope has no such tag. The cast holds for struct
// and union tags only; an enum tag shares the symbol class, so the enumerator test fetches its
// type itself.
TypeStructured* tagged_struct(Scope* scope, const char* tag) {
    auto* symbol = symbol_named<SymbolTag>(scope, KIND_SymbolTag, tag);
    return symbol != nullptr ? static_cast<TypeStructured*>(symbol->typeTagged) : nullptr;
}

// Goes straight to the Variable, which holds the type. Tests that need the declaring statement or
// its line go through the symbol instead.
Variable* variable_of(Scope* scope, const char* name) {
    auto* symbol = symbol_named<SymbolVariable>(scope, KIND_SymbolVariable, name);
    return symbol != nullptr ? symbol->variable : nullptr;
}

TEST(DeclStruct, BodyGivesMembersInDeclarationOrderNewestDeclarationFirst) {
    ParsedModel parsed = parse_c_source("struct S { int a, b; int c : 3; } s;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    TypeStructured* type = tagged_struct(unit, "S");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind, KIND_TypeStruct);
    // Newer declarations come first, but names declared together keep their order: "int c : 3"
    // goes ahead of "int a, b", and a still precedes b. The scope's symbols follow the same order.
    EXPECT_EQ(member_names(type), (Names{"c", "a", "b"}));

    ScopeStructure* members = type->scopeStructure;
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->superScope, unit);
    EXPECT_EQ(symbol_names(members), (Names{"c", "a", "b"}));

    TypeField* c = type->typeField;
    // c was declared last, so it heads the list. Kind 2 marks a bit field, and the cast to
    // TypeBitField on the next line depends on it.
    ASSERT_EQ(c->kind, 2u);
    Expression* width = static_cast<TypeBitField*>(c)->length;
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->kind, KIND_ExpressionConstant);
    // The bit field is covered too: its type is the plain Int, with the width kept apart. Each
    // member must lead back to its struct, and its symbol back to the member.
    for (TypeField* field = type->typeField; field != nullptr; field = field->next_typeField) {
        ASSERT_NE(field->type, nullptr);
        EXPECT_EQ(field->type->kind, KIND_TypeInt);
        EXPECT_EQ(field->typeStructured, type);
        EXPECT_EQ(field->symbol->typeField, field);
    }

    Variable* s = variable_of(parsed.global(), "s");
    ASSERT_NE(s, nullptr);
    // An unqualified use shares the defining type itself, so comparing addresses is right here.
    EXPECT_EQ(s->type, type);
}

TEST(DeclStruct, TagsAreCompletedRedefinedOrClash) {
    {
        ParsedModel parsed = parse_c_source("struct S;\nstruct S *p;\nstruct S { int x; };\n");
        EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
        ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
        // The forward declaration, the pointer and the body all share one tag symbol and one type.
        EXPECT_EQ(symbols_named<SymbolTag>(unit, KIND_SymbolTag, "S").size(), 1u);
        EXPECT_EQ(count_types(parsed.application(), KIND_TypeStruct), 1);
        TypeStructured* type = tagged_struct(unit, "S");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(Origin_get_line(type), 3u);
        EXPECT_EQ(Origin_get_line(type->tag), 3u);
        EXPECT_EQ(member_names(type), (Names{"x"}));
        // The pointer declared before the body points to the completed type.
        Variable* p = variable_of(parsed.global(), "p");
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->type->kind, KIND_TypePointer);
        // The same object is completed in place. Replacing it with a new type would leave p
        // pointing to a struct without members.
        EXPECT_EQ(static_cast<TypePointer*>(p->type)->type, type);
    }
    {
        ParsedModel parsed = parse_c_source("struct S { int x; };\nstruct S { int y; };\n");
        EXPECT_EQ(parsed.syntax_errors, 1);
        EXPECT_NE(parsed.messages.find("test.c(2): Error:  redefinition of struct/union"), std::string::npos)
            << parsed.messages;
        ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
        EXPECT_EQ(count_types(parsed.application(), KIND_TypeStruct), 1);
        // The second body is an error but is still read into the first type. Its y comes before
        // the older x, following the newest-first order of declarations.
        EXPECT_EQ(member_names(tagged_struct(unit, "S")), (Names{"y", "x"}));
    }
    {
        ParsedModel parsed = parse_c_source("struct S { int a; };\nunion S { int b; } u;\n");
        EXPECT_EQ(parsed.syntax_errors, 1);
        EXPECT_NE(parsed.messages.find("struct/union tag clash"), std::string::npos) << parsed.messages;
        std::vector<SymbolTag*> tags =
            symbols_named<SymbolTag>(unit_of(parsed.global(), "test.c"), KIND_SymbolTag, "S");
        // A clash of kinds does not alter the first tag. A second one is added under the same
        // name, found first because it is newer, and the declaration of u goes on with the new
        // union.
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0]->typeTagged->kind, KIND_TypeUnion);
        EXPECT_EQ(tags[1]->typeTagged->kind, KIND_TypeStruct);
        Variable* u = variable_of(parsed.global(), "u");
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->type, tags[0]->typeTagged);
    }
}

TEST(DeclStruct, NestedTagsBelongOutsideAndAnonymousMembersAddNothing) {
    ParsedModel parsed = parse_c_source("void f(void) {\n"
                                        "  struct A { struct B { int x; } b; struct { int y; }; int : 4; } a;\n"
                                        "}\n"
                                        "struct B *q;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    // Both tags are the function body's; the file-level reference makes its own.
    TypeStructured* file_b = tagged_struct(unit, "B");
    ASSERT_NE(file_b, nullptr);
    EXPECT_EQ(file_b->scopeStructure, nullptr);
    SymbolVariable* a = variable_below(parsed.global(), "a");
    ASSERT_NE(a, nullptr);
    auto* outer = static_cast<TypeStructured*>(a->variable->type);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->scopeStructure, nullptr);
    // a is a local of f, so the scope around its struct is the block of the function body.
    Scope* block = outer->scopeStructure->superScope;
    ASSERT_EQ(block->kind, KIND_ScopeBlock);
    EXPECT_NE(tagged_struct(block, "A"), nullptr);
    TypeStructured* inner = tagged_struct(block, "B");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->scopeStructure, nullptr);
    // B is written inside the body of A, yet its parent is the block and not the member scope of
    // A. That is why B can be looked up in the block above.
    EXPECT_EQ(inner->scopeStructure->superScope, block);
    // The unnamed bit field joins the members; the anonymous struct does not.
    EXPECT_EQ(member_names(outer), (Names{"", "b"}));
    // The unnamed bit field has an entry among the fields, which reads as an empty name, but no
    // symbol, so the scope lists b alone.
    EXPECT_EQ(symbol_names(outer->scopeStructure), (Names{"b"}));
    // Newest first again: the bit field heads the list and b follows it. The fields are checked
    // one by one because the lines below go through both.
    ASSERT_NE(outer->typeField, nullptr);
    ASSERT_NE(outer->typeField->next_typeField, nullptr);
    EXPECT_EQ(outer->typeField->kind, 2u);
    EXPECT_EQ(outer->typeField->symbol, nullptr);
    EXPECT_EQ(outer->typeField->next_typeField->type, inner);
}

// Members neither declare typedef names nor hide them; the declaration
// around the body gets its typedef state back.
TEST(DeclStruct, BodiesKeepTheTypedefStateOfTheirDeclaration) {
    ParsedModel parsed = parse_c_source("typedef int I;\n"
                                        "typedef struct { I I; struct { int n; } inner; } X;\n"
                                        "X v;\nI after;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    // The inner struct opens and closes a body while the typedef is still being read. X becomes a
    // typedef name only if that state is restored afterwards.
    EXPECT_NE(symbol_named<SymbolType>(unit, KIND_SymbolType, "X"), nullptr);
    // The members are declared in the middle of a typedef declaration, yet they must not become
    // typedef names themselves.
    for (const char* member : {"n", "inner"})
        EXPECT_EQ(symbol_named<SymbolType>(unit, KIND_SymbolType, member), nullptr) << member;
    Variable* v = variable_of(parsed.global(), "v");
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->type, nullptr);
    EXPECT_EQ(v->type->kind, KIND_TypeSymbol);
    expect_file_level(parsed, "after");
}

TEST(DeclStruct, QualifiersAloneGiveAnImplicitIntMember) {
    ParsedModel parsed = parse_c_source("struct { const x; } v;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    Variable* v = variable_of(parsed.global(), "v");
    ASSERT_NE(v, nullptr);
    auto* type = static_cast<TypeStructured*>(v->type);
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(member_names(type), (Names{"x"}));
    expect_implicit_const_int(type->typeField->type);
}

TEST(DeclStruct, BrokenMemberKeepsTheBodyAndTheEnclosingDeclaration) {
    ParsedModel parsed = parse_c_source("static struct S { int a; int w : ; } x;\n"
                                        "int after;\n");
    // The missing width costs one error and the member w. The member before it, the tag and the
    // rest of the declaration survive.
    EXPECT_EQ(parsed.syntax_errors, 1) << parsed.messages;
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    TypeStructured* type = tagged_struct(unit, "S");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(member_names(type), (Names{"a"}));
    // x keeps its static storage: it stays in the unit.
    Variable* x = variable_of(unit, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->type, type);
    ASSERT_NE(x->symbol->instruction, nullptr);
    // Storage 1 is static. It was read before the broken body, so finding it here shows that the
    // recovery did not lose the outer specifiers.
    EXPECT_EQ(x->symbol->instruction->storage, 1u);
    expect_file_level(parsed, "after");
}

// An error that abandons the whole declaration leaves no member scope open:
// the member is no ordinary name in the function after it.
TEST(DeclStruct, AbandonedBodyClosesItsMemberScope) {
    ParsedModel parsed = parse_c_source("struct S { int cnt Q; };\nint after;\nint f(void) { return cnt; }\n");
    // The error gives up the whole declaration, and the number of messages on the way is not
    // fixed, so one or more is accepted.
    EXPECT_GE(parsed.syntax_errors, 1) << parsed.messages;
    expect_file_level(parsed, "after");
    // Unknown names in a body are declared as functions in the global scope.
    EXPECT_NE(symbol_named<SymbolFunction>(parsed.global(), KIND_SymbolFunction, "cnt"), nullptr);
}

TEST(DeclStruct, EnumeratorsInOrderWithWrittenValuesOnly) {
    ParsedModel parsed = parse_c_source("enum E { A, B = 5, C };\nenum { D, };\nenum F { P, Q = P + 1 } f;\n"
                                        "enum E e;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    // An empty text also means that the comma after D brings no warning.
    EXPECT_EQ(parsed.messages, "");
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    auto* e_tag = symbol_named<SymbolTag>(unit, KIND_SymbolTag, "E");
    ASSERT_NE(e_tag, nullptr);
    auto* type = static_cast<TypeEnum*>(e_tag->typeTagged);
    ASSERT_EQ(type->kind, KIND_TypeEnum);
    Names names;
    std::vector<bool> valued;
    // Enumerators are linked in source order, unlike struct members, so the names are collected
    // without turning the list round.
    for (EnumValue* value = type->enumValue; value != nullptr; value = value->next_enumValue) {
        names.emplace_back(Symbol_get_name_string(value->symbol));
        // The model keeps a value only where one is written: B has an expression, while A and C
        // have null and not a computed 0 or 6. Code that needs the number has to count it itself.
        valued.push_back(value->value != nullptr);
        // Enumerators belong to the scope around the enum and have no scope of their own, which is
        // why they are looked up in the unit below.
        EXPECT_EQ(value->symbol->definedIn, unit);
    }
    EXPECT_EQ(names, (Names{"A", "B", "C"}));
    EXPECT_EQ(valued, (std::vector<bool>{false, true, false}));
    for (const char* name : {"A", "B", "C", "D", "P", "Q"})
        EXPECT_NE(symbol_named<SymbolEnum>(unit, KIND_SymbolEnum, name), nullptr) << name;
    Variable* e = variable_of(parsed.global(), "e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, type);

    // A later value names an earlier enumerator.
    auto* q = symbol_named<SymbolEnum>(unit, KIND_SymbolEnum, "Q");
    ASSERT_NE(q, nullptr);
    // "P + 1" is kept as an operator with its operands and is not evaluated. The first operand
    // must refer to the enumerator P, which was already declared while the list was still open.
    auto* sum = static_cast<ExpressionComplex*>(q->enumValue->value);
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->kind, KIND_ExpressionComplex);
    ASSERT_NE(sum->operand, nullptr);
    ASSERT_EQ(sum->operand->kind, KIND_ExpressionSymbol);
    EXPECT_EQ(static_cast<ExpressionSymbol*>(sum->operand)->symbol,
              symbol_named<SymbolEnum>(unit, KIND_SymbolEnum, "P"));
}

TEST(DeclStruct, DesignatorsSelectMembersOfTheLastStruct) {
    ParsedModel parsed = parse_c_source("struct P { int x, y; } p = { .y = 2 };\n"
                                        "typedef struct P T;\nT t = { .x = 1 };\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    ScopeTranslationUnit* unit = unit_of(parsed.global(), "test.c");
    TypeStructured* type = tagged_struct(unit, "P");
    ASSERT_NE(type, nullptr);
    SymbolField* y = symbol_named<SymbolField>(type->scopeStructure, KIND_SymbolField, "y");

    // The symbol of the member in "{ .m = v }", through its operators.
    auto designated_symbol = [&](const char* name, Symbol** member) {
        auto* symbol = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, name);
        ASSERT_NE(symbol, nullptr);
        auto* definition = static_cast<InstructionDefinition*>(symbol->instruction);
        ASSERT_NE(definition, nullptr);
        ASSERT_EQ(definition->kind, KIND_InstructionDefinition);
        // An initializer is a tree of operators: the braces are a FunctionCompoundInit whose first
        // operand is a FunctionDesignatedInit, whose first operand is a FunctionSelect, which
        // holds the member. Each level is checked before the next cast relies on it.
        auto* list = static_cast<ExpressionComplex*>(definition->initialization);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->function, model_builtins.FunctionCompoundInit);
        auto* element = static_cast<ExpressionComplex*>(list->operand);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->function, model_builtins.FunctionDesignatedInit);
        auto* select = static_cast<ExpressionComplex*>(element->operand);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->function, model_builtins.FunctionSelect);
        ASSERT_NE(select->operand, nullptr);
        *member = static_cast<ExpressionSymbol*>(select->operand)->symbol;
    };
    Symbol* member = nullptr;
    designated_symbol("p", &member);
    EXPECT_EQ(member, y);
    // A typedef name as specifier sets no struct to look in.
    member = y;
    // member was set to y beforehand, so a null afterwards was really read from the model and is
    // not left over from the start.
    designated_symbol("t", &member);
    EXPECT_EQ(member, nullptr);
}

TEST(DeclStruct, InitDeclaratorsStandAtTheirEqualsSignOrName) {
    ParsedModel parsed = parse_c_source("int a\n  = 1,\n  b;\n");
    EXPECT_EQ(parsed.syntax_errors, 0) << parsed.messages;
    auto* a = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "a");
    auto* b = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->instruction, nullptr);
    ASSERT_NE(b->instruction, nullptr);
    EXPECT_EQ(a->instruction->kind, KIND_InstructionDefinition);
    EXPECT_EQ(Origin_get_line(a->instruction), 2u);
    EXPECT_EQ(b->instruction->kind, KIND_InstructionTentativeDefinition);
    EXPECT_EQ(Origin_get_line(b->instruction), 3u);
    // One declaration: its statements form one ring.
    EXPECT_EQ(a->instruction->sameInstruction, b->instruction);
    EXPECT_EQ(b->instruction->sameInstruction, a->instruction);
}

TEST(DeclStruct, AsmLabelsAndAttributesLeaveNothing) {
    ParsedModel parsed = parse_c_source("int x asm(\"real_x\") __attribute__((aligned(8), unused)) = 3;\n"
                                        "int y 5;\n",
                                        "gnu");
    auto* x = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "x");
    ASSERT_NE(x, nullptr);
    auto* definition = static_cast<InstructionDefinition*>(x->instruction);
    ASSERT_NE(definition, nullptr);
    ASSERT_EQ(definition->kind, KIND_InstructionDefinition);
    ASSERT_NE(definition->initialization, nullptr);
    // The constant 3 comes after the label and the attribute, so finding it shows that both were
    // read past without cutting the initializer off.
    EXPECT_EQ(definition->initialization->kind, KIND_ExpressionConstant);
    // An initializer without '=' is dropped.
    auto* y = symbol_named<SymbolVariable>(parsed.global(), KIND_SymbolVariable, "y");
    ASSERT_NE(y, nullptr);
    ASSERT_NE(y->instruction, nullptr);
    // y still gets its symbol and statement, but the 5 must not turn it into a definition.
    EXPECT_NE(y->instruction->kind, KIND_InstructionDefinition);
}

} // namespace
