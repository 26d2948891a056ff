// The character stream: trigraphs, comments and their statistics, carriage
// returns, give-back, positions and the end of included files.
#include "pp_fixture.h"

#include <algorithm>
#include <cctype>

#include "model/file_registry.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_charclass.h"

namespace fen::test {
namespace {

// Drives the character stream by pushing text or opening a temporary file, reading it with
// pp_getc, and comparing the characters, line numbers, comment counts and reports that result. The
// fixture gives each test a fresh preprocessor, but a test that loops over modes or offsets has to
// reset it itself. Comment counts accumulate until they are taken, so a test takes them once its
// reading is done.
class StreamTest : public PpTest {};

// The flag picks standard_mode or plain_mode before the input is read; expected is all that
// pp_getc returns up to its closing 0.
struct CookedCase {
    bool standard;
    const char* input;
    const char* expected;
};

TEST_F(StreamTest, CookedCharactersByMode) {
    const CookedCase cases[] = {
        {true,
         "?"
         "?-x",
         "~x"},
        {true,
         "?"
         "?/\nz",
         "\\\nz"},
        {true,
         "?"
         "?=?"
         "?(?"
         "?)?"
         "?<?"
         "?>?"
         "?!?"
         "?'",
         "#[]{}|^"},
        {true,
         "a?"
         "?b",
         "a?"
         "?b"},
        {true, "a?b", "a?b"},
        {false,
         "?"
         "?-",
         "?"
         "?-"},
        {true, "a/**/b", "a b"},
        {false, "a/**/b", "ab"},
        {true, "x\r\ny", "x\ny"},
        {true, "a//*x\nb", "a\nb"},
        {true, "a// c /* d\nb", "a\nb"},
        {true, "a/b", "a/b"},
        {true, "a/*@FE x*/b", "a b"},
        {true, "\x80\xff", "\x80\xff"},
    };
    for (const CookedCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Mode switches would carry over from the previous case, so both resets come before the
        // mode is chosen.
        pp_reset();
        pp_dialect_reset_for_tests();
        if (c.standard)
            standard_mode();
        else
            plain_mode();
        push_text(c.input);
        EXPECT_EQ(read_cooked(), c.expected);
    }
}

TEST_F(StreamTest, NulInsideALineReadsAsBlankAndKeepsTheLine) {
    // The explicit length is needed because the string constructor would otherwise stop at the
    // NUL. pp_getc returns 0 at the end of input, so a NUL passed through unchanged would end
    // read_cooked after the first letter.
    push_text(std::string("a\0b\nc", 5));
    EXPECT_EQ(read_cooked(), "a b\nc");
}

TEST_F(StreamTest, LongLineIsReadInPiecesWithoutLoss) {
    // The extra 17 characters make the last piece a partial one, so the newline does not fall on a
    // buffer edge.
    std::string line(3 * PpLineBufferSize + 17, 'x');
    push_text(line + "\ny");
    EXPECT_EQ(read_cooked(), line + "\ny");
}

TEST_F(StreamTest, LineCommentBeforeAnAnnotationGivesTheSlash) {
    standard_mode();
    // The second slash belongs to the annotation, so only the first is delivered; the annotation
    // itself yields no character but sets pp_macro_text.
    push_text("a//*@FEN #e0000  */b\n");
    EXPECT_EQ(pp_getc(), 'a');
    EXPECT_EQ(pp_getc(), '/');
    EXPECT_EQ(pp_getc(), 'b');
    EXPECT_EQ(pp_macro_text(), 1);
}

TEST_F(StreamTest, CommentStatistics) {
    standard_mode();
    push_text("/* ab */ /* c1 */\n/* x\ny\nz */\n// ab9\n");
    read_cooked();
    int32_t seen = 0, lines = 0, letters = 0;
    pp_comment_stats_take(&seen, &lines, &letters);
    // A flag rather than a count: four comments were read.
    EXPECT_EQ(seen, 1);
    // The two comments sharing the first line count as one line, the block comment as three and
    // the line comment as one.
    EXPECT_EQ(lines, 1 + 3 + 1);
    // The terms are ab, c1, the letters x, y and z, and ab9; digits count as letters here.
    EXPECT_EQ(letters, 2 + 2 + 3 + 3);
    // Taking the statistics also clears them.
    pp_comment_stats_take(&seen, &lines, &letters);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(lines, 0);
}

TEST_F(StreamTest, InactiveRegionsCountNoComments) {
    standard_mode();
    push_text("/* a */");
    pp_in.not_compiling = 1;
    read_cooked();
    int32_t seen = 0, lines = 0, letters = 0;
    pp_comment_stats_take(&seen, &lines, &letters);
    EXPECT_EQ(seen + lines + letters, 0);
}

TEST_F(StreamTest, CommentsAreRecordedOnTheFile) {
    standard_mode();
    std::string path = write_temp("int a; /* one */\n/* two\nlines */ // three\n");
    ASSERT_EQ(pp_open_and_push(path.c_str()), 1);
    read_cooked();
    File* file = file_of_path(path.c_str());
    std::vector<std::pair<int, int>> comments;
    for (Comment* c = file->comment; c; c = c->next_comment)
        comments.push_back({Origin_get_line(c), Comment_get_lineCount(c)});
    std::remove(path.c_str());
    // Each pair is the starting line and the number of lines covered. The third comment starts on
    // the line where the second ends and still gets its own record.
    EXPECT_EQ(comments, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 1}}));
}

