/*
 * Writes entity files from a store filled by hand, then compares the text with a golden file or
 * literal rows and loads it back. The fixture swaps the global entity_store for one with fresh
 * lists and puts the old one back at the end. Files, components, definition names and rows draw
 * their ids from one sequence, so the order of calls in a test decides the numbers it expects. A
 * last test goes through the store's own recording calls instead of the fixture.
 */
#include "results/entwrite.h"

#include "metrics/entstore.h"
#include "metrics/idseq.h"
#include "results/entmetric.h"
#include "results/entread.h"
#include "support/err.h"
#include "support/slist.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace fen;
using fen_test::ScratchDir;

namespace {

// Fills the entity store with records of its own, as the front end would
// have recorded them, with ids from the run-wide sequence.
class EntWrite : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        // Expected texts hold literal ids, so the sequence has to restart for each test.
        idseq_reset();
        saved = entity_store;
        entity_store = EntityStore{};
        entity_store.files = slist_new(nullptr);
        entity_store.components = slist_new(nullptr);
    }
    void TearDown() override {
        slist_free(entity_store.files);
        slist_free(entity_store.components);
        entity_store = saved;
        // Name ids outlive a write; left in place, they would give the next test numbers from this
        // one's sequence.
        entwrite_free_ids();
        entmetric_clear();
        err_reset_for_tests();
    }

    EntFile* file(const char* name) {
        // The id is taken when the record is made, so files and components are numbered in
        // creation order.
        files.push_back(EntFile{const_cast<char*>(name), idseq_next()});
        slist_append(entity_store.files, &files.back());
        return &files.back();
    }
    EntComponent* component(const char* name, EntFile* in, uint32_t line) {
        components.push_back(EntComponent{const_cast<char*>(name), nullptr, line, in, idseq_next()});
        slist_append(entity_store.components, &components.back());
        return &components.back();
    }
    std::string write() {
        path = dir / "result.ent";
        entwrite_file(path.c_str());
        return fen_test::read_file(path);
    }

    EntityStore saved{};
    // A deque does not move its elements on push_back, so the pointers given to the store and
    // returned to the tests stay valid; a growing vector would break them.
    std::deque<EntFile> files;
    std::deque<EntComponent> components;
    ScratchDir dir;
    std::string path;
};

std::string printed;

void remember(const char* message) {
    printed += message;
}

TEST_F(EntWrite, TwoFilesWithTheirComponentsMetricsAndFatherRelations) {
    // By creation order b gets id 1, g 2, a 3, f 4 and h 5.
    EntFile* b = file("src/b.c");
    component("g\"\\x", b, 30); // a quote and a backslash in a name
    EntFile* a = file("src/a.c");
    EntComponent* f = component("f", a, 12);
    EntComponent* h = component("h", a, 40);
    entmetric_record(f, "VG", 3.0f, nullptr);
    entmetric_record(f, "XX", 1.0f, nullptr); // no such metric: no row
    entmetric_record(f, "PATH", 2.5f, nullptr);
    entmetric_record(h, "ct_loop", 1234.567f, nullptr);
    EXPECT_EQ(write(), fen_test::read_file(FEN_TEST_DATA "/entities.golden"));

    // The file loads back whole.
    printed.clear();
    EntModel* model = entread_load(path.c_str(), remember);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(printed, "");
    // The loader lists the newest row first, so the components come back as h, f, g, the reverse
    // of how they were recorded.
    EntObject* h_read = model->first[ENT_CLASS_INSTANCE];
    EntObject* f_read = h_read->next;
    EntObject* g_read = f_read->next;
    // The quote and the backslash are escaped in the file and must come back as the original four
    // characters.
    EXPECT_STREQ(g_read->text, "g\"\\x");
    EXPECT_STREQ(h_read->owner->text, "COMPONENT");
    // The component's line number travels as an integer attribute.
    EXPECT_EQ(f_read->first_attribute->integer, 12);
    // Of f's two metrics PATH heads the list and VG follows, because later rows go in front.
    EXPECT_FLOAT_EQ(f_read->first_metric->real, 2.5f);
    EXPECT_FLOAT_EQ(f_read->first_metric->next_of_instance->real, 3.0f);
    EXPECT_STREQ(f_read->first_in->from->text, "src/a.c");
    // Both components lead to the same file object, not to two objects with equal names.
    EXPECT_EQ(h_read->first_in->from, f_read->first_in->from);
    EXPECT_STREQ(g_read->first_in->from->text, "src/b.c");
    entread_free(model);
}

TEST_F(EntWrite, OneComponentTakesTheIdsInRequestOrder) {
    EntFile* only = file("dir/\"q\".c");
    component("main", only, 3);
    std::string text = write();
    std::string from = text.substr(text.find("class_instance ::= {"));
    // The file took id 1 and main id 2 on creation. The definitions then used 3 to 54, among them
    // 3 and 4 for the two classes and 54 for the relation. The value rows continue with 55 and 56
    // for the attributes and 57 for the relation instance.
    EXPECT_EQ(from, "class_instance ::= {\n"
                    "{\"1\",\"dir/\\\"q\\\".c\",\"4\"},\n"
                    "{\"2\",\"main\",\"3\"}\n"
                    "}\n\n"
                    "attribute_instance ::= {\n"
                    "{\"55\",\"C\",\"6\",\"1\"},\n"
                    "{\"56\",\"3\",\"8\",\"2\"}\n"
                    "}\n\n"
                    "metric_instance ::= {\n"
                    "}\n\n"
                    "relation_instance ::= {\n"
                    "{\"57\",\"54\",\"1\",{\"2\"} }\n"
                    "}\n\n"
                    "END\n");
    EXPECT_STREQ(entwrite_name_id(EntNameTable, "FLOAT"), "9");
    EXPECT_STREQ(entwrite_name_id(EntMetricTable, "lc_parse"), "53");
    // An unknown name gives null and takes no id, as the 58 below shows.
    EXPECT_EQ(entwrite_name_id(EntMetricTable, "nothing"), nullptr);
    // Freed ids are made anew from the sequence.
    entwrite_free_ids();
    // The sequence goes on after 57 instead of restarting, so FLOAT changes from 9 to 58.
    EXPECT_STREQ(entwrite_name_id(EntNameTable, "FLOAT"), "58");
}

TEST(EntStoreWrite, WritesTheStoreThenEmptiesIt) {
    ScratchDir dir;
    std::string path = dir / "store.ent";
    idseq_reset();
    entstore_init();
    entstore_begin_component("f", "a.c", 1);
    entstore_end_component();
    entstore_write(path.c_str());
    std::string text = fen_test::read_file(path);
    EXPECT_NE(text.find("\"f\""), std::string::npos) << text;
    // Writing also empties the store, so a caller cannot read the components afterwards.
    EXPECT_EQ(entity_store.components, nullptr);
    entstore_free_ids();
    entmetric_clear();
}

} // namespace
