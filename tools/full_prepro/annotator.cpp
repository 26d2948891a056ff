#include "annotator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <clang/Basic/SourceManager.h>
#include <clang/Lex/Lexer.h>
#include <clang/Lex/MacroArgs.h>
#include <clang/Lex/MacroInfo.h>
#include <clang/Lex/Preprocessor.h>
#include <llvm/ADT/SmallString.h>

#include "directive_context.h"
#include "stack_budget.h"
#include "support/c_string.h"
#include "text_scan.h"

namespace fen {

namespace {

constexpr const char* kUseEnd = "/*@FEN #f0000 0*/";

// The argument tokens that the calls being expanded inside an outermost one may hold: what
// somewhat more than 2,200 nested calls of one argument hold, a few hundred megabytes at most.
constexpr size_t kNestedArgumentTokens = size_t(8) << 20;

// Punctuators that may have been written as digraphs, whose spelling only the source knows.
bool may_be_digraph(clang::tok::TokenKind kind) {
    using namespace clang::tok;
    return kind == l_square || kind == r_square || kind == l_brace || kind == r_brace || kind == hash ||
           kind == hashhash;
}

// The spelling of a punctuator's kind, empty for the other kinds; looked up once for every kind.
llvm::StringRef punctuator_spelling(clang::tok::TokenKind kind) {
    static const auto kSpellings = [] {
        std::array<llvm::StringRef, clang::tok::NUM_TOKENS> spellings;
        for (size_t k = 0; k < spellings.size(); ++k)
            if (const char* spelled = clang::tok::getPunctuatorSpelling(static_cast<clang::tok::TokenKind>(k)))
                spellings[k] = spelled;
        return spellings;
    }();
    return kSpellings[kind];
}

// Punctuators after which no token can run on into another: the concatenation check would answer
// no after searching the location tables for both spellings.
bool closes_or_separates(clang::tok::TokenKind kind) {
    using namespace clang::tok;
    return kind == l_paren || kind == r_paren || kind == l_square || kind == r_square || kind == l_brace ||
           kind == r_brace || kind == comma || kind == semi || kind == question || kind == tilde;
}

bool may_run_together(const clang::Token& prev, const clang::Token& tok) {
    if (prev.isAnnotation() || tok.isAnnotation()) return true;
    if (closes_or_separates(prev.getKind())) return false;
    // A name runs on only into a name, a number or a literal, and only those run on into a name.
    const bool prev_name = prev.getIdentifierInfo() != nullptr;
    const bool name = tok.getIdentifierInfo() != nullptr;
    if (prev_name && !name) return tok.isLiteral();
    if (name && !prev_name) return prev.isLiteral();
    return true;
}

// Whether the raw lexer reads "clang __debug" next, the opening of the preprocessor's debugging
// pragmas, both words on the line of the first.
bool reads_debug_words(clang::Lexer& raw, bool after_hash) {
    clang::Token tok;
    for (const char* word : {"pragma", "clang", "__debug"}) {
        if (!after_hash && std::strcmp(word, "pragma") == 0) continue;
        const bool first = !after_hash && std::strcmp(word, "clang") == 0;
        raw.LexFromRawLexer(tok);
        if ((!first && tok.isAtStartOfLine()) || tok.isNot(clang::tok::raw_identifier) ||
            tok.getRawIdentifier() != word)
            return false;
    }
    return true;
}

// The '(' that opens a use's arguments: only blanks, splices and comments stand before it.
const char* open_parenthesis(const char* p, const char* end) {
    while (p < end && *p != '(') {
        if (*p == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p += 2;
        } else if (*p == '/' && p + 1 < end && p[1] == '/') {
            p = fpscan_line_end(p, end);
        } else {
            ++p;
        }
    }
    return p;
}

// Visits the tokens of a call's arguments, which stand one after another, each ended by an eof: one
// walk, where looking each argument up walks again from the first.
template <typename Visit>
void for_each_argument_token(const clang::MacroArgs& args, Visit visit) {
    const unsigned count = args.getNumMacroArguments();
    if (count == 0) return;
    auto* tok = const_cast<clang::Token*>(args.getUnexpArgument(0));
    for (unsigned i = 0; i < count; ++i, ++tok)
        for (; tok->isNot(clang::tok::eof); ++tok) visit(*tok);
}

} // namespace

Annotator::Annotator(clang::Preprocessor& pp, OutputWriter& out, KeptMacros& kept, std::string source_name)
    : pp_(pp), sm_(pp.getSourceManager()), out_(out), kept_(kept), source_name_(std::move(source_name)), concat_(pp) {
    prev_.startToken();
    prev_prev_.startToken();
    clang::DiagnosticsEngine& diags = pp.getDiagnostics();
    not_found_diag_ = diags.getCustomDiagID(clang::DiagnosticsEngine::Error, "'%0' file not found");
    too_deep_diag_ = diags.getCustomDiagID(clang::DiagnosticsEngine::Error,
                                           "macro calls nested too deeply: the arguments of '%0' are left unexpanded");
}

bool Annotator::in_real_file(clang::SourceLocation loc) const {
    return loc.isValid() && loc.isFileID() && sm_.getFileEntryForID(sm_.getFileID(loc)) != nullptr;
}

bool Annotator::own_place(clang::SourceLocation loc, const std::string*& name, unsigned& line, unsigned* column) const {
    if (!loc.isFileID()) return false;
    const auto [file, offset] = sm_.getDecomposedLoc(loc);
    const auto named = names_.find(file);
    if (named == names_.end() || renumbered_.count(file)) return false;
    // The note at the file's start names it and keeps its lines.
    bool invalid = false;
    line = sm_.getLineNumber(file, offset, &invalid);
    if (!invalid && column) *column = sm_.getColumnNumber(file, offset, &invalid);
    name = &named->second;
    return !invalid;
}

std::pair<std::string, unsigned> Annotator::place_of(clang::SourceLocation loc) const {
    loc = sm_.getExpansionLoc(loc);
    const std::string* name = nullptr;
    unsigned line = 0;
    if (own_place(loc, name, line, nullptr)) return {*name, line};
    const clang::PresumedLoc place = sm_.getPresumedLoc(loc);
    if (place.isInvalid()) return {"", 0};
    return {place.getFilename(), place.getLine()};
}

void Annotator::run() {
    pp_.EnterMainSourceFile();
    clang::Token tok;
    for (pp_.Lex(tok); tok.isNot(clang::tok::eof); pp_.Lex(tok)) {
        too_deep_reported_ = false;
        expanding_.clear();
        expanding_tokens_ = 0;
        if (tok.getLocation().isMacroID()) {
            open_newest_use();
        } else {
            settle();
            if (tok.isAtStartOfLine() || uncertain_line_) go_to(tok.getLocation());
        }
        print(tok);
    }
    settle();
    // The end of input stands where it stands in the source (after its trailing empty lines, on its
    // last line when that has no newline): the analyser reports an unfinished construct there.
    go_to(sm_.getLocForEndOfFile(sm_.getMainFileID()));
}

void Annotator::open_newest_use() {
    // A use's tokens come before the next use is seen, so a token after a new use belongs to the
    // newest one and the others were empty.
    if (pending_.empty()) return;
    close_use();
    while (pending_.size() > 1) write_pending(true);
    open_begin_ = pending_.front().begin;
    open_end_ = pending_.front().end;
    write_pending(false);
    open_use_ = true;
}

void Annotator::go_to(clang::SourceLocation loc) {
    const std::string* name = nullptr;
    unsigned line = 0, column = 0;
    if (own_place(loc, name, line, &column)) {
        out_.move_to(*name, static_cast<int>(line));
        out_.indent(column);
        uncertain_line_ = false;
        return;
    }
    const clang::PresumedLoc place = sm_.getPresumedLoc(loc);
    if (place.isInvalid()) return;
    out_.move_to(place.getFilename(), static_cast<int>(place.getLine()));
    out_.indent(place.getColumn());
    uncertain_line_ = false;
}

llvm::StringRef Annotator::spelling_of(const clang::Token& tok, llvm::SmallVectorImpl<char>& buffer) const {
    // Spelling a token through its location costs a search of the location tables: identifiers,
    // literals and most punctuators carry their spelling themselves.
    if (!tok.needsCleaning()) {
        if (const clang::IdentifierInfo* id = tok.getIdentifierInfo()) return id->getName();
        if (tok.isLiteral() && tok.getLiteralData()) return llvm::StringRef(tok.getLiteralData(), tok.getLength());
        const llvm::StringRef punctuator = punctuator_spelling(tok.getKind());
        if (!punctuator.empty() && tok.getLength() == punctuator.size() && !may_be_digraph(tok.getKind()))
            return punctuator;
    }
    bool invalid = false;
    return pp_.getSpelling(tok, buffer, &invalid);
}

void Annotator::print(const clang::Token& tok) {
    llvm::SmallString<128> buffer;
    const llvm::StringRef spelling = spelling_of(tok, buffer);
    const bool blank =
        blank_next_ || tok.hasLeadingSpace() || paste_break_ == 1 ||
        (!out_.at_line_start() && may_run_together(prev_, tok) && concat_.AvoidConcat(prev_prev_, prev_, tok));
    out_.text(spelling, blank);
    blank_next_ = false;
    if (paste_break_ > 0) --paste_break_;
    prev_prev_ = prev_;
    prev_ = tok;
}

void Annotator::close_use() {
    if (!open_use_) return;
    out_.text(kUseEnd, true);
    blank_next_ = true;
    open_use_ = false;
    uncertain_line_ = true;
    write_comments_of(open_begin_, open_end_);
}

bool Annotator::HandleComment(clang::Preprocessor&, clang::SourceRange comment) {
    // A comment of a directive line written back is written with it; those of the other directives
    // stay on their line, as the analyser records them reading the source itself.
    if (!in_written_back(comment.getBegin())) comments_.push_back(comment);
    return false;
}

bool Annotator::in_written_back(clang::SourceLocation loc) const {
    return written_back_begin_.isValid() && loc.getRawEncoding() >= written_back_begin_.getRawEncoding() &&
           loc.getRawEncoding() < written_back_end_.getRawEncoding();
}

void Annotator::write_comment(clang::SourceRange comment) {
    const char* text = sm_.getCharacterData(comment.getBegin());
    // A comment of file text has both ends in one file, where locations are ordered like offsets;
    // each token of an operator's pragma has a place of its own.
    const char* end = comment.getBegin().isFileID()
                          ? text + (comment.getEnd().getRawEncoding() - comment.getBegin().getRawEncoding())
                          : sm_.getCharacterData(comment.getEnd());
    std::string joined;
    const std::string_view spelling = fpscan_joined(std::string_view(text, end - text), joined);
    go_to(comment.getBegin());
    out_.text(spelling, true);
    if (spelling.substr(0, 2) == "//")
        out_.line_comment_written();
    else
        out_.count_newlines(spelling);
    uncertain_line_ = true;
}

void Annotator::write_comments_where(const std::function<bool(clang::SourceLocation)>& wanted) {
    auto kept = comments_.begin();
    for (const clang::SourceRange& comment : comments_) {
        if (wanted(comment.getBegin()))
            write_comment(comment);
        else
            *kept++ = comment;
    }
    comments_.erase(kept, comments_.end());
}

void Annotator::write_comments_of(clang::SourceLocation begin, clang::SourceLocation end) {
    write_comments_where([&](clang::SourceLocation at) {
        return at.getRawEncoding() >= begin.getRawEncoding() && at.getRawEncoding() <= end.getRawEncoding();
    });
}

void Annotator::write_comments_before(clang::SourceLocation limit) {
    write_comments_where([&](clang::SourceLocation at) { return at.getRawEncoding() < limit.getRawEncoding(); });
}

void Annotator::write_pending(bool empty) {
    const PendingUse use = std::move(pending_.front());
    pending_.pop_front();
    if (!comments_.empty()) write_comments_before(use.begin);
    if (use.at_line_start || uncertain_line_) go_to(use.begin);
    out_.text("/*@FEN #m0000 " + use.spelling + "*/", true);
    blank_next_ = true;
    if (empty) {
        out_.text(kUseEnd, false);
        uncertain_line_ = true;
        write_comments_of(use.begin, use.end);
    }
}

void Annotator::settle() {
    close_use();
    while (!pending_.empty()) write_pending(true);
    // What is left stands before the text that follows.
    if (!comments_.empty()) write_comments_where([](clang::SourceLocation) { return true; });
}

bool Annotator::within_nesting_budget(const clang::MacroArgs& args) {
    // The calls whose arguments are being expanded stand higher on the stack than this one.
    const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    while (!expanding_.empty() && expanding_.back().frame <= frame) {
        expanding_tokens_ -= expanding_.back().tokens;
        expanding_.pop_back();
    }
    size_t tokens = 0;
    for_each_argument_token(args, [&](clang::Token&) { ++tokens; });
    // The outermost call holds its arguments once however large they are; what grows with the
    // nesting is what the calls inside it hold.
    const bool too_many =
        !expanding_.empty() && expanding_tokens_ - expanding_.front().tokens + tokens > kNestedArgumentTokens;
    if (too_many || fpstack_nearly_exhausted()) return false;
    expanding_.push_back({frame, tokens});
    expanding_tokens_ += tokens;
    return true;
}

void Annotator::limit_nesting(const clang::Token& name, const clang::MacroArgs& args) {
    // The preprocessor expands the arguments of a call before its replacement, one level of its own
    // recursion per level of nested calls, and keeps each level's expansion until the outermost
    // call is done: beyond the budget the arguments are left as written.
    for_each_argument_token(args, [](clang::Token& tok) {
        if (tok.getIdentifierInfo()) tok.setFlag(clang::Token::DisableExpand);
    });
    if (too_deep_reported_) return;
    too_deep_reported_ = true;
    pp_.Diag(name, too_deep_diag_) << name.getIdentifierInfo()->getName();
}

void Annotator::MacroExpands(const clang::Token& name, const clang::MacroDefinition&, clang::SourceRange range,
                             const clang::MacroArgs* args) {
    if (args && !within_nesting_budget(*args)) limit_nesting(name, *args);
    if (fp_in_directive(pp_)) return;
    const clang::SourceLocation loc = name.getLocation();
    // File locations of one file are ordered like their offsets, and a use's arguments never leave
    // its file: raw encodings compare without a search of the location tables.
    const clang::SourceLocation end = range.getEnd();
    if (loc.isMacroID()) {
        // A use inside a replacement may take its arguments from the text after the outer use.
        if (top_end_.isValid() && end.isFileID() && end.getRawEncoding() > top_end_.getRawEncoding()) {
            top_end_ = end;
            if (!pending_.empty())
                pending_.back().end = end;
            else if (open_use_)
                open_end_ = end;
        }
        return;
    }
    if (in_predefinitions(loc)) return;
    const llvm::StringRef spelled = name.getIdentifierInfo()->getName();
    if (spelled == "_Pragma" || spelled == "__pragma") return;
    if (top_begin_.isValid() && loc.getRawEncoding() >= top_begin_.getRawEncoding() &&
        loc.getRawEncoding() <= top_end_.getRawEncoding())
        return; // inside the arguments of the last use
    top_begin_ = loc;
    top_end_ = end.isFileID() ? end : sm_.getExpansionRange(end).getEnd();
    if (top_end_.getRawEncoding() < loc.getRawEncoding()) top_end_ = loc;
    pending_.push_back({loc, top_end_, use_spelling(name, top_end_, args), name.isAtStartOfLine()});
}

bool Annotator::in_predefinitions(clang::SourceLocation loc) const {
    return predefinitions_begin_.isValid() && loc.getRawEncoding() >= predefinitions_begin_.getRawEncoding() &&
           loc.getRawEncoding() <= predefinitions_end_.getRawEncoding();
}

std::string Annotator::use_spelling(const clang::Token& name, clang::SourceLocation close,
                                    const clang::MacroArgs* args) const {
    std::string spelling = name.getIdentifierInfo()->getName().str();
    if (!args) return spelling;
    std::string inner;
    if (close != name.getLocation()) {
        const char* end = sm_.getCharacterData(close);
        const char* open = open_parenthesis(sm_.getCharacterData(name.getLocation()) + name.getLength(), end);
        if (open < end) {
            const std::string_view raw(open + 1, end - open - 1);
            // A trigraph splice joins the lines of an argument as a backslash splice does.
            inner = fpscan_macro_args(pp_.getLangOpts().Trigraphs ? fpscan_replace_trigraphs(raw) : std::string(raw));
        }
    }
    return spelling + "(" + inner + ")";
}

std::string Annotator::definition_annotation(const clang::Token& name, const clang::MacroInfo& macro) const {
    // One text, appended to in place: a header defines thousands of macros.
    const llvm::StringRef spelled = name.getIdentifierInfo()->getName();
    std::string text;
    if (macro.isObjectLike()) {
        text.append("/*@FEN #D0000 ").append(spelled.data(), spelled.size()).append(" */");
        return text;
    }
    const auto list = macro.params();
    text.append("/*@FEN #F0000 ").append(std::to_string(list.size())).append(" ");
    text.append(spelled.data(), spelled.size()).append("(");
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ',';
        const bool last = i + 1 == list.size();
        if (last && macro.isC99Varargs()) {
            text += "...";
        } else {
            const llvm::StringRef param = list[i]->getName();
            text.append(param.data(), param.size());
            if (last && macro.isGNUVarargs()) text += "...";
        }
    }
    text += ")*/";
    return text;
}

