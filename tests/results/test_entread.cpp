/*
 * Loads small entity files and checks either the linked model they give or the way the load fails.
 * The fixture's write() joins the definitions part, the sections of one test and the END line into
 * a scratch file, and load() reads that file while catching standard error. Messages passed to the
 * loader's printer go through remember() into the shared vector printed, apart from the text kept
 * in errors. Syntax trouble is looked for in errors and unresolved references in printed. A test
 * that loads several times expects null from each load, because TearDown frees just the last
 * model.
 */
#include "results/entread.h"

#include "results/memory_stream.h"
#include "support/err.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fen;
using fen_test::ScratchDir;

namespace {

// At file level because the callback receives nothing but the message and so has no other place to
// put it.
std::vector<std::string> printed;

void remember(const char* message) {
    printed.push_back(message);
}

class EntRead : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        prog_set_name("prog");
        printed.clear();
    }
    void TearDown() override {
        // Also runs after a failed load, when model is null.
        entread_free(model);
        err_reset_for_tests();
    }

    // The definitions part, then the given value sections and END.
    std::string write(const std::string& values) {
        fen_test::MemoryStream definitions;
        entread_write_definitions(definitions.get());
        // END is added here, so callers pass whole value sections without it.
        return dir.write("model.ent", definitions.text() + values + "END\n");
    }
    EntModel* load(const std::string& values) {
        // The path is kept because the expected messages quote it.
        path = write(values);
        ::testing::internal::CaptureStderr();
        model = entread_load(path.c_str(), remember);
        errors = ::testing::internal::GetCapturedStderr();
        return model;
    }
    // Builds the expected report; kind "Class" and id "99" give the quoted path, then ": Class oid
    // : 99 : unresolved reference:" and one newline.
    std::string unresolved(const char* kind, const char* id) {
        return "\"" + path + "\": " + kind + " oid : " + id + " : unresolved reference:\n";
    }

    ScratchDir dir;
    std::string path;
    std::string errors;
    EntModel* model = nullptr;
};

// Attribute and metric rows name these by id: type 1 makes a value an integer, type 2 a float.
const char* const types = "type ::= {\n{\"1\",\"INTEGER\"},\n{\"2\",\"FLOAT\"}\n}\n";

