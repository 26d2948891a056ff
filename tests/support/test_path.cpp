/*
 * Checks how paths are expanded, opened, searched for, created and normalized, against real files
 * in a scratch directory. The fixture pins HOME and a few variables and resets the error count
 * around each test, so exact messages and counts can be compared. Functions that return text hand
 * over malloc memory, which text_or_null turns into a string and frees. Some tests change the
 * working directory or run a child process, because that state belongs to the whole process.
 */
#include "support/path.h"

#include "support/err.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace fen;
using fen_test::EnvGuard;
using fen_test::ScratchDir;
using fen_test::stderr_of;

namespace {

// The returned texts come from malloc, so unique_ptr's default delete would be the wrong release.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

// Takes ownership of the text. A null result becomes "<null>" to keep it apart from an empty
// string, which is a valid answer for an empty path.
std::string text_or_null(char* text) {
    Text owned(text);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// The error count outlives a test, so it is reset on both sides. A test may set one of these
// variables again with its own guard; that guard ends first and puts back the fixture's value, and
// the fixture then restores the original.
class PathTest : public ::testing::Test {
protected:
    void SetUp() override { err_reset_for_tests(); }
    void TearDown() override { err_reset_for_tests(); }

    ScratchDir dir;
    EnvGuard home{"HOME", "/home/h"};
    EnvGuard a{"FEN_T_A", "va"};
    EnvGuard b{"FEN_T_B", "vb"};
    EnvGuard unset{"FEN_T_UNSET", nullptr};
};

struct ExpandCase {
    const char* path;
    std::string expanded; // "<null>" when it fails
    std::string message;  // printed at severity 2
};

// A bare variable name ends at the next slash or dollar sign, and one in parentheses at the
// closing one. If that is missing, the slash ends it: "$(FEN_T_A/x" gives "va/x". A tilde counts
// only at the start of the path.
TEST_F(PathTest, ExpandTildeAndVariables) {
    // The home directory of root differs between systems, so the expected text is taken from the
    // user database.
    const passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    const ExpandCase cases[] = {
        {"~/x", "/home/h/x", ""},
        {"~", "/home/h", ""},
        {"~root/x", std::string(root->pw_dir) + "/x", ""},
        {"$(FEN_T_A)rest", "varest", ""},
        {"$FEN_T_A/x", "va/x", ""},
        {"$FEN_T_A$FEN_T_B", "vavb", ""},
        {"$(FEN_T_A/x", "va/x", ""},
        {"/p/$(FEN_T_B)/q", "/p/vb/q", ""},
        {"a~b", "a~b", ""},
        {"", "", ""},
        {"$FEN_T_UNSET/x", "<null>", "FEN_T_UNSET: Error:  Undefined variable.\n"},
        {"~fen_no_such_user/x", "<null>", "fen_no_such_user: Error:  Unknown user.\n"},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.path);
        std::string expanded;
        // The message is compared even for successful cases, so an expansion that works must print
        // nothing.
        EXPECT_EQ(stderr_of([&] { expanded = text_or_null(path_expand(c.path, SEV_ERROR)); }), c.message);
        EXPECT_EQ(expanded, c.expanded);
    }
    EXPECT_EQ(text_or_null(path_expand(nullptr, SEV_ERROR)), "<null>");
}

TEST_F(PathTest, ExpandWithoutHome) {
    EnvGuard no_home("HOME", nullptr);
    std::string expanded;
    EXPECT_EQ(stderr_of([&] { expanded = text_or_null(path_expand("~/x", SEV_ERROR)); }),
              "HOME: Error:  Undefined variable.\n");
    EXPECT_EQ(expanded, "<null>");
    // With SEV_NONE the failure is neither printed nor counted, so the count stays at 1 from the
    // call before.
    EXPECT_EQ(stderr_of([&] { expanded = text_or_null(path_expand("~/x", SEV_NONE)); }), "");
    EXPECT_EQ(err_error_count(), 1);
}

// The result has 40001 characters, far beyond Linux's PATH_MAX of 4096, so a fixed buffer of that
// size would cut it short.
TEST_F(PathTest, ExpandLongPathsWhole) {
    std::string value(20000, 'v');
    EnvGuard big("FEN_T_BIG", value.c_str());
    std::string tail(20000, 't');
    EXPECT_EQ(text_or_null(path_expand(("$FEN_T_BIG/" + tail).c_str(), SEV_ERROR)), value + "/" + tail);
}

TEST_F(PathTest, OpenReportsAtTheGivenSeverity) {
    EnvGuard where("FEN_T_DIR", dir.path().c_str());
    std::string file = dir.write("in.txt", "hello");

    FILE* stream = nullptr;
    EXPECT_EQ(stderr_of([&] { stream = path_open("$FEN_T_DIR/in.txt", "r", SEV_ERROR); }), "");
    ASSERT_NE(stream, nullptr);
    // Zero filled, so the five bytes read are followed by a terminator for the string comparison.
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, 5, stream), 5u);
    std::fclose(stream);
    EXPECT_STREQ(buffer, "hello");

    // On Linux fopen can open a directory for reading and only the read fails, so the directory
    // has to be detected separately. The message shows the expanded path.
    EXPECT_EQ(stderr_of([&] { stream = path_open("$FEN_T_DIR", "r", SEV_ERROR); }),
              dir.path() + ": Error:  is a directory.\n");
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(stderr_of([&] { stream = path_open("$FEN_T_DIR/missing", "r", SEV_WARNING); }),
              dir / "missing" + ": Warning:  " + std::strerror(ENOENT) + "\n");
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(stderr_of([&] { stream = path_open("", "r", SEV_ERROR); }), "Error(s): empty file name.\n");
    EXPECT_EQ(stderr_of([&] { stream = path_open(nullptr, "r", SEV_ERROR); }), "Error(s): empty file name.\n");
    EXPECT_EQ(stderr_of([&] { stream = path_open("$FEN_T_UNSET", "r", SEV_NONE); }), "");
    EXPECT_EQ(stream, nullptr);
    // The directory, the empty name and the null name count; the warning and the silent failure do
    // not.
    EXPECT_EQ(err_error_count(), 3);
}