// Comment text read from a file is taken in blocks of sixteen characters: an
// end, a '/', a newline, a tab or a high byte at any offset of a block, and a
// "*" and "/" on either side of a block's edge, read as one at a time would.
TEST_F(StreamTest, CommentsReadFromAFileAtEveryOffset) {
    standard_mode();
    std::vector<std::string> bodies = {"", "/", "*", "**", "/ *", "x/*", " ** ", "\n", "*\n/", "a\n\nb*\n"};
    // Lengths up to 33 cover two full blocks of sixteen and one character more.
    for (int k = 0; k <= 33; ++k) {
        bodies.push_back(std::string(static_cast<size_t>(k), 'a'));
        // The literal is split after \x80 because a hex escape takes in every hex digit that
        // follows, and f is one.
        bodies.push_back(std::string(static_cast<size_t>(k), ' ') + "ab *c/d\te\x80"
                                                                    "f_9 g");
        bodies.push_back(std::string(static_cast<size_t>(k), 'b') + "*");
        bodies.push_back(std::string(static_cast<size_t>(k), 'c') + "\n" + std::string(static_cast<size_t>(k), 'd'));
    }
    std::string text, cooked;
    int32_t expected_letters = 0;
    int32_t expected_lines = 0;
    for (const std::string& body : bodies) {
        text += "/*" + body + "*/x\n";
        cooked += " x\n";
        // Each comment stands on its own line, so this sum is also the number of newlines in the
        // text, which puts the final y on line expected_lines + 1.
        expected_lines += 1 + static_cast<int32_t>(std::count(body.begin(), body.end(), '\n'));
        for (char c : body) expected_letters += std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }
    text += "y";
    cooked += "y";
    std::string path = write_temp(text);
    ASSERT_EQ(pp_open_and_push(path.c_str()), 1);
    std::string read;
    // The y occurs nowhere else in the cooked text, so the loop ends there and the line is asked
    // for before the end of input is read.
    for (int c = pp_getc(); c != 'y'; c = pp_getc()) read.push_back(static_cast<char>(c));
    read.push_back('y');
    EXPECT_EQ(read, cooked);
    EXPECT_EQ(pp_current_line(), expected_lines + 1);
    std::remove(path.c_str());
    int32_t seen = 0, lines = 0, letters = 0;
    pp_comment_stats_take(&seen, &lines, &letters);
    EXPECT_EQ(lines, expected_lines);
    EXPECT_EQ(letters, expected_letters);
}