clang::SourceLocation Annotator::directive_start(clang::SourceLocation inside) const {
    inside = sm_.getExpansionLoc(inside);
    const llvm::StringRef buffer = sm_.getBufferData(sm_.getFileID(inside));
    const char* at = sm_.getCharacterData(inside);
    return inside.getLocWithOffset(-static_cast<int>(at - fpscan_line_start(buffer.begin(), at)));
}

void Annotator::write_directive_line(clang::SourceLocation start) {
    const llvm::StringRef buffer = sm_.getBufferData(sm_.getFileID(start));
    const char* begin = sm_.getCharacterData(start);
    const char* end = fpscan_line_end(begin, buffer.end());
    written_back_begin_ = start;
    written_back_end_ = start.getLocWithOffset(static_cast<int>(end - begin));
    comments_.erase(
        std::remove_if(comments_.begin(), comments_.end(),
                       [&](const clang::SourceRange& comment) { return in_written_back(comment.getBegin()); }),
        comments_.end());
    settle();
    const auto [file, line] = place_of(start);
    out_.line_start_at(file, static_cast<int>(line));
    out_.whole_line(fpscan_join_splices(std::string_view(begin, end - begin)));
    uncertain_line_ = true;
}

void Annotator::write_back_directive(clang::SourceLocation inside) {
    if (!in_real_file(sm_.getExpansionLoc(inside))) return;
    write_directive_line(directive_start(inside));
}

