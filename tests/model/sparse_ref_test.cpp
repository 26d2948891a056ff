/*
 * Exercises a side table that holds at most one reference for an object. The first test drives
 * set, get and take on a table of its own; the second goes through a type's qualifier and a
 * statement's label, which must not show up on objects made after the first owners were deleted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/model_builder.h"
#include "model/model.h"
#include "model/sparse_ref.h"

namespace fen {
namespace {

TEST(SparseRefs, HoldsWhatIsSetAndForgetsWhatIsTakenOrCleared) {
    test::ModelSession session;
    std::vector<TypeInt*> objects;
    for (int i = 0; i < 3000; ++i) objects.push_back(TypeInt_new());
    SparseRefs table{};
    EXPECT_EQ(sparse_get(&table, objects[0]), nullptr);
    // Every third object gets the next one as its reference: enough entries to grow several times.
    for (size_t i = 0; i + 1 < objects.size(); i += 3) sparse_set(&table, objects[i], objects[i + 1]);
    for (size_t i = 0; i + 1 < objects.size(); ++i)
        ASSERT_EQ(sparse_get(&table, objects[i]), i % 3 == 0 ? objects[i + 1] : nullptr) << i;
    // Taking entries out, and clearing them, leaves every other one found.
    for (size_t i = 0; i + 1 < objects.size(); i += 6) EXPECT_EQ(sparse_take(&table, objects[i]), objects[i + 1]);
    // Setting null removes an entry. Of the 1000 set, the loop above takes 500 and this one clears
    // 250.
    for (size_t i = 3; i + 1 < objects.size(); i += 12) sparse_set(&table, objects[i], nullptr);
    for (size_t i = 0; i + 1 < objects.size(); ++i) {
        // Index 0 and 6 were taken and 3 was cleared, while 9 stays because (9 - 3) % 12 is 6.
        const bool kept = i % 3 == 0 && i % 6 != 0 && (i < 3 || (i - 3) % 12 != 0);
        ASSERT_EQ(sparse_get(&table, objects[i]), kept ? objects[i + 1] : nullptr) << i;
    }
    EXPECT_EQ(sparse_take(&table, objects[0]), nullptr);
    // Only the slots belong to the table; the objects are deleted separately.
    std::free(table.slots);
    for (TypeInt* object : objects) Type_delete(object);
}

TEST(SparseRefs, ADeletedObjectLeavesNothingToTheObjectMadeInItsPlace) {
    test::ModelSession session;
    TypeInt* type = TypeInt_new();
    Type_add_qualifier(type, QualifierConst_new());
    InstructionBreak* statement = InstructionBreak_new();
    Label* label = LabelDefault_new();
    Instruction_link_tag(statement, label);
    ASSERT_NE(Type_get_qualifier(type), nullptr);
    // Fetched before the type goes, since afterwards there is no owner to ask for it.
    Qualifier* qualifier = Type_get_qualifier(type);
    Type_delete(type);
    Instruction_delete(statement); // its labels with it
    Qualifier_delete(qualifier);   // a type's qualifiers are not its own
    TypeInt* again = TypeInt_new();
    InstructionBreak* next = InstructionBreak_new();
    EXPECT_EQ(Type_get_qualifier(again), nullptr);
    EXPECT_EQ(Instruction_get_tag(next), nullptr);
    Type_delete(again);
    Instruction_delete(next);
}

} // namespace
} // namespace fen