// path_readable expands variables and refuses directories. path_kind takes the path literally and
// answers 1 for a directory, 2 for a file and 0 when nothing is there.
TEST_F(PathTest, ReadableAndKind) {
    EnvGuard where("FEN_T_DIR", dir.path().c_str());
    std::string file = dir.write("f");
    EXPECT_EQ(path_readable("$FEN_T_DIR/f"), 1);
    EXPECT_EQ(path_readable(dir.path().c_str()), 0);
    EXPECT_EQ(path_readable((dir / "missing").c_str()), 0);
    EXPECT_EQ(path_kind(dir.path().c_str()), 1);
    EXPECT_EQ(path_kind(file.c_str()), 2);
    EXPECT_EQ(path_kind((dir / "missing").c_str()), 0);
    EXPECT_EQ(path_kind("$FEN_T_DIR/f"), 0); // not expanded
    EXPECT_EQ(err_error_count(), 0);
}

// The order is the explicit path, the variable's value, the working directory, the home directory,
// then the last directory given. A file exists at each place, and the winner is deleted or
// switched off to reveal the next.
TEST_F(PathTest, FindTriesCandidatesInOrder) {
    const std::string name = "cfg.rc";
    std::string explicit_file = dir.write("e/" + name);
    std::string variable_file = dir.write("v/" + name);
    std::string cwd_file = dir.write("c/" + name);
    std::string home_file = dir.write("h/" + name);
    std::string util_file = dir.write("u/" + name);
    EnvGuard where("FEN_T_DIR", dir.path().c_str());
    EnvGuard variable("FEN_T_CFG", variable_file.c_str());
    EnvGuard home_dir("HOME", (dir / "h").c_str());
    EnvGuard util("FEN_T_UTIL", (dir / "u").c_str());
    // The working directory is shared by later tests, so it is saved here and put back before the
    // scratch directory is removed.
    auto old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir / "c");

    auto find = [&](int in_cwd, int in_home) {
        return text_or_null(
            path_find("$FEN_T_DIR/e/cfg.rc", "FEN_T_CFG", name.c_str(), in_cwd, in_home, "$FEN_T_UTIL"));
    };
    // The explicit path comes back as it was passed, unexpanded, and a file in the working
    // directory comes back as its bare name.
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(find(1, 1), "$FEN_T_DIR/e/cfg.rc"); }), "");
    std::filesystem::remove(explicit_file);
    EXPECT_EQ(find(1, 1), variable_file);
    std::filesystem::remove(variable_file);
    EXPECT_EQ(find(1, 1), name);
    EXPECT_EQ(find(0, 1), dir / "h/" + name);
    EXPECT_EQ(find(0, 0), dir / "u/" + name);
    std::filesystem::remove(util_file);
    EXPECT_EQ(stderr_of([&] { EXPECT_EQ(find(0, 0), "<null>"); }), "");
    // An undefined variable in a candidate skips it without a message, unlike a direct path_expand
    // at SEV_ERROR.
    EXPECT_EQ(text_or_null(path_find(nullptr, nullptr, name.c_str(), 0, 0, "$FEN_T_UNSET")), "<null>");
    EXPECT_EQ(text_or_null(path_find(nullptr, "FEN_T_UNSET", name.c_str(), 1, 0, nullptr)), name);
    EXPECT_EQ(err_error_count(), 0);

    std::filesystem::current_path(old_cwd);
}

