// Writes the preprocessed source with its comments, line markers and the annotations that tell the
// analyser about macro definitions, macro uses and includes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <clang/Lex/PPCallbacks.h>
#include <clang/Lex/Preprocessor.h>
#include <clang/Lex/Token.h>
#include <clang/Lex/TokenConcatenation.h>
#include <llvm/ADT/DenseMap.h>
#include <llvm/ADT/DenseSet.h>

#include "kept_macros.h"
#include "output_writer.h"

namespace fen {

class Annotator : public clang::PPCallbacks, public clang::CommentHandler {
public:
    Annotator(clang::Preprocessor& pp, OutputWriter& out, KeptMacros& kept, std::string source_name);

    // Lexes the whole main source and writes it.
    void run();
    // A directive that a diagnostic found and that stays in the output as it stands.
    void write_back_directive(clang::SourceLocation inside);
    // The token being lexed is the first of two that failed to paste: the second is kept apart.
    void paste_failed() { paste_break_ = 2; }
    // The file name and line under which the output shows a location.
    std::pair<std::string, unsigned> place_of(clang::SourceLocation loc) const;

    void FileChanged(clang::SourceLocation loc, FileChangeReason reason, clang::SrcMgr::CharacteristicKind kind,
                     clang::FileID previous) override;
    void FileSkipped(const clang::FileEntryRef& skipped, const clang::Token& name,
                     clang::SrcMgr::CharacteristicKind kind) override;
    void InclusionDirective(clang::SourceLocation hash, const clang::Token& include, llvm::StringRef file_name,
                            bool angled, clang::CharSourceRange file_name_range, const clang::FileEntry* file,
                            llvm::StringRef search_path, llvm::StringRef relative_path, const clang::Module* imported,
                            clang::SrcMgr::CharacteristicKind kind) override;
    void MacroDefined(const clang::Token& name, const clang::MacroDirective* directive) override;
    void MacroUndefined(const clang::Token& name, const clang::MacroDefinition& definition,
                        const clang::MacroDirective* undef) override;
    void MacroExpands(const clang::Token& name, const clang::MacroDefinition& definition, clang::SourceRange range,
                      const clang::MacroArgs* args) override;
    void PragmaDirective(clang::SourceLocation loc, clang::PragmaIntroducerKind introducer) override;
    void Ident(clang::SourceLocation loc, llvm::StringRef text) override;
    bool HandleComment(clang::Preprocessor& pp, clang::SourceRange comment) override;

private:
    // A macro use written in file text whose annotation is still to be written.
    struct PendingUse {
        clang::SourceLocation begin; // its name
        clang::SourceLocation end;   // its closing parenthesis, or its name
        std::string spelling;        // NAME or NAME(ARGS)
        bool at_line_start;
    };
    struct OpenInclude {
        std::string includer;
        int line; // of the #include
        bool angled;
    };

    bool in_real_file(clang::SourceLocation loc) const;
    // The name, line and (where asked for) column shown for a file location, found without a search
    // of the line table where only the file's own name stands in it; false where it takes that search.
    bool own_place(clang::SourceLocation loc, const std::string*& name, unsigned& line, unsigned* column) const;
    void go_to(clang::SourceLocation loc);
    void open_newest_use();
    void close_use();
    void write_comment(clang::SourceRange comment);
    void write_comments_where(const std::function<bool(clang::SourceLocation)>& wanted);
    void write_comments_of(clang::SourceLocation begin, clang::SourceLocation end);
    void write_comments_before(clang::SourceLocation limit);
    void write_pending(bool empty);
    void settle();
    void print(const clang::Token& tok);
    std::string include_name(clang::SourceLocation hash, bool angled, llvm::StringRef search_path,
                             llvm::StringRef relative_path) const;
    void name_file(clang::FileID file, const std::string& name, clang::SrcMgr::CharacteristicKind kind);
    void write_pragma_line(clang::SourceLocation loc, llvm::StringRef text);
    void write_string_pragma(clang::SourceLocation loc);
    void write_token_pragma(clang::SourceLocation loc);
    bool within_nesting_budget(const clang::MacroArgs& args);
    void limit_nesting(const clang::Token& name, const clang::MacroArgs& args);
    void write_inclusion_head(const std::string& path, bool is_source);
    void write_directive_line(clang::SourceLocation start);
    bool is_debug_pragma(clang::SourceLocation hash) const;
    void disarm_pragma(clang::SourceLocation loc);
    clang::SourceLocation directive_start(clang::SourceLocation inside) const;
    bool in_predefinitions(clang::SourceLocation loc) const;
    bool in_written_back(clang::SourceLocation loc) const;
    llvm::StringRef spelling_of(const clang::Token& tok, llvm::SmallVectorImpl<char>& buffer) const;
    std::string use_spelling(const clang::Token& name, clang::SourceLocation close, const clang::MacroArgs* args) const;
    std::string definition_annotation(const clang::Token& name, const clang::MacroInfo& macro) const;

    clang::Preprocessor& pp_;
    clang::SourceManager& sm_;
    OutputWriter& out_;
    KeptMacros& kept_;
    std::string source_name_;
    clang::TokenConcatenation concat_;

    bool started_ = false;
    bool uncertain_line_ = true; // the next text must look its line up
    bool blank_next_ = false;    // an annotation was written just before
    clang::Token prev_prev_, prev_;

    std::deque<PendingUse> pending_;
    bool open_use_ = false; // a use's expansion is being written
    clang::SourceLocation open_begin_, open_end_;
    // Comments read and not written yet. They are not tokens, so that a comment between a macro's
    // name and its '(' does not stop the use; those inside a use are written after it.
    std::vector<clang::SourceRange> comments_;
    // The extent of the last use of file text, to tell uses inside its arguments.
    clang::SourceLocation top_begin_, top_end_;
    clang::SourceLocation predefinitions_begin_, predefinitions_end_;
    // The last directive line written back as it stands, its comments with it.
    clang::SourceLocation written_back_begin_, written_back_end_;

    OpenInclude next_include_;
    std::vector<OpenInclude> includes_;
    // Each file is named as the analyser names it reading the sources itself: the name of an
    // include found beside its includer is the includer's directory part and the name written,
    // that of one found in a directory the directory, '/' and the name written.
    llvm::DenseMap<clang::FileID, std::string> names_;
    // The files in which a line directive, a line marker or a pragma changed what the line table says.
    llvm::DenseSet<clang::FileID> renumbered_;
    std::string next_name_;

    int paste_break_ = 0;            // 2 while the first piece of a failed paste is lexed, 1 before the second
    bool too_deep_reported_ = false; // for the token being lexed
    // The calls whose arguments are being expanded, outermost first, while a token is lexed.
    struct ExpandingCall {
        std::uintptr_t frame; // where its announcement stood on the stack
        size_t tokens;        // of its arguments
    };
    std::vector<ExpandingCall> expanding_;
    size_t expanding_tokens_ = 0;
    unsigned not_found_diag_;
    unsigned too_deep_diag_;
};

} // namespace fen
