/*
 * Builds results as nested modules, fills them with counters, controls, labels, data and code, and
 * checks the archive written from them. A module is begun, filled while it is current, and ended,
 * which makes the enclosing module current again; the filling calls name no module and go to the
 * current one. write() sets the archive path before calling arc_write and returns the bytes.
 * Further tests cover the environment setting FEN_NEWRES, the exclusion list, the entity section
 * copied from instrumentation files, and misuse that ends the program.
 */
#include "instrument/insttemp.h"
#include "results/arc.h"
#include "results/exclist.h"
#include "results/res.h"

#include "support/err.h"
#include "support/list.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace fen;
using fen_test::EnvGuard;
using fen_test::ScratchDir;

namespace {

int same_key(const void* a, const void* b) {
    // Two null keys are equal and a null never equals a text, because data may be recorded with a
    // null key and strcmp cannot take one.
    return a && b ? std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0 : a == b;
}

class Results : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        prog_set_name("prog");
    }
    void TearDown() override {
        // The results go first because freeing them also unloads the exclusion entries. The paths
        // are cleared next, so the results of a later test do not pick up these files.
        res_free(&results);
        exclist_configure_file(nullptr);
        exclist_configure_listing(nullptr);
        err_reset_for_tests();
    }

    void make(const char* cv = "CV") { results = res_new("arch", "EFTEXT", "NATEXT", cv, nullptr, nullptr, same_key); }
    void begin(const char* name, int32_t type, int32_t excluded = 0, const char* text = nullptr, int32_t line = 0) {
        // The name goes in as a fresh heap copy that is not freed on this side.
        res_module_begin(results, strdup(name), type, excluded, 0, text, line);
    }
    std::string write(const char* date = "2026-12-19", bool with_entities = false) {
        std::string path = dir / "archive";
        // arc_write takes no path, so it has to be set beforehand.
        res_set_archive_path(path.c_str());
        arc_write(results, date, "src/a.c", with_entities);
        return fen_test::read_file(path);
    }

    ScratchDir dir;
    ResultsObject* results = nullptr;
};

// Components f, g (excluded) and h inside a file inside a directory.
TEST_F(Results, ArchiveOfSiblingComponentsWithControlsDataAndCounters) {
    // With the variable unset, data carry references to where they are used; the value "old" used
    // further down leaves them out.
    EnvGuard newres("FEN_NEWRES", nullptr);
    make("CV text longer than thirty characters");
    // Beginning a module while another is open nests it, so f ends up inside the file and the file
    // inside the directory.
    begin("src", MODULE_DIRECTORY);
    begin("src/a.c", MODULE_FILE);
    begin("f", MODULE_COMPONENT, 0, "int f(void)", 3);
    res_counter_add(results, 2, 5);
    res_counter_add(results, 1, 2);
    res_counter_add(results, 3, 7);
    res_counter_add(results, 7, 99); // counted, not written
    // Adding to type 39 does nothing, although reading that type is fatal, as the fatal cases
    // show.
    res_counter_add(results, 39, 1); // ignored
    res_add_data(results, const_cast<char*>("x"), 10, 0);
    res_set_control(results, 4, "if (x)", 4);
    res_add_target(results, "T1"); // a RIEN entry's targets are not written
    res_set_control(results, CONTROL_RIEN, "if (x)", 5);
    res_set_control(results, CONTROL_RIEN, "if (x)", 6);
    res_add_label(results, "L1"); // a label ends the run
    res_set_control(results, CONTROL_RIEN, "if (x)", 7);
    res_add_data(results, const_cast<char*>("y"), 20, 1);
    // The second x joins the first. The last argument feeds a second count, so x has been used
    // twice in all but only once there.
    res_add_data(results, const_cast<char*>("x"), 30, 1);
    res_set_control(results, 31, "}", 9);
    res_code_begin(results);
    res_set_code_line(results, 3, "    3 x = 1;");
    res_code_set_begin(results, "    1 Begin f");
    EXPECT_EQ(res_counter_get(results, 7), 99);
    res_module_end(results);
    begin("g", MODULE_COMPONENT, 1, "int g(void)", 12);
    res_module_end(results);
    begin("h", MODULE_COMPONENT, 0, "int h(void)", 20);
    // A null key is accepted and must not upset the comparison with other keys.
    res_add_data(results, nullptr, 1, 0);
    res_module_end(results);
    // Ending a module returns the one that becomes current. The three components are already
    // closed, so this ends the file and gives src; the next call ends src and gives null.
    EXPECT_STREQ(res_module_end(results)->name, "src");
    EXPECT_EQ(res_module_end(results), nullptr);
    EXPECT_EQ(res_current_module(results), nullptr);

    EXPECT_EQ(write(), fen_test::read_file(FEN_TEST_DATA "/archive.golden"));
    // Only components stay in the model.
    EXPECT_EQ(res_module_select(results, "src/a.c"), 0);
    // Being excluded does not remove g from the model.
    EXPECT_EQ(res_module_select(results, "g"), 1);
}