TEST_F(EntRead, EveryReferenceBecomesALinkWhateverTheRowOrder) {
    // Relation instance 14 also comes early: it names instance 9 as its source and 10 and
    // 4000000000 as its targets, all declared in a later section. Links can therefore be made only
    // once the rows are known.
    ASSERT_NE(load(std::string(types) +
                   // before the metric it refers to
                   "metric_instance ::= {\n{\"11\",\"  1.50\",\"7\",\"10\"}\n}\n"
                   "class ::= {\n{\"4\",\"COMPONENT\"},\n{\"5\",\"FILE\"}\n}\n"
                   "attribute ::= {\n{\"6\",\"NUM_LIG\",\"4\",\"1\"}\n}\n"
                   "metric ::= {\n{\"7\",\"VG\",\"4\",\"2\"}\n}\n"
                   "relation ::= {\n{\"8\",\"FATHER\",\"4\",\"5\"}\n}\n"
                   "relation_instance ::= {\n{\"14\",\"8\",\"9\",{\"10\",\"4000000000\"}}\n}\n"
                   "class_instance ::= {\n{\"9\",\"a.c\",\"5\"},\n{\"10\",\"f\",\"4\"},\n"
                   "{\"4000000000\",\"g\",\"4\"}\n}\n"
                   "attribute_instance ::= {\n{\"13\",\"42\",\"6\",\"10\"}\n}\n"),
              nullptr)
        << errors;
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(printed.empty());

    EntObject* file_class = model->first[ENT_CLASS];
    ASSERT_NE(file_class, nullptr);
    EXPECT_STREQ(file_class->text, "FILE"); // lists are in reverse file order
    EntObject* component_class = file_class->next;
    EXPECT_STREQ(component_class->text, "COMPONENT");

    // Instances 9, 10 and 4000000000 were read in that order, so the list gives g, f and then the
    // file.
    EntObject* g = model->first[ENT_CLASS_INSTANCE];
    EntObject* f = g->next;
    EntObject* file = f->next;
    // The id is above 2147483647, the largest signed 32-bit value, so ids must be held and parsed
    // as unsigned.
    EXPECT_EQ(g->id, 4000000000u);
    // A class chains its own instances through next_of_owner, newest first; a.c belongs to the
    // other class and does not appear between g and f.
    EXPECT_EQ(component_class->first_instance, g);
    EXPECT_EQ(g->next_of_owner, f);
    EXPECT_EQ(file->owner, file_class);

    EntObject* lines = f->first_attribute;
    ASSERT_NE(lines, nullptr);
    // Attribute 6 has type 1, INTEGER, so the quoted "42" is stored as the number 42.
    EXPECT_EQ(lines->value_type, ENT_VALUE_INTEGER);
    EXPECT_EQ(lines->integer, 42);
    EXPECT_STREQ(lines->owner->text, "NUM_LIG");
    EXPECT_EQ(lines->owner->owner, component_class);
    EntObject* vg = f->first_metric;
    ASSERT_NE(vg, nullptr);
    EXPECT_EQ(vg->value_type, ENT_VALUE_FLOAT);
    // The leading blanks of "  1.50" are skipped in the conversion.
    EXPECT_FLOAT_EQ(vg->real, 1.5f);
    EXPECT_EQ(vg->owner->first_instance, vg);

    EntObject* father = model->first[ENT_RELATION_INSTANCE];
    // A relation instance has no text of its own; its name is reached through its owner, the
    // relation.
    EXPECT_EQ(father->text, nullptr);
    EXPECT_STREQ(father->owner->text, "FATHER");
    EXPECT_EQ(father->owner->class_from, component_class);
    EXPECT_EQ(father->owner->class_to, file_class);
    EXPECT_EQ(father->instance, file);
    ASSERT_NE(file->first_out, nullptr);
    // One relation instance gives one link per target. The outgoing list is newest first too, so
    // g, the second target, precedes f.
    EXPECT_EQ(file->first_out->to, g);
    EXPECT_EQ(file->first_out->next_out->to, f);
    // The link made for f is also found from f's side, with its source and the relation instance
    // it came from.
    EXPECT_EQ(f->first_in->from, file);
    EXPECT_EQ(f->first_in->relation_instance, father);

    // The id index lives only while the file loads.
    EXPECT_EQ(entread_get(model, 10, ENT_CLASS_INSTANCE), nullptr);
    // The clone goes to the head of its kind's list and has its own copy of the text, so the list
    // now starts with it instead of g.
    EntObject* copy = entread_clone(model, f);
    EXPECT_EQ(model->first[ENT_CLASS_INSTANCE], copy);
    EXPECT_STREQ(copy->text, "f");
    EXPECT_NE(copy->text, f->text);
}

TEST_F(EntRead, TextsStayTextsUnderOtherTypes) {
    ASSERT_NE(load("type ::= {\n{\"1\",\"STRING\"}\n}\n"
                   "class ::= {\n{\"4\",\"FILE\"}\n}\n"
                   "attribute ::= {\n{\"6\",\"LANG\",\"4\",\"1\"}\n}\n"
                   "class_instance ::= {\n{\"9\",\"a.c\",\"4\"}\n}\n"
                   "attribute_instance ::= {\n{\"13\",\"42\",\"6\",\"9\"}\n}\n"),
              nullptr);
    EntObject* lang = model->first[ENT_ATTRIBUTE_INSTANCE];
    // The text "42" looks like a number, yet the declared type decides, and STRING is neither
    // INTEGER nor FLOAT.
    EXPECT_EQ(lang->value_type, ENT_VALUE_TEXT);
    EXPECT_STREQ(lang->text, "42");
}

