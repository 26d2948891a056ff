// Condition trees, their texts, MC/DC vector lists and description records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "instrument/cond_tree.h"
#include "instrument/condvec.h"
#include "instrument/instgen_state.h"
#include "instrument/mcdc.h"
#include "instrument/mcdc_record.h"

namespace fen {
namespace {

// Builds condition trees from leaves and checks their text, their MC/DC vector lists and the
// description records written from them. mcdc_prepare fills the root's true_list and false_list,
// and mcdc_write_description puts one record into mcdc_file and appends one row per vector to
// mcdc_rows. The rows, decision_id, max_conditions and mcdc_file are globals, so the fixture
// clears them around each of its tests. Strings from cond_to_text and condvec_to_string belong to
// the caller, which is why they pass through a helper that copies and frees them.
std::string take(char* text) {
    std::string copy = text;
    std::free(text);
    return copy;
}

// Walks the list without consuming it, so the caller still has to free the list or the tree that
// holds it.
std::vector<std::string> vectors(const CondVector* list) {
    std::vector<std::string> texts;
    for (; list; list = list->next) texts.push_back(take(condvec_to_string(list)));
    return texts;
}

CondNode* leaf(const char* text) {
    return cond_new_leaf(text);
}

class McdcTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        if (mcdc_file) std::fclose(mcdc_file);
        mcdc_file = nullptr;
        reset();
    }
    // The vector strings go before the count is zeroed, because the count is the only record of
    // how many rows hold one.
    static void reset() {
        for (int32_t i = 0; i < mcdc_rows.count; ++i) std::free(mcdc_rows.rows[i].vector);
        mcdc_rows.count = 0;
        decision_id = 0;
        max_conditions = 0;
    }
    // The record that one description writes, from a fresh file.
    static std::string describe(CondNode* tree, int32_t line, int32_t context) {
        mcdc_file = std::tmpfile();
        mcdc_write_description(3, tree, line, context);
        // The file was empty before the write, so the position after it is the length of the
        // record.
        std::string text(static_cast<size_t>(std::ftell(mcdc_file)), '\0');
        std::rewind(mcdc_file);
        EXPECT_EQ(std::fread(text.data(), 1, text.size(), mcdc_file), text.size());
        std::fclose(mcdc_file);
        mcdc_file = nullptr;
        return text;
    }
};

TEST_F(McdcTest, TreeTextsAndLengths) {
    CondNode* tree = cond_new_binary(leaf("a"), cond_new_binary(leaf("b"), cond_new_not(leaf("c")), COND_OR), COND_AND);
    std::string text = take(cond_to_text(tree));
    // The two blanks before !c come from the operator's trailing blank and the leading blank that
    // a negation writes itself.
    EXPECT_EQ(text, "(a && (b ||  !c))");
    EXPECT_EQ(cond_text_length(tree), text.size());
    EXPECT_EQ(tree->right->parent, tree);
    EXPECT_EQ(tree->right->right->right->parent, tree->right->right);
    cond_free(tree);
    EXPECT_EQ(take(cond_to_text(nullptr)), "");
    EXPECT_EQ(cond_text_length(nullptr), 0u);
    // A leaf without text counts as an empty one, so the parentheses enclose nothing.
    CondNode* empty = cond_paren_leaf(cond_new_leaf(nullptr));
    EXPECT_STREQ(empty->text, "()");
    cond_free(empty);
    EXPECT_STREQ(cond_op_text(0), "");
}

struct VectorCase {
    const char* name;
    CondNode* (*build)();
    std::vector<std::string> true_list;
    std::vector<std::string> false_list;
};

TEST_F(McdcTest, VectorListsFollowShortCircuitEvaluation) {
    const VectorCase cases[] = {
        {"leaf", [] { return leaf("a"); }, {"1"}, {"0"}},
        {"and", [] { return cond_new_binary(leaf("a"), leaf("b"), COND_AND); }, {"11"}, {"10", "0-"}},
        {"or", [] { return cond_new_binary(leaf("a"), leaf("b"), COND_OR); }, {"01", "1-"}, {"00"}},
        {"not", [] { return cond_new_not(leaf("a")); }, {"0"}, {"1"}},
        {"and of or",
         [] { return cond_new_binary(cond_new_binary(leaf("a"), leaf("b"), COND_OR), leaf("c"), COND_AND); },
         {"1-1", "011"},
         {"010", "1-0", "00-"}},
    };
    for (const VectorCase& c : cases) {
        CondNode* tree = c.build();
        EXPECT_EQ(mcdc_prepare(tree), static_cast<int32_t>(c.true_list[0].size())) << c.name;
        // Order matters in this comparison. Each position stands for one condition, and '-' marks
        // one that short-circuiting skips: for (a || b) && c, "1-1" skips b, and "00-" is false
        // before c is evaluated.
        EXPECT_EQ(vectors(tree->true_list), c.true_list) << c.name;
        EXPECT_EQ(vectors(tree->false_list), c.false_list) << c.name;
        cond_free(tree);
    }
    EXPECT_EQ(mcdc_prepare(nullptr), 0);
}

