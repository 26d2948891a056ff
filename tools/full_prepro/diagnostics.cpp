/*
 * Receives what the preprocessor library reports and decides, case by case, whether to drop it,
 * hand it to the annotator or the conditions, or print it. What is printed carries the place the
 * output shows for it, and errors are counted. Both helpers are optional: without an annotator,
 * messages are printed without a place.
 */
#include "diagnostics.h"

#include <cstring>

#include <clang/Basic/SourceManager.h>
#include <clang/Lex/LexDiagnostic.h>
#include <llvm/ADT/SmallString.h>

#include "annotator.h"
#include "conditions.h"

namespace fen {

void Diagnostics::report(Kind kind, const std::string& file, int line, const std::string& message) {
    if (file.empty())
        std::fprintf(err_, "full_prepro: %s\n", message.c_str());
    else
        std::fprintf(err_, "%s(%d): %s\n", file.c_str(), line, message.c_str());
    if (kind == Kind::Error) ++errors_;
}

bool Diagnostics::in_predefinitions(const clang::Diagnostic& info) {
    const clang::SourceManager& sm = info.getSourceManager();
    // The predefinitions are read from memory, so their buffer has no file entry.
    return !sm.getFileEntryForID(sm.getFileID(sm.getExpansionLoc(info.getLocation())));
}

bool Diagnostics::null_on_reported_line(const clang::Diagnostic& info) {
    const clang::SourceManager& sm = info.getSourceManager();
    const auto [file, offset] = sm.getDecomposedLoc(sm.getExpansionLoc(info.getLocation()));
    // One comparison is enough because a file is lexed front to back. With nulls at offsets 100
    // and 101 and the newline at 140, the first stores 140 and is reported; the second, below 140,
    // is dropped.
    if (file == null_file_ && offset < null_line_end_) return true;
    const llvm::StringRef buffer = sm.getBufferData(file);
    const void* newline = std::memchr(buffer.data() + offset, '\n', buffer.size() - offset);
    null_file_ = file;
    null_line_end_ = newline ? static_cast<unsigned>(static_cast<const char*>(newline) - buffer.data())
                             : static_cast<unsigned>(buffer.size());
    return false;
}

void Diagnostics::HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) {
    // Notes and remarks are dropped here too, as they rank below warnings.
    if (level < clang::DiagnosticsEngine::Warning) return;
    const bool placed = info.hasSourceManager() && info.getLocation().isValid();
    // The library's own built-in macros that the compiler has not are undefined before the source.
    if (info.getID() == clang::diag::ext_pp_undef_builtin_macro && placed && in_predefinitions(info)) return;
    // Directives unknown here are the analyser's to judge: they stay in the output as written.
    if (info.getID() == clang::diag::err_pp_invalid_directive) {
        // The annotator keeps the line in the output, while the conditions apply its effect to
        // later #if lines. Neither counts as an error here.
        if (annotator_ && placed) annotator_->write_back_directive(info.getLocation());
        if (conditions_ && placed) conditions_->unknown_directive(info.getLocation());
        return;
    }
    // #error is the analyser's to report, as an error of the source at its line.
    if (info.getID() == clang::diag::err_pp_hash_error && annotator_ && placed) {
        annotator_->write_back_directive(info.getLocation());
        return;
    }
    // Unlike #error, a #warning is both written back and printed, so there is no return.
    if (info.getID() == clang::diag::pp_hash_warning && annotator_ && placed)
        annotator_->write_back_directive(info.getLocation());
    if (info.getID() == clang::diag::err_pp_bad_paste || info.getID() == clang::diag::ext_pp_bad_paste_ms) {
        // The flag must be set while the first piece is still being lexed; the message itself is
        // then reported as usual.
        if (annotator_) annotator_->paste_failed();
    }
    llvm::SmallString<256> message;
    if (info.getID() == clang::diag::null_in_file) {
        if (placed && null_on_reported_line(info)) return;
        message = "null character(s) ignored";
    } else {
        info.FormatDiagnostic(message);
    }
    // Fatal errors rank above Error and so are counted as errors.
    const Kind kind = level >= clang::DiagnosticsEngine::Error ? Kind::Error : Kind::Warning;
    if (annotator_ && placed) {
        const auto [file, line] = annotator_->place_of(info.getLocation());
        report(kind, file, static_cast<int>(line), message.str().str());
    } else {
        report(kind, "", 0, message.str().str());
    }
}

} // namespace fen
