// The instrumented copy and the script host installed into it: what the host
// is told, and when, as the copy opens and closes; the copy and its header
// stand under their names only once both are whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "metrics/front_end_options.h"
#include "instrument/instgen_file.h"
#include "instrument/instgen_state.h"
#include "support/err.h"

namespace fen {
namespace {

// Opens an instrumented copy in a temporary directory, ends it by closing or abandoning, and then
// compares the script calls, the file contents and the directory listing. Three lambdas stand in
// for the script host; they capture nothing and work on the variables declared here. While a copy
// is open its text and header are kept under other names, and the final names appear only after a
// successful close. SetUp restores the variables that steer the outcome, so tests can change them
// freely.
std::vector<std::string> calls;
// The path that the stubbed read_file_at reports as already read. While it is empty no real path
// matches.
std::string read_header;
// Where the script has to write, as given to load; this is the working name, not the header's
// final one.
std::string header_file;
// Repeats the fixture's header path for lambdas that cannot reach the fixture.
std::string header_path;
// What the stand-in script writes into the header's file, and whether it succeeds.
std::string header_text = "header\n";
bool script_succeeds = true;

std::string contents(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstgenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        calls.clear();
        read_header.clear();
        header_text = "header\n";
        script_succeeds = true;
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("instgen_file_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        copy = (dir / "a.inst.c").string();
        header = (dir / "a.inst.h").string();
        header_path = header;
        instgen_set_script(InstgenScript{
            [](const char* name, const char* file) {
                header_file = file;
                calls.push_back(std::string("load ") + name);
            },
            [] { calls.push_back("publish"); },
            [](bool run) {
                calls.push_back(run ? "finish run" : "finish refused");
                // The stream is a temporary, so it is closed, and the text is in the file, before
                // the result is returned.
                if (run) std::ofstream(header_file) << header_text;
                return run && script_succeeds;
            },
        });
    }
    void TearDown() override {
        instgen_abandon();
        instgen_set_script(InstgenScript{});
        front_end_options = FrontEndOptions{};
        std::filesystem::remove_all(dir);
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir;
    std::string copy;
    std::string header;
};

TEST_F(InstgenFileTest, TheCopyAndItsHeaderAreInPlaceOnceBothAreWhole) {
    instgen_open(copy.c_str(), header.c_str());
    ASSERT_NE(inst_file, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"load " + header});
    // The load call gets the final name first and then a working name that extends it after a dot.
    EXPECT_EQ(header_file.rfind(header + ".", 0), 0u) << header_file;
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(std::filesystem::exists(header));
    instgen_close();
    EXPECT_EQ(calls, (std::vector<std::string>{"load " + header, "publish", "finish run"}));
    // Closing ends the copy with a newline; with nothing written after the include line, that
    // leaves an empty line.
    EXPECT_EQ(contents(copy), "#include \"a.inst.h\"\n\n");
    EXPECT_EQ(contents(header), "header\n");
    EXPECT_EQ(files(), (std::vector<std::string>{copy, header}));
    // A second close does nothing, so the script is not told to finish twice.
    instgen_close();
    EXPECT_EQ(calls.size(), 3u);
}

// A failed analysis, a failed script, or a header read meanwhile: nothing of
// the copy is left, and an earlier copy stays as it was.
TEST_F(InstgenFileTest, ACopyNotWholeLeavesNothing) {
    struct Case {
        const char* name;
        void (*end)();
        const char* last_call;
    };
    const Case cases[] = {
        {"abandoned", [] { instgen_abandon(); }, "finish refused"},
        {"script failed",
         [] {
             script_succeeds = false;
             instgen_close();
         },
         "finish run"},
        {"header read",
         [] {
             // The header becomes a read file only after the copy was opened, so the refusal has
             // to come from the check made on closing.
             read_header = header_path;
             instgen_close();
         },
         "finish refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        read_header.clear();
        script_succeeds = true;
        std::ofstream(copy) << "earlier copy";
        front_end_options.read_file_at = [](const char* path) {
            // A non-empty answer is the reason to refuse a path, and an empty one lets it pass.
            return read_header == path ? "the file " + read_header : std::string();
        };
        instgen_open(copy.c_str(), header.c_str());
        std::fputs("int x;", inst_file);
        testing::internal::CaptureStderr();
        c.end();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls.back(), c.last_call);
        EXPECT_EQ(contents(copy), "earlier copy");
        // Neither working files nor a new header remain beside the earlier copy.
        EXPECT_EQ(files(), std::vector<std::string>{copy});
    }
}

// What the script did instead of writing the header stands.
TEST_F(InstgenFileTest, AHeaderTheScriptLeftEmptyIsNotPutInPlace) {
    std::ofstream(header) << "own header";
    // The script still succeeds but writes nothing, so the copy goes into place while the existing
    // header keeps its text.
    header_text.clear();
    instgen_open(copy.c_str(), header.c_str());
    instgen_close();
    EXPECT_EQ(contents(header), "own header");
    EXPECT_EQ(contents(copy), "#include \"a.inst.h\"\n\n");
    EXPECT_EQ(files(), (std::vector<std::string>{copy, header}));
}

TEST_F(InstgenFileTest, ARefusedCopyIsNeitherWrittenNorScripted) {
    // Here the path of the copy itself counts as read, so opening is already refused and the
    // script never sees a load.
    read_header = copy;
    front_end_options.read_file_at = [](const char* path) {
        return read_header == path ? "the file " + read_header : std::string();
    };
    testing::internal::CaptureStderr();
    instgen_open(copy.c_str(), header.c_str());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(inst_file, nullptr);
    EXPECT_TRUE(files().empty());
    instgen_close();
    EXPECT_TRUE(calls.empty());
}

// A directive begins a line of its own wherever the text before it ended.
TEST_F(InstgenFileTest, ADirectiveStandsOnALineOfItsOwn) {
    instrumenting = 1;
    instgen_open(copy.c_str(), header.c_str());
    instgen_write_file("struct S s ; ");
    instgen_directive("#pragma pack()");
    instgen_directive("#ident \"x\"");
    instgen_write_file("int y ; ");
    instgen_close();
    // The fixture's teardown does not reset this global, so the test does it.
    instrumenting = 0;
    EXPECT_EQ(contents(copy), "#include \"a.inst.h\"\nstruct S s ; \n#pragma pack()\n#ident \"x\"\nint y ; \n");
}

} // namespace
} // namespace fen
