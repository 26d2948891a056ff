// Every analyser test starts from a fresh job, reporter, language state and
// dialect, inside an empty working directory of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fen::test {

class AnalyserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file under the working directory (parents made).
    static void write_file(const std::string& path, const std::string& text);
    static std::string read_file(const std::string& path);
    // An argument vector that lives as long as the test.
    char** args(std::vector<std::string> words);
    int argc() const { return static_cast<int>(words_.size()); }

    std::filesystem::path work_;
    std::filesystem::path previous_dir_;

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

} // namespace fen::test
