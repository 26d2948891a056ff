// C sources parsed through the real front end, for tests of what the grammar's
// actions put into the model:
//
//   ParsedModel parsed = parse_c_source("int x;\nint f(void) { return x; }\n");
//   EXPECT_EQ(parsed.syntax_errors, 0);
//   ... read parsed.application(), parsed.global() ...
//
// One analyser call does the work, as the program runs it on a line of its
// file of C files: "-c -nocccp -dial DIALECT" and the sources, so the text
// goes through the analyser's own preprocessor (direct mode), the lexer, the
// parser and its actions, file by file. The sources are written to a
// temporary folder, which is the working directory during the call, so a
// File's name is the path given here ("test.c" for parse_c_source).
//
// The model is made fresh for the parse and is the current model while the
// ParsedModel lives; its destruction deletes the model. Only one may live at
// a time. The dialect is a name of the -dial option ("c99", "gnu", "ansi",
// any case); it and the job's settings are reset again after the call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/model_builder.h"

namespace fen::test {

struct SourceFile {
    std::string path; // relative, such as "a.c" or "inc/defs.h"
    std::string text;
};

struct ParsedModel {
    Application* application() const { return model_builtins.application; }
    ScopeGlobal* global() const { return model_builtins.scope_global; }

    int syntax_errors = 0; // syntax errors reported during the call
    int errors = 0;        // errors of every severity, syntax errors among them
    std::string messages;  // what the call wrote to stderr
    std::string output;    // what it wrote to stdout (progress lines)
    std::unique_ptr<ModelSession> model;
};

ParsedModel parse_c_source(const char* text, const char* dialect = "c99");
// Several files in one call, analysed in the given order; files whose name
// does not end in ".c" are only written (headers for #include).
ParsedModel parse_c_sources(const std::vector<SourceFile>& files, const char* dialect = "c99");

} // namespace fen::test
