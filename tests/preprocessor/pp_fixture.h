// Helpers of the preprocessor tests: a text as the current input, the
// characters it reads as, and the messages reported meanwhile. Nothing above
// the preprocessor answers its events.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/model_builder.h"
#include "model/model.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_dialect.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source_options.h"
#include "preprocessor/pp_stream.h"
#include "support/err.h"
#include "support/path.h"

namespace fen::test {

struct Report {
    int severity;
    std::string file;
    int line;
    std::string message;
};

inline std::vector<Report> reports;

inline void record_report(int severity, const char* file, int line, const char* message) {
    reports.push_back({severity, file ? file : "", line, message ? message : ""});
}

inline std::string write_temp(const std::string& text) {
    char* name = path_temp_name();
    std::string path = name;
    std::free(name);
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return path;
}

// The text is the one file source of the input.
inline void push_text(const std::string& text, const char* name = "t.c") {
    std::string path = write_temp(text);
    FILE* in = std::fopen(path.c_str(), "rb");
    std::remove(path.c_str());
    pp_push_file(in, name);
}

inline std::string read_cooked() {
    std::string out;
    for (int c = pp_getc(); c != 0; c = pp_getc()) out.push_back(static_cast<char>(c));
    return out;
}

// Every test starts from a fresh preprocessor and model.
class PpTest : public ::testing::Test {
protected:
    void SetUp() override {
        err_reset_for_tests();
        err_set_report_hook(record_report);
        reports.clear();
        pp_dialect_reset_for_tests();
        pp_set_events(pp_default_events());
        pp_set_source_options(PpOptions{});
        model = std::make_unique<ModelSession>();
        pp_reset();
        pp_comment_stats_reset();
    }
    void TearDown() override {
        pp_reset();
        model.reset();
        pp_set_source_options(PpOptions{});
        pp_set_events(pp_default_events());
        pp_dialect_reset_for_tests();
        err_reset_for_tests();
    }
    std::unique_ptr<ModelSession> model;
    // The switches the dialects ANSI and KR78 set.
    static void standard_mode() {
        pp_allow_dollar();
        pp_set_standard_mode();
    }
    static void plain_mode() { pp_allow_dollar(); }
};

} // namespace fen::test
