// full_prepro: the outside full C preprocessor of the analyser.
#include <malloc.h>

#include <cstdio>
#include <string>

#include "options.h"
#include "preprocess.h"

int main(int argc, char** argv) {
    // A short run on one working thread: its memory comes from one arena and stays until the exit,
    // instead of being mapped, protected and unmapped again piece by piece.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    fen::FpOptions options;
    std::string error;
    if (!fen::fpopt_parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return fen::fp_preprocess(options, stderr);
}
