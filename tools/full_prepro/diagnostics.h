// Diagnostics on standard error as "file(line): message"; any of them makes the exit status non-zero.
#pragma once

#include <cstdio>
#include <string>

#include <clang/Basic/Diagnostic.h>

namespace fen {

class Annotator;

class Diagnostics : public clang::DiagnosticConsumer {
 public:
  explicit Diagnostics(std::FILE* err) : err_(err) {}
  void set_annotator(Annotator* annotator) { annotator_ = annotator; }
  void HandleDiagnostic(clang::DiagnosticsEngine::Level level, const clang::Diagnostic& info) override;
  // A message of full_prepro's own, at a place when file is not empty.
  void report(const std::string& file, int line, const std::string& message);
  int reported() const { return reported_; }

 private:
  std::FILE* err_;
  Annotator* annotator_ = nullptr;
  int reported_ = 0;
};

}  // namespace fen
