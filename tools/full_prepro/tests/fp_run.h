// Running full_prepro in-process on the files of a folder, for the tests.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fen {

struct FpRun {
    int status;
    std::string out;
    std::string err;
};

std::string fptest_read_file(const std::filesystem::path& path);
std::string fptest_read_stream(std::FILE* f);

// Runs on dir/main.c with the words before the source, in dir as the working directory, with a
// HOME and environment that hold no macro list.
FpRun fptest_run(const std::filesystem::path& dir, std::vector<std::string> words);

} // namespace fen
