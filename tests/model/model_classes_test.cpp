/*
 * Tests the class list and the life cycle of model objects: codes and kinds, pool sizes, deletion
 * through families and owners, and the handles that stand for files. Leaks and early deletes are
 * found by comparing the number of live objects with a count taken earlier in the same test.
 * Deletion goes by the kind stored in an object, so several tests hand an object to the delete
 * function of a related class. File tests first use up the free slots left by earlier ones,
 * because the handle table outlives a session.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/model_builder.h"
#include "model/model_object.h"
#include "model/tcl_constants.h"

namespace fen {
namespace {

using test::ModelSession;

TEST(ModelClasses, CodesAreSortedPositionsAndTotalsHold) {
    int concrete = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        if (code > 1) {
            // Strictly ascending names mean that no name occurs twice and that a code is the
            // position of its name in the sorted list.
            EXPECT_LT(std::strcmp(class_info[code - 1].name, class_info[code].name), 0);
        }
        concrete += class_info[code].abstract ? 0 : 1;
    }
    EXPECT_EQ(CLASS_COUNT, 146u);
    // Leaves 146 - 130 = 16 abstract classes.
    EXPECT_EQ(concrete, 130);
    struct Named {
        uint32_t code;
        uint32_t expected;
    };
    // Fixed points spread over the list. Inserting a class shifts all codes behind its name by
    // one, so these fail from that point on. The first entry spells out Named because the compiler
    // needs it to find the type of the bare ones.
    for (Named n : {Named{CLASS_Application, 1},   {CLASS_Expression, 4},       {CLASS_ExpressionSimple, 8},
                    {CLASS_Function, 13},          {CLASS_FunctionBuiltin, 25}, {CLASS_Instruction, 67},
                    {CLASS_InstructionSymbol, 80}, {CLASS_Label, 83},           {CLASS_Origin, 87},
                    {CLASS_Qualifier, 88},         {CLASS_Scope, 92},           {CLASS_Symbol, 98},
                    {CLASS_SymbolFunction, 101},   {CLASS_SymbolObject, 104},   {CLASS_Type, 108},
                    {CLASS_TypeBuiltIn, 112},      {CLASS_TypeField, 118},      {CLASS_TypeStructured, 134},
                    {CLASS_TypeTagged, 136},       {CLASS_Variable, 146}})
        EXPECT_EQ(n.code, n.expected);
}

// Every concrete object's kind leads back to its own class through its family's table.
TEST(ModelClasses, KindOfEveryConcreteClassMapsBackToItsCode) {
    ModelSession session;
    int hooked = 0;
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        const ClassInfo& info = class_info[code];
        hooked += info.hooked ? 1 : 0;
        // Abstract classes have no objects, and a class without a kinds table has no kind to look
        // up.
        if (info.abstract || !info.kinds) continue;
        void* object = model_object_new(code);
        ASSERT_NE(object, nullptr) << info.name;
        uint32_t kind = info.kind_of(object);
        EXPECT_EQ(kind, info.kind) << info.name;
        // The kind is only meaningful together with its family's table, so the lookup takes both
        // and must return the code we started from.
        EXPECT_EQ(kind_class_lookup(info.kinds, kind), code) << info.name;
        // Climbs to the root and asks each hooked base which class the object has. The answer must
        // be the concrete class at all levels, not the next one down.
        for (uint32_t base = info.base; base; base = class_info[base].base) {
            if (class_info[base].hooked) {
                EXPECT_EQ(model_object_class(object, base), code) << info.name;
            }
        }
        model_object_delete(object, code);
    }
    EXPECT_EQ(hooked, 17);
    // Fields and bit fields are told apart by kind alone, here through the plain TypeField
    // functions, including the delete.
    TypeBitField* bit_field = TypeBitField_new();
    EXPECT_EQ(bit_field->kind, KIND_TypeBitField);
    EXPECT_EQ(TypeField_class_of(bit_field), CLASS_TypeBitField);
    TypeField_delete(bit_field);
}

TEST(ModelClasses, PoolBlockSizesFollowTheClassList) {
    struct Pool {
        const char* name;
        int32_t per_block;
    };
    // Names a selection of classes for each block size. For sizes 16 and 512 it is the full set,
    // which the totals below depend on.
    const Pool special[] = {
        {"Application", 1},
        {"ScopeGlobal", 1},
        {"TypeVararg", 1},
        {"FunctionAdd", 1},
        {"FunctionDesignatedInit", 1},
        {"ExpressionInstruction", 16},
        {"InstructionGoto", 16},
        {"LabelIdent", 16},
        {"SymbolFunction", 16},
        {"SymbolLabel", 16},
        {"TypeMeta", 16},
        {"TypeTypeof", 16},
        {"File", 128},
        {"ScopeTranslationUnit", 128},
        {"TypeBool", 128},
        {"TypeLongLong", 128},
        {"TypeUnsignedLongLong", 128},
        {"TypeDoubleComplex", 128},
        {"QualifierRestrict", 256},
        {"TypeBitField", 256},
        {"TypeShort", 256},
        {"TypeSignedChar", 256},
        {"TypeStruct", 512},
        {"TypeUnion", 512},
        {"TypeUnsignedChar", 512},
        {"Comment", 2048},
        {"ExpressionComplex", 4096},
        {"ExpressionSymbol", 4096},
        {"Variable", 1024},
        {"FunctionMacro", 1024},
    };
    for (const Pool& p : special) {
        for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
            if (std::string(class_info[code].name) == p.name) {
                EXPECT_EQ(class_info[code].pool->per_block, p.per_block) << p.name;
            }
        }
    }
    // Counts the sizes 1, 16, 128, 256 and 1024 in that order. The sizes 512, 2048 and 4096 fall
    // into the default branch.
    int per_size[5] = {};
    for (uint32_t code = 1; code <= CLASS_COUNT; ++code) {
        if (class_info[code].abstract) continue;
        switch (class_info[code].pool->per_block) {
        case 1: ++per_size[0]; break;
        case 16: ++per_size[1]; break;
        case 128: ++per_size[2]; break;
        case 256: ++per_size[3]; break;
        case 1024: ++per_size[4]; break;
        default: break;
        }
    }
    EXPECT_EQ(per_size[0], 53);
    EXPECT_EQ(per_size[1], 7);
    EXPECT_EQ(per_size[2], 8);
    EXPECT_EQ(per_size[3], 9);
    // The rest of the 130 concrete classes: less 53, 7, 8 and 9 counted above, three of 512, one
    // of 2048 and two of 4096, which leaves 47. A class with yet another size would make this too
    // low.
    EXPECT_EQ(per_size[4], 130 - 53 - 7 - 8 - 9 - 3 - 1 - 2);
}

TEST(ModelClasses, FamilyDeletesIgnoreKindsOutsideTheirFamily) {
    ModelSession session;
    int64_t live = test::model_live_objects();
    InstructionFor* loop = InstructionFor_new();
    InstructionSymbol_delete(reinterpret_cast<InstructionSymbol*>(loop)); // kind 5 is no declaration
    // 15 is used as a kind that Instruction_delete does not handle, so the object must survive
    // this call as well.
    loop->kind = 15;
    Instruction_delete(loop);
    // Checks both calls at once: the loop is still the one extra object.
    EXPECT_EQ(test::model_live_objects(), live + 1);
    // The kind must be restored before the delete, as it selects what is freed.
    loop->kind = KIND_InstructionFor;
    Instruction_delete(loop);
    EXPECT_EQ(test::model_live_objects(), live);
    EXPECT_EQ(Instruction_delete(nullptr), 0);

    // Every builtin kind, not only 1 to 13.
    for (uint32_t code : {CLASS_TypeBool, CLASS_TypeLongLong, CLASS_TypeUnsignedLongLong, CLASS_TypeChar}) {
        TypeBuiltIn_delete(static_cast<TypeBuiltIn*>(model_object_new(code)));
        EXPECT_EQ(test::model_live_objects(), live) << class_info[code].name;
    }
    // A macro symbol held as its base class must be freed by the base's delete function.
    SymbolFunction* macro = SymbolMacro_new();
    SymbolFunction_delete(macro);
    EXPECT_EQ(test::model_live_objects(), live);

    // A family delete leaves objects of its family's other branches alone.
    struct Outside {
        // Takes void* so that functions with different parameter types fit one table. The lambdas
        // capture nothing and therefore convert to plain function pointers.
        int32_t (*family_delete)(void*);
        uint32_t code;
    };
    const Outside outside[] = {
        {[](void* o) { return FunctionBuiltin_delete(static_cast<FunctionBuiltin*>(o)); }, CLASS_FunctionMacro},
        {[](void* o) { return TypeStructured_delete(static_cast<TypeStructured*>(o)); }, CLASS_TypeEnum},
        {[](void* o) { return TypeTagged_delete(static_cast<TypeTagged*>(o)); }, CLASS_TypePointer},
        {[](void* o) { return ExpressionSimple_delete(static_cast<ExpressionSimple*>(o)); }, CLASS_ExpressionType},
        {[](void* o) { return SymbolObject_delete(static_cast<SymbolObject*>(o)); }, CLASS_SymbolTag},
        {[](void* o) { return SymbolFunction_delete(static_cast<SymbolFunction*>(o)); }, CLASS_SymbolVariable},
    };
    for (const Outside& row : outside) {
        void* object = model_object_new(row.code);
        row.family_delete(object);
        // One more than the baseline means the object was left alone. It is then freed under its
        // own class, so the next row starts from the same count.
        EXPECT_EQ(test::model_live_objects(), live + 1) << class_info[row.code].name;
        model_object_delete(object, row.code);
    }
}

TEST(ModelClasses, DeletingTheApplicationFreesWhatItOwnsButNotRelayCopiesOrQualifiers) {
    rule_init_tcl_constants();
    // Counted before model_create, so the builtin objects must be gone as well at the end.
    int64_t live = test::model_live_objects();
    model_create();
    File* file = test::build_file("a.c");
    Comment* comment = Comment_new();
    Comment_set_lineCount(comment, 2);
    File_add_comment(file, comment);
    ScopeTranslationUnit* unit = test::build_translation_unit(model_builtins.scope_global);
    SymbolVariable* x = test::build_variable(unit, "x", model_builtins.TypeInt);
    SymbolFunction* f = test::build_function(model_builtins.scope_global, "f");
    InstructionBlock* body = ScopeFunction_get_body(Function_get_scopeFunction(f->function));
    InstructionIf* branch = test::append(body, InstructionIf_new());
    // Builds x < 3 as an operation over a reference and a constant, so that the delete has to go
    // from a statement into nested expressions.
    InstructionIf_set_condition(
        branch, test::build_operation(model_builtins.FunctionLt, test::build_reference(x), test::build_constant("3")));
    InstructionIf_set_ifTrue(branch, test::build_block(f->function->scopeFunction));
    LabelIdent* label = LabelIdent_new();
    // The label is owned by the branch and also listed by the application, which only refers to
    // it. It must be freed once.
    Instruction_link_tag(branch, label);
    Application_add_label(model_builtins.application, label);

    TypeStruct* defining = TypeStruct_new();
    TypeField* member = TypeBitField_new();
    // A length expression two levels below the type: the defining struct owns the member, and the
    // member owns its length.
    TypeBitField_set_length(static_cast<TypeBitField*>(member), test::build_constant("1"));
    TypeStructured_link_typeField(defining, member);
    Application_add_type(model_builtins.application, defining);
    TypeStruct* relay = TypeStruct_new();
    TypeTagged_set_defining(relay, defining);
    // The application refers to relay types without owning them, so this one has to outlive
    // model_destroy.
    Application_add_relayType(model_builtins.application, relay);
    QualifierConst* qualifier = QualifierConst_new();
    Type_add_qualifier(relay, qualifier);

    model_destroy();
    EXPECT_EQ(model_builtins.application, nullptr);
    EXPECT_EQ(model_builtins.scope_global, nullptr);
    EXPECT_EQ(model_builtins.FunctionAdd, nullptr);
    // Neither the application nor the relay's own list owns these two, so the test frees them
    // below.
    EXPECT_EQ(test::model_live_objects(), live + 2); // the relay copy and its qualifier
    EXPECT_EQ(relay->reference, 1u);
    // Must come after model_destroy here: by now the defining type is gone, so the delete may not
    // follow the link to it.
    TypeStruct_delete(relay); // a relay copy leaves its defining type's members alone
    Qualifier_delete(qualifier);
    EXPECT_EQ(test::model_live_objects(), live);
    model_destroy(); // no current model: nothing
    rule_free_tcl_constants();
}

TEST(ModelClasses, DeepNestingIsDeletedWithoutRecursion) {
    ModelSession session;
    int64_t live = test::model_live_objects();
    // Deep enough that a delete with one nested call per level would be likely to exhaust the
    // stack.
    constexpr int kDepth = 300000;
    Expression* chain = ExpressionConstant_new();
    // Each round wraps the chain in a new operation beside a fresh constant, two objects a level,
    // which makes 600001 expressions with the first constant.
    for (int i = 0; i < kDepth; ++i) {
        ExpressionComplex* add = ExpressionComplex_new();
        ExpressionComplex_add_operand(add, ExpressionConstant_new());
        ExpressionComplex_add_operand(add, chain);
        chain = add;
    }
    InstructionBlock* outer = InstructionBlock_new();
    InstructionBlock* block = outer;
    for (int i = 0; i < kDepth; ++i) {
        InstructionBlock* inner = InstructionBlock_new();
        InstructionBlock_add_sequence(block, inner);
        block = inner;
    }
    // Hangs the expression chain under the innermost block. One delete of outer must then cross
    // from statements into expressions and free 300001 blocks, this statement and 600001
    // expressions, 900003 objects in all.
    InstructionExpression* statement = InstructionExpression_new();
    InstructionExpression_set_expression(statement, chain);
    InstructionBlock_add_sequence(block, statement);
    Instruction_delete(outer);
    EXPECT_EQ(test::model_live_objects(), live);
}

TEST(FileHandles, AreHandedOutAscendingAndReused) {
    ModelSession session;
    // Past the slots earlier tests freed, in whatever order: new slots come in order.
    std::vector<File*> taken{File_new()};
    while (file_handle_table.free_head != 0) taken.push_back(File_new());
    // With the free list empty, the next file makes the table grow, and its handle is the old
    // capacity. At a capacity of 256, a would get 256 and b 257.
    uint32_t fresh = file_handle_table.capacity;
    File* a = File_new();
    File* b = File_new();
    EXPECT_EQ(a->handle, fresh);
    EXPECT_EQ(b->handle, a->handle + 1);
    // Saved first, because a may not be read after its delete.
    uint16_t handle_a = a->handle;
    File_delete(a);
    File* c = File_new();
    // The slot freed last is used first, even though the table has just grown and has other free
    // slots.
    EXPECT_EQ(c->handle, handle_a);

    InstructionBreak* statement = InstructionBreak_new();
    EXPECT_EQ(Origin_get_file(statement), nullptr); // handle 0
    Origin_set_file(statement, c);
    EXPECT_EQ(Origin_get_file(statement), c);
    uint16_t handle_b = b->handle;
    File_delete(b);
    // A statement stores only the number, so it can outlast the file. Reading such a handle gives
    // null, not the deleted file.
    Origin_set_file_handle(statement, handle_b); // a free slot
    EXPECT_EQ(Origin_get_file(statement), nullptr);
    // The largest 16-bit handle lies outside a small table, so the getter must compare with the
    // capacity before indexing.
    Origin_set_file_handle(statement, 65535); // beyond the table
    EXPECT_EQ(Origin_get_file(statement), nullptr);
    Instruction_delete(statement);
    File_delete(c);
    for (File* file : taken) File_delete(file);
}

TEST(FileHandles, TableGrowsBy256) {
    ModelSession session;
    std::vector<File*> files{File_new()}; // the table exists from the first file on
    while (file_handle_table.free_head != 0) files.push_back(File_new());
    // Capacity is a whole number of 256-slot blocks, with slot 0 included although no file gets
    // handle 0.
    EXPECT_EQ(file_handle_table.capacity % 256, 0u);
    uint32_t capacity = file_handle_table.capacity;
    File* next = File_new();
    EXPECT_EQ(next->handle, capacity);
    // One more file than fits adds a full block, for example from 256 to 512, not a single slot.
    EXPECT_EQ(file_handle_table.capacity, capacity + 256);
    File_delete(next);
    for (File* file : files) File_delete(file);
}

TEST(FileHandlesDeathTest, MoreThan65535LiveFilesIsFatal) {
    // EXPECT_EXIT runs the block in a child process, so the filled table and the exit do not touch
    // the other tests. Handles have 16 bits and 0 means no file, which leaves 65535 of them, so
    // the last of the 65536 files must end the process.
    EXPECT_EXIT(
        {
            ModelSession session;
            for (int i = 0; i < 65536; ++i) File_new();
        },
        ::testing::ExitedWithCode(2), "Too many files: unable to continue analysis");
}

} // namespace
} // namespace fen
