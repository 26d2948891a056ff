/*
 * Drives a pending file through open, write, and commit or abandon in a scratch folder, then lists
 * that folder to see which names exist at each point. Between open and commit the data sits under
 * a temporary name beside the target. Opening is also the moment when temporary files of dead
 * writers are cleared, and a held file lock is what marks a writer as still living.
 */
#include "support/pending_file.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace fen;
using fen_test::read_file;
using fen_test::ScratchDir;

namespace {

// Sorted because directory_iterator promises no order, and the tests compare whole lists.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PendingFile, OnlyTheCompleteFileAppearsUnderItsName) {
    ScratchDir dir;
    std::string path = dir / "made/m.dmp";
    PendingFile file;
    ASSERT_TRUE(pending_file_open(path.c_str(), file));
    ASSERT_TRUE(pending_file_write(file, "whole\n", 6));
    // One entry exists by now, but the next check shows that it does not carry the final name yet.
    EXPECT_EQ(names_in(dir / "made").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(pending_file_commit(file, path.c_str()));
    EXPECT_EQ(read_file(path), "whole\n");
    EXPECT_EQ(names_in(dir / "made"), std::vector<std::string>{"m.dmp"});

    // The same object is opened again over a committed file, whose old text has to survive an
    // abandoned rewrite.
    ASSERT_TRUE(pending_file_open(path.c_str(), file));
    pending_file_write(file, "part", 4);
    pending_file_abandon(file);
    EXPECT_EQ(read_file(path), "whole\n");
    EXPECT_EQ(names_in(dir / "made"), std::vector<std::string>{"m.dmp"});
}

// What killed writers left goes; what a writer still holds, and files of
// other names, stay.
TEST(PendingFile, TheLeftoversOfKilledWritersAreRemoved) {
    ScratchDir dir;
    std::string path = dir / "m.dmp";
    // The first two names have six characters after "m.dmp." and must go. The others have a
    // shorter ending, a further suffix or another base name, so they stay.
    for (const char* name : {"m.dmp.Ab12Cd", "m.dmp.x9Y8z7", "m.dmp.abc", "m.dmp.Ab12Cd.old", "n.dmp.Ab12Cd"})
        dir.write(name, "left\n");
    std::string held = dir.write("m.dmp.HeLd01", "writing\n");
    // A flock lock belongs to the open file description, so this separate open conflicts with
    // other opens even inside one process. The descriptor has to stay open until the commit is
    // done, or the lock would be gone.
    int holder = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    PendingFile file;
    ASSERT_TRUE(pending_file_open(path.c_str(), file));
    ASSERT_TRUE(pending_file_commit(file, path.c_str()));
    close(holder);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"m.dmp", "m.dmp.Ab12Cd.old", "m.dmp.HeLd01", "m.dmp.abc", "n.dmp.Ab12Cd"}));
}

TEST(PendingFile, AFolderThatCannotHoldItIsAnError) {
    ScratchDir dir;
    // A regular file stands where a parent folder is needed, which gives ENOTDIR.
    std::string path = dir.write("plain", "") + "/m.dmp";
    PendingFile file;
    EXPECT_FALSE(pending_file_open(path.c_str(), file));
    EXPECT_EQ(errno, ENOTDIR);
}

} // namespace
