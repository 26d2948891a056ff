/*
 * Makes the preprocessor library treat conditions as the analyser does. Before a file is entered,
 * its text is replaced by a rewritten copy and the lines whose expressions nest too deeply are
 * remembered; when the library later evaluates one of those, an error is raised. Directives the
 * library does not know come in from its diagnostics, and assertions among them become macro
 * definitions.
 */
#include "conditions.h"

#include <clang/Basic/SourceManager.h>
#include <clang/Lex/MacroInfo.h>
#include <llvm/Support/MemoryBuffer.h>

#include "if_lines.h"
#include "text_scan.h"

namespace fen {

Conditions::Conditions(clang::Preprocessor& pp) : pp_(pp), sm_(pp.getSourceManager()) {
    refused_diag_ = pp.getDiagnostics().getCustomDiagID(
        clang::DiagnosticsEngine::Error, "#if expression nested too deeply (more than %0 levels): taken as false");
}

void Conditions::prepare(const clang::FileEntry& file) {
    // Marked before anything can fail, so a file is tried once; a second pass would rewrite text
    // already rewritten.
    if (!prepared_.insert(&file).second) return;
    const auto buffer = sm_.getMemoryBufferForFileOrNone(&file);
    if (!buffer) return;
    auto lines = fpif_rewrite(buffer->getBuffer());
    if (!lines) return;
    // line_of looks these numbers up in the replaced text, so the rewrite must leave each line at
    // its old number.
    for (const unsigned line : lines->too_deep) refused_.insert({&file, line});
    // Copied because the rewritten text dies with this function while the source manager keeps the
    // buffer.
    sm_.overrideFileContents(&file, llvm::MemoryBuffer::getMemBufferCopy(lines->text, buffer->getBufferIdentifier()));
}

void Conditions::InclusionDirective(clang::SourceLocation, const clang::Token&, llvm::StringRef, bool,
                                    clang::CharSourceRange, const clang::FileEntry* file, llvm::StringRef,
                                    llvm::StringRef, const clang::Module*, clang::SrcMgr::CharacteristicKind) {
    if (file) prepare(*file);
}

std::pair<const clang::FileEntry*, unsigned> Conditions::line_of(clang::SourceLocation loc) const {
    loc = sm_.getExpansionLoc(loc);
    const auto [file, offset] = sm_.getDecomposedLoc(loc);
    const llvm::StringRef buffer = sm_.getBufferData(file);
    const char* start = fpscan_line_start(buffer.data(), buffer.data() + offset);
    return {sm_.getFileEntryForID(file), sm_.getLineNumber(file, static_cast<unsigned>(start - buffer.data()))};
}

void Conditions::report_if_refused(clang::SourceLocation loc, ConditionValueKind value) {
    // An #elif after a taken branch is not evaluated, so no error is due there.
    if (value == CVK_NotEvaluated || refused_.empty() || !refused_.count(line_of(loc))) return;
    pp_.Diag(loc, refused_diag_) << kIfNestingLimit;
}

void Conditions::If(clang::SourceLocation loc, clang::SourceRange, ConditionValueKind value) {
    report_if_refused(loc, value);
}

void Conditions::Elif(clang::SourceLocation loc, clang::SourceRange, ConditionValueKind value, clang::SourceLocation) {
    report_if_refused(loc, value);
}

void Conditions::unknown_directive(clang::SourceLocation inside) {
    inside = sm_.getExpansionLoc(inside);
    const auto [file, offset] = sm_.getDecomposedLoc(inside);
    const llvm::StringRef buffer = sm_.getBufferData(file);
    const char* start = fpscan_line_start(buffer.data(), buffer.data() + offset);
    const char* end = fpscan_line_end(start, buffer.end());
    const auto directive = fpif_assert_directive(fpscan_join_splices(std::string_view(start, end - start)));
    // A malformed one is the analyser's to report: the line stays in the output.
    if (!directive || directive->predicate.empty()) return;
    clang::IdentifierInfo* name = pp_.getIdentifierInfo(fpif_predicate_macro(directive->predicate));
    // Withdrawn, the assertion's macro stands for 0, as an undefined name does in #if.
    clang::MacroInfo* macro = pp_.AllocateMacroInfo(inside);
    clang::Token value;
    value.startToken();
    // The kind must be set first: CreateString stores the pointer to the spelling only in a token
    // that is already a literal.
    value.setKind(clang::tok::numeric_constant);
    pp_.CreateString(directive->assert ? "1" : "0", value);
    macro->AddTokenToBody(value);
    // The newest directive wins, so an #unassert after an #assert of the same macro leaves 0.
    // Appending it directly skips the redefinition check that a #define line goes through.
    pp_.appendDefMacroDirective(name, macro, inside);
}

} // namespace fen
