// What the preprocessor tells the layers above reaches the installed table,
// with what the annotations and settings say, and nothing else.
#include "pp_fixture.h"

#include "preprocessor/pp_diag.h"
#include "preprocessor/pp_events.h"
#include "preprocessor/pp_source.h"
#include "preprocessor/pp_source_options.h"

namespace fen::test {
namespace {

// Checks the preprocessor's outgoing side: events fired by annotations, the file name put on
// messages, and the command built from source options. The handlers installed by EventsTest each
// append one string here, so comparing the whole list also catches a missing, extra or reordered
// event. They capture nothing and reach the vector through its namespace scope, so it must be
// emptied before each test.
std::vector<std::string> seen;

class EventsTest : public PpTest {
protected:
    void SetUp() override {
        PpTest::SetUp();
        seen.clear();
        // The base SetUp installs the default table, so this must run after it; starting from a
        // copy leaves the events not replaced here at their defaults.
        PpEvents events = pp_default_events();
        events.annotated_object_macro = [](const char* name) { seen.push_back(std::string("object ") + name); };
        events.annotated_function_macro = [](const char* name, char** parameters, int count) {
            std::string text = std::string("function ") + name;
            // The bar shows each parameter's exact text: F(a, b) gives F|a| b, with the blank
            // after the comma kept.
            for (int i = 0; i < count; ++i) text += std::string("|") + parameters[i];
            seen.push_back(text);
        };
        events.annotated_macro_use = [](const char* text, int with_arguments) {
            seen.push_back(std::string(with_arguments ? "call " : "use ") + text);
        };
        events.include_recorded = [](const char* name) { seen.push_back(std::string("include ") + name); };
        events.message_file = [] { return "reported.c"; };
        pp_set_events(events);
    }
};

TEST_F(EventsTest, AnnotationsReachTheTable) {
    PpOptions options;
    options.source = "main.c";
    pp_set_source_options(options);
    // G(x,y) arrives as Gxy, and the last annotation names main.c, the same as options.source, so
    // it adds no event.
    push_text("/*@FEN #D0000 FOO 1*/\n/*@FEN #F0000 2 F(a, b)*/\n/*@FEN #m0000 G(x,y)*/+/*@FEN #s0000 H*/;\n"
              "/*@FEN #i0000 \"inc.h\"*/\n/*@FEN #i0000 <main.c>*/\n",
              "main.c");
    read_cooked();
    EXPECT_EQ(seen, (std::vector<std::string>{"object FOO", "function F|a| b", "call Gxy", "use H", "include inc.h"}));
}

TEST_F(EventsTest, MessagesGoUnderTheInstalledFileName) {
    push_text("a\nb\n");
    pp_getc();
    pp_getc();
    pp_error("bad %s", "thing");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "reported.c");
    EXPECT_EQ(reports[0].line, pp_current_line());
    EXPECT_EQ(reports[0].message, "bad thing");
}

TEST_F(EventsTest, CommandTakesTheSourceOptions) {
    PpOptions options;
    options.dialect = "GNU";
    options.definitions_file = "d.def";
    options.macro_file = "m.lst";
    options.macro_mode = 0;
    // Each pair holds the quoted form for command.text and the bare form for command.words; /DX
    // comes out as -DX in both.
    options.option_words = {{"\"-I my dir\"", "-I my dir"}, {"/DX", "/DX"}};
    pp_set_source_options(options);
    PpCommand command = pp_full_command("a.c", "o");
    EXPECT_EQ(
        command.text,
        "full_prepro -C -dial gnu -$ -ddef \"d.def\" -mode=noexp -mac \"m.lst\"   \"-I my dir\"  -DX \"a.c\"  o ");
    EXPECT_EQ(command.words,
              (std::vector<std::string>{"full_prepro", "-C", "-dial", "gnu", "-$", "-ddef", "d.def", "-mode=noexp",
                                        "-mac", "m.lst", "-I my dir", "-DX", "a.c", "o"}));
}

} // namespace
} // namespace fen::test
