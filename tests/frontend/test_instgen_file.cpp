// The instrumented copy and the script host installed into it: what the host
// is told, and when, as the copy opens and closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "metrics/front_end_options.h"
#include "metrics/instgen_file.h"
#include "metrics/instgen_state.h"
#include "support/err.h"

namespace fen {
namespace {

// At namespace scope because the script's callbacks capture nothing; they append here in the order
// they are called.
std::vector<std::string> calls;
// The path that the tests' reads_file callback reports as read by the analysis; empty until a test
// sets it.
std::string read_header;

// Gives each test an own directory, empty records and a script host that only logs its calls.
class InstgenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        calls.clear();
        read_header.clear();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("instgen_file_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        copy = (dir / "a.inst.c").string();
        header = (dir / "a.inst.h").string();
        instgen_set_script(InstgenScript{
            [](const char* name) { calls.push_back(std::string("load ") + name); },
            [] { calls.push_back("publish"); },
            [](bool may_write_header) { calls.push_back(may_write_header ? "finish run" : "finish refused"); },
        });
    }
    void TearDown() override {
        // Closing comes first, so a copy left open finishes while its script and directory still
        // exist.
        instgen_close();
        instgen_set_script(InstgenScript{});
        // Drops the reads_file callback that a test may have set, so the next test starts without
        // it.
        front_end_options = FrontEndOptions{};
        std::filesystem::remove_all(dir);
    }
    std::string contents() const {
        std::ifstream in(copy);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path dir;
    std::string copy;
    std::string header;
};

TEST_F(InstgenFileTest, TheHostLoadsWithTheCopyAndRunsOnceItIsClosed) {
    instgen_open(copy.c_str(), header.c_str());
    ASSERT_NE(inst_file, nullptr);
    // Opening only loads the host; publishing and the final run wait for the close.
    EXPECT_EQ(calls, std::vector<std::string>{"load " + header});
    instgen_close();
    // The include names the header by its file name alone, without the directory.
    EXPECT_EQ(contents(), "#include \"a.inst.h\"\n\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"load " + header, "publish", "finish run"}));
    // A second close does nothing, so the log stays at three entries.
    instgen_close();
    EXPECT_EQ(calls.size(), 3u);
}

// A header the source read after the copy opened is not the script's to write.
TEST_F(InstgenFileTest, AHeaderReadMeanwhileIsRefusedToTheScript) {
    instgen_open(copy.c_str(), header.c_str());
    // Set after the open, so that only the check made on closing finds the header among the files
    // read.
    front_end_options.reads_file = [](const char* path) { return read_header == path; };
    read_header = header;
    testing::internal::CaptureStderr();
    instgen_close();
    std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("it would overwrite a file read by the analysis"), std::string::npos) << messages;
    // The host is still told to finish, but with false, so it may not write the header.
    EXPECT_EQ(calls.back(), "finish refused");
}

TEST_F(InstgenFileTest, ARefusedCopyIsNeitherWrittenNorScripted) {
    // Here the copy's own path counts as read before the open, which therefore creates no file and
    // loads no script.
    read_header = copy;
    front_end_options.reads_file = [](const char* path) { return read_header == path; };
    testing::internal::CaptureStderr();
    instgen_open(copy.c_str(), header.c_str());
    // Ends the capture; the message itself is not checked here.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(inst_file, nullptr);
    EXPECT_FALSE(std::filesystem::exists(copy));
    // Closing after a refused open must not reach the host either.
    instgen_close();
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace fen