TEST_F(Results, OldResultsCarryNoReferences) {
    EnvGuard newres("FEN_NEWRES", "old");
    make();
    begin("f", MODULE_COMPONENT, 0, "int f(void)", 3);
    res_add_data(results, const_cast<char*>("x"), 10, 0);
    res_set_control(results, 4, "if (x)", 4);
    res_module_end(results);
    std::string archive = write("D");
    // The control keeps its text and x stands alone on its line, where the newer form would add a
    // use reference behind the key.
    EXPECT_NE(archive.find("\n.DC.\n:SI   ;#4.if (x),\n.DA.\nx\n.CD.\n"), std::string::npos) << archive;
}

TEST_F(Results, LongNamesAndDataLinesAreCutEvery109Characters) {
    EnvGuard newres("FEN_NEWRES", nullptr);
    make();
    // The name has 109 + 109 + 32 = 250 characters, which makes two full lines and a remainder.
    std::string name = std::string(109, 'a') + std::string(109, 'b') + std::string(32, 'c');
    // With 3 * 109 + 1 = 328 characters the key leaves a single letter for its last line.
    std::string key = std::string(109, 'k') + std::string(109, 'l') + std::string(109, 'm') + "n";
    begin(name.c_str(), MODULE_COMPONENT, 0, "t", 1);
    res_add_data(results, key.data(), 5, 0);
    res_module_end(results);
    std::string archive = write("D");
    // A backslash ends every cut line, and the date follows the last piece only.
    std::string name_line =
        std::string(109, 'a') + "\\\n" + std::string(109, 'b') + "\\\n" + std::string(32, 'c') + " D\n";
    // The long name is written twice, after the CV text and again under *MO*, and cut the same way
    // both times.
    EXPECT_NE(archive.find("*CM*\nCV\n" + name_line + "*MO*\n" + name_line), std::string::npos) << archive;
    // The reference stays behind the last piece, here the lone n, and does not start a line of its
    // own.
    std::string data_line =
        std::string(109, 'k') + "\\\n" + std::string(109, 'l') + "\\\n" + std::string(109, 'm') + "\\\nn 2#5,\n";
    EXPECT_NE(archive.find(".DA.\n" + data_line + ".CD.\n"), std::string::npos) << archive;
}

TEST_F(Results, ExistingModuleBecomesCurrentAndCountersWrap) {
    make();
    begin("f", MODULE_COMPONENT);
    // 65535 is the largest 16-bit value, so the single addition made after f is reopened brings
    // the counter to 0 instead of 65536. It also shows that f kept its counters.
    res_counter_add(results, 1, 65535);
    res_module_end(results);
    begin("g", MODULE_COMPONENT);
    res_module_end(results);
    // The result 0 means that no module was created: f just becomes current again.
    EXPECT_EQ(res_module_begin(results, strdup("f"), MODULE_COMPONENT, 0, 7, nullptr, 0), 0);
    EXPECT_STREQ(res_current_module_name(results), "f");
    // The 7 passed on reopening is ignored; the module keeps the user word it was created with.
    EXPECT_EQ(res_current_module_user_word(results), 0);
    res_counter_add(results, 1, 1);
    EXPECT_EQ(res_counter_get(results, 1), 0);
    // The reopened module was begun with nothing else open, so no module is current after it ends.
    EXPECT_EQ(res_module_end(results), nullptr);
    // A module of another type under the same name is a module of its own.
    EXPECT_EQ(res_module_begin(results, strdup("f"), MODULE_CLASS, 0, 0, nullptr, 0), 1);
    res_module_end(results);

    // Setting the flag by name also makes g the current module, which the next line relies on.
    EXPECT_EQ(res_module_set_excluded(results, "g", 1), 1);
    EXPECT_EQ(res_current_module_excluded(results), 1);
    EXPECT_EQ(res_module_select(results, "none"), 0);
    // A failed selection leaves the current module as it was.
    EXPECT_STREQ(res_current_module_name(results), "g");
}

