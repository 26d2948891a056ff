// The outside preprocessor replaced by the script in the test data (see its
// head for the variables that steer it), the own preprocessor
// set up as the analyser sets it up for a source of the job.
#pragma once

#include <fstream>
#include <sstream>

#include "analyser/cppopt.h"
#include "analyser/job.h"
#include "analyser/pp_job.h"
#include "lexing/test_lex_fixture.h"
#include "lexing/lex_macro.h"
#include "preprocessor/pp_source.h"

namespace fen::test {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FakePreproTest : public LexTest {
protected:
    void SetUp() override {
        LexTest::SetUp();
        pp_job_install_events();
        job_reset_for_tests();
        cppopt_reset();
        lex_set_macro_mode(1);
        old_path = std::getenv("PATH");
        setenv("PATH", (std::string(FEN_TEST_DATA) + ":" + old_path).c_str(), 1);
        log_path = write_temp("");
        setenv("FEN_FAKE_PREPRO_LOG", log_path.c_str(), 1);
        setenv("FEN_FAKE_PREPRO_CANNED", FEN_TEST_DATA "/canned.i", 1);
        unsetenv("FEN_FAKE_PREPRO_STATUS");
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        std::remove(log_path.c_str());
        pp_set_preprocess_only(0);
        lex_set_macro_mode(1);
        cppopt_reset();
        job_reset_for_tests();
        LexTest::TearDown();
    }
    // The command and the opening with the options the job has now.
    static PpCommand full_command(const char* source, const char* output) {
        pp_set_source_options(pp_job_options());
        return pp_full_command(source, output);
    }
    static PpOpened open_source(const char* name, int full) { return pp_job_open_source(name, full); }
    std::string old_path;
    std::string log_path;
};

} // namespace fen::test