// A comment that starts like an annotation is told from one also where the
// file's next block holds the rest of the marker.
TEST_F(StreamTest, AnnotationMarkerSplitByABlockEnd) {
    // The buffer edge moves from 20 characters past the start of the first comment back to its
    // very start. The second marker begins 11 characters in, so the edge also cuts through that
    // one.
    for (int before = PpLineBufferSize - 20; before <= PpLineBufferSize; ++before) {
        SCOPED_TRACE(before);
        pp_reset();
        standard_mode();
        const std::string blanks(static_cast<size_t>(before), ' ');
        std::string path = write_temp(blanks + "/*@FEN x*/y/*@FEN #e0000  */z\n");
        ASSERT_EQ(pp_open_and_push(path.c_str()), 1);
        std::string read;
        for (int c = pp_getc(); c != 'z'; c = pp_getc()) read.push_back(static_cast<char>(c));
        EXPECT_EQ(read, blanks + " y");
        EXPECT_EQ(pp_macro_text(), 1);
        std::remove(path.c_str());
        int32_t seen = 0, lines = 0, letters = 0;
        pp_comment_stats_take(&seen, &lines, &letters);
        // The ordinary comment supplies F, E, N and x; the annotation adds nothing to the count.
        EXPECT_EQ(letters, 4);
    }
}

// Letters read sixteen at a time are those of the class table, '$' included once allowed.
TEST_F(StreamTest, CommentLettersAreTheIdentifierCharacters) {
    std::string body;
    // Star and slash are left out so that the body can neither close its comment nor look like a
    // new one. The counter is an int because a char could not reach 256.
    for (int c = ' '; c < 256; ++c)
        if (c != '*' && c != '/') body += static_cast<char>(c);
    for (bool dollar : {false, true}) {
        SCOPED_TRACE(dollar ? "with $" : "without $");
        pp_reset();
        pp_dialect_reset_for_tests();
        standard_mode();
        if (dollar) pp_allow_dollar();
        int32_t expected_letters = 0;
        std::string text;
        // Sixteen shifts bring each character of the body to every offset within a block.
        for (int shift = 0; shift < 16; ++shift) {
            text += "/*" + std::string(static_cast<size_t>(shift), ' ') + body + "*/\n";
            // Asked after the mode is set, so the expected count follows the class table as it
            // stands for this pass.
            for (char c : body) expected_letters += pp_is_ident_char(static_cast<unsigned char>(c));
        }
        std::string path = write_temp(text);
        ASSERT_EQ(pp_open_and_push(path.c_str()), 1);
        read_cooked();
        std::remove(path.c_str());
        int32_t seen = 0, lines = 0, letters = 0;
        pp_comment_stats_take(&seen, &lines, &letters);
        EXPECT_EQ(letters, expected_letters);
    }
}

TEST_F(StreamTest, EndOfInputInsideACommentIsReported) {
    standard_mode();
    push_text("a /* open");
    // The blank is the one before the comment; the unfinished comment adds none of its own.
    EXPECT_EQ(read_cooked(), "a ");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "EOF in comment");
    EXPECT_EQ(reports[0].severity, SEV_ERROR);
}

TEST_F(StreamTest, GiveBackOfANewlineLowersTheLine) {
    push_text("a\nb");
    pp_getc();
    EXPECT_EQ(pp_getc(), '\n');
    EXPECT_EQ(pp_current_line(), 2);
    pp_ungetc();
    EXPECT_EQ(pp_current_line(), 1);
    EXPECT_EQ(pp_getc(), '\n');
    EXPECT_EQ(pp_current_line(), 2);
}

TEST_F(StreamTest, GiveBackIsExactWhereverTheCharacterCameFrom) {
    push_text("ab");
    pp_unget_string("q");
    EXPECT_EQ(pp_getc(), 'q'); // from the push-back area
    pp_ungetc();
    EXPECT_EQ(pp_getc(), 'q');
    EXPECT_EQ(pp_getc(), 'a');
    pp_push_string("xy"); // a source stacked since 'a' was read
    // The a goes back in front of the newly stacked string, so the order is a, then xy, then the
    // rest of the file.
    pp_ungetc();
    EXPECT_EQ(read_cooked(), "axyb");
}