void Annotator::MacroDefined(const clang::Token& name, const clang::MacroDirective*) {
    // The preprocessor's own handle of the new definition is the one that may be disabled.
    clang::MacroInfo* macro = pp_.getMacroInfo(name.getIdentifierInfo());
    kept_.defined(*name.getIdentifierInfo(), macro);
    // Predefinitions get no annotation.
    if (!in_real_file(name.getLocation())) return;
    const clang::SourceLocation start = directive_start(name.getLocation());
    const auto [file, line] = place_of(start);
    if (kept_.is_kept(name.getIdentifierInfo()->getName())) {
        // The definition stays for a copy of the source made from this output; the marker puts the
        // annotation back on the definition's line.
        write_directive_line(start);
        out_.marker(static_cast<int>(line), file);
    } else {
        settle();
        out_.line_start_at(file, static_cast<int>(line));
    }
    out_.whole_line(definition_annotation(name, *macro));
    uncertain_line_ = true;
}

void Annotator::MacroUndefined(const clang::Token& name, const clang::MacroDefinition& definition,
                               const clang::MacroDirective*) {
    if (!in_real_file(name.getLocation()) || !definition || !kept_.is_kept(name.getIdentifierInfo()->getName())) return;
    write_directive_line(directive_start(name.getLocation()));
}