TEST_F(McdcTest, AndDescriptionAndRows) {
    CondNode* tree = cond_new_binary(leaf("a"), leaf("b"), COND_AND);
    EXPECT_EQ(describe(tree, 12, 4), "\n{1, 3, \"1:12:4:2:a:b:1:11:2:10:0-:(a && b)\"}");
    ASSERT_EQ(mcdc_rows.count, 3);
    EXPECT_EQ(mcdc_rows.rows[0].outcome, 1);
    EXPECT_STREQ(mcdc_rows.rows[0].vector, "11");
    EXPECT_EQ(mcdc_rows.rows[1].outcome, 0);
    EXPECT_STREQ(mcdc_rows.rows[2].vector, "0-");
    EXPECT_EQ(mcdc_rows.rows[2].line, 12);
    EXPECT_EQ(mcdc_rows.rows[2].decision_id, 1);
    EXPECT_EQ(mcdc_rows.rows[2].condition_count, 2);
    EXPECT_EQ(decision_id, 1);
    EXPECT_EQ(max_conditions, 2);
    cond_free(tree);
}

TEST_F(McdcTest, NonCompoundDecisionsAreParenthesised) {
    CondNode* negated = cond_new_not(leaf("a"));
    // Negation swaps the lists: the true vector is "0" and the false one "1".
    EXPECT_EQ(describe(negated, 5, 0), "\n{1, 3, \"1:5:0:1:a:1:0:1:1:( !a)\"}");
    cond_free(negated);
    CondNode* single = leaf("x > 0");
    // The decision number goes on to 2 although the file is new, while the missing comma shows
    // that this is the file's first record.
    EXPECT_EQ(describe(single, 6, 2), "\n{1, 3, \"2:6:2:1:x > 0:1:1:1:0:(x > 0)\"}");
    cond_free(single);
}

TEST_F(McdcTest, LaterRecordsAreSeparatedByCommas) {
    mcdc_file = std::tmpfile();
    CondNode* first = leaf("a");
    CondNode* second = leaf("b");
    mcdc_write_description(1, first, 1, 0);
    long after_first = std::ftell(mcdc_file);
    mcdc_write_description(1, second, 2, 0);
    std::string text(static_cast<size_t>(std::ftell(mcdc_file)), '\0');
    std::rewind(mcdc_file);
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), mcdc_file), text.size());
    // Nine characters cover the comma, the newline and the opening of the second record.
    EXPECT_EQ(text.substr(static_cast<size_t>(after_first), 9), ",\n{1, 1, ");
    cond_free(first);
    cond_free(second);
}

TEST_F(McdcTest, ConditionTextsAreEscapedApartFromTheFields) {
    CondNode* tree = leaf("s == \"a:b\\\"");
    std::string record = describe(tree, 1, 0);
    // Two levels of escaping meet here. A colon or backslash inside a condition first gets a
    // backslash, and then the whole is escaped as a C string, so ':' becomes two backslashes and a
    // colon, a backslash becomes four, and a quote gets just one.
    EXPECT_NE(record.find(":s == \\\"a\\\\:b\\\\\\\\\\\":1:1:"), std::string::npos) << record;
    cond_free(tree);
}

TEST_F(McdcTest, MissingFileStillCountsTheDecision) {
    CondNode* tree = cond_new_binary(leaf("a"), leaf("b"), COND_OR);
    // The result is the number of conditions. The three rows are "01", "1-" and "00".
    EXPECT_EQ(mcdc_write_description(1, tree, 1, 0), 2);
    EXPECT_EQ(decision_id, 1);
    EXPECT_EQ(mcdc_rows.count, 3);
    cond_free(tree);
}

TEST_F(McdcTest, VectorListsAreCapped) {
    // Twelve "(x || y)" factors chained with && give 2^12 true vectors uncapped.
    CondNode* tree = nullptr;
    for (int i = 0; i < 12; ++i) {
        CondNode* pair = cond_new_binary(leaf("x"), leaf("y"), COND_OR);
        // The first pair becomes the tree itself, and each later pair goes to the right of a new
        // && root.
        tree = tree ? cond_new_binary(tree, pair, COND_AND) : pair;
    }
    EXPECT_EQ(mcdc_prepare(tree), 24);
    EXPECT_EQ(condvec_list_length(tree->true_list), McdcVectorCap);
    cond_free(tree);
}

TEST(CondVector, PackedValuesAndCopies) {
    CondVector* vector = condvec_new_dontcare(3);
    EXPECT_EQ(take(condvec_to_string(vector)), "---");
    condvec_set(vector, 0, COND_TRUE);
    condvec_set(vector, 1, COND_FALSE);
    // The literal byte pins the packed layout itself, which condvec_get alone would not reveal.
    EXPECT_EQ(vector->values[0], 0x12);
    EXPECT_EQ(condvec_get(vector, 1), COND_FALSE);
    EXPECT_EQ(take(condvec_to_string(vector)), "10-");
    CondVector* second = condvec_new_dontcare(3);
    second->next = vector;
    CondVector* copy = condvec_list_copy(second);
    // Copying reverses the list: the source runs "---" then "10-".
    EXPECT_EQ(vectors(copy), (std::vector<std::string>{"10-", "---"}));
    condvec_list_free(copy);
    condvec_list_free(second);
}

} // namespace
} // namespace fen
