// The conditions of the analyser's own preprocessor that the preprocessor library lacks:
// assertions (the definitions file's A lines, #assert, #unassert and the predicate tests of #if),
// and the refusal of #if expressions nested deeper than the library can evaluate.
#pragma once

#include <set>
#include <unordered_set>
#include <utility>

#include <clang/Lex/PPCallbacks.h>
#include <clang/Lex/Preprocessor.h>

namespace fen {

class Conditions : public clang::PPCallbacks {
public:
    explicit Conditions(clang::Preprocessor& pp);

    // Before a file is entered the first time: its #if and #elif lines are read as the analyser
    // reads them.
    void prepare(const clang::FileEntry& file);
    // A directive unknown to the library: an #assert or #unassert takes effect.
    void unknown_directive(clang::SourceLocation inside);

    void InclusionDirective(clang::SourceLocation hash, const clang::Token& include, llvm::StringRef file_name,
                            bool angled, clang::CharSourceRange file_name_range, const clang::FileEntry* file,
                            llvm::StringRef search_path, llvm::StringRef relative_path, const clang::Module* imported,
                            clang::SrcMgr::CharacteristicKind kind) override;
    void If(clang::SourceLocation loc, clang::SourceRange condition, ConditionValueKind value) override;
    void Elif(clang::SourceLocation loc, clang::SourceRange condition, ConditionValueKind value,
              clang::SourceLocation if_loc) override;

private:
    // The file and line where the logical line holding loc begins.
    std::pair<const clang::FileEntry*, unsigned> line_of(clang::SourceLocation loc) const;
    void report_if_refused(clang::SourceLocation loc, ConditionValueKind value);

    clang::Preprocessor& pp_;
    clang::SourceManager& sm_;
    std::unordered_set<const clang::FileEntry*> prepared_;
    std::set<std::pair<const clang::FileEntry*, unsigned>> refused_;
    unsigned refused_diag_;
};

} // namespace fen