bool Annotator::is_debug_pragma(clang::SourceLocation hash) const {
    const clang::FileID file = sm_.getFileID(hash);
    const llvm::StringRef buffer = sm_.getBufferData(file);
    clang::Lexer raw(sm_.getLocForStartOfFile(file), pp_.getLangOpts(), buffer.begin(), sm_.getCharacterData(hash),
                     buffer.end());
    clang::Token tok;
    raw.LexFromRawLexer(tok); // '#'
    return reads_debug_words(raw, true);
}

void Annotator::disarm_pragma(clang::SourceLocation loc) {
    // The preprocessor's debugging pragmas crash it on purpose or put parser tokens in the text: the
    // handler is left an empty directive.
    pp_.DiscardUntilEndOfDirective();
    clang::Token end;
    end.startToken();
    end.setKind(clang::tok::eod);
    end.setLocation(loc);
    pp_.EnterToken(end, false);
}

void Annotator::write_pragma_line(clang::SourceLocation loc, llvm::StringRef text) {
    // An operator in file text ends the uses before it; one in a replacement stands inside its use.
    if (loc.isFileID())
        settle();
    else
        open_newest_use();
    const auto [file, line] = place_of(loc);
    out_.whole_line("#pragma " + text.str());
    out_.marker(static_cast<int>(line), file);
    uncertain_line_ = true;
}

