/*
 * Checks the fixed-width text table printer by comparing its output, character for character, with
 * rows worked out by hand. A test creates a table on a memory stream, selects a column by setting
 * its size, appends text to it and prints the row. Widths follow from the column sizes and the
 * frame. Printing clears the cells and the selection, so a new row has to select its columns
 * again. Invalid calls end the process with status 2 and a numbered message, so they run in a
 * child process.
 */
#include "results/table.h"

#include "results/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

using namespace fen;
using fen_test::MemoryStream;

namespace {

std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// Total width 80 with the default frame: margin of six blanks, usable width
// 74, cell prefix " ": column 1 of size 20, column 2 at 50 %, column 3 elastic.
class WorkedTable : public ::testing::Test {
protected:
    void SetUp() override {
        table = table_new(out.get(), 80, '=', '|');
        table_set_column(table, 1, 20);
        table_set_column(table, 2, -50);
        table_set_column(table, 3, 0);
    }
    void TearDown() override { table_free(&table); }

    // Sizes are repeated here because setting a size is also what selects the column, and a new
    // row starts with none.
    void cells(const char* a, const char* b, const char* c) {
        table_set_column(table, 1, 20);
        table_cell_append(table, a);
        table_set_column(table, 2, -50);
        table_cell_append(table, b);
        table_set_column(table, 3, 0);
        table_cell_append(table, c);
    }

