#include "driver/run_cleanup.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>

#include "analyser/pp_prefetch.h"
#include "driver/cache_dump.h"
#include "instrument/instgen_file.h"
#include "model/cache_write.h"
#include "support/descendants.h"
#include "support/path.h"
#include "support/sys.h"

namespace fen {

namespace {

// Only what is safe in a signal handler: no memory, no streams.
void end_children_and_files() {
    // The whole group first: nothing a child started may write into the
    // temporary directory while it goes.
    sys_end_children();
    pp_prefetch_kill_now();
    if (pid_t child = sys_running_child) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // Those that left the group, even for a session of their own, have come
    // to the run as their parents went.
    descendants_end();
    path_remove_temp_directory();
    cache_write_remove_temp_now();
    cache_dumps_end_now();
    instgen_remove_temps_now();
}

void clean_at_exit() {
    pp_prefetch_drop();
    end_children_and_files();
}

void interrupted(int signo) {
    end_children_and_files();
    signal(signo, SIG_DFL);
    raise(signo);
}

} // namespace

void run_cleanup_install() {
    std::atexit(clean_at_exit);
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signo, nullptr, &previous);
        // A run started to ignore hang-ups keeps ignoring them.
        if (previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = interrupted;
        sigemptyset(&action.sa_mask);
        sigaction(signo, &action, nullptr);
    }
}

} // namespace fen