void Annotator::write_string_pragma(clang::SourceLocation loc) {
    // The operator's string, unquoted, is the text of the lexer that reads the pragma.
    const auto* lexer = static_cast<const clang::Lexer*>(pp_.getCurrentLexer());
    if (!lexer) return;
    const llvm::StringRef buffer = lexer->getBuffer();
    const char* from = lexer->getBufferLocation();
    write_pragma_line(loc, buffer.substr(from - buffer.data()).trim());
    // The words are all that is wanted of it: the raw lexer needs no place for its tokens.
    clang::Lexer raw(clang::SourceLocation(), pp_.getLangOpts(), buffer.begin(), from, buffer.end());
    if (reads_debug_words(raw, false)) disarm_pragma(loc);
}

void Annotator::write_token_pragma(clang::SourceLocation loc) {
    // The operator's tokens are read and given back, to be written and looked at.
    std::vector<clang::Token> tokens;
    clang::Token tok;
    do {
        pp_.LexUnexpandedToken(tok);
        tokens.push_back(tok);
    } while (tok.isNot(clang::tok::eod) && tok.isNot(clang::tok::eof));
    std::string text;
    llvm::SmallString<64> buffer;
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (i > 0 && tokens[i].hasLeadingSpace()) text += ' ';
        text += spelling_of(tokens[i], buffer);
    }
    write_pragma_line(loc, text);
    const auto word = [&](size_t i, llvm::StringRef name) {
        return i + 1 < tokens.size() && tokens[i].getIdentifierInfo() &&
               tokens[i].getIdentifierInfo()->getName() == name;
    };
    // A debugging pragma gets only the end of its directive back.
    const size_t first = word(0, "clang") && word(1, "__debug") ? tokens.size() - 1 : 0;
    const size_t count = tokens.size() - first;
    auto given_back = std::make_unique<clang::Token[]>(count);
    std::copy(tokens.begin() + static_cast<std::ptrdiff_t>(first), tokens.end(), given_back.get());
    pp_.EnterTokenStream(std::move(given_back), static_cast<unsigned>(count), true, false);
}

