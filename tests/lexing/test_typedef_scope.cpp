// Typedef-name scopes and parameter-name lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexing/lex.h"
#include "lexing/typedef_scope.h"
#include "lexing/yystype.h"
#include "parsing/decl_state.h"
#include "parsing/namelist.h"
#include "support/err.h"
#include "support/htab.h"
#include "support/str.h"

using namespace fen;

namespace {

class TypedefScopeTest : public ::testing::Test {
protected:
    void SetUp() override { typedef_scope_begin_file(); }
    void TearDown() override { typedef_scope_end_file(); }
};

std::vector<std::string> names_of(const NameList* list) {
    std::vector<std::string> out;
    for (; !namelist_is_end(list); list = list->next) out.emplace_back(list->name);
    return out;
}

} // namespace

TEST_F(TypedefScopeTest, InnermostDeclarationDecides) {
    typedef_declare("T");
    EXPECT_EQ(typedef_is_type_name("T"), 1);
    EXPECT_EQ(typedef_is_type_name("U"), 0);

    // A block that redeclares T as an ordinary identifier hides it, and a
    // nested typedef of T shows it again; closing each scope undoes it.
    typedef_scope_push();
    typedef_hide_last("T");
    EXPECT_EQ(typedef_is_type_name("T"), 0);
    typedef_scope_push();
    typedef_declare("T");
    EXPECT_EQ(typedef_is_type_name("T"), 1);
    typedef_scope_pop();
    EXPECT_EQ(typedef_is_type_name("T"), 0);
    typedef_scope_pop();
    EXPECT_EQ(typedef_is_type_name("T"), 1);
}

// Enough names that a block's table grows: each is still found after it.
TEST_F(TypedefScopeTest, NamesAreFoundAfterABlockTableGrows) {
    typedef_declare("shadowed");
    typedef_scope_push();
    const int32_t initial_buckets = TYPEDEF_INNER_BUCKETS;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "t" + std::to_string(i);
        if (i % 2 == 0)
            typedef_declare(name.c_str());
        else
            typedef_hide_last(name.c_str());
    }
    typedef_hide_last("shadowed");
    ASSERT_GT(typedef_scopes.slots[1]->bucket_count, initial_buckets);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(typedef_is_type_name(("t" + std::to_string(i)).c_str()), i % 2 == 0 ? 1 : 0) << i;
    EXPECT_EQ(typedef_is_type_name("shadowed"), 0);
    EXPECT_EQ(typedef_is_type_name("t300"), 0);
    typedef_scope_pop();
    EXPECT_EQ(typedef_is_type_name("shadowed"), 1);
}

TEST_F(TypedefScopeTest, EmptyScopesCostNoTableAndRedeclarationReplaces) {
    typedef_scope_push();
    typedef_scope_push();
    EXPECT_EQ(typedef_scopes.depth, 2);
    EXPECT_EQ(typedef_scopes.slots[1], nullptr);
    EXPECT_EQ(typedef_scopes.slots[2], nullptr);

    const char* key = typedef_declare("V");
    ASSERT_NE(typedef_scopes.slots[2], nullptr);
    EXPECT_STREQ(key, "V");
    EXPECT_EQ(typedef_hide_last("V"), key);
    EXPECT_EQ(typedef_is_type_name("V"), 0);
    EXPECT_EQ(typedef_declare("V"), key);
    EXPECT_EQ(typedef_is_type_name("V"), 1);
}

TEST_F(TypedefScopeTest, PopWithoutOpenScopeChangesNothing) {
    typedef_declare("T");
    typedef_scope_pop();
    typedef_scope_close();
    EXPECT_EQ(typedef_scopes.depth, 0);
    EXPECT_EQ(typedef_scopes.top, 0);
    EXPECT_EQ(typedef_is_type_name("T"), 1);
}

