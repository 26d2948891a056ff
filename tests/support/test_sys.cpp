/*
 * Checks how command lines are split into words and run as child processes without a shell in
 * between. sys_command_words handles quotes and backslashes but expands nothing, sys_system runs
 * such a line, and sys_run and sys_spawn take words that are already separate. The results are
 * wait statuses, so exit codes are read through the wait macros or compared shifted left by eight
 * bits. The last test follows real processes through /proc to see that ending a child also ends
 * what it started.
 */
#include "support/sys.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fen;
using fen_test::ScratchDir;
using fen_test::stderr_of;

namespace {

using Words = std::vector<std::string>;

TEST(SysCommandWords, ShellQuotingWithoutExpansion) {
    // Single quotes keep everything up to the next one. In double quotes a backslash is dropped
    // before a quote, a backslash or a dollar sign but stays before x. A backslash and newline
    // vanish together, and a lone backslash at the end is kept.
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
        // Starts with a word in it, because the call has to replace the contents and not add to
        // them.
        Words words{"stale"};
        EXPECT_TRUE(sys_command_words(c.command, words));
        EXPECT_EQ(words, c.words);
    }
    Words words;
    EXPECT_FALSE(sys_command_words("a 'open", words));
    // The second quote is escaped, so it does not close the first.
    EXPECT_FALSE(sys_command_words("a \"open \\\"", words));
}

TEST(SysSystem, RunsWithoutShellAndKeepsArgumentsLiteral) {
    ScratchDir dir;
    std::string marker = dir / "injected";
    ::testing::internal::CaptureStdout();
    // This text may still sit in the stdio buffer when the child starts. It has to be flushed
    // first, or it would appear after the child's output.
    std::printf("before;");
    int status = sys_system(("printf '[%s]' '$HOME' * \"a b\" a\\;b ; touch " + marker).c_str());
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // printf repeats its format for each argument, so the brackets show where words begin and end.
    // The lone semicolon and touch arrive as plain arguments, and the marker file is not made.
    EXPECT_EQ(out, "before;[$HOME][*][a b][a;b][;][touch][" + marker + "]");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(SysRun, EveryWordArrivesAsOneArgumentUnchanged) {
    // Each of these would be changed, split or dropped if a shell read it unquoted.
    const Words odd = {"it's", "a\\b", "q\"x", "two words", "$HOME", "", "*", "-DY=\"q\""};
    Words command = {"printf", "[%s]"};
    command.insert(command.end(), odd.begin(), odd.end());
    ::testing::internal::CaptureStdout();
    int status = sys_run(command);
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string expected;
    for (const std::string& word : odd) expected += "[" + word + "]";
    EXPECT_EQ(out, expected);
    // No words means nothing to run, which counts as success.
    EXPECT_EQ(sys_run({}), 0);
}

TEST(SysSystem, ReportsStatusAsTheShellWould) {
    int status = sys_system("sh -c 'exit 3'");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);

    // The shell kills itself, and the status has to report the signal and not an exit code.
    status = sys_system("sh -c 'kill -TERM $$'");
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);

    EXPECT_EQ(stderr_of([&] { status = sys_system("fen_no_such_program arg"); }),
              std::string("fen_no_such_program: ") + std::strerror(ENOENT) + "\n");
    // The wait status of a process that exited with 127, the shell's code for a command not found.
    EXPECT_EQ(status, 127 << 8);

    EXPECT_EQ(stderr_of([&] { status = sys_system("printf 'open"); }), "unterminated quote in command: printf 'open\n");
    EXPECT_EQ(status, 2 << 8);

    EXPECT_EQ(sys_system(""), 0);
    EXPECT_NE(sys_system(nullptr), 0);
}

// Alive and not a zombie: nobody may reap an orphan here.
bool alive(pid_t pid) {
    // The program name stands in parentheses and may contain a closing one itself, so the state
    // letter is found two characters after the last. A process that is gone has no file, which
    // leaves the line empty and gives false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    size_t close = fields.rfind(')');
    return close != std::string::npos && fields.size() > close + 2 && fields[close + 2] != 'Z';
}

// Polls up to 100 times at 10 ms, since a killed process does not vanish at once.
bool gone_within_a_second(pid_t pid) {
    for (int i = 0; i < 100 && alive(pid); ++i) usleep(10000);
    return !alive(pid);
}

TEST(SysSpawn, EndingTheChildrenEndsWhatTheyStartedToo) {
    ScratchDir dir;
    std::string started = dir / "started";
    // The second round shows that children started after an earlier end are tracked and ended as
    // well.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        volatile pid_t child = 0;
        // $0 is the path passed as the last word. The background process id is written to a side
        // file and then renamed, so the reader below never sees half a number. The wait keeps the
        // shell alive as the parent.
        ASSERT_EQ(sys_spawn({"sh", "-c", "sleep 300 & echo $! > \"$0.part\"; mv \"$0.part\" \"$0\"; wait", started},
                            nullptr, &child),
                  0);
        pid_t grandchild = 0;
        // Waits up to about five seconds for the file to appear.
        for (int i = 0; i < 500 && !grandchild; ++i) {
            std::ifstream(started) >> grandchild;
            if (!grandchild) usleep(10000);
        }
        ASSERT_NE(grandchild, 0);
        // Otherwise the next round would read the old process id.
        std::filesystem::remove(started);
        // Both in a group of their own, which the run's own signals do not reach.
        EXPECT_EQ(getpgid(grandchild), getpgid(child));
        EXPECT_NE(getpgid(child), getpgrp());
        sys_end_children();
        EXPECT_TRUE(gone_within_a_second(child));
        EXPECT_TRUE(gone_within_a_second(grandchild));
        // Clears up after a failed check, so that no sleep is left behind and the waitpid below
        // cannot block.
        for (pid_t left : {pid_t(child), grandchild})
            if (alive(left)) kill(left, SIGKILL);
        int status = 0;
        // The child has not been reaped yet, so its status is still there to collect and shows
        // that SIGKILL ended it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // Children started after the end get a group again.
    EXPECT_EQ(sys_run({"true"}), 0);
    sys_end_children();
}

} // namespace
