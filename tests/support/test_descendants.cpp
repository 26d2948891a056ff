#include "support/descendants.h"
#include "support/sys.h"

#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>

using namespace fen;
using fen_test::ScratchDir;

namespace {

// A child that leaves a process in a session of its own and one in its own
// group behind, and ends; then the run ends what is left. 0 when both are
// gone and no child is left.
int end_orphans(const std::string& started) {
    descendants_adopt();
    volatile pid_t child = 0;
    sys_spawn({"sh", "-c", "setsid sleep 300 & s=$!; sleep 300 & echo $s $! >\"$0\"", started}, nullptr, &child);
    waitpid(child, nullptr, 0);
    pid_t in_session = 0;
    pid_t in_group = 0;
    std::ifstream(started) >> in_session >> in_group;
    if (!in_session || !in_group) return 3;
    for (int i = 0; i < 500 && getsid(in_session) != in_session; ++i) usleep(10000);
    if (getsid(in_session) != in_session || getsid(in_group) == in_session) return 3;
    descendants_end();
    sys_end_children();
    // Waited for, so gone: no one else could have waited for them.
    for (pid_t orphan : {in_session, in_group})
        if (kill(orphan, 0) == 0 || errno != ESRCH) return 4;
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD ? 0 : 5;
}

// In a child of its own: adopting orphans and ending every child would reach
// the test program's other children.
TEST(DescendantsDeathTest, ProcessesInSessionsOfTheirOwnEndWithTheRun) {
    ScratchDir dir;
    EXPECT_EXIT(std::_Exit(end_orphans(dir / "started")), ::testing::ExitedWithCode(0), "");
}

bool names_dev_null(int fd) {
    struct stat stream {};
    struct stat null {};
    return fstat(fd, &stream) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(stream.st_mode) &&
           stream.st_rdev == null.st_rdev;
}

int fill_closed_streams(const std::string& table) {
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    sys_fill_standard_streams();
    // A file opened now is not taken for standard output.
    int opened = open(table.c_str(), O_WRONLY | O_CREAT, 0600);
    return names_dev_null(STDIN_FILENO) && names_dev_null(STDOUT_FILENO) && opened > STDERR_FILENO ? 0 : 1;
}

TEST(SysDeathTest, ClosedStandardStreamsAreOpenedOnDevNull) {
    ScratchDir dir;
    EXPECT_EXIT(std::_Exit(fill_closed_streams(dir / "table")), ::testing::ExitedWithCode(0), "");
}

} // namespace