// Returns 1 only if the file could be written at that path. Missing parents are made, and a
// missing file is created as a probe and removed, while an existing file must keep its content.
TEST_F(PathTest, MakeDirsCreatesParentsAndProbesOnlyMissingFiles) {
    std::string deep = dir / "a/b/c/out.txt";
    EXPECT_EQ(path_make_dirs(deep.c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(deep)); // the probe is removed again
    EXPECT_EQ(path_make_dirs((dir / "a/b/c/other").c_str()), 1);

    // A trailing slash makes the last component a directory to create as well.
    EXPECT_EQ(path_make_dirs((dir / "d1/d2/").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d1/d2"));

    std::string existing = dir.write("keep.txt", "content");
    EXPECT_EQ(path_make_dirs(existing.c_str()), 1);
    EXPECT_EQ(fen_test::read_file(existing), "content");

    EXPECT_EQ(path_make_dirs((existing + "/below").c_str()), 0); // parent is a file
    // Root ignores permission bits, so the read-only cases would succeed and prove nothing.
    if (geteuid() != 0) {
        chmod(existing.c_str(), 0444);
        EXPECT_EQ(path_make_dirs(existing.c_str()), 0);
        EXPECT_EQ(fen_test::read_file(existing), "content");
        std::filesystem::create_directory(dir / "locked");
        chmod((dir / "locked").c_str(), 0555);
        EXPECT_EQ(path_make_dirs((dir / "locked/sub/f").c_str()), 0);
    }

    auto old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A name without a slash has no parent to make and is tried in the working directory.
    EXPECT_EQ(path_make_dirs("plain"), 1);
    EXPECT_EQ(path_make_dirs("rel/f"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "rel"));
    std::filesystem::current_path(old_cwd);
}

// A folder that cannot be made leaves errno telling why, for the message.
int locked_folder_reason(const std::string& locked) {
    // Root passes every permission: the check runs as nobody.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    // Cleared so that an old EACCES cannot pass for the new one. The sum is 0 only if both calls
    // fail. The result is 0 for the expected reason, 1 for another outcome and 2 if the privileges
    // could not be dropped.
    errno = 0;
    int made = path_make_dirs((locked + "/cache/x.dmp").c_str()) + path_make_folder((locked + "/out/").c_str());
    return made == 0 && errno == EACCES ? 0 : 1;
}

TEST_F(PathTest, FoldersThatCannotBeMadeGiveTheReason) {
    std::string file = dir.write("file");
    errno = 0;
    EXPECT_EQ(path_make_dirs((file + "/below").c_str()), 0);
    EXPECT_EQ(errno, ENOTDIR);
    errno = 0;
    EXPECT_EQ(path_make_folder((file + "/").c_str()), 0);
    EXPECT_EQ(errno, ENOTDIR);
    // path_make_folder treats the whole path as a directory, and repeated slashes at the end do no
    // harm.
    EXPECT_EQ(path_make_folder((dir / "new/deeper//").c_str()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new/deeper"));
    std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    // mkdtemp leaves the directory open to its owner only. A child running as another user must be
    // able to pass through it, or the error would come from here and not from the locked folder.
    chmod(dir.path().c_str(), 0755);
    chmod(locked.c_str(), 0555);
    // The change of user is permanent for a process, so it is made in a child. _Exit skips the
    // exit handlers there.
    EXPECT_EXIT(std::_Exit(locked_folder_reason(locked)), ::testing::ExitedWithCode(0), "");
}

// Both names lie in one directory that only the owner can enter, and neither file is created; that
// is left to the caller.
TEST_F(PathTest, TempNamesAreFreshAndPrivate) {
    std::string first = text_or_null(path_temp_name());
    std::string second = text_or_null(path_temp_name());
    ASSERT_NE(first, "<null>");
    EXPECT_NE(first, second);
    EXPECT_FALSE(std::filesystem::exists(first));
    auto parent = std::filesystem::path(first).parent_path();
    EXPECT_EQ(parent, std::filesystem::path(second).parent_path());
    struct stat info;
    ASSERT_EQ(stat(parent.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A forked child that exits leaves the parent's directory alone, and removes its
    // own with what is left in it.
    EnvGuard tmpdir("TMPDIR", dir.path().c_str());
    // The child must make its own directory under the new TMPDIR although the parent already has
    // one. std::exit runs the exit handlers, which remove that directory with the file in it, but
    // does not destroy locals such as the guards.
    EXPECT_EXIT(
        {
            std::string name = text_or_null(path_temp_name());
            FILE* f = std::fopen(name.c_str(), "w");
            std::exit(f && name.starts_with(dir.path()) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_directory(parent));
    // Nothing else was written to the scratch directory, so an empty one shows that the child
    // cleaned up.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// A ".." removes the component before it: "ab/cd/../ef" gives "ab/ef", and "ab/../../y" gives
// "../y". One-letter components are left alone, so "a/../b" stays. Two or more leading slashes
// become exactly two, and a final slash, "." or ".." is kept.
TEST_F(PathTest, NormalizeFoldsDotsAndSlashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"./a//b/./c", "a/b/c"}, {"ab/cd/../ef", "ab/ef"},
        {"../../x", "../../x"},  {"a/../b", "a/../b"},
        {"ab/../../y", "../y"},  {"x/../../y", "x/../../y"},
        {"/ab/../c", "/c"},      {"abc/../x", "x"},
        {"//x", "//x"},          {"///x//y", "//x/y"},
        {"/./a", "/a"},          {"a/b/", "a/b/"},
        {"a./b", "a./b"},        {"../a/.b/..c/d.", "../a/.b/..c/d."},
        {"a/b/.", "a/b/."},      {"a/b/..", "a/b/.."},
        {"a/.//b", "a/b"},       {"", ""},
    };
    for (const auto& [path, normal] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(text_or_null(path_normalize(path)), normal);
    }
    EXPECT_EQ(text_or_null(path_normalize(nullptr)), "<null>");
}

} // namespace