struct BadReference {
    const char* name;
    const char* values;
    // In the order the loader reports them; a missing id used by two rows is listed twice.
    std::vector<std::pair<const char*, const char*>> unresolved; // kind, id
};

TEST_F(EntRead, UnresolvedReferencesAreEachReportedAndGiveNoModel) {
    // In the second case id 1 does exist, but as a type; a reference must match in kind as well as
    // in id. The last case puts the missing id inside the target list of a relation instance.
    const BadReference cases[] = {
        {"missing class twice",
         "attribute ::= {\n{\"6\",\"A\",\"99\",\"1\"},\n{\"7\",\"B\",\"99\",\"1\"}\n}\n",
         {{"Class", "99"}, {"Class", "99"}}},
        {"a type where a class belongs", "attribute ::= {\n{\"6\",\"A\",\"1\",\"1\"}\n}\n", {{"Class", "1"}}},
        {"missing toi element",
         "class ::= {\n{\"4\",\"C\"}\n}\nrelation ::= {\n{\"8\",\"R\",\"4\",\"4\"}\n}\n"
         "class_instance ::= {\n{\"9\",\"i\",\"4\"}\n}\n"
         "relation_instance ::= {\n{\"14\",\"8\",\"9\",{\"77\"}}\n}\n",
         {{"Class instance", "77"}}},
    };
    for (const BadReference& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp clears the messages once per test, so each case of the loop has to start from an
        // empty vector itself.
        printed.clear();
        EXPECT_EQ(load(std::string(types) + c.values), nullptr);
        std::vector<std::string> expected;
        for (const auto& [kind, id] : c.unresolved) expected.push_back(unresolved(kind, id));
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(EntRead, DefaultPrinterWritesOnStandardError) {
    path = write(std::string(types) + "attribute ::= {\n{\"6\",\"A\",\"99\",\"1\"}\n}\n");
    std::string text = fen_test::stderr_of([&] { model = entread_load(path.c_str(), nullptr); });
    EXPECT_EQ(model, nullptr);
    // Without a callback the message goes to standard error with one more newline than the
    // callback version has.
    EXPECT_EQ(text, "\"" + path + "\": Class oid : 99 : unresolved reference:\n\n");
}

TEST_F(EntRead, BadOrRepeatedIdsEndTheReadWithMissingValues) {
    // The cases are a negative id, a non-numeric one, 99999999999, which is above the 32-bit
    // maximum of 4294967295, a repeated id, a negative reference and a letter in a target list.
    const char* const cases[] = {
        "class ::= {\n{\"-7\",\"C\"}\n}\n",
        "class ::= {\n{\"x1\",\"C\"}\n}\n",
        "class ::= {\n{\"99999999999\",\"C\"}\n}\n",
        "class ::= {\n{\"4\",\"C\"},\n{\"4\",\"D\"}\n}\n",
        "class ::= {\n{\"4\",\"C\"}\n}\nclass_instance ::= {\n{\"9\",\"i\",\"-4\"}\n}\n",
        "class ::= {\n{\"4\",\"C\"}\n}\nrelation_instance ::= {\n{\"14\",\"8\",\"9\",{\"1\",\"a\"}}\n}\n",
    };
    for (const char* values : cases) {
        SCOPED_TRACE(values);
        EXPECT_EQ(load(values), nullptr);
        EXPECT_NE(errors.find("model.ent("), std::string::npos) << errors;
        EXPECT_NE(errors.find("missing values"), std::string::npos) << errors;
        // Reading stops before references are resolved: the last case also names relation 8, which
        // does not exist, and still nothing is reported about it.
        EXPECT_TRUE(printed.empty());
    }
}

TEST_F(EntRead, UnreadableFileGivesNoModel) {
    ::testing::internal::CaptureStderr();
    model = entread_load((dir / "none.ent").c_str(), remember);
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(model, nullptr);
}

} // namespace
