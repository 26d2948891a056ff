/*
 * Gives each analyser test a fresh temporary directory as both working directory and HOME, and
 * resets the analyser's global state around it. The helpers write and read files there and build
 * argument vectors.
 */
#include "analyser_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analyser/incr.h"
#include "analyser/job.h"
#include "analyser/lang.h"
#include "analyser/run_inputs.h"
#include "analyser/srcext.h"
#include "lexing/dialect.h"
#include "support/err.h"

namespace fen::test {

void AnalyserTest::SetUp() {
    previous_dir_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "analyser-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, hence the mutable string.
    work_ = mkdtemp(pattern.data());
    std::filesystem::current_path(work_);
    setenv("HOME", work_.c_str(), 1);
    for (const char* name : {"FEN_UTIL", "FEN_MESSAGE", "FEN_CC_MAC", "FEN_CC_IGN", "FEN_CC_DEF", "FEN_PROC_INST"}) {
        unsetenv(name);
    }
    err_reset_for_tests();
    job_reset_for_tests();
    incr_reset();
    run_inputs_reset_for_tests();
    lang_reset_for_tests();
    lex_dialect_reset_for_tests();
    srcext_add(nullptr);
}

void AnalyserTest::TearDown() {
    job_reset_for_tests();
    lang_reset_for_tests();
    // The working directory is left before it is deleted, so the process does not stay in a
    // removed one.
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(work_);
}

void AnalyserTest::write_file(const std::string& path, const std::string& text) {
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string AnalyserTest::read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result points into words_ and pointers_, so it is valid until the next call. Two words give
// three entries, the last null.
char** AnalyserTest::args(std::vector<std::string> words) {
    words_ = std::move(words);
    pointers_.clear();
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    return pointers_.data();
}

} // namespace fen::test
