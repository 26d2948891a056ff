/*
 * Checks what model_create puts into a new model and that model_destroy takes it all out again.
 * The first test compares the two built-in lists with model_operators and model_builtin_types; a
 * later one compares them with names and numbers spelled out here, so an edit to a table alone is
 * caught. Both lists grow at the front, so expected entries are read from the end of each table.
 * The last test maps the kind numbers of nine families to class names and needs no model. The
 * others share the global model_builtins, so each destroys its model before it ends.
 */
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/model_object.h"
#include "model/tcl_constants.h"

namespace fen {
namespace {

TEST(ModelCreate, FixedContentInItsOrder) {
    // Counted before model_create, so the checks below measure growth from here and do not depend
    // on objects that already exist.
    int64_t live = test::model_live_objects();
    model_create();
    Application* app = model_builtins.application;
    ScopeGlobal* global = model_builtins.scope_global;
    // The application and its global scope point at each other, so either can be reached from the
    // other.
    EXPECT_EQ(app->scopeGlobal, global);
    EXPECT_EQ(global->application, app);

    std::vector<void*> functions;
    Scope_foreach_functionDef(global, test::collect_into, &functions);
    // A fatal check, because the loop indexes with 49 - i: a 51st element would wrap that unsigned
    // index far past the table.
    ASSERT_EQ(functions.size(), 50u);
    for (size_t i = 0; i < functions.size(); ++i) {
        auto* function = static_cast<Function*>(functions[i]);
        // functions[0] is the operator made last, model_operators[49], and functions[49] is the
        // first one, model_operators[0].
        EXPECT_EQ(function->kind, model_operators[49 - i].kind);
        // The slot is a pointer to a member of model_builtins, so this compares identity: the
        // listed object is the very one that users reach by name.
        EXPECT_EQ(function, model_builtins.*model_operators[49 - i].slot);
        EXPECT_EQ(function->definedIn, global);
        // A built-in operator has no type, symbol or scope of its own, so code that walks
        // functions has to accept null in these three fields.
        EXPECT_EQ(function->typeFunction, nullptr);
        EXPECT_EQ(function->symbol, nullptr);
        EXPECT_EQ(function->scopeFunction, nullptr);
        // Each operator has its own class, so the test asks for descent from CLASS_FunctionBuiltin
        // rather than for an equal code.
        EXPECT_TRUE(model_class_is_a(Function_class_of(function), CLASS_FunctionBuiltin));
    }

    std::vector<void*> types;
    Application_foreach_type(app, test::collect_into, &types);
    // Fatal for the same reason as above: 10 - i is a valid index only while the list holds at
    // most 11 types.
    ASSERT_EQ(types.size(), 11u);
    for (size_t i = 0; i < types.size(); ++i) {
        auto* type = static_cast<Type*>(types[i]);
        EXPECT_EQ(type, model_builtins.*model_builtin_types[10 - i].slot);
        EXPECT_EQ(type->kind, model_builtin_types[10 - i].kind);
        EXPECT_EQ(Origin_get_line(type), 0u);
        EXPECT_EQ(Origin_get_file_handle(type), 0u);
    }
    EXPECT_EQ(app->file, nullptr);
    EXPECT_EQ(app->instruction, nullptr);
    EXPECT_EQ(app->label, nullptr);
    EXPECT_EQ(app->expression, nullptr);
    // The 2 are the application and the global scope, so a new model adds 63 counted objects in
    // all.
    EXPECT_EQ(test::model_live_objects(), live + 2 + 50 + 11);

    model_destroy();
    EXPECT_EQ(test::model_live_objects(), live);
    // Destroying the model also clears the slots, so no name in model_builtins is left pointing at
    // a freed object.
    for (const BuiltinOperator& op : model_operators) EXPECT_EQ(model_builtins.*op.slot, nullptr);
    for (const BuiltinType& type : model_builtin_types) EXPECT_EQ(model_builtins.*type.slot, nullptr);
}

TEST(ModelCreate, EachModelHasFreshSingletons) {
    int64_t live = test::model_live_objects();
    // Three rounds in one process show that nothing carries over: a leak or a singleton kept from
    // an earlier round would shift the count in the next.
    for (int round = 0; round < 3; ++round) {
        model_create();
        rule_init_tcl_constants();
        test::build_file("a.c");
        // The last 1 is the file built just above. The constants add nothing to the count,
        // although they were set up while the model was alive.
        EXPECT_EQ(test::model_live_objects(), live + 2 + 50 + 11 + 1);
        model_destroy();
        rule_free_tcl_constants();
        EXPECT_EQ(test::model_live_objects(), live);
    }
    // The third round has already destroyed its model, so this call finds none. It has to accept
    // that and leave the application slot null.
    model_destroy();
    EXPECT_EQ(model_builtins.application, nullptr);
}

// The fixed content as the model's users rely on it, written out here rather
// than read from the tables under test.
struct NamedKind {
    // Compared as text with the name in class_info, so the expectation does not depend on the
    // numeric class codes.
    const char* name;
    // Counts from 1 within one family and says nothing about creation order.
    uint32_t kind;
};

// Creation order and kind order differ: FunctionSub is made second but has kind 4. The 50 entries
// cover kinds 1 to 52 without 50 and 51, which belong to FunctionMacro and FunctionBuiltout;
// model_create makes no function of those two kinds.
const NamedKind OperatorsInCreationOrder[] = {{"FunctionAdd", 1},         {"FunctionSub", 4},
                                              {"FunctionMul", 2},         {"FunctionDiv", 3},
                                              {"FunctionMod", 6},         {"FunctionLsh", 12},
                                              {"FunctionRsh", 13},        {"FunctionLe", 17},
                                              {"FunctionGe", 19},         {"FunctionLt", 18},
                                              {"FunctionGt", 20},         {"FunctionEq", 21},
                                              {"FunctionNe", 22},         {"FunctionBand", 9},
                                              {"FunctionBor", 10},        {"FunctionBxor", 11},
                                              {"FunctionAnd", 14},        {"FunctionOr", 15},
                                              {"FunctionTernary", 42},    {"FunctionAssign", 23},
                                              {"FunctionAddAssign", 24},  {"FunctionSubAssign", 25},
                                              {"FunctionBandAssign", 33}, {"FunctionBorAssign", 34},
                                              {"FunctionMulAssign", 26},  {"FunctionDivAssign", 27},
                                              {"FunctionModAssign", 28},  {"FunctionBxorAssign", 35},
                                              {"FunctionLshAssign", 37},  {"FunctionRshAssign", 36},
                                              {"FunctionCast", 39},       {"FunctionSizeof", 38},
                                              {"FunctionRef", 41},        {"FunctionPostInc", 29},
                                              {"FunctionPostDec", 31},    {"FunctionAddress", 40},
                                              {"FunctionMinus", 5},       {"FunctionPlus", 7},
                                              {"FunctionPreInc", 30},     {"FunctionPreDec", 32},
                                              {"FunctionBnot", 8},        {"FunctionNot", 16},
                                              {"FunctionIndex", 43},      {"FunctionSequence", 47},
                                              {"FunctionSelect", 44},     {"FunctionPointerSelect", 45},
                                              {"FunctionCall", 46},       {"FunctionCompoundInit", 48},
                                              {"FunctionAlignof", 49},    {"FunctionDesignatedInit", 52}};

// Here too the order is that of creation, not of kind: TypeUnsignedInt comes second but has kind
// 6.
const char* const BuiltinTypesInCreationOrder[] = {
    "TypeInt",    "TypeUnsignedInt", "TypeLong",       "TypeUnsignedLong", "TypeLongLong", "TypeUnsignedLongLong",
    "TypeDouble", "TypeFloat",       "TypeLongDouble", "TypeChar",         "TypeVararg"};

// A code beyond the range gives "?", which equals no expected name, so a bad code shows up as a
// failed comparison instead of a read outside the table.
const char* class_name(uint32_t code) {
    return code <= CLASS_COUNT ? class_info[code].name : "?";
}

TEST(ModelCreate, FixedContentIsPinned) {
    model_create();
    std::vector<void*> functions;
    Scope_foreach_functionDef(model_builtins.scope_global, test::collect_into, &functions);
    ASSERT_EQ(functions.size(), std::size(OperatorsInCreationOrder));
    // Push-front: the list runs from the last made to the first.
    for (size_t i = 0; i < functions.size(); ++i) {
        // With 50 functions, i = 0 gives index 49, FunctionDesignatedInit with kind 52, and i = 49
        // gives index 0, FunctionAdd with kind 1.
        const NamedKind& expected = OperatorsInCreationOrder[functions.size() - 1 - i];
        auto* function = static_cast<Function*>(functions[i]);
        // Class and kind are stored apart, so both are checked: a renumbered kind would leave the
        // class name correct.
        EXPECT_STREQ(class_name(Function_class_of(function)), expected.name);
        EXPECT_EQ(function->kind, expected.kind) << expected.name;
    }
    std::vector<void*> types;
    Application_foreach_type(model_builtins.application, test::collect_into, &types);
    ASSERT_EQ(types.size(), std::size(BuiltinTypesInCreationOrder));
    // types[0] has to be TypeVararg, made last, and types[10] TypeInt, made first.
    for (size_t i = 0; i < types.size(); ++i)
        EXPECT_STREQ(class_name(Type_class_of(types[i])), BuiltinTypesInCreationOrder[types.size() - 1 - i]);
    model_destroy();
}

// Pins the numbering itself. Inserting or moving a kind shifts the ones after it and fails here,
// even for classes that model_create never instantiates.
TEST(ModelKinds, EveryFamilyMapsItsKindsToItsClasses) {
    const struct {
        const KindClassTable* table;
        // Position carries the meaning: the entry at index n belongs to kind n + 1. In the
        // function family index 3 is FunctionSub, kind 4, which agrees with the creation table
        // above.
        std::vector<const char*> classes; // by kind, from 1
    } families[] = {
        {&Instruction_kind_class_table,
         {"InstructionBreak", "InstructionContinue", "InstructionGoto", "InstructionExpression", "InstructionFor",
          "InstructionDoWhile", "InstructionIf", "InstructionReturn", "InstructionSwitch", "InstructionWhile",
          "InstructionBlock", "InstructionDeclaration", "InstructionDefinition", "InstructionTentativeDefinition"}},
        {&Label_kind_class_table, {"LabelCase", "LabelIdent", "LabelDefault"}},
        {&Scope_kind_class_table,
         {"ScopeFunction", "ScopeGlobal", "ScopeBlock", "ScopeTranslationUnit", "ScopeStructure"}},
        {&Type_kind_class_table,
         {"TypeInt",
          "TypeDouble",
          "TypeFloat",
          "TypeVoid",
          "TypeLongDouble",
          "TypeUnsignedInt",
          "TypeShort",
          "TypeUnsignedShort",
          "TypeLong",
          "TypeUnsignedLong",
          "TypeChar",
          "TypeSignedChar",
          "TypeUnsignedChar",
          "TypeArray",
          "TypePointer",
          "TypeSymbol",
          "TypeUnion",
          "TypeStruct",
          "TypeEnum",
          "TypeMeta",
          "TypeFunction",
          "TypeVararg",
          "TypeTypeof",
          "TypeBool",
          "TypeFloatComplex",
          "TypeDoubleComplex",
          "TypeLongDoubleComplex",
          "TypeFloatImaginary",
          "TypeDoubleImaginary",
          "TypeLongDoubleImaginary",
          "TypeLongLong",
          "TypeUnsignedLongLong"}},
        {&Function_kind_class_table,
         {"FunctionAdd",
          "FunctionMul",
          "FunctionDiv",
          "FunctionSub",
          "FunctionMinus",
          "FunctionMod",
          "FunctionPlus",
          "FunctionBnot",
          "FunctionBand",
          "FunctionBor",
          "FunctionBxor",
          "FunctionLsh",
          "FunctionRsh",
          "FunctionAnd",
          "FunctionOr",
          "FunctionNot",
          "FunctionLe",
          "FunctionLt",
          "FunctionGe",
          "FunctionGt",
          "FunctionEq",
          "FunctionNe",
          "FunctionAssign",
          "FunctionAddAssign",
          "FunctionSubAssign",
          "FunctionMulAssign",
          "FunctionDivAssign",
          "FunctionModAssign",
          "FunctionPostInc",
          "FunctionPreInc",
          "FunctionPostDec",
          "FunctionPreDec",
          "FunctionBandAssign",
          "FunctionBorAssign",
          "FunctionBxorAssign",
          "FunctionRshAssign",
          "FunctionLshAssign",
          "FunctionSizeof",
          "FunctionCast",
          "FunctionAddress",
          "FunctionRef",
          "FunctionTernary",
          "FunctionIndex",
          "FunctionSelect",
          "FunctionPointerSelect",
          "FunctionCall",
          "FunctionSequence",
          "FunctionCompoundInit",
          "FunctionAlignof",
          "FunctionMacro",
          "FunctionBuiltout",
          "FunctionDesignatedInit"}},
        {&Expression_kind_class_table,
         {"ExpressionComplex", "ExpressionConstant", "ExpressionSymbol", "ExpressionType", "ExpressionInstruction"}},
        {&Symbol_kind_class_table,
         {"SymbolTag", "SymbolEnum", "SymbolFunction", "SymbolMacro", "SymbolVariable", "SymbolLabel", "SymbolType",
          "SymbolField"}},
        {&Qualifier_kind_class_table, {"QualifierConst", "QualifierVolatile", "QualifierRestrict"}},
        {&TypeField_kind_class_table, {"TypeField", "TypeBitField"}},
    };
    for (const auto& family : families) {
        // The sizes must match before the lookups, so that a kind added to a table without a name
        // here is reported. The first class name tells which family failed.
        ASSERT_EQ(family.table->count, family.classes.size()) << family.classes[0];
        for (uint32_t kind = 1; kind <= family.classes.size(); ++kind)
            EXPECT_STREQ(class_name(kind_class_lookup(family.table, kind)), family.classes[kind - 1]) << kind;
    }
}

} // namespace
} // namespace fen
