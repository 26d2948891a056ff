/*
 * Compares report text, character by character, with rows rebuilt by the helpers left, right, row4
 * and row2. The fixture configures and opens a report in a scratch directory, and written() closes
 * it before reading the file. Name tables take three steps in fixed order: set the wanted name and
 * kind, walk the dictionary to collect its users, then write the table. A separate test checks the
 * fatal end on a null handle.
 */
#include "results/report.h"

#include "support/dico.h"
#include "support/dlist.h"
#include "support/err.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace fen;
using fen_test::ScratchDir;

namespace {

// The text must not be longer than width: the subtraction is unsigned and would wrap to an
// enormous padding. The same holds for right().
std::string left(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}
std::string right(const std::string& text, size_t width) {
    return std::string(width - text.size(), ' ') + text;
}

// Table rows have the same 79 characters after the indent: two names of 29, two counts of 4 and 13
// for bars and blanks.
const std::string rule = "   " + std::string(79, '-') + "\n";

// A row of a name column of 31 and a count column of 6, twice.
std::string row4(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return "   | " + left(a, 29) + " | " + right(b, 4) + " | " + left(c, 29) + " | " + right(d, 4) + " |\n";
}

class Report : public ::testing::Test {
protected:
    // Opens the report before each test body, so tests call the writing functions directly.
    void SetUp() override {
        err_reset_for_tests();
        report_configure(1, path.c_str());
        int handle = 0;
        report_open(&handle);
    }
    void TearDown() override {
        report_close();
        report_configure(0, nullptr);
        err_reset_for_tests();
    }
    std::string written() {
        // Closing completes the file before it is read. Nothing can be added to the report
        // afterwards, so tests call this last.
        report_close();
        return fen_test::read_file(path);
    }

    ScratchDir dir;
    // Built from dir, which is declared above it and therefore exists first.
    std::string path = dir / "report";
};

TEST_F(Report, TitleIsCentredOnTheReportWidth) {
    report_title("Title");
    report_title(std::string(90, 'x').c_str());
    // The 5 letters after 40 blanks have their middle at 42.5, the same as the 79 dashes after 3
    // blanks. A title of 90 characters is wider than the report, so it gets no padding and is not
    // cut.
    EXPECT_EQ(written(), std::string(40, ' ') + "Title\n" + std::string(90, 'x') + "\n");
}

TEST_F(Report, FixedTablesCarryZeroInEveryMetricCell) {
    report_program_table();
    report_class_table();
    // Both tables begin with an empty line. The first has nine metrics, so the last row leaves its
    // right half blank, without a 0.
    EXPECT_EQ(written(), "\n" + rule + row4("Number of statements", "0", "Number of comments", "0") +
                             row4("Total number of operators", "0", "Number of different operators", "0") +
                             row4("Total number of operands", "0", "Number of different operands", "0") +
                             row4("Total number of calls", "0", "Number of different calls", "0") +
                             row4("Number of implicite conversi.", "0", "", "") + rule + "\n" + rule +
                             row4("Number of public data", "0", "Number of public functions", "0") +
                             row4("Number of protected data", "0", "Number of protected functions", "0") +
                             row4("Number of private data", "0", "Number of private functions", "0") +
                             row4("Number of inherited classes", "0", "Number of constructors", "0") +
                             row4("Number of comments", "0", "Number of destructors", "0") + rule);
}

// Adds a dictionary of four names, each with a list of uses, to the open report. Only alpha, beta
// and delta have a use named MAX of kind 1.
class NameTable : public Report {
protected:
    void SetUp() override {
        // The base version opens the report and has to be called, since this override replaces it.
        Report::SetUp();
        dico = dico_new(nullptr);
        for (const auto& [key, uses] :
             {std::pair{"alpha", &alpha}, {"beta", &beta}, {"gamma", &gamma}, {"delta", &delta}}) {
            *uses = dlist_new(0, nullptr, nullptr, nullptr);
            dico_append(dico, key, *uses);
        }
        dlist_append(alpha, &max_in_alpha);
        // The first MAX in beta is of kind 2 with count 99; the collector must pass over it to
        // reach the 12.
        dlist_append(beta, &other_kind);
        dlist_append(beta, &max_in_beta);
        dlist_append(delta, &max_in_delta);
        // Gamma sits between beta and delta in the dictionary but has no match, so it must leave
        // no gap in the table.
        dlist_append(gamma, &other_name);
    }
    void TearDown() override {
        for (DList* uses : {alpha, beta, gamma, delta}) dlist_free(&uses);
        dico_free(&dico);
        Report::TearDown();
    }

    Dico* dico = nullptr;
    DList* alpha = nullptr;
    DList* beta = nullptr;
    DList* gamma = nullptr;
    DList* delta = nullptr;
    ReportUse max_in_alpha{"MAX", 1, 3};
    ReportUse max_in_beta{"MAX", 1, 12};
    ReportUse max_in_delta{"MAX", 1, 7};
    ReportUse other_kind{"MAX", 2, 99};
    ReportUse other_name{"MIN", 1, 5};
};

TEST_F(NameTable, CollectedNamesGoTwoPerRowWithTheirCounts) {
    report_set_wanted("MAX", 1);
    // The walk keeps names whose list holds the wanted name and kind set just before, together
    // with the count of that use.
    dico_walk(dico, report_collect_users);
    report_name_table("Users of MAX", 1);
    // Three names fill one row and half of the next: alpha with 3 and beta with 12, then delta
    // with 7 and two blank cells.
    EXPECT_EQ(written(), "\n" + rule + row4("Users of MAX", "Nber", "Users of MAX", "Nber") + rule +
                             row4("alpha", "3", "beta", "12") + row4("delta", "7", "", "") + rule);
}

TEST_F(NameTable, WithoutCountsNamesTakeTwoWideColumns) {
    report_set_wanted("MAX", 1);
    dico_walk(dico, report_collect_users);
    report_name_table("Users", 0);
    // Without count columns two names of 36 characters plus 7 for bars and blanks again make 79.
    auto row2 = [](const std::string& a, const std::string& b) {
        return "   | " + left(a, 36) + " | " + left(b, 36) + " |\n";
    };
    EXPECT_EQ(written(),
              "\n" + rule + row2("Users", "Users") + rule + row2("alpha", "beta") + row2("delta", "") + rule);
}

TEST_F(NameTable, NothingCollectedWritesNothing) {
    report_set_wanted("NONE", 1);
    dico_walk(dico, report_collect_users);
    report_name_table("Users", 1);
    // With no match even the heading and the leading empty line are left out.
    EXPECT_EQ(written(), "");
}

TEST(ReportDeathTest, NullHandleIsFatal) {
    // Exits with code 2 in a child process, so the test program itself carries on.
    EXPECT_EXIT(report_open(nullptr), ::testing::ExitedWithCode(2), "Attempt to handle null pointer\\.");
}

} // namespace
