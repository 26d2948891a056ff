#include "support/sys.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace fen;
using fen_test::ScratchDir;
using fen_test::stderr_of;

namespace {

using Words = std::vector<std::string>;

TEST(SysCommandWords, ShellQuotingWithoutExpansion)
{
    const struct {
        const char* command;
        Words words;
    } cases[] = {
        {"a b\t c\n", {"a", "b", "c"}},
        {"  ", {}},
        {"'a b' c", {"a b", "c"}},
        {"'it''s'", {"its"}},
        {"\"\" x", {"", "x"}},
        {"a\\ b \\'q\\'", {"a b", "'q'"}},
        {"\"d \\\" \\\\ \\$ \\x 'in'\"", {"d \" \\ $ \\x 'in'"}},
        {"'no \\ escape \"here\"'", {"no \\ escape \"here\""}},
        {"pre\"mid dle\"'post'", {"premid dlepost"}},
        {"$HOME *.c `id` ~ a;b|c>d", {"$HOME", "*.c", "`id`", "~", "a;b|c>d"}},
        {"a \\\n b", {"a", "b"}},
        {"\"x\\\ny\"", {"xy"}},
        {"end\\", {"end\\"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Words words{"stale"};
        EXPECT_TRUE(sys_command_words(c.command, words));
        EXPECT_EQ(words, c.words);
    }
    Words words;
    EXPECT_FALSE(sys_command_words("a 'open", words));
    EXPECT_FALSE(sys_command_words("a \"open \\\"", words));
}

TEST(SysSystem, RunsWithoutShellAndKeepsArgumentsLiteral)
{
    ScratchDir dir;
    std::string marker = dir / "injected";
    ::testing::internal::CaptureStdout();
    std::printf("before;");
    int status = sys_system(("printf '[%s]' '$HOME' * \"a b\" a\\;b ; touch " + marker).c_str());
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, "before;[$HOME][*][a b][a;b][;][touch][" + marker + "]");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SysRun, EveryWordArrivesAsOneArgumentUnchanged)
{
    const Words odd = {"it's", "a\\b", "q\"x", "two words", "$HOME", "", "*", "-DY=\"q\""};
    Words command = {"printf", "[%s]"};
    command.insert(command.end(), odd.begin(), odd.end());
    ::testing::internal::CaptureStdout();
    int status = sys_run(command);
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string expected;
    for (const std::string& word : odd)
        expected += "[" + word + "]";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sys_run({}), 0);
}

TEST(SysSystem, ReportsStatusAsTheShellWould)
{
    int status = sys_system("sh -c 'exit 3'");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);

    status = sys_system("sh -c 'kill -TERM $$'");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);

    EXPECT_EQ(stderr_of([&] { status = sys_system("fen_no_such_program arg"); }),
              std::string("fen_no_such_program: ") + std::strerror(ENOENT) + "\n");
    EXPECT_EQ(status, 127 << 8);

    EXPECT_EQ(stderr_of([&] { status = sys_system("printf 'open"); }),
              "unterminated quote in command: printf 'open\n");
    EXPECT_EQ(status, 2 << 8);

    EXPECT_EQ(sys_system(""), 0);
    EXPECT_NE(sys_system(nullptr), 0);
}

} // namespace
