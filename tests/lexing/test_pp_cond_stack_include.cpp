// #include: the search order, backslash paths, names used as written, the
// messages and their severity, and the nesting limit.
#include "own_pp_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "preprocessor/pp_expansion_stack.h"

namespace fen::test {
namespace {

namespace fs = std::filesystem;

// Runs #include directives over real files in a temporary tree and tells from the tokens which
// header was opened. SetUp() gives each listed header one token that names its place, and
// included() restarts the preprocessor, sets the search directories, lexes a main file in src/ and
// joins the tokens. The tests compare that string and then the collected reports. The environment
// variables outlive a test in the same process, so TearDown() unsets them as well as removing the
// tree.
class IncludeTest : public OwnPpTest {
protected:
    void SetUp() override {
        OwnPpTest::SetUp();
        char pattern[] = "/tmp/fen_inc_XXXXXX";
        // mkdtemp() replaces the X's in place, so the pattern has to be a writable array.
        root = mkdtemp(pattern);
        for (const char* file :
             {"src/a.h", "src/sub/e.h", "inc1/a.h", "inc1/b.h", "inc2/b.h", "inc2/c.h", "defs/c.h", "defs/d.h"}) {
            std::string name = file;
            // Takes the first directory and the letter after the last slash: "inc1/b.h" holds
            // inc1_b, and "src/sub/e.h" holds src_e, without sub.
            std::string token = name.substr(0, name.find('/')) + "_" + name.substr(name.rfind('/') + 1, 1);
            write(file, token + "\n");
        }
        write("src/self.h", "#include \"self.h\"\n");
        standard_mode();
    }
    void TearDown() override {
        unsetenv("FEN_CC_INC_WARN");
        unsetenv("FEN_TEST_INC");
        fs::remove_all(root);
        OwnPpTest::TearDown();
    }
    void write(const std::string& file, const std::string& text) {
        fs::path path = fs::path(root) / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The main file lives in src/; -I inc1 -I inc2, and defs from the definitions file.
    std::string included(const std::string& text, const std::string& define = "-DUNUSED") {
        restart();
        standard_mode();
        // Added before the -I directories yet searched after them: c.h is in both inc2 and defs,
        // and SearchOrder expects inc2_c.
        pp_add_include_dir((root + "/defs").c_str());
        // The bare -I names no directory and must not swallow the option after it, or inc2 would
        // not be searched.
        options({"-I" + root + "/inc1", "-I", "-I" + root + "/inc2", define});
        // The path matters: a quoted name is looked for beside this file first.
        push_text(text, (root + "/src/main.c").c_str());
        std::string joined;
        for (int token = lex_next(); token != LexEndOfInput; token = lex_next()) {
            if (!joined.empty()) joined += ' ';
            joined += lex_state.token;
        }
        return joined;
    }
    std::string root;
};

TEST_F(IncludeTest, SearchOrder) {
    EXPECT_EQ(included("#include \"a.h\"\n#include <a.h>\n#include \"b.h\"\n#include \"c.h\"\n#include <d.h>\n"),
              "src_a inc1_a inc1_b inc2_c defs_d");
    EXPECT_TRUE(reports.empty()) << joined_messages();
    // A full path is opened directly in both forms; a search for b.h would have found inc1_b.
    EXPECT_EQ(included("#include \"" + root + "/inc2/b.h\"\n#include <" + root + "/inc2/b.h>\n"), "inc2_b inc2_b");
    EXPECT_TRUE(reports.empty()) << joined_messages();
}

TEST_F(IncludeTest, NameFromAMacroAndTrailingComments) {
    EXPECT_EQ(
        included("#define unused\n#include HDR\n#include \"a.h\" /* c */\n#include <a.h> // c\nx\n", "-DHDR=<b.h>"),
        "inc1_b src_a inc1_a x");
    EXPECT_TRUE(reports.empty()) << joined_messages();
}

TEST_F(IncludeTest, BackslashPaths) {
    // Set before included(), so the setting has to survive the restart() in there.
    pp_set_backslash_paths();
    EXPECT_EQ(included("#include \"sub\\e.h\"\n"), "src_e");
    EXPECT_TRUE(reports.empty()) << joined_messages();
}

TEST_F(IncludeTest, NamesFromTheSourceAreNotExpanded) {
    // c.h does exist in inc2, so an expanded name would give inc2_c instead of the message.
    setenv("FEN_TEST_INC", (root + "/inc2").c_str(), 1);
    EXPECT_EQ(included("#include \"$FEN_TEST_INC/c.h\"\nx\n"), "x");
    EXPECT_EQ(messages(), std::vector<std::string>{"cannot open include file \"$FEN_TEST_INC/c.h\""});
    restart();
    // In an -I option the same variable is expanded.
    options({"-I$FEN_TEST_INC"});
    push_text("#include <c.h>\n");
    EXPECT_EQ(lexed(""), "inc2_c");
}

struct ProblemCase {
    const char* text;
    const char* message;
};

TEST_F(IncludeTest, ProblemsAreErrorsOrWarnings) {
    const ProblemCase cases[] = {
        {"#include \"nope.h\"\nx\n", "cannot open include file \"nope.h\""},
        {"#include nope.h\nx\n", "#include syntax error"},
        {"#include \"a.h\nx\n", "#include syntax error"},
        {"#include\nx\n", "#include syntax error"},
    };
    // The pass without the variable must come first, because once set it stays set until
    // TearDown().
    for (int warn = 0; warn < 2; ++warn) {
        if (warn) setenv("FEN_CC_INC_WARN", "1", 1);
        for (const ProblemCase& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(included(c.text), "x");
            ASSERT_EQ(reports.size(), 1u) << joined_messages();
            EXPECT_EQ(reports[0].message, c.message);
            EXPECT_EQ(reports[0].severity, warn ? SEV_WARNING : SEV_ERROR);
        }
    }
}

TEST_F(IncludeTest, BadNameFromAMacroEndsItsExpansion) {
    EXPECT_EQ(included("#include HDR\nx\n", "-DHDR=junk"), "x");
    EXPECT_EQ(messages(), std::vector<std::string>{"#include syntax error"});
    // The rest of the macro's text must be gone, or the next line would be read behind it.
    EXPECT_EQ(pp_expansion_stack_size(), 0);
}

TEST_F(IncludeTest, SelfIncludeStopsAtTheNestingLimit) {
    // The limit gives one message, not one per level, and reading returns to the main file for x.
    EXPECT_EQ(included("#include \"self.h\"\nx\n"), "x");
    EXPECT_EQ(messages(), std::vector<std::string>{"#include nested too deeply"});
}

TEST_F(IncludeTest, InactiveIncludeOpensNothing) {
    EXPECT_EQ(included("#if 0\n#include \"nope.h\"\n#endif\nx\n"), "x");
    EXPECT_TRUE(reports.empty()) << joined_messages();
}

TEST(IncludeDirPart, UpToTheLastSlash) {
    std::string dir;
    EXPECT_EQ(pp_dir_part("a/b/c.h", &dir), 1);
    // The slash is kept, so a file name can be appended directly.
    EXPECT_EQ(dir, "a/b/");
    EXPECT_EQ(pp_dir_part("c.h", &dir), 0);
}

} // namespace
} // namespace fen::test
