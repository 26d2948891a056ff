#include "driver/run_driver.h"
#include "driver/run_guard.h"
#include "support/sys.h"

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard stream must not become one.
    fen::sys_fill_standard_streams();
    fen::run_guard_start();
    fen::run_driver_main(argc, argv);
}