TEST_F(Results, DataWalkGivesFormattedKeysAndCounts) {
    // The formatter drops the first character of a key and returns a new heap string, so "_one" is
    // handed out as "one".
    results = res_new(
        "a", "", "", "", [](const void* key) { return strdup(static_cast<const char*>(key) + 1); }, nullptr, same_key);
    begin("f", MODULE_FILE);
    res_add_data(results, const_cast<char*>("_one"), 0, 1);
    res_add_data(results, const_cast<char*>("_two"), 0, 0);
    res_add_data(results, const_cast<char*>("_one"), 0, 1);
    // The two additions of "_one" make one entry, leaving two entries in all.
    EXPECT_EQ(res_data_size(results), 2);
    char* key = res_data_first(results);
    EXPECT_STREQ(key, "one");
    // The counts belong to the entry the walk stands on, so they must be read before moving to the
    // next one. Both additions of "_one" passed 1 as the last argument, so its two counts are
    // equal; "_two" passed 0.
    EXPECT_EQ(res_data_count(results), 2);
    EXPECT_EQ(res_data_count2(results), 2);
    // The walk hands out formatted copies that the caller has to free.
    free(key);
    key = res_data_next(results);
    EXPECT_STREQ(key, "two");
    EXPECT_EQ(res_data_count2(results), 0);
    free(key);
    EXPECT_EQ(res_data_next(results), nullptr);
    res_add_extra(results, "extra");
    // Read before the module ends, because the extras are asked of the current module.
    EXPECT_EQ(list_count(res_current_module_extras(results)), 1);
    res_module_end(results);
}

TEST_F(Results, ExcludedComponentsFileIsReadAndModulesListed) {
    std::string excluded = dir.write("excluded", "<excluded component>\nf\n");
    std::string listing = dir / "listing";
    // Both paths must be set before make(), after which the entries already answer queries.
    exclist_configure_file(excluded.c_str());
    exclist_configure_listing(listing.c_str());
    make();
    EXPECT_EQ(exclist_is_excluded(0, "f", EXCL_COMPONENT), 1);
    begin("d", MODULE_DIRECTORY);
    begin("d/a.c", MODULE_FILE); // files are not listed here
    // The excluded flag given here, not a new lookup, chooses the directive: 1 for f and 0 for g.
    begin("f", MODULE_COMPONENT, 1);
    res_module_end(results);
    begin("g", MODULE_COMPONENT, 0);
    res_module_end(results);
    res_module_end(results);
    res_module_end(results);
    // Freed here rather than in TearDown, because this also unloads the entries and completes the
    // listing read below.
    res_free(&results);
    EXPECT_EQ(exclist_loaded(), 0);
    EXPECT_EQ(fen_test::read_file(listing), "// <included directory>\n// d\n<excluded component>\nf\n"
                                            "<included component>\ng\n");
}

