// Where full_prepro finds its macro list and how it reports the files it is named but cannot read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "options.h"
#include "preprocess.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

// Four candidate lists, each naming one of the source's macros: the macro left unexpanded (its
// #define written back) tells which list was read.
class MacroList : public testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"cwd", "home", "util", "named"}) fs::create_directories(root_ / d);
        std::ofstream(root_ / "cwd/main.c")
            << "#define A 1\n#define B 2\n#define C 3\n#define D 4\nint x = A + B + C + D;\n";
        std::ofstream(root_ / "named/list") << "A\n";
        std::ofstream(root_ / "cwd/.fen_cc.mac") << "B\n";
        std::ofstream(root_ / "home/.fen_cc.mac") << "C\n";
        std::ofstream(root_ / "util/.fen_cc.mac") << "D\n";
        before_ = fs::current_path();
        fs::current_path(root_ / "cwd");
        setenv("FP_T_ROOT", root_.c_str(), 1);
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("FEN_UTIL", (root_ / "util").c_str(), 1);
        unsetenv("FEN_CC_MAC");
        unsetenv("FP_T_UNSET");
    }
    void TearDown() override {
        fs::current_path(before_);
        for (const char* name : {"FP_T_ROOT", "FEN_UTIL", "FEN_CC_MAC"}) unsetenv(name);
        fs::remove_all(root_);
    }

    struct Run {
        std::string kept; // the names left unexpanded, in order
        int status;
        std::string err;
    };

    Run run(FpOptions options = {}) {
        options.source = "main.c";
        options.output = (root_ / "out.txt").string();
        std::FILE* err = std::tmpfile();
        Run result{"", fp_preprocess(options, err), ""};
        std::rewind(err);
        for (int c; (c = std::fgetc(err)) != EOF;) result.err += static_cast<char>(c);
        std::fclose(err);
        std::stringstream out;
        out << std::ifstream(options.output).rdbuf();
        for (const char* name : {"A", "B", "C", "D"})
            if (out.str().find(std::string("#define ") + name) != std::string::npos) result.kept += name;
        return result;
    }

    const fs::path root_ = fs::temp_directory_path() / ("fp_maclist_" + std::to_string(getpid()));
    fs::path before_;
};

TEST_F(MacroList, VariableThenWorkingDirectoryThenHomeThenUtil) {
    // The variable's value is expanded; when it names nothing readable the search goes on.
    setenv("FEN_CC_MAC", "$(FP_T_ROOT)/named/list", 1);
    EXPECT_EQ(run().kept, "A");
    fs::remove(root_ / "named/list");
    EXPECT_EQ(run().kept, "B");
    fs::remove(root_ / "cwd/.fen_cc.mac");
    EXPECT_EQ(run().kept, "C");
    fs::remove(root_ / "home/.fen_cc.mac");
    EXPECT_EQ(run().kept, "D");
    unsetenv("FEN_UTIL");
    const Run none = run();
    EXPECT_EQ(none.kept, "");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.err, "");
}

TEST_F(MacroList, NamedFilesAreExpandedAndReportedWhenUnreadable) {
    const std::string root = root_.string();
    struct Case {
        const char* macro_list;
        const char* definitions;
        std::string kept;
        int status;
        std::string err;
    } cases[] = {
        // A named list replaces the search; one that cannot be read is reported and the search
        // goes on, as the analyser's does: a warning, where a definitions file is an error.
        {"$FP_T_ROOT/named/list", "", "A", 0, ""},
        {"~/.fen_cc.mac", "", "C", 0, ""},
        {"$FP_T_ROOT/none", "", "B", 0, "full_prepro: " + root + "/none: cannot read the macro list\n"},
        {"$FP_T_ROOT", "", "B", 0, "full_prepro: " + root + ": cannot read the macro list\n"},
        {"$(FP_T_UNSET)/l", "", "B", 0,
         "full_prepro: $(FP_T_UNSET)/l: cannot expand the name (undefined variable or unknown user)\n"},
        {"/dev/null", "~fp_no_such_user/d.def", "", 1,
         "full_prepro: ~fp_no_such_user/d.def: cannot expand the name (undefined variable or unknown user)\n"},
        {"/dev/null", "$FP_T_ROOT/cwd", "", 1, "full_prepro: " + root + "/cwd: cannot read the definitions file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.macro_list) + " " + c.definitions);
        FpOptions options;
        options.macro_list_file = c.macro_list;
        options.definitions_file = c.definitions;
        const Run r = run(options);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
}

} // namespace
} // namespace fen
