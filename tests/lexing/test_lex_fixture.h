// Helpers of the lexer tests: a text as the input and the tokens it lexes as.
#pragma once

#include <string>
#include <vector>

#include "lexing/dialect.h"
#include "lexing/lex.h"
#include "lexing/token_text.h"
#include "lexing/tokens.h"
#include "lexing/typedef_scope.h"
#include "parsing/pp_events_install.h"
#include "preprocessor/pp_fixture.h"

namespace fen::test {

struct Lexed {
    int token;
    std::string text;
    int line;
};

// The preprocessor's events go to the front end, as in a run.
class LexTest : public PpTest {
protected:
    void SetUp() override {
        PpTest::SetUp();
        lex_dialect_reset_for_tests();
        PpEvents events = pp_default_events();
        parse_add_pp_events(events);
        pp_set_events(events);
        lex_begin_file();
        typedef_scope_begin_file();
    }
    void TearDown() override {
        token_text_release_all();
        typedef_scope_end_file();
        lex_end_file();
        lex_dialect_reset_for_tests();
        PpTest::TearDown();
    }
    static void standard_mode() { lex_set_dialect("ANSI"); }
    static void plain_mode() { lex_set_dialect("KR78"); }
    // The next token, its value in `value`.
    int lex_next() { return yylex(&value); }
    // Every token up to the end of input.
    std::vector<Lexed> lex_all(const std::string& text) {
        push_text(text);
        std::vector<Lexed> out;
        for (int token = lex_next(); token != LexEndOfInput; token = lex_next()) {
            out.push_back({token, lex_state.token, value.line});
            if (out.size() > 10000) break;
        }
        return out;
    }
    std::vector<int> tokens_of(const std::string& text) {
        std::vector<int> tokens;
        for (const Lexed& l : lex_all(text)) tokens.push_back(l.token);
        return tokens;
    }
    std::vector<std::string> texts_of(const std::string& text) {
        std::vector<std::string> texts;
        for (const Lexed& l : lex_all(text)) texts.push_back(l.text);
        return texts;
    }
    // One token of the text, its value in `value`.
    int lex_one(const std::string& text) {
        push_text(text);
        return lex_next();
    }
    void restart() {
        pp_reset();
        lex_begin_file();
        reports.clear();
    }

    yystype value{};
};

} // namespace fen::test
