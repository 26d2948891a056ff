/*
 * Runs the entity definition reader on small texts and checks the rows, messages and codes that
 * come out. A test writes its text to a file, the reader matches it against a static table of
 * entities, and the table's callbacks either turn a row into one line of text or refuse it. Those
 * lines gather in a global that the fixture clears, as it does the error counters. Further tests
 * cover error codes, line numbers, and writing definitions that must read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/entdef.h"
#include "support/err.h"
#include "support/test_helpers.h"

namespace fen::test {
namespace {

// One entity "e" with one attribute of each type; every delivered row is
// kept as text so that tests compare what the callback saw.
struct Collected {
    std::vector<std::string> rows;
};

// Global because the callback is a plain function pointer. A test that reads more than once must
// clear the rows itself between reads if it counts them.
Collected collected;

// Characters and booleans are carried in the integer member. A null text prints as NULL without
// quotes, so it stays distinct from an empty string, which prints as two quotes.
std::string describe(const AttrDescription& attribute) {
    const AttrValue& value = attribute.value;
    switch (attribute.type) {
    case ATTR_INTEGER:
    case ATTR_BOOLEAN: return std::to_string(value.integer);
    case ATTR_CHARACTER: return std::string("'") + static_cast<char>(value.integer) + "'";
    case ATTR_REAL: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value.real));
        return text;
    }
    case ATTR_STRING:
    case ATTR_OID:
    case ATTR_META_ENTITY: return value.text ? "\"" + std::string(value.text) + "\"" : "NULL";
    case ATTR_BITS: {
        if (!value.bits) return "NULL";
        // Prints the byte count, then the words of four bytes in hex, in stored order: the digits
        // 1F give "4:1f,".
        std::string text = std::to_string(value.bits->byte_count) + ":";
        for (int i = 0; i < value.bits->byte_count / 4; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "%x,", value.bits->words[i]);
            text += word;
        }
        return text;
    }
    default: return "?";
    }
}

// Formats a row as name=value pairs and takes over its memory: string texts and list cells are
// freed here, while OID and META_ENTITY texts are left alone. Returning 0 lets the reader go on to
// the next row.
int collect_row(EntityDescription* entity, void*) {
    std::string row;
    for (int i = 0; i < entity->attr_count; ++i) {
        AttrDescription& attribute = entity->attrs[i];
        if (!row.empty()) row += ' ';
        row += attribute.name;
        row += '=';
        if (attribute.constructor == ATTR_SEQUENCE_OF) {
            row += '[';
            for (EntdefCell* cell = attribute.value.list; cell;) {
                // Wraps the cell's value as a scalar of the same type, so that describe serves
                // list elements too.
                AttrDescription element{attribute.name, attribute.type, ATTR_SCALAR, cell->value};
                row += describe(element) + ";";
                if (attribute.type == ATTR_STRING) std::free(cell->value.text);
                // The link must be read before the cell is freed.
                EntdefCell* next = cell->next;
                std::free(cell);
                cell = next;
            }
            row += ']';
        } else {
            row += describe(attribute);
            if (attribute.type == ATTR_STRING) std::free(attribute.value.text);
        }
    }
    collected.rows.push_back(row);
    return 0;
}

// The nonzero result stops the reading and becomes the reader's own return code, as the last case
// of NumberedErrors shows.
int refuse_row(EntityDescription*, void*) {
    return 47;
}

AttrDescription attributes[] = {
    {"i", ATTR_INTEGER, ATTR_SCALAR, {}},     {"r", ATTR_REAL, ATTR_SCALAR, {}},
    {"b", ATTR_BOOLEAN, ATTR_SCALAR, {}},     {"c", ATTR_CHARACTER, ATTR_SCALAR, {}},
    {"s", ATTR_STRING, ATTR_SCALAR, {}},      {"o", ATTR_OID, ATTR_SCALAR, {}},
    {"m", ATTR_META_ENTITY, ATTR_SCALAR, {}}, {"x", ATTR_BITS, ATTR_SCALAR, {}},
    {"l", ATTR_STRING, ATTR_SEQUENCE_OF, {}},
};
AttrDescription small_attributes[] = {{"n", ATTR_INTEGER, ATTR_SCALAR, {}}};

// The attribute counts, 9 and 1, are written by hand and must follow the arrays above. The entry
// with a null name ends the table.
EntityDescription table[] = {
    {"e", 9, attributes, collect_row, 0, 0, {}},
    {"refused", 1, small_attributes, refuse_row, 0, 0, {}},
    {nullptr, 0, nullptr, nullptr, 0, 0, {}},
};

// Names the same nine attributes, in the same order, as the array above; the rows in the tests
// give their values in this order. It takes up exactly one line, which the line number tests count
// on.
const std::string Definition =
    "e ::= SEQUENCE OF { SEQUENCE { i integer, r real, b boolean, c character, s string, o oid,"
    " m meta_entity, x bits, l SEQUENCE OF text } }\n";

// Each test reads and writes its files in a scratch directory of its own,
// under short relative names as the messages show them.
class EntdefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The working directory belongs to the whole process, so the old one is kept and restored
        // in TearDown, which runs before scratch_ is destroyed.
        previous_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
        err_reset_for_tests();
        collected.rows.clear();
    }
    void TearDown() override { std::filesystem::current_path(previous_dir_); }
    // Reads the text as file "f"; stderr is kept in messages.
    int read(const std::string& text) {
        scratch_.write("f", text);
        testing::internal::CaptureStderr();
        int code = entdef_read_file("f", table);
        messages = testing::internal::GetCapturedStderr();
        return code;
    }
    // Puts the definition ahead of the values, since values for an entity not yet defined are an
    // error (code 41).
    int read_row(const std::string& row) {
        return read("Entities_Definitions DEFINITIONS ::= BEGIN\n" + Definition + "e ::= { " + row + " }\nEND\n");
    }
    std::string messages;

private:
    fen_test::ScratchDir scratch_;
    std::filesystem::path previous_dir_;
};

TEST_F(EntdefTest, EveryValueType) {
    // The second row tries the looser spellings: an integer for a real, f for false, null for an
    // empty name, a bare number for bits. In the third, # asks for the default: 0 for numbers, a
    // blank for the character, NULL or empty for the rest.
    EXPECT_EQ(read_row("{ 12, 1.5e3, TRUE, 'x', \"a\\tb\", \"17\", ident, \"1F\", { \"p\", \"q\" } },"
                       " { -3, 2, f, '\\n', \"\", #, null, 7, # },"
                       " { #, #, #, #, #, #, #, #, # }"),
              0);
    // ASSERT rather than EXPECT, because the indexing below would run past the end if rows were
    // missing.
    ASSERT_EQ(collected.rows.size(), 3u);
    EXPECT_EQ(collected.rows[0], "i=12 r=1500 b=1 c='x' s=\"a\tb\" o=\"17\" m=\"ident\" x=4:1f, l=[\"p\";\"q\";]");
    EXPECT_EQ(collected.rows[1], "i=-3 r=2 b=0 c='\n' s=\"\" o=NULL m=\"\" x=4:7, l=[]");
    EXPECT_EQ(collected.rows[2], "i=0 r=0 b=0 c=' ' s=NULL o=NULL m=\"\" x=NULL l=[]");
}

TEST_F(EntdefTest, BitsGroupEightDigitsPerWordLastDigitsFirst) {
    EXPECT_EQ(read_row("{ 0, 0, t, 'a', \"\", \"\", a, \"123456789\", # }, { 0, 0, t, 'a', \"\", \"\", a, \"\", # }"),
              0);
    ASSERT_EQ(collected.rows.size(), 2u);
    // The last eight digits, 23456789, fill the first word and the remaining 1 the second: two
    // words, 8 bytes.
    EXPECT_NE(collected.rows[0].find("x=8:23456789,1,"), std::string::npos);
    EXPECT_NE(collected.rows[1].find("x=NULL"), std::string::npos);
}

TEST_F(EntdefTest, SectionKeywordInAnyCaseAndLeadingTextSkipped) {
    for (const char* keyword : {"ENTITIES_DEFINITIONS", "Entities_Values", "entities_values"}) {
        collected.rows.clear();
        // The entity is only defined and gets no values, so its refusing callback is not reached
        // and the result is 0. Text before the keyword and after END has no effect.
        EXPECT_EQ(read(std::string("junk 1 2 { } ") + keyword +
                       " definitions ::= begin refused ::= SEQUENCE OF { SEQUENCE { n INTEGER } } END trailing ::="),
                  0);
    }
    EXPECT_EQ(read("no section at all"), 0);
}

TEST_F(EntdefTest, UnknownEntitiesAndAttributesAreWarnedAndSkipped) {
    EXPECT_EQ(read("Entities_Definitions DEFINITIONS ::= BEGIN\n"
                   "other ::= SEQUENCE OF { SEQUENCE { z integer } }\n"
                   "other ::= { { 1 }, { {2, 3} } }\n"
                   "refused ::= SEQUENCE OF { SEQUENCE { n integer, extra SEQUENCE OF string } }\n"
                   "END\n"),
              0);
    EXPECT_NE(messages.find("f(2): Warning:  other ignore"), std::string::npos) << messages;
    EXPECT_NE(messages.find("f(4): Warning:  extra ignore"), std::string::npos) << messages;
    EXPECT_EQ(err_error_count(), 0);
}

TEST_F(EntdefTest, NumberedErrors) {
    const std::string header = "Entities_Definitions DEFINITIONS ::= BEGIN\n";
    // Nine well-formed values. It fails with 41 only because that case leaves out Definition.
    const std::string good_row = "{ 1, 1, t, 'a', \"\", \"\", a, 1, # }";
    std::string many_attributes = "n integer";
    // Together with n this makes EntdefMaxAttributes + 1 attributes, one over the limit, for code
    // 42.
    for (int i = 1; i <= EntdefMaxAttributes; ++i) many_attributes += ", a" + std::to_string(i) + " integer";
    struct Case {
        std::string text;
        int code;
    };
    // Cases are ordered by code. Those on values put Definition first, so that the row itself is
    // at fault: two values give 44, a tenth gives 45, and a string for the integer gives 43.
    const std::vector<Case> cases = {
        {header + "e ::= SEQUENCE OF { SEQUENCE { i integer } }\r\nEND", 10},
        {header + "x :: y", 10},
        {header + Definition + "e ::= { { +x } }", 10},
        {header + "$", 10},
        {header + "e ::= SEQUENCE OF { SEQUENCE { s \"abc", 11},
        {header + Definition + "e ::= { { 1, 1, t, 'a', \"a\\qb\" } }", 12},
        {"entities_values ::= BEGIN END", 21},
        {"entities_values DEFINITIONS BEGIN END", 22},
        {"entities_values DEFINITIONS ::= END", 23},
        {header + "e ::= SEQUENCE OF { SEQUENCE { } } 12", 24},
        {header + "e ::= 3", 25},
        {header + "e ::= SEQUENCE OF { SEQUENCE { i float } }", 25},
        {header + "e ::= SEQUENCE { SEQUENCE { } }", 26},
        {header + "e ::= SEQUENCE OF SEQUENCE { } }", 27},
        {header + "e ::= SEQUENCE OF { { } }", 28},
        {header + "e ::= SEQUENCE OF { SEQUENCE { i integer ; } }", 29},
        {header + "e ::= SEQUENCE OF { SEQUENCE { i real } }", 40},
        {header + "e ::= { " + good_row + " }", 41},
        {header + "refused ::= SEQUENCE OF { SEQUENCE { " + many_attributes + " } }", 42},
        {header + Definition + "e ::= { { \"1\", 1, t, 'a', \"\", \"\", a, 1, # } }", 43},
        {header + Definition + "e ::= { { 1, 1, t, 'a', \"\", \"\", a, \"1G\", # } }", 43},
        {header + Definition + "e ::= { { 1, 2 } }", 44},
        {header + Definition + "e ::= { { 1, 1, t, 'a', \"\", \"\", a, 1, #, 5 } }", 45},
        {header + "e ::= SEQUENCE OF { SEQUENCE { i SEQUENCE OF integer } }", 46},
        {header + "refused ::= SEQUENCE OF { SEQUENCE { n integer } } refused ::= { { 1 } }", 47},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.text), c.code) << c.text;
        // The reporter keeps a message up to its first colon.
        std::string message = entdef_message_of(c.code);
        // If the message has no colon, find returns npos and substr keeps all of it.
        EXPECT_NE(messages.find(": Error:  " + message.substr(0, message.find(':'))), std::string::npos)
            << c.text << "\n"
            << messages;
    }
    // Reflects the last failure read, so the case with code 47 has to stay last in the table.
    EXPECT_STREQ(entdef_code_text(), "F047");
}

TEST_F(EntdefTest, MissingValuesNamesTheLine) {
    EXPECT_EQ(read("Entities_Definitions DEFINITIONS ::= BEGIN\n" + Definition + "\ne ::= {\n{ 1 } }\nEND\n"), 44);
    EXPECT_NE(messages.find("f(5): Error:  missing values"), std::string::npos) << messages;
    EXPECT_STREQ(entdef_message_text(), "\"f\", line 5: missing values");
}

TEST_F(EntdefTest, NumbersRealsAndIdentifiers) {
    // 15e3 is the integer 15 followed by the identifier e3.
    EXPECT_EQ(read("entities_values definitions ::= begin refused ::= SEQUENCE OF { SEQUENCE { n integer } }"
                   " refused ::= { { 15e3 } } end"),
              29);
    collected.rows.clear();
    // 4294967297 is 2^32 + 1, and only the low 32 bits remain, giving 1. A real may start with its
    // point.
    EXPECT_EQ(read_row("{ 4294967297, .25, t, 'a', \"\", \"\", a, 1, # }"), 0);
    ASSERT_EQ(collected.rows.size(), 1u);
    EXPECT_EQ(collected.rows[0].substr(0, 11), "i=1 r=0.25 ");
}

TEST_F(EntdefTest, LongTextsHaveNoBound) {
    std::string name(1000, 'n');
    std::string value(5000, 'v');
    EXPECT_EQ(read_row("{ 1, 1, t, 'a', \"" + value + "\", \"" + value + "\", " + name + ", 1, # }"), 0);
    ASSERT_EQ(collected.rows.size(), 1u);
    EXPECT_NE(collected.rows[0].find("m=\"" + name + "\""), std::string::npos);
    EXPECT_NE(collected.rows[0].find("o=\"" + value + "\""), std::string::npos);
}

TEST_F(EntdefTest, MissingFileIsErrnoPlusHundred) {
    testing::internal::CaptureStderr();
    // The code is errno plus 100, so with ENOENT being 2 on Linux it is 102.
    EXPECT_EQ(entdef_read_file("nowhere", table), 100 + ENOENT);
    // The capture has to be ended even though its text is not needed: googletest allows only one
    // stderr capture at a time.
    testing::internal::GetCapturedStderr();
}

TEST_F(EntdefTest, WrittenDefinitionsReadBack) {
    FILE* out = std::fopen("w", "w");
    // Leaves the section open, so the values and END can be appended to it.
    entdef_write_definitions(out, table);
    std::fputs("e ::= { { 1, 2, t, 'q', ", out);
    entdef_write_string(out, "say \"hi\" \\ there");
    std::fputs(", \"o\", m, 3, { \"z\" } } }\nEND\n", out);
    // Closing flushes the buffered text, which the read below depends on.
    std::fclose(out);
    EXPECT_EQ(read(fen_test::read_file("w")), 0) << fen_test::read_file("w") << messages;
    ASSERT_EQ(collected.rows.size(), 1u);
    // The quotes and the backslash must come back unchanged, so the writer has to escape them in a
    // way the reader undoes.
    EXPECT_NE(collected.rows[0].find("s=\"say \"hi\" \\ there\""), std::string::npos) << collected.rows[0];
}

} // namespace
} // namespace fen::test