TEST_F(Results, EntitiesSectionCopiesTheInstrumentationFiles) {
    std::string table = dir / "functions";
    std::string mcdc = dir / "mcdc";
    FILE* table_stream = fopen(table.c_str(), "w");
    FILE* mcdc_stream = fopen(mcdc.c_str(), "w");
    // The leading newline ends the line of the opening brace in the archive. The last row has no
    // newline, so the archive writer supplies one before the closing brace.
    fputs("\n{1, \"f\"},\n{2, \"a/g\"}", table_stream);
    // The open stream is handed over together with its path; the test neither flushes nor closes
    // it.
    insttemp_set(INST_FUNCTION_TABLE, table_stream, table.c_str());
    insttemp_set(INST_MCDC_DESCRIPTIONS, mcdc_stream, mcdc.c_str());
    make();
    begin("f", MODULE_COMPONENT);
    res_module_end(results);
    std::string archive = write("2026-12-19", true);
    // The comparison starts at the section mark, so the part of the archive before it plays no
    // role here. The second stream had nothing written to it, so its braces enclose no rows.
    EXPECT_EQ(archive.substr(archive.find("*FI*\n")), "*FI*\n"
                                                      "Entities_Definitions DEFINITIONS ::= BEGIN\n"
                                                      "source_description ::= SEQUENCE OF {\n"
                                                      "  SEQUENCE {\n"
                                                      "    num integer,\n"
                                                      "    pathname string\n"
                                                      "  }\n"
                                                      "}\n"
                                                      "component_description ::= SEQUENCE OF {\n"
                                                      "  SEQUENCE {\n"
                                                      "    num integer,\n"
                                                      "    name string\n"
                                                      "  }\n"
                                                      "}\n"
                                                      "mcdc_description ::= SEQUENCE OF {\n"
                                                      "  SEQUENCE {\n"
                                                      "    source integer,\n"
                                                      "    component integer,\n"
                                                      "    description string\n"
                                                      "  }\n"
                                                      "}\n"
                                                      "source_description ::= {\n"
                                                      "{1, \"src/a.c\"}\n"
                                                      "}\n"
                                                      "component_description ::= {\n"
                                                      "{1, \"f\"},\n"
                                                      "{2, \"a/g\"}\n"
                                                      "}\n"
                                                      "mcdc_description ::= {\n"
                                                      "}\n"
                                                      "END\n");
    // Writing the section uses up the two files: they are deleted and the registered stream is
    // gone, so the section cannot be written twice from them.
    EXPECT_FALSE(std::filesystem::exists(table));
    EXPECT_FALSE(std::filesystem::exists(mcdc));
    EXPECT_EQ(insttemp_stream(INST_FUNCTION_TABLE), nullptr);
}

TEST_F(Results, OpenModulesAtTheEndAreReported) {
    make();
    begin("f", MODULE_COMPONENT);
    // A module left open is reported here without ending the program, whereas ending a module that
    // was never begun is fatal with the same text.
    EXPECT_EQ(fen_test::stderr_of([&] { res_free(&results); }), "Error(s): Mishandled modules.\n");
}

struct FatalCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*misuse)(ResultsObject* results);
    const char* message;
};

// The counter case first begins a module, so that the type check is what fails and not the missing
// module. The control case has none open and still gets the type message, so there the type is
// checked first.
const FatalCase fatal_cases[] = {
    {"no results", [](ResultsObject*) { res_counter_add(nullptr, 1, 1); }, "Attempt to handle null pointer\\."},
    {"no module", [](ResultsObject* r) { res_add_label(r, "l"); }, "Attempt to handle null pointer\\."},
    {"counter type",
     [](ResultsObject* r) {
         res_module_begin(r, strdup("f"), MODULE_COMPONENT, 0, 0, nullptr, 0);
         res_counter_get(r, 39);
     },
     "Counter type error\\."},
    {"control type", [](ResultsObject* r) { res_set_control(r, 39, "t", 1); }, "Control type error\\."},
    {"end without begin", [](ResultsObject* r) { res_module_end(r); }, "Mishandled modules\\."},
};

TEST_F(Results, MisusesAreFatal) {
    make();
    for (const FatalCase& c : fatal_cases) {
        SCOPED_TRACE(c.name);
        // Each misuse runs in a child process, so the module begun by one case is absent from the
        // parent and one make() serves the whole loop.
        EXPECT_EXIT(c.misuse(results), ::testing::ExitedWithCode(2), c.message);
    }
}

} // namespace
