// Helpers of the own preprocessor's tests: a text lexed through the directives
// and macros, and the messages reported meanwhile.
#pragma once

#include <string>
#include <vector>

#include "test_lex_fixture.h"
#include "preprocessor/pp_assert.h"
#include "preprocessor/pp_include.h"
#include "preprocessor/pp_options.h"

namespace fen::test {

class OwnPpTest : public LexTest {
protected:
    void TearDown() override {
        pp_assert_table_free();
        pp_include_reset_for_tests();
        LexTest::TearDown();
    }
    // The token texts, blank-separated.
    std::string lexed(const std::string& text) {
        std::string joined;
        for (const Lexed& token : lex_all(text)) {
            if (!joined.empty()) joined += ' ';
            joined += token.text;
        }
        return joined;
    }
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const Report& report : reports) texts.push_back(report.message);
        return texts;
    }
    static std::string joined_messages() {
        std::string all;
        for (const Report& report : reports) all += report.message + "\n";
        return all;
    }
    // Applies preprocessor options as the analyser does.
    static void options(std::vector<std::string> words) {
        words.insert(words.begin(), "prog");
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        pp_do_options(static_cast<int>(argv.size()), argv.data());
    }
};

} // namespace fen::test
