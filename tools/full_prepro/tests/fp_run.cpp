/*
 * Runs the preprocessor inside the test process: builds a command line, parses it, runs in the
 * case's folder and gathers status, output and messages. It changes the environment and the
 * working directory, which the whole process shares, so runs must not overlap.
 */
#include "fp_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "options.h"
#include "preprocess.h"

namespace fen {

namespace fs = std::filesystem;

std::string fptest_read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string fptest_read_stream(std::FILE* f) {
    std::string text;
    // The writer leaves the position at the end, so reading starts with a rewind.
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    return text;
}

FpRun fptest_run(const fs::path& dir, std::vector<std::string> words) {
    const fs::path scratch = fs::temp_directory_path() / ("fp_run_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    setenv("HOME", scratch.c_str(), 1);
    unsetenv("FEN_CC_MAC");
    unsetenv("FEN_UTIL");
    const fs::path output = scratch / "out.txt";
    words.insert(words.begin(), "full_prepro");
    words.push_back("main.c");
    words.push_back(output.string());
    std::vector<const char*> argv;
    // The pointers refer to the strings in words, which must not change from here on.
    for (const std::string& w : words) argv.push_back(w.c_str());
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    FpOptions options;
    std::string error;
    EXPECT_TRUE(fpopt_parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    std::FILE* err = std::tmpfile();
    FpRun run;
    run.status = fp_preprocess(options, err);
    fs::current_path(before);
    run.err = fptest_read_stream(err);
    std::fclose(err);
    // The output lies in scratch, so it is read before that folder is removed.
    run.out = fptest_read_file(output);
    fs::remove_all(scratch);
    return run;
}

} // namespace fen