void Annotator::PragmaDirective(clang::SourceLocation loc, clang::PragmaIntroducerKind introducer) {
    if (introducer == clang::PIK__Pragma) {
        write_string_pragma(loc);
    } else if (introducer == clang::PIK___pragma) {
        write_token_pragma(loc);
    } else {
        write_back_directive(loc);
        if (in_real_file(loc) && is_debug_pragma(loc)) disarm_pragma(loc);
    }
}

void Annotator::Ident(clang::SourceLocation loc, llvm::StringRef) {
    write_back_directive(loc);
}

std::string Annotator::include_name(clang::SourceLocation hash, bool angled, llvm::StringRef search_path,
                                    llvm::StringRef relative_path) const {
    // An absolute name has no directory searched.
    if (search_path.empty()) return relative_path.str();
    const clang::FileID includer = sm_.getFileID(sm_.getExpansionLoc(hash));
    const clang::FileEntry* entry = sm_.getFileEntryForID(includer);
    const auto named = names_.find(includer);
    // A quoted name is looked for beside its includer before any directory.
    if (!angled && entry && named != names_.end() && search_path == entry->getDir()->getName()) {
        const size_t slash = named->second.rfind('/');
        return (slash == std::string::npos ? "" : named->second.substr(0, slash + 1)) + relative_path.str();
    }
    llvm::StringRef dir = search_path;
    while (dir.size() > 1 && dir.endswith("/")) dir = dir.drop_back();
    return dir.str() + (dir == "/" ? "" : "/") + relative_path.str();
}

