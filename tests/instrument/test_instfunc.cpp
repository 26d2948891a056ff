// Function records: the per-file function table, numbering, display names,
// MC/DC rows and the zpv_func list read back from a Tcl interpreter.
#include <gtest/gtest.h>

#include <tcl.h>

#include <cstdlib>
#include <string>

#include "instrument/instfunc.h"
#include "instrument/mcdc_record.h"
#include "support/slist.h"
#include "support/str.h"

namespace fen {
namespace {

// Creates function records by name, fills them through setters or fields, and reads them back
// directly or as the zpv_func list of a Tcl interpreter. The tables and the numbering are global,
// so the fixture initialises them before each test and frees them afterwards. The interpreter is
// made on the first publish and lives until teardown, since the list that published returns is
// held by its variable. MC/DC rows reach a record by way of the shared mcdc_rows table, which
// collecting empties.
class InstFuncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Numbering goes on from whatever an earlier test left.
        instfunc_reset_all();
        instfunc_tables_init();
    }
    void TearDown() override {
        instfunc_tables_free();
        instfunc_reset_all();
        if (interp) Tcl_DeleteInterp(interp);
    }
    // The base is a heap copy stored in the record. Any earlier base of the same record is
    // overwritten, not freed.
    InstFunc* local_record(const char* name, const char* base) {
        InstFunc* record = function_table_get(name, nullptr);
        record->local = 1;
        record->base = str_dup(base);
        return record;
    }
    // zpv_func after publishing, as Tcl sees it.
    Tcl_Obj* published() {
        if (!interp) interp = Tcl_CreateInterp();
        instfunc_publish(interp);
        return Tcl_GetVar2Ex(interp, "zpv_func", nullptr, TCL_GLOBAL_ONLY);
    }
    Tcl_Interp* interp = nullptr;
};

TEST_F(InstFuncTest, TheTableMakesOneRecordPerNameNumberedInCreationOrder) {
    // Starting from -1 shows that the call really writes 0, even when the name is null.
    int created = -1;
    EXPECT_EQ(function_table_get(nullptr, &created), nullptr);
    EXPECT_EQ(created, 0);
    InstFunc* g = function_table_get("g", &created);
    EXPECT_EQ(created, 1);
    // The created flag is optional; null is accepted in its place.
    InstFunc* h = function_table_get("h", nullptr);
    EXPECT_EQ(function_table_get("g", &created), g);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(g->number, 1);
    EXPECT_EQ(h->number, 2);
    EXPECT_EQ(g->callee_index, -1);
    EXPECT_STREQ(g->name, "g");
    EXPECT_EQ(instfunc_nth(1), g);
    EXPECT_EQ(instfunc_nth(2), h);
    // Positions count from 1, and one outside the table gives null.
    EXPECT_EQ(instfunc_nth(0), nullptr);
    EXPECT_EQ(instfunc_nth(3), nullptr);
}

TEST_F(InstFuncTest, NumberingRestartsInTheNextFile) {
    function_table_get("f", nullptr);
    function_table_get("g", nullptr);
    // Moving to the next file takes all three steps: the old records go, the numbering starts
    // over, and fresh tables are set up.
    instfunc_tables_free();
    instfunc_reset_all();
    instfunc_tables_init();
    EXPECT_EQ(function_table_get("g", nullptr)->number, 1);
    EXPECT_EQ(instfunc_nth(2), nullptr);
}

TEST_F(InstFuncTest, DisplayNamesOfLocalRecordsCarryTheBaseName) {
    const struct {
        const char* base;
        const char* display;
    } cases[] = {{"foo", "foo/f"}, {"dir/sub/foo", "foo/f"}, {"", "/f"}};
    // Only the last component of the base shows, so "dir/sub/foo" gives "foo/f". An empty base
    // still leaves the slash.
    for (const auto& c : cases) {
        InstFunc* record = local_record("f", c.base);
        char* display = instfunc_display_name(record);
        EXPECT_STREQ(display, c.display);
        std::free(display);
        // The next round gets the same record "f" back, so the old base is freed before
        // local_record replaces the pointer.
        std::free(record->base);
        record->base = nullptr;
    }
    char* global = instfunc_display_name(function_table_get("g", nullptr));
    EXPECT_STREQ(global, "g");
    std::free(global);
}

TEST_F(InstFuncTest, ZpvFuncHoldsOneNineItemListPerRecordInCreationOrder) {
    InstFunc* f = function_table_get("f", nullptr);
    function_table_get("g", nullptr);
    instfunc_set_node_count(f, 5);
    instfunc_set_call_count(f, 2);
    f->distinct_callees = 1;
    Tcl_Obj* list = published();
    ASSERT_NE(list, nullptr);
    int length = 0;
    ASSERT_EQ(Tcl_ListObjLength(interp, list, &length), TCL_OK);
    EXPECT_EQ(length, 2);
    // The items are display name, number, node count less one, call count, distinct callees, MC/DC
    // row count, the rows, highest condition count and highest decision. A node count of 5 shows
    // as 4, and an unset one as -1.
    EXPECT_STREQ(Tcl_GetString(list), "{f 1 4 2 1 0 {} 0 0} {g 2 -1 0 0 0 {} 0 0}");
}

