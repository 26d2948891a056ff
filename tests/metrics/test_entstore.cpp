// The entity store: components and files with run-wide ids, and the metric
// sink that drops undefined values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "metrics/entstore.h"
#include "metrics/idseq.h"
#include "metrics_recorder.h"
#include "support/slist.h"

namespace fen {
namespace {

// Drives the entity store through its global state, entity_store: lookups return or create
// components and files, begin and end move the current component, and put_metric passes that
// component's values to the installed sink. The fixture starts a test with entstore_init and ends
// it with entstore_free_all, so the lists start empty while ids run on. The tests therefore
// compare ids with one another, not with fixed numbers.
class EntStoreTest : public ::testing::Test {
protected:
    void SetUp() override { entstore_init(); }
    void TearDown() override { entstore_free_all(); }
};

TEST_F(EntStoreTest, ComponentsAreKeyedByNameAndFileTextAndFilesByName) {
    const char* text = "a.c";
    EntComponent* f = entstore_get_component("f", text);
    EXPECT_EQ(entstore_get_component("f", "a.c"), f) << "texts compare as strings";
    EntComponent* other = entstore_get_component("f", "b.c");
    EXPECT_NE(other, f);
    // A find creates nothing: the count of 2 below covers f and other alone.
    EXPECT_EQ(entstore_find_component("g", ""), nullptr);
    EXPECT_EQ(other->id, f->id + 1);
    EntFile* file = entstore_get_file("a.c");
    EXPECT_EQ(entstore_get_file("a.c"), file);
    // Components and files draw on one id sequence, and a repeated lookup takes no number: with f
    // at n, other is n + 1 and the file n + 2.
    EXPECT_EQ(file->id, other->id + 1);
    EXPECT_EQ(slist_count(entity_store.components), 2);
    EXPECT_EQ(slist_nth(entity_store.components, 1), f);
    EXPECT_EQ(slist_count(entity_store.files), 1);
}

TEST_F(EntStoreTest, BeginComponentRecordsFileAndLineAndIdsSurviveANewStore) {
    entstore_begin_component("f", "src/a.c", 12);
    EntComponent* f = entity_store.current;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->file_text, nullptr);
    EXPECT_STREQ(f->file->name, "src/a.c");
    EXPECT_EQ(f->line, 12u);
    uint32_t last = f->file->id;
    entstore_init();
    EXPECT_EQ(entity_store.current, nullptr);
    EXPECT_EQ(entstore_get_file("src/a.c")->id, last + 1);
}

TEST_F(EntStoreTest, AComponentKeepsItsFileTextAfterTheCallersTextIsGone) {
    std::string text = "unit.c";
    entstore_set_current("f", text.c_str(), "unit.c", 3);
    // A stored pointer would now see the new text; a copy still reads unit.c.
    text.assign("overwritten");
    EXPECT_STREQ(entity_store.current->file_text, "unit.c");
    EXPECT_EQ(entstore_find_component("f", "unit.c"), entity_store.current);
}

TEST_F(EntStoreTest, TheSinkGetsValuesOfTheCurrentComponentExceptUndefinedOnes) {
    test::MetricRecorder recorder;
    entstore_put_metric("VG", 1.0f);
    entstore_begin_component("f", "a.c", 1);
    entstore_put_metric("VG", 2.0f);
    entstore_put_metric("ZERO", 0.0f);
    // Negative values and NaN count as undefined, zero does not, so two of these four rows arrive.
    entstore_put_metric("PATH", -1.0f);
    entstore_put_metric("NAN", std::nanf(""));
    entstore_end_component();
    entstore_put_metric("AFTER", 1.0f);
    ASSERT_EQ(recorder.rows.size(), 2u);
    EXPECT_EQ(recorder.rows[0].metric, "VG");
    EXPECT_EQ(recorder.rows[0].component, "f");
    EXPECT_EQ(recorder.rows[0].value, 2.0f);
    EXPECT_EQ(recorder.rows[1].metric, "ZERO");
}

} // namespace
} // namespace fen