void Annotator::InclusionDirective(clang::SourceLocation hash, const clang::Token&, llvm::StringRef file_name,
                                   bool angled, clang::CharSourceRange, const clang::FileEntry* file,
                                   llvm::StringRef search_path, llvm::StringRef relative_path, const clang::Module*,
                                   clang::SrcMgr::CharacteristicKind) {
    const auto [includer, line] = place_of(hash);
    next_include_ = {includer, static_cast<int>(line), angled};
    if (!file) {
        pp_.Diag(hash, not_found_diag_) << file_name;
        return;
    }
    next_name_ = include_name(hash, angled, search_path, relative_path);
}

void Annotator::name_file(clang::FileID file, const std::string& name, clang::SrcMgr::CharacteristicKind kind) {
    names_[file] = name;
    // A line note at the start of the file names it for every place shown in it, __FILE__ and the
    // diagnostics too; the note's own line counts as the one before the next, hence 2.
    sm_.AddLineNote(sm_.getLocForStartOfFile(file), 2, sm_.getLineTableFilenameID(name), false, false, kind);
}

void Annotator::write_inclusion_head(const std::string& path, bool is_source) {
    out_.marker(next_include_.line - 1, next_include_.includer);
    if (!is_source) {
        // Escaped as the line markers are, and the angled form's own end as well.
        const std::string quoted =
            next_include_.angled ? "<" + c_string_escape(path, ">") + ">" : "\"" + c_string_escape(path) + "\"";
        out_.whole_line("/*@FEN #i0000 " + quoted + "*/");
    }
    out_.marker(1, path);
    uncertain_line_ = true;
}

void Annotator::FileChanged(clang::SourceLocation loc, FileChangeReason reason, clang::SrcMgr::CharacteristicKind kind,
                            clang::FileID previous) {
    // Only entering a new file and leaving one for its includer leave the line table as it was.
    const bool new_file = reason == EnterFile && !names_.count(sm_.getFileID(loc));
    if (!new_file && !(reason == ExitFile && previous.isValid())) renumbered_.insert(sm_.getFileID(loc));
    if (reason == EnterFile) {
        const clang::FileID entered = sm_.getFileID(loc);
        if (!sm_.getFileEntryForID(entered)) {
            if (entered == pp_.getPredefinesFileID()) {
                predefinitions_begin_ = sm_.getLocForStartOfFile(entered);
                predefinitions_end_ = sm_.getLocForEndOfFile(entered);
            }
            return;
        }
        // A line marker that enters a file names another file and line, as #line does.
        if (names_.count(entered)) {
            uncertain_line_ = true;
            return;
        }
        if (!started_) {
            started_ = true;
            name_file(entered, source_name_, kind);
            out_.marker(1, source_name_);
            return;
        }
        settle();
        name_file(entered, next_name_, kind);
        write_inclusion_head(next_name_, entered == sm_.getMainFileID());
        includes_.push_back(next_include_);
    } else if (reason == ExitFile) {
        if (!sm_.getFileEntryForID(previous) || includes_.empty()) return;
        settle();
        const OpenInclude done = includes_.back();
        includes_.pop_back();
        out_.marker(done.line + 1, done.includer);
        uncertain_line_ = true;
    } else if (reason == RenameFile) {
        uncertain_line_ = true;
    }
}

void Annotator::FileSkipped(const clang::FileEntryRef& skipped, const clang::Token&,
                            clang::SrcMgr::CharacteristicKind) {
    settle();
    const bool is_source = &skipped.getFileEntry() == sm_.getFileEntryForID(sm_.getMainFileID());
    write_inclusion_head(next_name_, is_source);
    out_.marker(next_include_.line + 1, next_include_.includer);
}

} // namespace fen