TEST_F(InstFuncTest, ADisplayNameWithBlanksAndBracesStaysOneElement) {
    // Braces, brackets, a dollar sign, quotes and blanks all mean something to Tcl. There is no
    // slash in the text, so the whole base appears in the display name.
    const std::string base = "my {odd} [file] $x \"q\"";
    local_record("f", base.c_str());
    Tcl_Obj* list = published();
    Tcl_Obj* record = nullptr;
    Tcl_Obj* name = nullptr;
    ASSERT_EQ(Tcl_ListObjIndex(interp, list, 0, &record), TCL_OK);
    ASSERT_EQ(Tcl_ListObjIndex(interp, record, 0, &name), TCL_OK);
    EXPECT_EQ(std::string(Tcl_GetString(name)), base + "/f");
    // The string form reparses to the same nine items.
    Tcl_Obj* reparsed = Tcl_NewStringObj(Tcl_GetString(list), -1);
    // A new Tcl object starts with no references. The test holds one until the items taken from it
    // have been counted.
    Tcl_IncrRefCount(reparsed);
    int items = 0;
    ASSERT_EQ(Tcl_ListObjIndex(interp, reparsed, 0, &record), TCL_OK);
    ASSERT_EQ(Tcl_ListObjLength(interp, record, &items), TCL_OK);
    EXPECT_EQ(items, 9);
    Tcl_DecrRefCount(reparsed);
}

TEST_F(InstFuncTest, CollectedMcdcRowsArePublishedWithTheirPositions) {
    InstFunc* f = function_table_get("f", nullptr);
    // The vectors are handed over as heap copies, because the row table's strings are released
    // with free.
    mcdc_record_append(1, str_dup("11"), 12, 1, 2);
    mcdc_record_append(0, str_dup("10"), 12, 1, 2);
    mcdc_record_append(0, str_dup("0-"), 12, 1, 2);
    instfunc_collect_mcdc_records(f);
    EXPECT_EQ(mcdc_rows.count, 0);
    instfunc_set_max_conditions(f, 2);
    instfunc_set_max_decision(f, 1);
    EXPECT_STREQ(Tcl_GetString(published()), "{f 1 -1 0 0 3 {{0 12 1 2 1 11} {1 12 1 2 0 10} {2 12 1 2 0 0-}} 2 1}");
}

TEST_F(InstFuncTest, ACopySharesTheRowsAndDeletingItLeavesTheOriginalWhole) {
    InstFunc* f = local_record("f", "foo");
    f->node_count = 4;
    mcdc_record_append(1, str_dup("1"), 3, 0, 1);
    instfunc_collect_mcdc_records(f);
    InstFunc* copy = instfunc_copy(f);
    EXPECT_EQ(copy->copy, 1);
    EXPECT_EQ(copy->number, f->number);
    EXPECT_EQ(copy->node_count, 4);
    EXPECT_STREQ(copy->base, "foo");
    // The base string is duplicated for the copy, while the row checked below is the very same
    // object in both lists.
    EXPECT_NE(copy->base, f->base);
    ASSERT_EQ(slist_count(copy->mcdc_records), 1);
    EXPECT_EQ(slist_nth(copy->mcdc_records, 1), slist_nth(f->mcdc_records, 1));
    instfunc_delete(&copy);
    EXPECT_EQ(copy, nullptr);
    // Deleting the copy must leave the shared rows alone, or this would read freed memory.
    EXPECT_STREQ(static_cast<McdcRecord*>(slist_nth(f->mcdc_records, 1))->vector, "1");
    EXPECT_EQ(instfunc_copy(nullptr), nullptr);
}

TEST_F(InstFuncTest, CalleeIndexesAndTheStaticSetAreKeptPerFile) {
    InstFunc* g = function_table_get("g", nullptr);
    instfunc_set_callee_index(g, 3);
    instfunc_reset_callee_index();
    EXPECT_EQ(g->callee_index, -1);
    instfunc_static_add("s");
    EXPECT_TRUE(instfunc_static_contains("s"));
    EXPECT_FALSE(instfunc_static_contains("t"));
    EXPECT_FALSE(instfunc_static_contains(nullptr));
    // Initialising again is enough to empty the static set; no free has to come first.
    instfunc_tables_init();
    EXPECT_FALSE(instfunc_static_contains("s"));
}

} // namespace
} // namespace fen
