#include "driver/run_driver.h"

int main(int argc, char** argv) { fen::run_driver_main(argc, argv); }
