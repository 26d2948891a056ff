// Drives the parser from a token list instead of the lexer, and rebuilds the
// parse tree from the parser's trace, so grammar tests read like C:
//   feed("f ( ) { x = a - b - c ; }")
// Tokens are separated by blanks. Identifiers become NOM_DE_TYPE when the
// typedef-name scopes say so at the moment the parser asks for them, as with
// the real lexer; "@N" is the raw token code N. Each token's value is what the
// lexer gives: its File and line, identifiers their name, numbers and
// character constants their text and builtin type, '=' and the compound
// assignments their operator's spelling and function. Every file is parsed
// into a fresh model, inside a translation unit of its own, so the actions
// can build objects; the model stays current until the next file.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/model_builder.h"
#include "lexing/token_text.h"
#include "lexing/tokens.h"
#include "lexing/typedef_scope.h"
#include "metrics/metrics.h"
#include "model/file_registry.h"
#include "model/model.h"
#include "parsing/decl_state.h"
#include "parsing/grammar.tab.h"
#include "parsing/parse.h"
#include "parsing/parse_recovery.h"
#include "parsing/scope.h"
#include "support/err.h"

namespace grammar_test {

struct Spelling {
    const char* text;
    int code;
    uint32_t bits;
};

inline constexpr Spelling spellings[] = {
    {"char", SPECIFICATEUR_DE_TYPE, 0x1},
    {"int", SPECIFICATEUR_DE_TYPE, 0x2},
    {"long", SPECIFICATEUR_DE_TYPE, 0x4},
    {"unsigned", SPECIFICATEUR_DE_TYPE, 0x20},
    {"void", SPECIFICATEUR_DE_TYPE, 0x100},
    {"extern", SPECIFICATEUR_DE_STORAGE, 0x800},
    {"static", SPECIFICATEUR_DE_STORAGE, 0x1000},
    {"typedef", SPECIFICATEUR_DE_STORAGE, 0x2000},
    {"const", kwCONST, 0},
    {"volatile", VOLATILE, 0},
    {"struct", STRUCT, 0},
    {"union", UNION, 0},
    {"enum", ENUM, 0},
    {"if", IF, 0},
    {"else", ELSE, 0},
    {"while", WHILE, 0},
    {"do", DO, 0},
    {"for", FOR, 0},
    {"switch", SWITCH, 0},
    {"case", CASE, 0},
    {"default", DEFAULT, 0},
    {"break", BREAK, 0},
    {"continue", CONTINUE, 0},
    {"return", RETURN, 0},
    {"goto", GOTO, 0},
    {"sizeof", SIZEOF, 0},
    {"...", POINT_POINT_POINT, 0},
    {"==", EQ, 0},
    {"!=", NEQ, 0},
    {"<", LT, 0},
    {">", GT, 0},
    {"<=", LOET, 0},
    {">=", GOET, 0},
    {"&&", ANDAND, 0},
    {"||", OROR, 0},
    {"<<", LSHIFT, 0},
    {">>", RSHIFT, 0},
    {"++", PLUSPLUS, 0},
    {"--", MINUSMINUS, 0},
    {"->", ACCES_CHAMP, 0},
    {"+=", ASSIGNMENT, 0},
    {"-=", ASSIGNMENT, 0},
    {"*=", ASSIGNMENT, 0},
    {"/=", ASSIGNMENT, 0},
    {"%=", ASSIGNMENT, 0},
    {"&=", ASSIGNMENT, 0},
    {"|=", ASSIGNMENT, 0},
    {"^=", ASSIGNMENT, 0},
    {"<<=", ASSIGNMENT, 0},
    {">>=", ASSIGNMENT, 0},
};

struct Token {
    int code; // 0 while the code is decided when the parser reads it
    std::string text;
    uint32_t bits;
};

struct Feed {
    std::vector<Token> tokens;
    size_t next = 0;
    std::vector<int> delivered;      // the codes handed to the parser
    std::vector<yystype> values;     // and their values (texts gone after the parse)
    std::vector<int> recovery_flags; // parse_in_recovery() at each read
    std::vector<std::string> trace;
    std::vector<std::pair<int, std::string>> reports;
};

inline Feed feed_state;
// The model of the file being fed. It stays for the test to read and is
// deleted by the next file or at the end of the test, whichever comes first,
// so no model outlives its test.
inline std::unique_ptr<fen::test::ModelSession> feed_model;
inline fen::File* feed_file = nullptr;

struct FeedModelCleanup : testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        feed_model.reset();
        feed_file = nullptr;
    }
};
inline const bool feed_cleanup_registered =
    (testing::UnitTest::GetInstance()->listeners().Append(new FeedModelCleanup), true);

inline Token token_of(const std::string& word) {
    for (const Spelling& s : spellings)
        if (word == s.text) return {s.code, word, s.bits};
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if (word.size() > 1 && first == '@') return {std::atoi(word.c_str() + 1), word, 0};
    if (std::isdigit(first)) return {CONSTANT, word, 0};
    if (first == '"') return {STRING, word, 0};
    if (first == '\'') return {CONSTANT, word, 0};
    if (std::isalpha(first) || first == '_') return {0, word, 0};
    return {first, word, 0};
}

// The builtin type the lexer gives a number or character constant.
inline void* constant_type(const std::string& word) {
    const fen::ModelBuiltins& b = fen::model_builtins;
    const bool hex = word.size() > 1 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const bool floating =
        word.find('.') != std::string::npos || (!hex && word.find_first_of("eE") != std::string::npos);
    return floating ? b.TypeDouble : b.TypeInt;
}

