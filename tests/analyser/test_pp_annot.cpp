// The annotation reader and line markers of the full preprocessor's output,
// its events answered as in a run.
#include <cstring>

#include "analyser/job.h"
#include "analyser/pp_job.h"
#include "lexing/test_lex_fixture.h"
#include "lexing/capture.h"
#include "metrics/metrics.h"
#include "model/file_registry.h"
#include "parsing/scope.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_line_marker.h"
#include "preprocessor/usecount.h"
#include "support/dico.h"
#include "support/strpool.h"

namespace fen::test {
namespace {

// Pushes annotated text as if it came from main.c, reads it back cooked, and then looks at what
// the annotations left in the unit scope, the inclusion list, the metrics and the use counts. The
// fixture installs the job's event handlers and opens a unit for main.c first, since macro symbols
// are looked up in that unit's scope. Tests that run several inputs in a row call pp_reset between
// them.
class AnnotTest : public LexTest {
protected:
    void SetUp() override {
        LexTest::SetUp();
        pp_job_install_events();
        standard_mode();
        main_file = file_of_path("main.c");
        unit_begin(main_file);
        function_metrics.MACP = function_metrics.MACC = 0;
        job_reset_for_tests();
    }
    void TearDown() override {
        unit_end();
        job_reset_for_tests();
        LexTest::TearDown();
    }
    // Ties the pushed text to the File the unit was opened with, so that origins recorded while
    // reading can be compared with main_file->handle.
    void push_main(const std::string& text) {
        push_text(text, "main.c");
        pp_in.current->file = main_file;
    }
    // Interns the wanted name first so that the loop can compare pointers instead of characters.
    // This holds as long as symbol names come from the same pool. Gives null when the unit has no
    // such symbol.
    static Symbol* unit_symbol(const char* name) {
        const char* interned = strpool_intern(nullptr, name);
        for (Symbol* s = sema.unit_scope->symbolDef; s; s = s->next_symbolDef) {
            if (Symbol_get_name_string(s) == interned) return s;
        }
        return nullptr;
    }
    // Takes the parameters from the symbols of the macro's function scope, in list order. An
    // unknown macro and one without parameters both give an empty list.
    static std::vector<std::string> macro_parameters(const char* name) {
        std::vector<std::string> names;
        for (Function* f = sema.unit_scope->functionDef; f; f = f->next_functionDef) {
            if (f->symbol != unit_symbol(name)) continue;
            for (Symbol* p = f->scopeFunction->symbolDef; p; p = p->next_symbolDef)
                names.push_back(Symbol_get_name_string(p));
        }
        return names;
    }
    File* main_file = nullptr;
};

struct AnnotationCase {
    const char* input;
    const char* cooked;
    // Expected pp_macro_text() after the whole input was read; for instance #e before x gives 1,
    // while #e and then #f before x give 0.
    int macro_text;
};

TEST_F(AnnotTest, WhatEachKeyReadsAs) {
    const AnnotationCase cases[] = {
        {"x/*@FEN #D0000 FOO 1*/\ny", "x\ny", 0},
        {"/*@FEN #F0000 2 F(a, b)*/z", "z", 0},
        {"/*@FEN #m0000 FOO(a,(b,c),\")\")*/+", "+", 1},
        {"/*@FEN #s0000 BAR*/;", ";", 0},
        {"/*@FEN #e0000  */x", "x", 1},
        {"/*@FEN #e0000  *//*@FEN #f0000  */x", "x", 0},
        {"/*@FEN #m0000 A*//*@FEN #e0000  */x", "x", 1},
        {"/*@FEN #e0000  */// note\nx", "\nx", 0},
        {"/*@FEN #e0000  */\\  \nx", "x", 1},
        {"/*@FEN #e0000  */\\x", "\\x", 1},
        {"/*@FEN #e0000  */\fx", " x", 1},
        {"/*@FEN #e0000  *//x", "/x", 1},
        {"/*@FEN #e0000  *//* plain */x", " x", 1},
        {"/*@FEN #Z0000 '/' skipped/x", "x", 0},
    };
    for (const AnnotationCase& c : cases) {
        SCOPED_TRACE(c.input);
        pp_reset();
        push_main(c.input);
        EXPECT_EQ(read_cooked(), c.cooked);
        EXPECT_EQ(pp_macro_text(), c.macro_text);
    }
    // The loop does not clear the metrics, so these are totals over the table: FOO(...) and A are
    // the two #m uses, and FOO alone has arguments.
    EXPECT_EQ(function_metrics.MACP, 1);
    EXPECT_EQ(function_metrics.MACC, 2);
}

// The use's text goes to the condition capture; with the -cb counting the
// outer parentheses and commas stay in it, and each argument is counted.
TEST_F(AnnotTest, MacroUseTextAndArguments) {
    const struct {
        int counted;
        const char* text;
    } cases[] = {
        {0, "Fab (c,d)\"e,)\"gh"},
        {1, "F(ab,  (c,d), \"e,)\"gh)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        pp_reset();
        usecount_set_enabled(c.counted);
        usecount_init();
        in_function_body = 1;
        lex_state.token_from_file = 1;
        capture_source_start();
        push_main("/*@FEN #m0000 F(ab, (c,d),\"e,)\"gh)*/+");
        EXPECT_EQ(read_cooked(), "+");
        capture_source_add("|"); // taking drops the last character
        EXPECT_EQ(std::string(capture_source_take()), c.text);
        if (c.counted) {
            // Commas inside parentheses or quotes do not split: the use has three arguments, ab,
            // (c,d) with its leading blank, and the quoted e,) followed by gh.
            const std::pair<int, const char*> uses[] = {
                {USE_WITH_ARGUMENTS, "F"},
                {USE_WITHOUT_ARGUMENTS, "ab"},
                {USE_WITHOUT_ARGUMENTS, " (c,d)"},
                {USE_WITH_ARGUMENTS, "\"e,)\"gh"},
            };
            // A lookup that gives back the dictionary itself is taken as a name that was not
            // counted.
            for (const auto& [kind, name] : uses)
                EXPECT_NE(dico_get(usecount_dico(usecount_set(), kind), name), usecount_dico(usecount_set(), kind))
                    << kind << ' ' << name;
        }
        usecount_free_all();
    }
    usecount_set_enabled(0);
    in_function_body = 0;
    lex_state.token_from_file = 0;
}

TEST_F(AnnotTest, MacroDefinitionsBecomeSymbols) {
    push_main("\n/*@FEN #D0000 FOO 1*/\n/*@FEN #F0000 2 F(a, b)*/\n/*@FEN #F0000 0 G()*/\n/*@FEN #F0000 1 H(p,q)*/");
    read_cooked();
    Symbol* foo = unit_symbol("FOO");
    ASSERT_NE(foo, nullptr);
    EXPECT_EQ(Origin_get_line(foo), 2u);
    EXPECT_EQ(Origin_get_file_handle(foo), main_file->handle);
    EXPECT_EQ(macro_parameters("F"), (std::vector<std::string>{"a", " b"}));
    // Checked apart, as macro_parameters would give the same empty list for a G that was never
    // defined.
    ASSERT_NE(unit_symbol("G"), nullptr);
    EXPECT_EQ(macro_parameters("G"), std::vector<std::string>{});
    // The record announces 1 parameter but lists p and q; the number decides and q is left out.
    EXPECT_EQ(macro_parameters("H"), std::vector<std::string>{"p"});
}

TEST_F(AnnotTest, IncludeRecordsEnterTheModel) {
    job_add_source("main.c");
    job_next_source();
    pp_set_source_options(pp_job_options());
    push_main("a\n/*@FEN #i0000 \"inc.h\"*/\nb/*@FEN #i0000 <main.c>*/\nc");
    EXPECT_EQ(read_cooked(), "a\n\nb\nc");
    FileInclusion* inclusion = model_builtins.application->fileInclusion;
    ASSERT_NE(inclusion, nullptr);
    EXPECT_EQ(inclusion->next_fileInclusion, nullptr); // the source itself records nothing
    EXPECT_EQ(inclusion->included, file_of_path("inc.h"));
    EXPECT_EQ(Origin_get_file_handle(inclusion), main_file->handle);
    EXPECT_EQ(Origin_get_line(inclusion), 3u);
}

TEST_F(AnnotTest, IncludeRecordsReadEscapedNamesWhole) {
    job_add_source("main.c");
    job_next_source();
    pp_set_source_options(pp_job_options());
    // An octal escape keeps a closing mark out of the raw text: \057 is a slash, which after *
    // would end the comment, and \076 is the > that would end the name.
    push_main("/*@FEN #i0000 \"q\\\"d/a*\\057.h\"*/\n/*@FEN #i0000 <x\\076\\\\y.h>*/\nc");
    EXPECT_EQ(read_cooked(), "\n\nc");
    std::vector<File*> included;
    for (FileInclusion* i = model_builtins.application->fileInclusion; i; i = i->next_fileInclusion)
        included.push_back(i->included);
    // The list runs from the newest inclusion to the oldest, so the second record comes first.
    EXPECT_EQ(included, (std::vector<File*>{file_of_path("x>\\y.h"), file_of_path("q\"d/a*/.h")}));
}

TEST_F(AnnotTest, LineMarkers) {
    struct MarkerCase {
        const char* text;
        int next_line;
        const char* name;
    };
    const MarkerCase cases[] = {
        {"12 \"dir/a.c\" 2 3\nx", 12, "dir/a.c"},
        {"7\nx", 7, "main.c"},
        {"3 \"a/*b.c\"\nx", 3, "a/*b.c"},
        {"9 plain.c \nx", 9, "plain.c"},
        {"5 plain.c /* note */\nx", 5, "plain.c"},
        {"4 \"q?.c\" 1\nx", 4, "q?.c"},
        // Names escaped as in a C string literal, as the outside preprocessor writes them.
        {"2 \"q\\\"d/h.h\" 1\nx", 2, "q\"d/h.h"},
        {"10 \"x\\ny.c\"\nx", 10, "x\ny.c"},
        {"6 \"t\\tb\\\\s\\001.c\"\nx", 6, "t\tb\\s\001.c"},
        {"8 \"a*\\057b.c\"\nx", 8, "a*/b.c"},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.text);
        pp_reset();
        push_main(c.text);
        pp_line_marker();
        // The marker leaves its newline unread, and the announced number belongs to the line after
        // it, so the line is checked once pp_getc has taken the newline.
        EXPECT_EQ(pp_getc(), '\n');
        EXPECT_EQ(pp_current_line(), c.next_line);
        EXPECT_STREQ(pp_current_file_name(), c.name);
        EXPECT_EQ(pp_current_file_object(), file_of_path(c.name));
    }
}

TEST_F(AnnotTest, OverlongLineMarkerIsFatal) {
    push_main("1 \"" + std::string(20000, 'n') + "\"\n");
    // The check runs the call in a child process and needs that process to end with the status
    // passed to the handler, so the handler really exits.
    err_set_exit_handler([](int status) { std::exit(status); });
    EXPECT_EXIT(pp_line_marker(), ::testing::ExitedWithCode(2), "work buffer overflow");
}

} // namespace
} // namespace fen::test
