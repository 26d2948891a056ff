// The way model-level tests parse C: real sources through one analyser call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/parse_source.h"

using namespace fen;

namespace {

// Hands C sources to the analyser in one call and compares the model that comes back with what the
// text holds. The two helpers flatten linked lists, the application's files and the global scope's
// children, into values a test can compare. One test parses a clean single file, the other a batch
// in which one file is broken, to show that an error there leaves the other units in place.
std::vector<std::string> file_names(const Application* application) {
    std::vector<std::string> names;
    for (File* file = application->file; file != nullptr; file = file->next_file)
        names.emplace_back(Tcl_GetString(file->pathname));
    return names;
}

int unit_scopes(const ScopeGlobal* global) {
    int count = 0;
    for (Scope* scope = global->subScope; scope != nullptr; scope = scope->next_subScope)
        count += scope->kind == KIND_ScopeTranslationUnit;
    return count;
}

} // namespace

TEST(ParseSource, CleanSourceGivesItsModel) {
    test::ParsedModel parsed = test::parse_c_source("typedef int T;\nT f(T a) { return a + 1; }\n");
    EXPECT_EQ(parsed.syntax_errors, 0);
    EXPECT_EQ(parsed.errors, 0) << parsed.messages;
    ASSERT_NE(parsed.application(), nullptr);
    EXPECT_EQ(unit_scopes(parsed.global()), 1);
    EXPECT_EQ(file_names(parsed.application()), (std::vector<std::string>{"test.c"}));
}

TEST(ParseSource, SeveralFilesInOneCallWithHeadersAndDialect) {
    test::ParsedModel parsed = test::parse_c_sources(
        {
            {"inc/defs.h", "typedef unsigned long size;\n"},
            {"a.c", "#include \"inc/defs.h\"\nsize n = sizeof(size);\n"},
            {"b.c", "int ok;\nint f(void) { return 1 + ; }\nint after;\n"},
            {"c.c", "int g(void) __attribute__((unused));\nint g(void) { return ({ 1; }); }\n"},
        },
        "gnu");
    EXPECT_EQ(parsed.syntax_errors, 1);
    EXPECT_NE(parsed.messages.find("b.c(2)"), std::string::npos) << parsed.messages;
    // Four files give three unit scopes: defs.h is read through the include in a.c and gets none
    // of its own.
    EXPECT_EQ(unit_scopes(parsed.global()), 3);
    const std::vector<std::string> names = file_names(parsed.application());
    for (const char* name : {"a.c", "inc/defs.h", "b.c", "c.c"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}
