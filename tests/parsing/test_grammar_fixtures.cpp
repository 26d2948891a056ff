// Real C through the whole front end: character stream, lexer, parser.
#include <gtest/gtest.h>

#include <string>

#include "common/model_builder.h"
#include "lexing/dialect.h"
#include "lexing/lex.h"
#include "lexing/tokens.h"
#include "lexing/typedef_scope.h"
#include "parsing/decl_state.h"
#include "parsing/grammar.tab.h"
#include "parsing/parse_recovery.h"
#include "parsing/scope.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source.h"
#include "support/err.h"

using namespace fen;

namespace {

struct Parsed {
    int opened;
    int status;
    int syntax_errors;
};

// The per-file analysis in direct mode, without the analyser around it.
Parsed parse_source(const std::string& path) {
    err_reset_for_tests();
    pp_reset();
    typedef_scope_begin_file();
    parse_reset_recovery();
    lex_begin_file();
    Parsed parsed{pp_open_source(path.c_str(), 0), -1, 0};
    if (parsed.opened) {
        unit_begin(pp_main_file());
        parsed.status = yyparse();
        unit_end();
    }
    parsed.syntax_errors = err_syntax_count();
    return parsed;
}

void end_source() {
    lex_end_file();
    typedef_scope_end_file();
    pp_reset();
}

} // namespace

TEST(GrammarFixtureTest, OrdinaryCParsesWithoutSyntaxErrors) {
    test::ModelSession session;
    lex_set_dialect("GNU");
    const Parsed parsed = parse_source(FEN_TEST_DATA "/grammar/ordinary.c");
    ASSERT_EQ(parsed.opened, 1);
    EXPECT_EQ(parsed.status, 0);
    EXPECT_EQ(parsed.syntax_errors, 0);
    // Every scope closed again; the file's typedefs stay known to the end.
    EXPECT_EQ(typedef_scopes.depth, 0);
    for (const char* name : {"size_t", "FILE", "node0_t", "compare0_fn", "color0_t", "T"})
        EXPECT_EQ(typedef_is_type_name(name), 1) << name;
    for (const char* name : {"next", "hash0", "x", "y", "a", "after_shadow"})
        EXPECT_EQ(typedef_is_type_name(name), 0) << name;
    end_source();
    lex_set_dialect("ANSI");
}
