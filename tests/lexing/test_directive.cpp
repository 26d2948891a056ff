// The line-start handler: directives, line markers, inactive regions and
// the lines copied to the instrumented output.
#include "test_lex_fixture.h"

#include <cstring>

#include "lexing/ppdir.h"
#include "instrument/instgen_state.h"
#include "metrics/metrics.h"
#include "support/strbuf.h"

namespace fen::test {
namespace {

// Runs texts with directives through the lexer and checks the tokens that remain, the reports, the
// positions, and what is copied while instrumenting. Directives are handled while yylex looks for
// the next token, so they show only through their effects. Copied text goes to inst_file, or to
// inst_text for tokens inside a function body. These outputs and the flags that select them are
// globals, so teardown switches instrumenting off and closes the file before the base class cleans
// up.
class DirectiveTest : public LexTest {
protected:
    void TearDown() override {
        instrumenting = 0;
        if (inst_file) std::fclose(inst_file);
        inst_file = nullptr;
        LexTest::TearDown();
    }
    // What the directives copied to the instrumented output.
    std::string instrumented(const std::string& text) {
        instrumenting = 1;
        inst_file = std::tmpfile();
        // The tokens are dropped; the lexer is run for what it writes to the file. The file stays
        // open for TearDown to close.
        lex_all(text);
        std::string copied;
        std::rewind(inst_file);
        // The character is kept in an int so that a byte of 0xFF is not taken for the end of the
        // file.
        for (int c; (c = std::fgetc(inst_file)) != EOF;) copied.push_back(static_cast<char>(c));
        return copied;
    }
};

TEST(DirectiveTable, NamesAndCodes) {
    // The index of a name is its expected code, so the order of this list matters.
    const char* names[] = {"if",      "ifdef",  "ifndef", "elif",  "else",  "endif",  "define",  "undef",
                           "include", "assert", "line",   "ident", "error", "pragma", "unassert"};
    EXPECT_EQ(ppdir_count(), std::size(names));
    for (size_t code = 0; code < std::size(names); ++code) {
        const PpDirectiveRow* row = ppdir_lookup(names[code], std::strlen(names[code]));
        ASSERT_NE(row, nullptr) << names[code];
        EXPECT_EQ(row->code, static_cast<int>(code));
    }
    // Shortened, lengthened and capitalised forms must all miss. "warning" has no row either,
    // although the lexer accepts such a line without a report.
    for (const char* other : {"warning", "i", "includes", "Define", "pragm"}) {
        EXPECT_EQ(ppdir_lookup(other, std::strlen(other)), nullptr) << other;
    }
}

struct DirectiveCase {
    const char* text;
    std::vector<std::string> tokens;
};

TEST_F(DirectiveTest, WhatTheParserSees) {
    standard_mode();
    // Once a branch was taken, a later #elif is skipped even if its condition is true. An #error
    // in an inactive region reports nothing, and a # that does not begin its line is an ordinary
    // token.
    const DirectiveCase cases[] = {
        {"#warning hi\nx", {"x"}},
        {"  #   \nx", {"x"}},
        {"#if 0\n#include <x.h>\nint y;\n#else\nz\n#endif\nw", {"z", "w"}},
        {"#if 1\na\n#elif 1\nb\n#endif\n", {"a"}},
        {"#ifdef X\na\n#endif\n#ifndef X\nb\n#endif\n", {"b"}},
        {"#ident \"x\"\n#pragma once\nq", {"q"}},
        {"#if 0\n#error not reached\n#endif\nq", {"q"}},
        {"#define A \\\n  1\nv", {"v"}},
        {"#if 0\n  x = 1; \\\n  y\n#endif\nk", {"k"}},
        {"#if 0\n\\\n#endif\nm\n#endif\nk", {"k"}},
        {"x # y", {"x", "#", "y"}},
    };
    for (const DirectiveCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Also clears the reports, so the check for none below concerns this case alone.
        restart();
        EXPECT_EQ(texts_of(c.text), c.tokens);
        EXPECT_TRUE(reports.empty());
    }
}

// The text goes whole into the message, colons and all; the tokens after the
// directive still reach the parser.
TEST_F(DirectiveTest, ErrorDirectivesAreErrorsAtTheirLine) {
    standard_mode();
    EXPECT_EQ(texts_of("a\n#error \"stop: here\" \\\n  now\nq"), (std::vector<std::string>{"a", "q"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].severity, SEV_ERROR);
    EXPECT_EQ(reports[0].file, "t.c");
    EXPECT_EQ(reports[0].line, 2);
    // The backslash and newline vanish while the blanks around them stay: one before the backslash
    // and two of indentation make three. The line reported is the one where the directive starts.
    EXPECT_EQ(reports[0].message, "#error \"stop: here\"   now");
}

TEST_F(DirectiveTest, LineMarkersSetLineAndFile) {
    struct MarkerCase {
        const char* text;
        int line;
        const char* file;
    };
    const MarkerCase cases[] = {
        {"# 40 \"b.c\" 1\ny", 40, "b.c"},
        {"#line 10 \"c.c\"\nz", 10, "c.c"},
        {"# 5\nz", 5, "t.c"},
        {"# 0012 \"e.c\"\ny", 12, "e.c"},
        {"# 123456789 \"f.c\"\ny", 123456789, "f.c"},
        {"# 4294967306 \"g.c\"\ny", 10, "g.c"},
        {"#if 0\n# 20 \"d.c\"\n#endif\ny", 21, "d.c"},
        // The name is a C string literal: escapes stand for the bytes of the name.
        {"#line 10 \"x\\ny.c\"\nz", 10, "x\ny.c"},
        {"# 3 \"q\\\"d/h.h\" 2\nz", 3, "q\"d/h.h"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.text);
        restart();
        std::vector<Lexed> lexed = lex_all(c.text);
        ASSERT_EQ(lexed.size(), 1u);
        EXPECT_EQ(lexed[0].line, c.line);
        EXPECT_STREQ(lex_state.file_name, c.file);
    }
}

TEST_F(DirectiveTest, InvalidDirectivesWarn) {
    for (const char* text : {"#!x\ny", "#\"s\"\ny"}) {
        restart();
        // The rest of the bad line is dropped with it, and lexing goes on with the next line.
        EXPECT_EQ(texts_of(text), std::vector<std::string>{"y"});
        ASSERT_EQ(reports.size(), 1u) << text;
        EXPECT_EQ(reports[0].message, "Undefined or invalid # directive");
        EXPECT_EQ(reports[0].severity, SEV_WARNING);
    }
}

TEST_F(DirectiveTest, PragmaAsmHidesTheSectionInMcc) {
    lex_set_dialect("MCC");
    // Everything up to the endasm line is skipped, so the stray brace in the assembler text never
    // reaches the parser.
    EXPECT_EQ(texts_of("#pragma asm\n move.l d0,d1 ; }\n#pragma endasm\nint x;"),
              (std::vector<std::string>{"int", "x", ";"}));
    restart();
    EXPECT_EQ(texts_of("#pragma asm \nmove;\n"), (std::vector<std::string>{"move", ";"}));
    restart();
    lex_set_dialect("ANSI");
    EXPECT_EQ(texts_of("#pragma asm\nmove;\n"), (std::vector<std::string>{"move", ";"}));
}

// Each on a line of its own, wherever the text before it ended.
TEST_F(DirectiveTest, DirectivesNotExecutedAreCopiedWhenInstrumenting) {
    standard_mode();
    // Each token is written with a blank after it. The open line is ended before #ident, and the
    // whole #if 0 group leaves no trace, not even its #error line.
    EXPECT_EQ(instrumented("int x;\n#ident \"v1\"\n#warning careful\n#if 0\n#error no\n#endif\ny\n"),
              "int x ; \n#ident \"v1\"\n#warning careful\ny ");
}

TEST_F(DirectiveTest, TokensInsideFunctionBodiesGoToTheInstrumentationText) {
    inst_text = strbuf_new(16);
    // Sends the tokens to inst_text, so this test needs no output file.
    in_function_body = 1;
    std::vector<std::pair<int, int>> spans;
    instrumenting = 1;
    push_text("a+=b;");
    for (int token = lex_next(); token != LexEndOfInput; token = lex_next()) {
        spans.push_back({value.text_begin, value.text_end});
    }
    instrumenting = 0;
    in_function_body = 0;
    EXPECT_STREQ(strbuf_text(inst_text), "a += b ; ");
    // Each span gives the start and the position just past the end of a token in "a += b ; ". The
    // blank after a token belongs to no span, so += covers 2 to 4 and b starts at 5.
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 1}, {2, 4}, {5, 6}, {7, 8}}));
    // The buffer goes last because strbuf_text was read from it above. Clearing the pointer keeps
    // later tests from using freed memory.
    strbuf_free(inst_text);
    inst_text = nullptr;
}

TEST_F(DirectiveTest, LongPragmaLinesAreKeptWhole) {
    lex_set_dialect("MCC_STD");
    // If the line were cut at some buffer size, the remaining letters would show up as an
    // identifier before int.
    EXPECT_EQ(texts_of("#pragma " + std::string(2000, 'p') + "\nint x;"), (std::vector<std::string>{"int", "x", ";"}));
}

} // namespace
} // namespace fen::test