TEST_F(StreamTest, GivenCharactersAreReadBackInOrder) {
    push_text("cd");
    EXPECT_EQ(pp_getc(), 'c');
    // The b takes the place of the c just read, which is why c does not appear in the result.
    pp_unget_char('b');
    pp_unget_char('a'); // no room before the read position any more: the push-back area
    pp_unget_string("12");
    EXPECT_EQ(read_cooked(), "12abd");
}

TEST_F(StreamTest, TooMuchPushbackIsFatal) {
    push_text("a");
    pp_getc();
    pp_ungetc();
    // The a has already been given back, so another give-back has nothing to return. The handler
    // turns the fatal error into a real process exit, whose status EXPECT_EXIT checks in a child
    // process.
    err_set_exit_handler([](int status) { std::exit(status); });
    EXPECT_EXIT({ pp_ungetc(); }, ::testing::ExitedWithCode(2), "too much pushback");
}

// At the end of an included file the including one goes on at its saved line.
TEST_F(StreamTest, PositionsAcrossSources) {
    push_text("a\nb\nc", "outer.c");
    for (int i = 0; i < 3; ++i) pp_getc(); // a, newline, b
    push_text("x\n", "inner.h");
    EXPECT_EQ(pp_current_line(), 1);
    EXPECT_EQ(pp_getc(), 'x');
    EXPECT_EQ(pp_getc(), '\n');
    EXPECT_EQ(pp_current_line(), 2);
    // Cleared first so that the 1 seen below can only come from the return to outer.c.
    pp_in.refresh = 0;
    EXPECT_EQ(pp_getc(), '\n'); // back in outer.c
    EXPECT_EQ(pp_in.refresh, 1);
    EXPECT_EQ(pp_current_line(), 3);
    EXPECT_EQ(pp_current_file_name(), std::string("outer.c"));
    pp_push_string("macro text");
    EXPECT_EQ(pp_current_line(), 3); // the line of the file below
    EXPECT_EQ(pp_input_is_closed(), 1);
}

TEST_F(StreamTest, ResetClosesEverythingAndDeletesTheTemporaryOutput) {
    std::string path = write_temp("abc");
    pp_push_file(std::fopen(path.c_str(), "r"), path.c_str());
    // Marks the pushed file as the temporary output by hand; pp_reset then has to remove it from
    // disk as well as empty the source stack.
    pp_in.temp_source = pp_in.current;
    pp_in.temp_path = strdup(path.c_str());
    pp_getc();
    pp_reset();
    EXPECT_EQ(pp_in.current, nullptr);
    EXPECT_EQ(path_readable(path.c_str()), 0);
}

TEST_F(StreamTest, QuotedLiterals) {
    // The text starts after the opening quote, as the scanner expects, yet the sink receives that
    // quote too. The escaped quote does not end the literal, and the result is 1 because a closing
    // one is found.
    push_text("a\\\"b\" rest");
    std::string seen;
    EXPECT_EQ(pp_scan_quoted(
                  '"', [](int c, void* s) { static_cast<std::string*>(s)->push_back(static_cast<char>(c)); }, &seen),
              1);
    EXPECT_EQ(seen, "\"a\\\"b\"");
    pp_reset();
    push_text("open\nnext");
    seen.clear();
    EXPECT_EQ(pp_scan_quoted(
                  '\'', [](int c, void* s) { static_cast<std::string*>(s)->push_back(static_cast<char>(c)); }, &seen),
              0);
    EXPECT_EQ(reports.back().message, "unterminated string");
    // The newline that cut the literal short is left unread for the next caller.
    EXPECT_EQ(pp_getc(), '\n');
}

} // namespace
} // namespace fen::test