// The lexer's fields of an operator token: the static spelling and the function.
inline void set_assignment(const std::string& word, yystype* value) {
    for (const fen::BuiltinOperator& op : fen::model_operators) {
        if (word == op.text) {
            value->name = const_cast<char*>(op.text);
            value->node = fen::model_builtins.*op.slot;
        }
    }
}

inline int next_token(yystype* value) {
    Feed& f = feed_state;
    f.recovery_flags.push_back(fen::parse_in_recovery());
    *value = fen::parse_empty_value;
    if (f.next >= f.tokens.size()) {
        f.delivered.push_back(0);
        return 0;
    }
    Token& t = f.tokens[f.next++];
    int code = t.code;
    if (code == 0) code = fen::typedef_is_type_name(t.text.c_str()) ? NOM_DE_TYPE : IDENTIFICATEUR;
    if (code == IDENTIFICATEUR || code == NOM_DE_TYPE) value->name = fen::token_text_dup(t.text.c_str());
    if (code == CONSTANT) {
        value->text = fen::token_text_dup(t.text.c_str());
        value->node = constant_type(t.text);
    }
    if (code == STRING && fen::in_function_body) value->text = fen::token_text_dup(t.text.c_str());
    if (code == ASSIGNMENT || code == '=') set_assignment(t.text, value);
    value->spec_bits = t.bits;
    value->file = feed_file;
    value->line = static_cast<int32_t>(f.next);
    value->first_line = value->line;
    value->from_file_text = 1;
    f.delivered.push_back(code);
    f.values.push_back(*value);
    return code;
}

inline void collect_trace(const char* line) {
    feed_state.trace.emplace_back(line);
}

inline void collect_report(int severity, const char*, int, const char* message) {
    feed_state.reports.emplace_back(severity, message);
}

struct Result {
    int status;
    std::string tree;
    int syntax_errors;
};

struct Node {
    std::string text;
    std::vector<Node> kids;
};

// A node with one non-empty part is that part; empty rules vanish; other
// nodes print their parts in parentheses.
inline std::string render(const Node& node) {
    if (node.kids.empty()) return node.text;
    std::vector<std::string> parts;
    for (const Node& kid : node.kids)
        if (std::string part = render(kid); !part.empty()) parts.push_back(part);
    if (parts.size() == 1) return parts[0];
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "(" : " ") + part;
    return parts.empty() ? "" : out + ")";
}

inline bool starts(std::string_view line, std::string_view prefix) {
    return line.substr(0, prefix.size()) == prefix;
}

// The shifted tokens are the feed's tokens in order, less those that the
// recovery discarded or skipped.
inline std::string tree_from_trace(const Feed& f) {
    std::vector<Node> stack;
    size_t token = 0;
    size_t popping = 0;
    for (const std::string& line : f.trace) {
        if (starts(line, "Shifting token ")) {
            if (starts(line, "Shifting token error"))
                stack.push_back({"error", {}});
            else if (!starts(line, "Shifting token \"end of file\"") && token < f.tokens.size())
                stack.push_back({f.tokens[token++].text, {}});
        } else if (starts(line, "Error: discarding token ") || starts(line, "Skipping token ")) {
            ++token;
        } else if (starts(line, "Reducing stack by rule ")) {
            popping = 0;
        } else if (starts(line, "   $")) {
            ++popping;
        } else if (starts(line, "-> $$ = ")) {
            Node node;
            node.kids.assign(stack.end() - static_cast<long>(popping), stack.end());
            stack.resize(stack.size() - popping);
            stack.push_back(std::move(node));
        } else if (starts(line, "Error: popping ") && !stack.empty()) {
            stack.pop_back();
        }
    }
    Node top;
    top.kids = std::move(stack);
    return render(top);
}

// A fresh model for the next file, the previous one deleted.
inline void begin_model() {
    feed_model.reset();
    feed_model = std::make_unique<fen::test::ModelSession>();
    feed_file = fen::file_of_path("feed.c");
}

// A fresh file: front-end state reset as the per-file set-up does.
inline void begin_file() {
    begin_model();
    fen::err_reset_for_tests();
    fen::err_set_quiet();
    fen::typedef_scope_begin_file();
    fen::decl_state_reset();
    fen::parse_reset_recovery();
}

// Without the tree the trace is off: deep inputs make it quadratic.
inline Result parse(const std::string& source, bool with_tree = true) {
    feed_state = Feed{};
    std::istringstream words(source);
    for (std::string word; words >> word;) feed_state.tokens.push_back(token_of(word));
    fen::parse_set_token_source(next_token);
    fen::parse_set_trace_sink(with_tree ? collect_trace : nullptr);
    fen::err_set_report_hook(collect_report);
    if (!feed_model) begin_model();
    fen::unit_begin(feed_file);
    const int status = yyparse();
    fen::unit_end();
    fen::err_set_report_hook(nullptr);
    fen::parse_set_trace_sink(nullptr);
    fen::parse_set_token_source(nullptr);
    return {status, tree_from_trace(feed_state), fen::err_syntax_count()};
}

inline Result parse_file(const std::string& source, bool with_tree = true) {
    begin_file();
    return parse(source, with_tree);
}

} // namespace grammar_test
