/*
 * Runs the analyser in-process on sources given as strings and collects what it reports.
 * parse_c_sources writes the files, builds an argument vector, resets the analyser's global state
 * and makes one call inside a CallEnvironment, which swaps the working directory and environment
 * variables and puts them back. The model stays behind in the ParsedModel's session, while the
 * folder and the job's settings are gone on return. Since all this state belongs to the process,
 * calls must not overlap.
 */
#include "common/parse_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "analyser/analysis_call.h"
#include "analyser/job.h"
#include "analyser/lang.h"
#include "analyser/run_inputs.h"
#include "lexing/dialect.h"
#include "support/err.h"

namespace fen::test {

namespace {

namespace fs = std::filesystem;

// Settings of the environment that steer an analyser call (macro lists,
// ignore and definitions files, the home folder searched for them) are
// those of the test's own folder for the length of the call.
const char* const SteeringVariables[] = {"FEN_UTIL",   "FEN_MESSAGE",   "FEN_CC_MAC", "FEN_CC_IGN",
                                         "FEN_CC_DEF", "FEN_PROC_INST", "HOME"};

class CallEnvironment {
public:
    explicit CallEnvironment(const fs::path& folder) : previous_dir_(fs::current_path()) {
        for (const char* name : SteeringVariables) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so the
            // destructor can restore either state. Entries follow the order of SteeringVariables,
            // which the destructor indexes in step.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // HOME is in the list too, so it can be set only after the loop has cleared it.
        setenv("HOME", folder.c_str(), 1);
        fs::current_path(folder);
    }
    ~CallEnvironment() {
        fs::current_path(previous_dir_);
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(SteeringVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(SteeringVariables[i]);
        }
    }
    CallEnvironment(const CallEnvironment&) = delete;
    CallEnvironment& operator=(const CallEnvironment&) = delete;

private:
    fs::path previous_dir_;
    std::vector<std::optional<std::string>> saved_;
};

void write_sources(const fs::path& folder, const std::vector<SourceFile>& files) {
    for (const SourceFile& file : files) {
        const fs::path path = folder / file.path;
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the analyser opens the file.
        std::ofstream(path, std::ios::binary) << file.text;
    }
}

bool is_source(const std::string& path) {
    // The size test refuses a bare ".c", and the match is case-sensitive: "a.c" passes, "a.C" does
    // not.
    return path.size() > 2 && path.compare(path.size() - 2, 2, ".c") == 0;
}

} // namespace

ParsedModel parse_c_sources(const std::vector<SourceFile>& files, const char* dialect) {
    ParsedModel parsed;
    parsed.model = std::make_unique<ModelSession>();
    std::string pattern = (fs::temp_directory_path() / "parsed-XXXXXX").string();
    const fs::path folder = mkdtemp(pattern.data());
    write_sources(folder, files);

    std::vector<std::string> words{"/r/bin/linux/fen_vdms_cc", "-c", "-nocccp", "-dial", dialect};
    for (const SourceFile& file : files)
        if (is_source(file.path)) words.push_back(file.path);
    // The pointers lead into the strings of words, so words must be complete by now: a later
    // push_back could move them. For one source there are 6 words and 7 entries here, the last
    // being the null that argc leaves out.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    err_reset_for_tests();
    job_reset_for_tests();
    run_inputs_reset_for_tests();
    lang_reset_for_tests();
    lex_dialect_reset_for_tests();
    {
        // The inner block ends this object's life before remove_all, so the process has left the
        // folder by the time it is deleted.
        CallEnvironment environment(folder);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        analyzer_run(static_cast<int>(words.size()), argv.data());
        // Freed while the capture is still on, so anything written here counts as output of the
        // call.
        job_free();
        parsed.output = testing::internal::GetCapturedStdout();
        parsed.messages = testing::internal::GetCapturedStderr();
    }
    parsed.syntax_errors = err_total_syntax_count();
    parsed.errors = err_error_count();
    job_reset_for_tests();
    lang_reset_for_tests();
    lex_dialect_reset_for_tests();
    fs::remove_all(folder);
    return parsed;
}

ParsedModel parse_c_source(const char* text, const char* dialect) {
    return parse_c_sources({{"test.c", text}}, dialect);
}

} // namespace fen::test
