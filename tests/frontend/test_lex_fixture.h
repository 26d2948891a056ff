// Helpers of the lexer tests: a text as the input and the tokens it lexes as.
#pragma once

#include <string>
#include <vector>

#include "lexing/tokens.h"
#include "lexing/token_text.h"
#include "lexing/typedef_scope.h"
#include "preprocessor/pp_fixture.h"

namespace fen::test {

struct Lexed {
    int token;
    std::string text;
    int line;
};

class LexTest : public PpTest {
protected:
    void SetUp() override {
        PpTest::SetUp();
        typedef_scope_begin_file();
    }
    void TearDown() override {
        token_text_release_all();
        typedef_scope_end_file();
        PpTest::TearDown();
    }
    // Every token up to the end of input.
    std::vector<Lexed> lex_all(const std::string& text) {
        push_text(text);
        std::vector<Lexed> out;
        for (int token = yylex(); token != LexEndOfInput; token = yylex()) {
            out.push_back({token, lex_state.token, yylval.line});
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
    // One token of the text, its value in yylval.
    int lex_one(const std::string& text) {
        push_text(text);
        return yylex();
    }
    void restart() {
        pp_reset();
        lex_begin_file();
        reports.clear();
    }
};

} // namespace fen::test