    MemoryStream out;
    TablePrinter* table = nullptr;
};

TEST_F(WorkedTable, WidthsShareTheFreeWidthAndGiveTheRemainderToTheElasticColumn) {
    EXPECT_EQ(table->usable_width, 74);
    // 1 for the left border, 20 + 1 for column 1, and 1 + 1, prefix and border, for each of the
    // other two: 26.
    EXPECT_EQ(table_fixed_width(table), 26);
    table_compute_widths(table, TABLE_OWN);
    EXPECT_EQ(table->text_width[1], 19);
    EXPECT_EQ(table->field_width[1], 20);
    // The free width is 74 - 26 = 48. Half of it is column 2's field of 24, and the prefix leaves
    // 23 for text.
    EXPECT_EQ(table->text_width[2], 23);
    EXPECT_EQ(table->field_width[2], 24);
    // The elastic field is 48 less the 23 of column 2's text, so 25, of which the prefix takes 1.
    EXPECT_EQ(table->text_width[3], 24);
    EXPECT_EQ(table->field_width[3], 25);
}

TEST_F(WorkedTable, OwnJustificationsPadCutAndCentre) {
    table_set_justification(table, 2, TABLE_RIGHT);
    table_set_justification(table, 3, TABLE_CENTRED);
    // Goes to column 3, which SetUp selected last; cells need not be filled in printing order.
    table_cell_append(table, "mid");
    table_set_column(table, 1, 20);
    table_cell_append(table, "abc");
    table_set_column(table, 2, -50);
    table_cell_append_n(table, "xyz", 2);
    table_cell_append_n(table, "ignored", 0);
    table_print_row(table, TABLE_OWN);
    // Centred: pad (24 - 3 + 1) / 2 = 11 on both sides, cut at the field width 25.
    EXPECT_EQ(out.text(),
              blanks(6) + "| abc" + blanks(16) + "|" + blanks(22) + "xy| " + blanks(11) + "mid" + blanks(10) + "|\n");
}

TEST_F(WorkedTable, ForcedCodeOverridesEveryColumn) {
    table_set_justification(table, 3, TABLE_CENTRED);
    cells("a", "b", "c");
    table_print_row(table, TABLE_RIGHT);
    EXPECT_EQ(out.text(), blanks(6) + "|" + blanks(19) + "a|" + blanks(23) + "b|" + blanks(24) + "c|\n");
}

TEST_F(WorkedTable, LongTextEndsWithADotAndRowsStartAfresh) {
    // Thirty characters meet a text width of 19: 18 are kept and the dot takes the last place.
    cells("abcdefghijklmnopqrstuvwxyz0123", "", "");
    table_print_row(table, TABLE_OWN);
    std::string first = blanks(6) + "| abcdefghijklmnopqr.|" + blanks(24) + "|" + blanks(25) + "|\n";
    EXPECT_EQ(out.text(), first);
    // The printed cells are gone; the next row has no column until one is set.
    table_print_row(table, TABLE_OWN);
    EXPECT_EQ(out.text(), first + blanks(6) + "|\n");
    EXPECT_EXIT(table_cell_append(table, "x"), ::testing::ExitedWithCode(2), "E2 Column index error\\.");
}

TEST_F(WorkedTable, FillCharactersPadElasticAndPercentColumnsOnly) {
    // Raw text prints without the prefix, so column 1 has room for 20 dashes where left-justified
    // text gets 19.
    table_set_justification(table, 1, TABLE_RAW);
    table_set_column(table, 1, 20);
    table_cell_fill(table, '-'); // a fixed column takes 20 copies as text
    table_set_column(table, 2, -50);
    table_cell_fill(table, '.');
    table_cell_append(table, "p");
    table_set_column(table, 3, 0);
    table_cell_fill(table, '~');
    table_cell_append(table, "e");
    table_print_row(table, TABLE_OWN);
    EXPECT_EQ(out.text(), blanks(6) + "|" + std::string(20, '-') + "| p" + std::string(22, '.') + "| e" +
                              std::string(23, '~') + "|\n");
    // Setting a column's size again resets its fill.
    cells("", "p", "e");
    table_print_row(table, TABLE_OWN);
    // Searching from size - 2 steps over the final newline, so the match is the end of the first
    // row and the second row follows it.
    EXPECT_EQ(out.text().substr(out.text().rfind('\n', out.text().size() - 2) + 1),
              blanks(6) + "|" + blanks(20) + "| p" + blanks(22) + "| e" + blanks(23) + "|\n");
}

TEST_F(WorkedTable, RuleAndBlankLines) {
    table_print_rule(table);
    table_print_blank_lines(table, 2);
    EXPECT_EQ(out.text(), blanks(6) + std::string(74, '=') + "\n\n\n");
}

TEST(Table, FrameSetsMarginPrefixSuffixAndUsableWidth) {
    MemoryStream out;
    TablePrinter* table = table_new(out.get(), 20, '-', '!');
    table_set_frame(table, 15, "", "<", ">");
    EXPECT_EQ(table->usable_width, 15);
    EXPECT_EQ(table->frame_length, 2);
    table_set_column(table, 1, 6);
    table_cell_append(table, "ab");
    table_set_column(table, 2, 0);
    table_cell_append(table, "cd");
    table_print_row(table, TABLE_LEFT);
    table_print_rule(table);
    // Fixed width 1 + 7 + 3 = 11: the elastic column gets 15 - 11 = 4.
    EXPECT_EQ(out.text(), "!<ab  >!<cd>!\n---------------\n");
    // A margin longer than the table leaves a width of 0.
    table_set_frame(table, 15, "0123456789012345678", "", "");
    EXPECT_EQ(table->usable_width, 0);
    table_free(&table);
    EXPECT_EQ(table, nullptr);
}

TEST(Table, LimitsAtTheirEdgesAreAccepted) {
    MemoryStream out;
    TablePrinter* table = table_new(out.get(), 254, '-', '|');
    table_set_column(table, 1, -100);
    table_set_column(table, 2, 84); // the usable width: 90 less the margin
    table_free(&table);

    // Percentages of 100 leave the elastic column 0 of the free width 80 - 4,
    // and the remainder of the rounding.
    table = table_new(out.get(), 80, '-', '|');
    // The 90 asked for is held to the table's own 80: the row below is 45 + 30 + 1 plus four
    // borders.
    table_set_frame(table, 90, "", "", "");
    // 60 % of 76 is 45.6 and 40 % is 30.4; both are rounded down, which leaves 1 for column 3.
    table_set_column(table, 1, -60);
    table_set_column(table, 2, -40);
    table_set_column(table, 3, 0);
    table_print_row(table, TABLE_RIGHT);
    table_free(&table);
    EXPECT_EQ(out.text(), "|" + blanks(45) + "|" + blanks(30) + "| |\n");
}

// One invalid use. The message is a regular expression, hence the escaped dots.
struct MisuseCase {
    const char* name;
    void (*misuse)(TablePrinter* table);
    const char* message;
};

const MisuseCase misuses[] = {
    {"width", [](TablePrinter*) { table_new(stdout, 255, '-', '|'); }, "E1 Maximum output width error\\."},
    {"column 0", [](TablePrinter* t) { table_set_column(t, 0, 1); }, "E2 Column index error\\."},
    {"column 11", [](TablePrinter* t) { table_set_column(t, 11, 1); }, "E2 Column index error\\."},
    {"justified column", [](TablePrinter* t) { table_set_justification(t, 11, 0); }, "E2 Column index error\\."},
    {"fill without column", [](TablePrinter* t) { table_cell_fill(t, '-'); }, "E2 Column index error\\."},
    {"size -101", [](TablePrinter* t) { table_set_column(t, 1, -101); }, "E3 Column size error\\."},
    {"size above usable", [](TablePrinter* t) { table_set_column(t, 1, 75); }, "E3 Column size error\\."},
    {"justification 4", [](TablePrinter* t) { table_set_justification(t, 1, 4); }, "E4 Justification code error\\."},
    {"row code 5", [](TablePrinter* t) { table_print_row(t, 5); }, "E4 Justification code error\\."},
    {"percent too small",
     [](TablePrinter* t) {
         // 68 is within the usable 74, but column 2's share rounds down to 0 and its prefix brings
         // the text width to -1.
         table_set_column(t, 1, 68);
         table_set_column(t, 2, -1); // 1 % of the free width 1
         table_set_column(t, 3, 0);
         table_print_row(t, TABLE_OWN);
     },
     "E6 Negative string length\\."},
    {"percent 101",
     [](TablePrinter* t) {
         // Both sizes are valid alone; their sum, 60 + 41 = 101, is found too large when the row
         // is printed.
         table_set_column(t, 1, -60);
         table_set_column(t, 2, -41);
         table_print_row(t, TABLE_OWN);
     },
     "E7 Insufficient table size\\."},
    {"fixed too wide",
     [](TablePrinter* t) {
         // Either column fits alone, but together they need 1 + 41 + 41 = 83 of the usable 74.
         table_set_column(t, 1, 40);
         table_set_column(t, 2, 40);
         table_print_row(t, TABLE_OWN);
     },
     "E7 Insufficient table size\\."},
};

TEST(TableDeathTest, EveryMisuseIsFatalWithItsNumberedMessage) {
    for (const MisuseCase& c : misuses) {
        SCOPED_TRACE(c.name);
        // The table is created inside the child process, so the parent survives the exit and the
        // next case starts afresh. A misuse that returned would fail the test.
        EXPECT_EXIT(
            {
                TablePrinter* table = table_new(stdout, 80, '-', '|');
                c.misuse(table);
            },
            ::testing::ExitedWithCode(2), c.message);
    }
}

} // namespace
