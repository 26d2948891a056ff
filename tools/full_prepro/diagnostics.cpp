#include "diagnostics.h"

#include <clang/Lex/LexDiagnostic.h>
#include <llvm/ADT/SmallString.h>

#include "annotator.h"

namespace fen {

void Diagnostics::report(const std::string& file, int line, const std::string& message) {
  if (file.empty()) std::fprintf(err_, "full_prepro: %s\n", message.c_str());
  else std::fprintf(err_, "%s(%d): %s\n", file.c_str(), line, message.c_str());
  ++reported_;
}

void Diagnostics::HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) {
  if (level < clang::DiagnosticsEngine::Warning) return;
  const bool placed = info.hasSourceManager() && info.getLocation().isValid();
  // Directives unknown here are the analyser's to judge: they stay in the output as written.
  if (info.getID() == clang::diag::err_pp_invalid_directive) {
    if (annotator_ && placed) annotator_->write_back_directive(info.getLocation());
    return;
  }
  if (info.getID() == clang::diag::pp_hash_warning && annotator_ && placed)
    annotator_->write_back_directive(info.getLocation());
  llvm::SmallString<256> message;
  info.FormatDiagnostic(message);
  if (annotator_ && placed) {
    const auto [file, line] = annotator_->place_of(info.getLocation());
    report(file, static_cast<int>(line), message.str().str());
  } else {
    report("", 0, message.str().str());
  }
}

}  // namespace fen
