// Diagnostics on standard error as "file(line): message". Errors make the exit status non-zero,
// warnings do not.
#pragma once

#include <cstdio>
#include <string>

#include <clang/Basic/Diagnostic.h>
#include <clang/Basic/SourceLocation.h>

namespace fen {

class Annotator;
class Conditions;

class Diagnostics : public clang::DiagnosticConsumer {
public:
    enum class Kind { Warning, Error };

    explicit Diagnostics(std::FILE* err) : err_(err) {}
    void set_annotator(Annotator* annotator) { annotator_ = annotator; }
    void set_conditions(Conditions* conditions) { conditions_ = conditions; }
    void HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) override;
    // A message of full_prepro's own, at a place when file is not empty.
    void report(Kind kind, const std::string& file, int line, const std::string& message);
    int errors() const { return errors_; }

private:
    static bool in_predefinitions(const clang::Diagnostic& info);
    // A run of null characters is one warning per line: the rest of the line is not looked at again.
    bool null_on_reported_line(const clang::Diagnostic& info);

    std::FILE* err_;
    Annotator* annotator_ = nullptr;
    Conditions* conditions_ = nullptr;
    int errors_ = 0;
    clang::FileID null_file_;
    unsigned null_line_end_ = 0; // offset of the newline that ends the last line reported
};

} // namespace fen
