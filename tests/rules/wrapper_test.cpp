// The installed wrapper: run from a copy of it beside a stand-in program that
// prints what it was given.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own small installation: the real wrapper in bin, and in bin/linux a shell
// script under the same name that prints its path, the two variables, the first PATH entry and its
// arguments.
class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the name must be a writable array and not a
        // string literal.
        char dir_template[] = "/tmp/fen-wrapper-XXXXXX";
        ASSERT_NE(mkdtemp(dir_template), nullptr);
        root = dir_template;
        fs::create_directories(root / "bin/linux");
        fs::copy_file(fs::path(FEN_STAGE_DIR) / "bin/fen_vdms_cc", root / "bin/fen_vdms_cc");
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(root / "bin/linux/fen_vdms_cc")
            << "#!/bin/sh\n"
               "echo \"program=$0\"; echo \"util=$FEN_UTIL\"; echo \"message=$FEN_MESSAGE\"\n"
               "echo \"path=${PATH%%:*}\"; for a in \"$@\"; do echo \"arg=[$a]\"; done\n";
        fs::permissions(root / "bin/linux/fen_vdms_cc", fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(root); }

    // Both variables are removed first and the test's own settings follow, so values in the
    // tester's environment can't leak in. The arguments include a blank and an empty string, which
    // survive only if the wrapper quotes them.
    std::string run(const std::string& environment) {
        std::string command = "env -u FEN_UTIL -u FEN_MESSAGE " + environment + " " +
                              (root / "bin/fen_vdms_cc").string() + " 'a b' '' c 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
        return output;
    }

    fs::path root;
};

TEST_F(WrapperTest, PointsAtTheInstallationWhenTheCallerNamesNothing) {
    // The expected paths are resolved, as the temporary directory may be reached through a
    // symbolic link.
    std::string r = fs::canonical(root).string();
    EXPECT_EQ(run(""), "program=" + r + "/bin/linux/fen_vdms_cc\nutil=" + r + "/util\nmessage=" + r +
                           "/message\npath=" + r + "/bin/linux\narg=[a b]\narg=[]\narg=[c]\n");
}

TEST_F(WrapperTest, KeepsTheCallersDirectories) {
    std::string output = run("FEN_UTIL=/u FEN_MESSAGE=/m");
    EXPECT_NE(output.find("util=/u\nmessage=/m\n"), std::string::npos) << output;
}

} // namespace
