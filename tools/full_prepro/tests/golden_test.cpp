// Golden cases: each folder under golden/ holds a source main.c (and what it includes), the
// options in "args" (one word per line, before the source and output), the exact annotated
// output in "expected.out", and optionally "expected.err" and "expected.status".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "options.h"
#include "preprocess.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string read_stream(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return text;
}

// A run in a folder, with a HOME and environment that hold no macro list.
struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run_in(const fs::path& dir, std::vector<std::string> words) {
  const fs::path scratch = fs::temp_directory_path() / ("fp_golden_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  setenv("HOME", scratch.c_str(), 1);
  unsetenv("FEN_CC_MAC");
  unsetenv("FEN_UTIL");
  const fs::path output = scratch / "out.txt";
  words.insert(words.begin(), "full_prepro");
  words.push_back("main.c");
  words.push_back(output.string());
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  FpOptions options;
  std::string error;
  EXPECT_TRUE(fpopt_parse(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
  std::FILE* err = std::tmpfile();
  RunResult run;
  run.status = fp_preprocess(options, err);
  fs::current_path(before);
  run.err = read_stream(err);
  std::fclose(err);
  run.out = read_file(output);
  fs::remove_all(scratch);
  return run;
}

std::vector<std::string> words_of(const fs::path& args) {
  std::vector<std::string> words;
  std::ifstream in(args);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) words.push_back(line);
  return words;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, AnnotatedOutputIsExact) {
  const fs::path dir = fs::path(FP_TEST_DATA) / "golden" / GetParam();
  const RunResult run = run_in(dir, words_of(dir / "args"));
  EXPECT_EQ(run.out, read_file(dir / "expected.out"));
  const int status = fs::exists(dir / "expected.status") ? std::stoi(read_file(dir / "expected.status")) : 0;
  EXPECT_EQ(run.status, status);
  EXPECT_EQ(run.err, fs::exists(dir / "expected.err") ? read_file(dir / "expected.err") : "");
}

std::vector<std::string> golden_cases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(FP_TEST_DATA) / "golden"))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The common standard headers through the shipped definitions files: no diagnostic at all.
TEST(SystemHeaders, ShippedDefinitionsPreprocessCleanly) {
  const fs::path dir = fs::path(FP_TEST_DATA) / "system";
  // Mode noexp keeps every macro, include guards too.
  for (const char* mode : {"-mode=exp", "-mode=noexp"}) {
    for (const char* dialect : {"ansi", "c99", "gnu"}) {
      const fs::path def = fs::path(FP_STAGE_UTIL) / (std::string(".fen_cc_linux_") + dialect + ".def");
      ASSERT_TRUE(fs::exists(def)) << def;
      const RunResult run =
          run_in(dir, {"-C", "-dial", dialect, "-ddef", def.string(), mode, std::string("-DSTD_") + dialect});
      EXPECT_EQ(run.status, 0) << dialect << mode;
      EXPECT_EQ(run.err, "") << dialect << mode;
      EXPECT_NE(run.out.find("/*@FEN #i0000 <"), std::string::npos) << dialect << mode;
    }
  }
}

TEST(Failures, MissingSourceAndUnwritableOutput) {
  const fs::path scratch = fs::temp_directory_path() / ("fp_fail_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  struct Case {
    std::string source, output;
    int status;
    std::string out, err;
  } cases[] = {
      {(scratch / "none.c").string(), (scratch / "out.txt").string(), 1,
       "# 1 \"" + (scratch / "none.c").string() + "\"\n",
       "full_prepro: " + (scratch / "none.c").string() + ": cannot open the source\n"},
      {(scratch / "none.c").string(), (scratch / "no/dir/out.txt").string(), 2, "",
       "full_prepro: " + (scratch / "no/dir/out.txt").string() + ": cannot write the output\n"},
  };
  for (const Case& c : cases) {
    FpOptions options;
    options.source = c.source;
    options.output = c.output;
    options.macro_list_file = "/dev/null";
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(fp_preprocess(options, err), c.status) << c.output;
    EXPECT_EQ(read_stream(err), c.err);
    std::fclose(err);
    if (c.status != 2) {
      EXPECT_EQ(read_file(c.output), c.out);
    }
  }
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace fen
