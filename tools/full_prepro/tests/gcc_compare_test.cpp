// The token stream of full_prepro's output, annotations, comments and line markers aside, is the
// one the compiler's preprocessor writes for the same input and the same predefined macros.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "definitions.h"
#include "fp_run.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

// Runs a program without a shell, its standard output into a file; its exit status, or -1.
int run_program(const std::vector<std::string>& words, const fs::path& output) {
    // The argument array is built before the fork, so the child has only system calls left to
    // make. Its pointers refer to the strings in words, and execvp needs the closing null.
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        // Messages are discarded. _exit leaves without running the parent's exit handlers or
        // flushing its copied buffers; 127 is the shell's status for a command that cannot be run.
        if (out < 0 || null < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A failed fork is tested first, since waitpid(-1) would wait for any child. Death by a signal
    // also gives -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The cast matters because a negative char is not a valid argument for isalnum.
bool is_ident(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The tokens a C lexer reads in preprocessed text, without comments and line markers: white space
// does not count, and neither does a blank that keeps two tokens apart.
std::vector<std::string> tokens_of(std::string_view s) {
    // The first match wins, so longer spellings stand before their prefixes: "<<=" before "<<",
    // and "%:%:" before "%:".
    static constexpr std::string_view kPunctuators[] = {
        "%:%:", "...", "<<=", ">>=", "->", "++", "--", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
        "*=",   "/=",  "%=",  "+=",  "-=", "&=", "^=", "|=", "##", "<:", ":>", "<%", "%>", "%:"};
    std::vector<std::string> tokens;
    bool line_start = true;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '\n') {
            line_start = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // One character is the default token; the branches below only lengthen it.
        size_t end = i + 1;
        if (line_start && c == '#') {
            size_t digit = s.find_first_not_of(" \t", i + 1);
            if (digit != std::string_view::npos && std::isdigit(static_cast<unsigned char>(s[digit]))) {
                // Stops on the newline itself, so the next round sets line_start again. Without a
                // newline the position is npos, which ends the loop.
                i = s.find('\n', i);
                continue;
            }
        }
        line_start = false;
        if (s.substr(i, 2) == "/*") {
            i = s.find("*/", i + 2) + 2;
            continue;
        }
        if (s.substr(i, 2) == "//") {
            i = s.find('\n', i);
            continue;
        }
        // A backslash takes the next character with it, so the quote in "a\"b" does not end the
        // literal.
        if (c == '"' || c == '\'') {
            while (end < s.size() && s[end] != c && s[end] != '\n') end += s[end] == '\\' ? 2 : 1;
            ++end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // A sign belongs to the number only after an exponent letter: 1e+5 is one token, while
            // 1+5 is three.
            while (end < s.size() && (is_ident(s[end]) || s[end] == '.' ||
                                      ((s[end] == '+' || s[end] == '-') && std::strchr("eEpP", s[end - 1]))))
                ++end;
        } else if (is_ident(c)) {
            while (end < s.size() && is_ident(s[end])) ++end;
        } else {
            for (std::string_view p : kPunctuators)
                if (s.substr(i, p.size()) == p) {
                    end = i + p.size();
                    break;
                }
        }
        tokens.emplace_back(s.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// Where the two streams first part, with some tokens of context.
std::string first_difference(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
    // Counts the tokens the streams share at the start. They are equal only if both end there, so
    // a stream that stops early also differs.
    size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
    if (i == ours.size() && i == theirs.size()) return "";
    const auto around = [i](const std::vector<std::string>& t) {
        std::string text;
        // Shows up to 12 tokens before the difference and 11 after it: for i = 20, tokens 8 to 31.
        // The test for i < 12 keeps the unsigned subtraction from wrapping.
        for (size_t k = i < 12 ? 0 : i - 12; k < std::min(t.size(), i + 12); ++k) text += (k == i ? " >>" : " ") + t[k];
        return text;
    };
    return "token " + std::to_string(i) + "\n ours:  " + around(ours) + "\n gcc:   " + around(theirs);
}

// Gives each test a scratch folder and the token stream gcc produces for a main.c. The folder name
// holds the process id, so test processes running side by side do not share files.
class GccComparison : public testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() / ("fp_gcc_" + std::to_string(getpid()));
        fs::create_directories(scratch_);
        // A skip here keeps the test body from running, but TearDown still removes the folder.
        if (run_program({"gcc", "--version"}, scratch_ / "version") != 0) GTEST_SKIP() << "gcc is not installed";
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // gcc -E -P on the same source, with the same predefined macros and nothing of its own.
    std::vector<std::string> gcc_tokens(const fs::path& dir, const Predefinitions& predefs,
                                        const std::vector<std::string>& options) {
        const fs::path own = scratch_ / "own.h";
        // Lists the macros gcc still defines under -undef, so that they can be removed one by one.
        std::vector<std::string> words = {"gcc", "-undef", "-dM", "-E", "-nostdinc", "-std=gnu99", "-xc", "/dev/null"};
        EXPECT_EQ(run_program(words, own), 0);
        std::ifstream in(own);
        std::string undefs;
        // Reads the word #define and the name, then the rest of the line into define, only to drop
        // the body.
        for (std::string define, name; in >> define >> name && std::getline(in, define);)
            undefs += "#undef " + name + "\n";
        // The removals come first, so a name in predefs.text can be defined afresh after them.
        std::ofstream(scratch_ / "predefs.h") << undefs << predefs.text;
        words = {"gcc",        "-E",        "-P",
                 "-undef",     "-nostdinc", "-w",
                 "-std=gnu99", "-include",  (scratch_ / "predefs.h").string()};
        // Passed in the order of the definitions file, which is the order gcc searches them in.
        for (const std::string& d : predefs.system_dirs) words.insert(words.end(), {"-isystem", d});
        words.insert(words.end(), options.begin(), options.end());
        words.push_back("main.c");
        const fs::path before = fs::current_path();
        // main.c is named relatively, as in fptest_run, so __FILE__ has the same spelling in both
        // streams.
        fs::current_path(dir);
        // The status is not examined: a paste such as G(., .) is an error to gcc, and only the
        // tokens written are compared.
        run_program(words, scratch_ / "gcc.out");
        fs::current_path(before);
        return tokens_of(fptest_read_file(scratch_ / "gcc.out"));
    }

    fs::path scratch_;
};

TEST_F(GccComparison, TrickyMacros) {
    const fs::path dir = fs::path(FP_TEST_DATA) / "compare";
    const FpRun ours = fptest_run(dir, {"-C", "-dial", "c99"});
    // An empty difference means equal streams; otherwise the failure message shows the tokens
    // around the first mismatch.
    EXPECT_EQ(first_difference(tokens_of(ours.out), gcc_tokens(dir, Predefinitions{}, {})), "");
}

TEST_F(GccComparison, StandardHeadersWithEachShippedDefinitionsFile) {
    const fs::path dir = fs::path(FP_TEST_DATA) / "system";
    for (const char* dialect : {"ansi", "c99", "gnu"}) {
        SCOPED_TRACE(dialect);
        const fs::path def = fs::path(FP_STAGE_UTIL) / (std::string(".fen_cc_linux_") + dialect + ".def");
        Predefinitions predefs;
        ASSERT_TRUE(fpdef_read_file(def.string(), predefs, [](int, const std::string&) {}));
        const std::string option = std::string("-DSTD_") + dialect;
        // Both sides get the same definitions: this run by naming the file, gcc through the
        // predefs read from it. The STD_ macro tells the source which dialect is being tried.
        const FpRun ours = fptest_run(dir, {"-C", "-dial", dialect, "-ddef", def.string(), option});
        EXPECT_EQ(first_difference(tokens_of(ours.out), gcc_tokens(dir, predefs, {option})), "");
    }
}

} // namespace
} // namespace fen