TEST_F(TypedefScopeTest, FunctionScopeHidesParameterNamesAndFreesTheList) {
    typedef_declare("T");
    typedef_declare("U");
    yystype declarator{};
    declarator.names = namelist_cons(namelist_cons(nullptr, "T"), nullptr);
    decl_state_function_begin(&declarator);
    EXPECT_EQ(declarator.names, nullptr);
    EXPECT_EQ(typedef_scopes.depth, 1);
    EXPECT_EQ(typedef_is_type_name("T"), 0);
    EXPECT_EQ(typedef_is_type_name("U"), 1);
    typedef_scope_close();
    EXPECT_EQ(typedef_is_type_name("T"), 1);

    // A node without a name enters nothing: it does not stand for the
    // lexer's last identifier, as a missing name does elsewhere.
    const std::string last = lex_last_identifier();
    typedef_declare(last.c_str());
    declarator.names = namelist_cons(namelist_empty(), "p");
    str_free(&declarator.names->name);
    decl_state_function_begin(&declarator);
    EXPECT_EQ(typedef_is_type_name(last.c_str()), 1);
    typedef_scope_close();
}

TEST_F(TypedefScopeTest, ScopesNestAsDeepAsTheSource) {
    for (int i = 0; i < 5000; ++i) typedef_scope_push();
    EXPECT_EQ(typedef_scopes.depth, 5000);
    typedef_declare("deep");
    EXPECT_EQ(typedef_is_type_name("deep"), 1);
    for (int i = 0; i < 5000; ++i) typedef_scope_pop();
    EXPECT_EQ(typedef_scopes.depth, 0);
    EXPECT_EQ(typedef_is_type_name("deep"), 0);
}

// What an unfinished declarator entered goes back to what the scope held;
// what entered before the last declarator was declared stays.
TEST_F(TypedefScopeTest, ACutShortDeclarationTakesBackWhatItsDeclaratorEntered) {
    typedef_declare("T");
    typedef_declare("U");
    typedef_keep_entered();
    typedef_scope_push();
    typedef_hide_last("T");
    typedef_keep_entered();
    typedef_hide_last("U");
    typedef_declare("V");
    typedef_take_back_entered();
    EXPECT_EQ(typedef_is_type_name("T"), 0);
    EXPECT_EQ(typedef_is_type_name("U"), 1);
    EXPECT_EQ(typedef_is_type_name("V"), 0);
    // A scope closed since took its names with it: the one opened in its
    // slot since is not touched.
    typedef_declare("W");
    typedef_keep_entered();
    typedef_hide_last("W");
    typedef_scope_pop();
    typedef_scope_push();
    typedef_take_back_entered();
    EXPECT_EQ(typedef_is_type_name("W"), 0);
    typedef_scope_pop();
}

TEST_F(TypedefScopeTest, NewFileStartsFromAnEmptyFileScope) {
    typedef_declare("T");
    typedef_scope_push();
    typedef_declare("Inner");
    typedef_scope_begin_file();
    EXPECT_EQ(typedef_scopes.depth, 0);
    EXPECT_EQ(typedef_is_type_name("T"), 0);
    EXPECT_EQ(typedef_is_type_name("Inner"), 0);
}

TEST(NameListTest, ConsMergeAndFree) {
    NameList* empty = namelist_cons(nullptr, nullptr);
    EXPECT_EQ(empty, namelist_empty());
    namelist_free(empty); // the shared node survives
    EXPECT_EQ(namelist_cons(nullptr, nullptr), namelist_empty());

    // Newest first, and a missing name leaves the list as it is.
    NameList* ab = namelist_cons(namelist_cons(nullptr, "a"), "b");
    EXPECT_EQ(namelist_cons(ab, nullptr), ab);
    EXPECT_EQ(names_of(ab), (std::vector<std::string>{"b", "a"}));

    // A list built on the shared empty node stops there.
    NameList* c = namelist_cons(namelist_empty(), "c");
    EXPECT_EQ(names_of(c), std::vector<std::string>{"c"});

    EXPECT_EQ(namelist_merge(nullptr, c), c);
    EXPECT_EQ(namelist_merge(ab, c), ab); // c is freed
    namelist_free(ab);
}
