// Opening a source: the outside preprocessor's exact command, its warning,
// option -E, and the annotated output read back.
#include "fake_prepro_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analyser/cppopt.h"
#include "analyser/job.h"
#include "lexing/lex_macro.h"
#include "instrument/instgen_state.h"
#include "model/file_registry.h"
#include "parsing/scope.h"
#include "preprocessor/pp_source.h"

namespace fen::test {
namespace {

using Words = std::vector<std::string>;

// Builds the outside preprocessor's command from the dialect, macro files and options, runs a fake
// program in its place and checks what opening the source gives. The dialect, files and options
// are global settings, so a test sets them before it builds a command or opens a source. A second
// argument of 1 to open_source goes through that program, and 0 reads the source directly.
// Environment variables set the fake's exit status, the signal that ends it and the output it
// hands over.
class SourceTest : public FakePreproTest {};

TEST_F(SourceTest, CommandTextIsExact) {
    lex_set_dialect("GNU");
    job_set_def_file("d.def");
    PpCommand command = full_command("a.c", "/tmp/x");
    EXPECT_EQ(command.text, "full_prepro -C -dial gnu -trigraphs -ddef \"d.def\"  \"a.c\"  /tmp/x ");
    EXPECT_EQ(command.words,
              (Words{"full_prepro", "-C", "-dial", "gnu", "-trigraphs", "-ddef", "d.def", "a.c", "/tmp/x"}));
}

// Names and options reach the program as one argument each, whatever they hold.
TEST_F(SourceTest, CommandWordsKeepEveryCharacter) {
    lex_set_dialect("ANSI");
    job_set_def_file("my \"defs\\.def");
    // The leading slash of /DX turns into a dash; the other options arrive unchanged, and -I my
    // dir stays one word despite its blanks.
    for (const char* option : {"/DX", "-DX=a(b)", "-DX='a'", "-DY=\"q\"", "-DZ=$y;*", "-DW=a\\b", "-I my dir"})
        cppopt_add(option);
    PpCommand command = full_command("c\\\\d 'q\"$x.c", "o");
    EXPECT_EQ(command.words,
              (Words{"full_prepro", "-C", "-dial", "ansi", "-trigraphs", "-ddef", "my \"defs\\.def", "-DX", "-DX=a(b)",
                     "-DX='a'", "-DY=\"q\"", "-DZ=$y;*", "-DW=a\\b", "-I my dir", "c\\\\d 'q\"$x.c", "o"}));
}

TEST_F(SourceTest, MacroListAndModeParts) {
    lex_set_dialect("KR78");
    std::string list = write_temp("FOO\n");
    job_set_mac_file(list.c_str());
    EXPECT_EQ(full_command("a.c", "o").text, "full_prepro -C -dial kr78 -mode=exp -mac \"" + list + "\"  \"a.c\"  o ");
    // The same list file with macro mode off changes -mode=exp to -mode=noexp and nothing else.
    lex_set_macro_mode(0);
    EXPECT_EQ(full_command("a.c", "o").text,
              "full_prepro -C -dial kr78 -mode=noexp -mac \"" + list + "\"  \"a.c\"  o ");
    std::remove(list.c_str());
    job_set_mac_file(nullptr);
    EXPECT_EQ(full_command("a.c", "o").text, "full_prepro -C -dial kr78 -mode=noexp  \"a.c\"  o ");
}

TEST_F(SourceTest, NoDialectKeepsDollarsOut) {
    // With no dialect chosen, -dial is followed by nothing and -$ stands where -trigraphs or
    // -mode= stands in the other commands.
    EXPECT_EQ(full_command("a.c", "o").text, "full_prepro -C -dial  -$  \"a.c\"  o ");
}

TEST_F(SourceTest, PreprocessorOptions) {
    struct OptionCase {
        const char* option;
        const char* written;
    };
    const OptionCase cases[] = {
        {"/DX", "  -DX"},
        {"-DX=a(b)", "  -DX=a\\(b\\)"},
        {"-DX='a b'", "  -DX='a b'"},
        {"\"/I dir\"", "  \"-I dir\""},
        {"\"-DX=a b\"", "  \"-DX=a b\""},
        {"-DX=a\\(b", "  -DX=a\\(b"},
        {"-DX=$y;*", "  -DX=\\$y\\;\\*"},
        {"-Ipath", "  -Ipath"},
    };
    for (const OptionCase& c : cases) {
        std::string written;
        // The option is written after two blanks. Characters with a meaning to the shell get a
        // backslash unless they are quoted or escaped already, so -DX=a(b) becomes -DX=a\(b\)
        // while -DX=a\(b stays as it is.
        pp_append_option(written, c.option);
        EXPECT_EQ(written, c.written) << c.option;
    }
}

TEST_F(SourceTest, ListingNameReplacesFromTheLastDot) {
    // The dot is searched in the whole path, directories included: dir.old/file is cut after dir.
    EXPECT_EQ(pp_listing_name("dir.old/file"), "dir.lst");
    EXPECT_EQ(pp_listing_name("src/a.c"), "src/a.lst");
    EXPECT_EQ(pp_listing_name("noext"), "noext.lst");
}

TEST_F(SourceTest, FullModeRunsTheCommandAndReadsItsOutput) {
    lex_set_dialect("ANSI");
    cppopt_add("-DX=a(b)");
    cppopt_add("-I my dir");
    ASSERT_EQ(open_source("main.c", 1), 1);
    // The log holds one argument to a line without the program's name, which shows that -DX=a(b)
    // and -I my dir each arrived as one argument and unescaped.
    EXPECT_EQ(slurp(log_path),
              "-C\n-dial\nansi\n-trigraphs\n-DX=a(b)\n-I my dir\nmain.c\n" + std::string(pp_in.temp_path) + "\n");
    EXPECT_EQ(pp_main_file(), file_of_path("main.c"));
    EXPECT_EQ(pp_current_file_object(), pp_main_file());
    // Copied now, because the path is still needed after reading to the end has deleted the file.
    std::string temp = pp_in.temp_path;
    unit_begin(pp_main_file());
    EXPECT_EQ(read_cooked(), "# 1 \"main.c\"\n\nint a = 10;\n");
    unit_end();
    EXPECT_EQ(path_readable(temp.c_str()), 0); // deleted at its end
}

TEST_F(SourceTest, DiagnosticsWarnWithTheCommandText) {
    lex_set_dialect("ANSI");
    setenv("FEN_FAKE_PREPRO_STATUS", "1", 1);
    testing::internal::CaptureStderr();
    ASSERT_EQ(open_source("main.c", 1), 1);
    std::string err = testing::internal::GetCapturedStderr();
    // Built after opening, since the temporary path in the message is known only from then on.
    std::string command = full_command("main.c", pp_in.temp_path).text;
    EXPECT_EQ(err, "Warning(s) or error(s) found at preprocessing time: " + command + "\n");
    EXPECT_EQ(err_error_count(), 0);
}

// Whatever was written may be cut short: the source is not analysed.
TEST_F(SourceTest, NoCompleteOutputIsAnErrorOfTheSource) {
    lex_set_dialect("ANSI");
    const struct {
        const char* variable;
        const char* value;
        const char* reason;
    } cases[] = {
        {"FEN_FAKE_PREPRO_STATUS", "2", "exit status 2"},
        {"FEN_FAKE_PREPRO_SIGNAL", "KILL", "killed by signal 9"},
    };
    for (const auto& c : cases) {
        // Clears the count so that the 1 expected below belongs to this case alone.
        err_reset_for_tests();
        setenv(c.variable, c.value, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(open_source("main.c", 1), 0) << c.reason;
        std::string err = testing::internal::GetCapturedStderr();
        // Without this the exit status of the first case would still be set in the second.
        unsetenv(c.variable);
        // rfind from position 0 makes this a prefix test; the temporary path at the end of the
        // command varies.
        EXPECT_EQ(
            err.rfind(std::string("Preprocessing failed (") + c.reason + "), main.c not analysed: full_prepro ", 0), 0u)
            << err;
        EXPECT_EQ(err_error_count(), 1);
        EXPECT_EQ(pp_in.current, nullptr);
    }
}

TEST_F(SourceTest, MissingOutputFails) {
    lex_set_dialect("ANSI");
    setenv("FEN_FAKE_PREPRO_CANNED", "/nonexistent/canned", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_source("main.c", 1), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(pp_in.current, nullptr);
}

TEST_F(SourceTest, PreprocessOnlyWritesTheListingInstead) {
    lex_set_dialect("ANSI");
    // The temporary file serves to get an unused name: it is removed and its path becomes the stem
    // of the source and listing names.
    std::string dir = write_temp("");
    std::remove(dir.c_str());
    std::string source = dir + ".c";
    pp_set_preprocess_only(1);
    EXPECT_EQ(open_source(source.c_str(), 1), PP_LISTING_WRITTEN);
    std::string listing = dir + ".lst";
    EXPECT_EQ(slurp(listing), slurp(FEN_TEST_DATA "/canned.i"));
    std::remove(listing.c_str());
}

// A failing outside preprocessor leaves no cut listing, and one it never
// wrote stays as it was.
TEST_F(SourceTest, PreprocessOnlyFailureLeavesNoCutListing) {
    lex_set_dialect("ANSI");
    std::string stem = write_temp("");
    std::remove(stem.c_str());
    std::string source = stem + ".c";
    std::string listing = stem + ".lst";
    pp_set_preprocess_only(1);
    // KILL cannot be caught, and XFSZ is the signal for a write past the file size limit, so
    // neither run comes to a normal exit.
    for (const char* signal : {"", "KILL", "XFSZ"}) {
        SCOPED_TRACE(signal);
        setenv("FEN_FAKE_PREPRO_STATUS", "2", 1);
        setenv("FEN_FAKE_PREPRO_SIGNAL", signal, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(open_source(source.c_str(), 1), PP_LISTING_FAILED);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::filesystem::exists(listing));
    }
    unsetenv("FEN_FAKE_PREPRO_SIGNAL");
    std::ofstream(listing) << "an older listing\n";
    setenv("FEN_FAKE_PREPRO_CANNED", "/nonexistent/canned", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_source(source.c_str(), 1), PP_LISTING_FAILED);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(slurp(listing), "an older listing\n");
    std::remove(listing.c_str());
}

TEST_F(SourceTest, DirectModeReadsTheSourceWithItsFile) {
    std::string path = write_temp("int b;\n");
    ASSERT_EQ(open_source(path.c_str(), 0), 1);
    EXPECT_EQ(pp_current_file_object(), file_of_path(path.c_str()));
    EXPECT_EQ(read_cooked(), "int b;\n");
    std::remove(path.c_str());
    testing::internal::CaptureStderr();
    // The file is gone by now, so the direct read fails with 0 and counts one error.
    EXPECT_EQ(open_source(path.c_str(), 0), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(err_error_count(), 1);
}

} // namespace
} // namespace fen::test
