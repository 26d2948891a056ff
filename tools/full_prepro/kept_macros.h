// Macros left as written in the text: those of the macro list in mode exp, all others in mode noexp.
// Directives (#if, computed #include) still expand them. A kept macro is disabled, as if it were
// being expanded already, whenever the preprocessor looks it up in text, and enabled when it looks
// it up inside a directive; the look-up hook is the one the preprocessor offers for identifiers
// marked out of date.
#pragma once

#include <string>
#include <unordered_set>

#include <clang/Lex/ExternalPreprocessorSource.h>
#include <llvm/ADT/DenseMap.h>

namespace clang {
class IdentifierInfo;
class MacroInfo;
class Preprocessor;
} // namespace clang

namespace fen {

class KeptMacros : public clang::ExternalPreprocessorSource {
public:
    KeptMacros(clang::Preprocessor& pp, std::unordered_set<std::string> listed, bool expand_listed_only)
        : pp_(pp), listed_(std::move(listed)), expand_listed_only_(expand_listed_only) {}

    bool is_kept(llvm::StringRef name) const;
    // Every definition passes here; kept names are watched from then on.
    void defined(clang::IdentifierInfo& name, clang::MacroInfo* macro);

    void ReadDefinedMacros() override {}
    void updateOutOfDateIdentifier(clang::IdentifierInfo& name) override;
    clang::IdentifierInfo* GetIdentifier(unsigned) override { return nullptr; }
    clang::Module* getModule(unsigned) override { return nullptr; }

private:
    struct Watched {
        clang::MacroInfo* macro; // the definition last seen
        bool enabled;            // as this class last left it
    };

    clang::Preprocessor& pp_;
    std::unordered_set<std::string> listed_;
    bool expand_listed_only_;
    llvm::DenseMap<const clang::IdentifierInfo*, Watched> watched_;
};

} // namespace fen
