#include "directive_context.h"

#include <clang/Lex/Preprocessor.h>
#include <clang/Lex/PreprocessorLexer.h>

namespace fen {

namespace {

// The lexer's directive flag is protected; a member pointer taken through a derived class reads it.
struct LexerDirectiveFlag : clang::PreprocessorLexer {
    static constexpr bool clang::PreprocessorLexer::*flag = &LexerDirectiveFlag::ParsingPreprocessorDirective;
};

} // namespace

bool fp_in_directive(clang::Preprocessor& pp) {
    if (pp.isParsingIfOrElifDirective()) return true;
    clang::PreprocessorLexer* lexer = pp.getCurrentFileLexer();
    return lexer && lexer->*LexerDirectiveFlag::flag;
}

} // namespace fen
