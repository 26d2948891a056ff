// The type builders of declarations on a fresh model: builtin types from
// specifier bits, qualifiers and relay copies, declarator chains.
#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/declarator.h"
#include "parsing/scope.h"
#include "parsing/type_name.h"
#include "parsing/type_qualify.h"
#include "parsing/type_spec.h"

namespace fen {
namespace {

// Checks the functions that turn specifier bits, qualifier lists and declarator levels into model
// types. SetUp opens a translation unit on t.c and TearDown closes it, so each test starts with a
// fresh unit. The two static helpers flatten linked lists into vectors, which lets a test compare
// content and order in one step. Declarator tests build a Variable holder level by level and
// inspect its type chain; the test then releases the holder itself, unless it was handed to
// type_name_from_declarator.
class DeclTypesTest : public testing::Test {
protected:
    void SetUp() override {
        file = test::build_file("t.c");
        unit_begin(file);
    }
    void TearDown() override { unit_end(); }

    // Follows next_qualifier from the head, so the vector shows list order, and a type without
    // qualifiers gives an empty vector.
    static std::vector<uint32_t> qualifier_kinds(Type* type) {
        std::vector<uint32_t> kinds;
        for (Qualifier* q = Type_get_qualifier(type); q != nullptr; q = q->next_qualifier) kinds.push_back(q->kind);
        return kinds;
    }
    // The cast is unchecked, so the caller must pass a TypeFunction. Only parameters that have a
    // cell appear here, which can be fewer than the arity.
    static std::vector<Type*> parameters(Type* type) {
        std::vector<Type*> types;
        for (TypeParameter* cell = static_cast<TypeFunction*>(type)->parameter; cell != nullptr; cell = cell->next)
            types.push_back(cell->type);
        return types;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives both
    // unit_begin and unit_end.
    test::ModelSession session;
    File* file = nullptr;
};

// The flag has a separate getter for each type class, so the kind selects the getter. The fallback
// of -1 cannot be mistaken for a flag of 0 or 1. A new table row whose kind has a flag needs a
// case here, or it will read as -1.
int32_t implicit_flag(Type* type) {
    switch (type->kind) {
    case KIND_TypeInt: return TypeInt_get_implicit(static_cast<TypeInt*>(type));
    case KIND_TypeUnsignedInt: return TypeUnsignedInt_get_implicit(static_cast<TypeUnsignedInt*>(type));
    case KIND_TypeLongLong: return TypeLongLong_get_implicit(static_cast<TypeLongLong*>(type));
    case KIND_TypeUnsignedShort: return TypeUnsignedShort_get_implicit(static_cast<TypeUnsignedShort*>(type));
    default: return -1; // the type has no implicit flag
    }
}

TEST_F(DeclTypesTest, SpecifierBitsNameTheFirstMatchingBuiltinType) {
    struct Case {
        uint32_t first, second; // two sets merged, as a specifier and its reserve
        uint32_t kind;
        int32_t implicit;
    };
    // The flag tells whether int was written. With SPEC_LONG in both sets the type is long long;
    // SPEC_INT in the second set makes the flag 0, and without it the flag is 1. A lone
    // SPEC_UNSIGNED likewise gives an unsigned int with flag 1.
    const Case cases[] = {
        {SPEC_LONG, SPEC_LONG | SPEC_INT, KIND_TypeLongLong, 0},
        {SPEC_LONG, SPEC_LONG, KIND_TypeLongLong, 1},
        {SPEC_UNSIGNED, 0, KIND_TypeUnsignedInt, 1},
        {SPEC_SIGNED, SPEC_CHAR, KIND_TypeSignedChar, -1},
        {SPEC_UNSIGNED, SPEC_SHORT | SPEC_INT, KIND_TypeUnsignedShort, 0},
        {SPEC_LONG, SPEC_DOUBLE | SPEC_COMPLEX, KIND_TypeLongDoubleComplex, -1},
        {SPEC_FLOAT, SPEC_IMAGINARY, KIND_TypeFloatImaginary, -1},
        {SPEC_COMPLEX, 0, KIND_TypeInt, 1}, // no row before the integers matches
        {SPEC_INT, 0, KIND_TypeInt, 0},
        {SPEC_BOOL, 0, KIND_TypeBool, -1},
        {SPEC_VOID, 0, KIND_TypeVoid, -1},
    };
    for (const Case& c : cases) {
        Type* type = type_from_specifiers(nullptr, c.first, nullptr, c.second, nullptr);
        // A null type must end the test here, because the next checks read through the pointer.
        ASSERT_NE(type, nullptr) << c.first << "+" << c.second;
        EXPECT_EQ(type->kind, c.kind) << c.first << "+" << c.second;
        EXPECT_EQ(implicit_flag(type), c.implicit) << c.first << "+" << c.second;
        EXPECT_EQ(session.application()->type, type) << "a new type in front of the Application's types";
    }
}

TEST_F(DeclTypesTest, EverySpecifierListMakesItsOwnTypeAndWordsWithoutBitsMakeNone) {
    Type* a = type_from_specifiers(nullptr, SPEC_INT, nullptr, 0, nullptr);
    Type* b = type_from_specifiers(nullptr, SPEC_INT, nullptr, 0, nullptr);
    // Qualifiers hang on the type object itself, so two lists with the same words need two
    // objects; otherwise a const on one declaration would show up on the other.
    EXPECT_NE(a, b);
    EXPECT_EQ(type_from_specifiers(nullptr, 0, nullptr, 0, nullptr), nullptr);
    uint32_t merged = 0;
    // Both sets hold SPEC_LONG, and a plain OR would lose the second one, so the merge adds
    // SPEC_LONG_LONG. The type passed as the last argument is handed back as it is, although the
    // bits alone would name long long.
    EXPECT_EQ(type_from_specifiers(&merged, SPEC_LONG, nullptr, SPEC_LONG, a), a);
    EXPECT_EQ(merged, SPEC_LONG | SPEC_LONG_LONG);
}

TEST_F(DeclTypesTest, QualifierBitsQualifyTheTypeInSourceOrder) {
    uint32_t bits = 0;
    Qualifier* list = qualifier_list_link(QualifierConst_new(), QualifierVolatile_new());
    // With null as the last argument the result is null as well, and the effect is in bits:
    // SPEC_INT is joined by one bit for each qualifier of the list.
    EXPECT_EQ(specifier_add_qualifiers(&bits, list, SPEC_INT, nullptr), nullptr);
    EXPECT_EQ(bits, SPEC_INT | SPEC_CONST | SPEC_VOLATILE);
    // Only the bits are passed on here, so the const and volatile found on the type below come
    // from them and not from the list.
    Type* type = type_from_specifiers(nullptr, bits, nullptr, 0, nullptr);
    EXPECT_EQ(type->kind, KIND_TypeInt);
    EXPECT_EQ(qualifier_kinds(type), (std::vector<uint32_t>{KIND_QualifierConst, KIND_QualifierVolatile}));
    // Qualifiers alone give an implicit int that carries them.
    Type* implicit = type_apply_qualifiers(QualifierConst_new(), nullptr);
    EXPECT_EQ(implicit_flag(implicit), 1);
    EXPECT_EQ(qualifier_kinds(implicit), (std::vector<uint32_t>{KIND_QualifierConst}));
}

TEST_F(DeclTypesTest, ADefiningStructIsQualifiedThroughARelayCopy) {
    TypeStruct* defining = TypeStruct_new();
    Application_add_type(session.application(), defining);
    // Qualifying the defining struct in place would make its other uses const too. The result is
    // therefore a separate type with reference set to 1 that leads back to the defining one, whose
    // own qualifier list stays empty.
    Type* copy = type_apply_qualifiers(QualifierConst_new(), defining);
    ASSERT_NE(copy, defining);
    EXPECT_EQ(copy->kind, KIND_TypeStruct);
    EXPECT_EQ(static_cast<TypeTagged*>(copy)->reference, 1u);
    EXPECT_EQ(TypeTagged_get_defining(static_cast<TypeTagged*>(copy)), defining);
    EXPECT_EQ(Type_get_qualifier(defining), nullptr);
    EXPECT_EQ(session.application()->relayType, copy);
    EXPECT_EQ(session.application()->type, defining) << "the copy is not in the type list";
    // A copy is qualified itself.
    EXPECT_EQ(type_apply_qualifiers(QualifierVolatile_new(), copy), copy);
    // A later qualifier goes in front of those already there: volatile was applied after const and
    // is listed before it.
    EXPECT_EQ(qualifier_kinds(copy), (std::vector<uint32_t>{KIND_QualifierVolatile, KIND_QualifierConst}));
}

TEST_F(DeclTypesTest, DeepQualifiersReachTheInnermostBase) {
    // Starting from null gives a declarator without a name. The array is added first and the
    // pointer goes under it, so the chain reads array, then pointer.
    Variable* holder = declarator_add_pointer(declarator_add_array(nullptr, nullptr, file, 1), file, 1);
    Type* chain = type_name_from_declarator(nullptr, holder);
    // No base type was given, so the int at the end of the chain is an implicit one. The const has
    // to pass the array and the pointer and land on that int: the elements are pointers to const
    // int, not const pointers.
    Type* type = type_apply_qualifiers_deep(QualifierConst_new(), chain);
    ASSERT_EQ(type->kind, KIND_TypeArray);
    Type* pointer = static_cast<TypeArray*>(type)->type;
    ASSERT_EQ(pointer->kind, KIND_TypePointer);
    Type* base = static_cast<TypePointer*>(pointer)->type;
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(implicit_flag(base), 1);
    EXPECT_EQ(qualifier_kinds(base), (std::vector<uint32_t>{KIND_QualifierConst}));
    EXPECT_EQ(Type_get_qualifier(pointer), nullptr);
}

TEST_F(DeclTypesTest, DerivedLevelsFillTheInnermostFreeSlot) {
    Type* base = type_from_specifiers(nullptr, SPEC_INT, nullptr, 0, nullptr);
    // int *p[3]: the array of the name comes first, the pointer goes under it.
    Variable* p = declarator_from_identifier("p", file, 4);
    p = declarator_add_array(p, nullptr, file, 4);
    p = declarator_add_pointer(p, file, 4);
    ASSERT_NE(declarator_symbol(p), nullptr);
    EXPECT_STREQ(Symbol_get_name_string(declarator_symbol(p)), "p");
    // The base goes into the one open slot, under the pointer, and the head of the chain comes
    // back. Read from the head, the result is array, pointer, int.
    Type* chain = declarator_set_base_type(base, p->type);
    ASSERT_EQ(chain->kind, KIND_TypeArray);
    Type* element = static_cast<TypeArray*>(chain)->type;
    ASSERT_EQ(element->kind, KIND_TypePointer);
    EXPECT_EQ(static_cast<TypePointer*>(element)->type, base);
    // A chain ended by another type takes no base.
    EXPECT_EQ(declarator_set_base_type(base, base), base);
    // A declarator without derived levels, as in int x, has no chain at all, so the base itself is
    // the whole type.
    EXPECT_EQ(declarator_set_base_type(base, nullptr), base);
    declarator_release(p);
}

TEST_F(DeclTypesTest, QualifiedPointerCarriesItsOwnQualifiers) {
    // int * const * p: p is a pointer to a const pointer.
    Variable* p = declarator_add_qualified_pointer(declarator_from_identifier("p", file, 1), nullptr, file, 1);
    // The star nearest the name is added first and each later one goes under it. The const given
    // with this second star therefore belongs to the inner pointer, and the pointer that is the
    // type of p stays unqualified.
    p = declarator_add_qualified_pointer(p, QualifierConst_new(), file, 1);
    ASSERT_EQ(p->type->kind, KIND_TypePointer);
    EXPECT_EQ(Type_get_qualifier(p->type), nullptr);
    Type* inner = static_cast<TypePointer*>(p->type)->type;
    ASSERT_EQ(inner->kind, KIND_TypePointer);
    EXPECT_EQ(qualifier_kinds(inner), (std::vector<uint32_t>{KIND_QualifierConst}));
    declarator_release(p);
}

TEST_F(DeclTypesTest, FunctionLevelsCountParametersAndKeepThemOnlyOnTheName) {
    Type* void_type = type_from_specifiers(nullptr, SPEC_VOID, nullptr, 0, nullptr);
    Type* int_type = type_from_specifiers(nullptr, SPEC_INT, nullptr, 0, nullptr);
    struct Case {
        std::vector<Type*> parameter_types; // nullptr: an old-style identifier
        int32_t arity;
        size_t typed;
    };
    // A lone void means no parameters: arity 0, yet it still has its one typed cell. Two old-style
    // identifiers count as arity 2 but leave no cells, since they have no types. Void next to
    // another parameter is counted like the rest, so int and void give arity 2 and two cells.
    const Case cases[] = {
        {{void_type}, 0, 1},
        {{}, 0, 0},
        {{nullptr, nullptr}, 2, 0},
        {{int_type, void_type}, 2, 2},
    };
    for (const Case& c : cases) {
        Variable* list = nullptr;
        for (Type* type : c.parameter_types)
            list = declarator_list_link(list,
                                        parameter_declarator_set_type(declarator_from_identifier("a", file, 2), type));
        Variable* f = declarator_add_function(declarator_from_identifier("f", file, 2), list, file, 2);
        ASSERT_EQ(f->type->kind, KIND_TypeFunction);
        auto* function = static_cast<TypeFunction*>(f->type);
        EXPECT_EQ(TypeFunction_get_arity(function), c.arity);
        EXPECT_EQ(parameters(function).size(), c.typed);
        EXPECT_EQ(TypeFunction_get_paramDecls(function), list);
        // Takes the declarator list off the type and returns 1; the typed cells were checked
        // before. The local list must not be used after this call.
        EXPECT_EQ(type_free_param_decls(function), 1);
        EXPECT_EQ(TypeFunction_get_paramDecls(function), nullptr);
        declarator_release(f);
    }
    // Parameters without names start from a null declarator, and the holder that comes back
    // carries just the type.
    Variable* list = declarator_list_link(parameter_declarator_set_type(nullptr, int_type),
                                          parameter_declarator_set_type(nullptr, void_type));
    Variable* f = declarator_add_function(nullptr, list, file, 3);
    EXPECT_EQ(parameters(f->type), (std::vector<Type*>{int_type, void_type})) << "source order";
    declarator_release(f);
    // (*fp)(int a): the function level under the pointer keeps no parameter.
    Variable* a = parameter_declarator_set_type(declarator_from_identifier("a", file, 5), int_type);
    // The pointer is added to the name first, so the function level goes under it and is not the
    // first level of fp. In C only a declarator whose first level is a function can start a
    // definition, which is where parameter names matter.
    Variable* fp = declarator_add_pointer(declarator_from_identifier("fp", file, 5), file, 5);
    fp = declarator_add_function(fp, a, file, 5);
    Type* pointed = static_cast<TypePointer*>(fp->type)->type;
    ASSERT_EQ(pointed->kind, KIND_TypeFunction);
    EXPECT_EQ(TypeFunction_get_paramDecls(static_cast<TypeFunction*>(pointed)), nullptr);
    declarator_release(fp);
}

TEST_F(DeclTypesTest, EllipsisParameterHasTheVarargTypeAndAnUnnamedSymbol) {
    Variable* holder = ellipsis_parameter_new(file, 7);
    EXPECT_EQ(holder->type, model_builtins.TypeVararg);
    // An ellipsis has no name, but its holder still gets a symbol, because the symbol records the
    // source line, 7 here. The name reads as null, not as an empty string.
    ASSERT_NE(declarator_symbol(holder), nullptr);
    EXPECT_EQ(Symbol_get_name_string(declarator_symbol(holder)), nullptr);
    EXPECT_EQ(Origin_get_line(declarator_symbol(holder)), 7u);
    declarator_release(holder);
}

} // namespace
} // namespace fen
