/*
 * Turns the characters of lex_getc into grammar tokens, one for each yylex call, and fills the
 * caller's yystype. yylex repeats read_token, which skips blanks and directives, starts the text
 * buffer and chooses a reader by the first character; common_end then captures, counts and echoes
 * the finished token. The steps share lex_state, lex_text_length and captured_length. Directive
 * handling calls yylex again from inside the blank skipping, so the state of a token is set up
 * only after that skipping. lex_begin_file must run before a file's first token, and lex_end_file
 * frees the buffer.
 */
#include "lexing/lex.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "instrument/instgen_state.h"
#include "lexing/capture.h"
#include "lexing/dialect.h"
#include "lexing/lex_directive.h"
#include "lexing/lex_macro.h"
#include "lexing/lex_text.h"
#include "lexing/token_text.h"
#include "lexing/tokens.h"
#include "lexing/typedef_scope.h"
#include "metrics/metrics.h"
#include "model/model.h"
#include "preprocessor/pp_annot.h"
#include "preprocessor/pp_charclass.h"
#include "preprocessor/pp_expansion_stack.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_source.h"
#include "preprocessor/pp_stream.h"
#include "support/err.h"
#include "support/mem.h"
#include "support/str_shorten.h"
#include "support/strpool.h"

namespace fen {

// Nothing is prefetched before the first file begins.
LexState lex_state{.prefetched = -1};

namespace {

constexpr int32_t InitialTokenCapacity = 40;
// Token text shown in a message is cut to this many characters.
constexpr int32_t ShownTokenLength = 64;

// The compound assignments by their first character.
struct CompoundAssignment {
    char first;
    const char* spelling;
    // A pointer to member lets the table be constexpr, while the Function itself is read from
    // model_builtins at each lookup.
    Function* ModelBuiltins::*function;
};

constexpr CompoundAssignment CompoundAssignments[] = {
    {'+', "+=", &ModelBuiltins::FunctionAddAssign},  {'-', "-=", &ModelBuiltins::FunctionSubAssign},
    {'*', "*=", &ModelBuiltins::FunctionMulAssign},  {'/', "/=", &ModelBuiltins::FunctionDivAssign},
    {'%', "%=", &ModelBuiltins::FunctionModAssign},  {'&', "&=", &ModelBuiltins::FunctionBandAssign},
    {'|', "|=", &ModelBuiltins::FunctionBorAssign},  {'^', "^=", &ModelBuiltins::FunctionBxorAssign},
    {'<', "<<=", &ModelBuiltins::FunctionLshAssign}, {'>', ">>=", &ModelBuiltins::FunctionRshAssign},
};

bool reads_from_file_text() {
    return pp_full_mode() && !pp_macro_text() && lex_state.token_from_file;
}

// Text handed to the captures before the common end, so that what an
// annotation between two characters of an operator captures stays in order.
int32_t captured_length = 0;

// Hands over only the part not yet captured. For ">>=" the first '>' goes out before the second
// character is read, the second before the third, and common_end adds "=". When the text does not
// come from the file, captured_length stays 0 and common_end sees the whole token.
void capture_so_far() {
    if (!reads_from_file_text()) return;
    std::string piece(lex_state.token + captured_length, static_cast<size_t>(lex_text_length - captured_length));
    capture_expanded_add(piece.c_str());
    capture_source_add(piece.c_str());
    captured_length = lex_text_length;
}

int operator_getc() {
    capture_so_far();
    return lex_getc();
}

// One token code serves all compound assignments, so the parser tells them apart by name and node.
// first is the operator's first character: '<' finds "<<=", since "<=" has been returned as LOET
// before this is called.
int assignment(int first, yystype* value) {
    for (const CompoundAssignment& row : CompoundAssignments) {
        if (row.first == first) {
            value->name = const_cast<char*>(row.spelling);
            value->node = model_builtins.*row.function;
        }
    }
    return ASSIGNMENT;
}

// Takes the longest operator that starts with c: a following '=' is tried first, then a doubled
// character, then the pairs, and last c alone. A character that does not belong is given back, so
// at most one is returned to the stream.
int read_operator(int c, yystype* value) {
    int next = operator_getc();
    if (next == '=') {
        switch (c) {
        case '!': lex_text_put(next); return NEQ;
        case '=': lex_text_put(next); return EQ;
        case '<': lex_text_put(next); return LOET;
        case '>': lex_text_put(next); return GOET;
        // No operator ":=" exists here, so the '=' is left to start the next token.
        case ':': lex_ungetc(next); return ':';
        default: lex_text_put(next); return assignment(c, value);
        }
    }
    if (next == c && std::strchr("&|+-", c)) {
        lex_text_put(next);
        return c == '&' ? ANDAND : c == '|' ? OROR : c == '+' ? PLUSPLUS : MINUSMINUS;
    }
    // Shifts need a third character: "<<=" is an assignment, while "<<a" gives back the 'a' and is
    // LSHIFT.
    if (next == c && (c == '<' || c == '>')) {
        lex_text_put(next);
        int third = operator_getc();
        if (third == '=') {
            lex_text_put(third);
            return assignment(c, value);
        }
        lex_ungetc(third);
        return c == '<' ? LSHIFT : RSHIFT;
    }
    struct Digraph {
        char first, second;
        int token;
    };
    // The alternative spellings yield the same token codes as the brackets and braces they stand
    // for, so the grammar needs no rules for them; the token text keeps the spelling of the
    // source.
    static constexpr Digraph Pairs[] = {
        {'-', '>', ACCES_CHAMP}, {'<', '%', '{'}, {'<', ':', '['}, {':', '>', ']'}, {'%', '>', '}'}};
    for (const Digraph& pair : Pairs) {
        if (c == pair.first && next == pair.second) {
            lex_text_put(next);
            return pair.token;
        }
    }
    lex_ungetc(next);
    // Single characters are their own token codes, except '<' and '>', which have named tokens.
    // '=' also carries its builtin function, as the compound assignments do.
    switch (c) {
    case '<': return LT;
    case '>': return GT;
    case '=':
        value->name = const_cast<char*>("=");
        value->node = model_builtins.FunctionAssign;
        return '=';
    default: return c;
    }
}

enum CharKind : uint8_t { CK_OTHER, CK_OPERATOR, CK_IDENTIFIER, CK_DIGIT };

// Runs at compile time. Characters not set here stay CK_OTHER, the zero value, and become tokens
// of their own unless read_token has a branch for them.
constexpr std::array<uint8_t, 256> char_kinds() {
    std::array<uint8_t, 256> kinds{};
    for (const char* c = "!%&*+-/:<=>^|"; *c; ++c) kinds[static_cast<unsigned char>(*c)] = CK_OPERATOR;
    for (int c = 'a'; c <= 'z'; ++c) kinds[c] = CK_IDENTIFIER;
    for (int c = 'A'; c <= 'Z'; ++c) kinds[c] = CK_IDENTIFIER;
    kinds['_'] = CK_IDENTIFIER;
    // '@' can start or continue a name. In the IAR dialect read_token catches a leading '@' before
    // its identifier branch.
    kinds['@'] = CK_IDENTIFIER;
    for (int c = '0'; c <= '9'; ++c) kinds[c] = CK_DIGIT;
    return kinds;
}

constexpr std::array<uint8_t, 256> CharKinds = char_kinds();

int char_kind(int c) {
    // The cast keeps a negative char from indexing before the table.
    return CharKinds[static_cast<unsigned char>(c)];
}

// '$' is accepted without asking pp_dollar_allowed, because read_token has already returned it as
// a token of its own when it is not allowed.
bool is_identifier_start(int c) {
    return char_kind(c) == CK_IDENTIFIER || c == '$';
}

bool is_identifier_char(int c) {
    int kind = char_kind(c);
    return kind == CK_IDENTIFIER || kind == CK_DIGIT || (c == '$' && pp_dollar_allowed());
}

// Most of an identifier stands in the buffer as it is read: it is taken in
// one run, not character by character. True when the name ends before a
// character that the raw and the cooked reader would both hand out as it
// stands: it need not be read and given back.
bool take_identifier_run() {
    // Without a plain position there is no run to take, and finish_identifier reads the next
    // character through lex_getc instead.
    const char* const start = pp_plain_position();
    if (!start) return false;
    const char* p = start;
    while (is_identifier_char(*p)) ++p;
    lex_text_append(start, static_cast<int32_t>(p - start));
    pp_plain_read_to(p);
    const int next = static_cast<unsigned char>(*p);
    // A mark or a character that needs cooking may hide more of the name, so the result is false
    // and the caller reads on through lex_getc.
    return next > PP_MARK_PASTE && !pp_needs_cooking(next);
}

// The identifier's text is read; 0 means the caller goes on to the common end.
int finish_identifier(int* token, yystype* value) {
    // Alternates runs with single reads: a character obtained by lex_getc that still belongs to
    // the name is added, and a new run is tried after it.
    while (!take_identifier_run()) {
        const int c = lex_getc();
        if (!is_identifier_char(c)) {
            lex_ungetc(c);
            break;
        }
        lex_text_put(c);
    }
    // The macro decision comes before the keyword lookup, so a macro named like a keyword can
    // still expand. Results other than 0 and LexMacroName go straight back to read_token.
    int decision = lex_macro_decision(lex_state.token_from_file, value->line);
    if (decision != 0 && decision != LexMacroName) return decision;
    *token = decision == LexMacroName ? MIDENTIFICATEUR : IDENTIFICATEUR;
    // A directive's name must leave before the keyword lookup: "if" and "else" would otherwise
    // come back as keywords, and lex_directive accepts identifiers only.
    if (lex_state.directive_name_mode) return *token;
    // A keyword stays a keyword, also when it names a macro kept unexpanded.
    if (const KeywordRow* row = lex_keyword_lookup(lex_state.token, static_cast<size_t>(lex_text_length))) {
        *token = row->token;
        value->spec_bits = row->bits;
        return 0;
    }
    // Keywords have returned by now, so last_identifier keeps the latest name that is not one.
    lex_state.last_identifier.assign(lex_state.token, static_cast<size_t>(lex_text_length));
    value->name = token_text_dup_n(lex_state.token, static_cast<size_t>(lex_text_length));
    // A name kept as MIDENTIFICATEUR is never turned into a type name, even if a typedef of that
    // name exists.
    if (*token == IDENTIFICATEUR && typedef_is_type_name(lex_state.token, static_cast<size_t>(lex_text_length)))
        *token = NOM_DE_TYPE;
    return 0;
}

// Inside a function body the counts pile up in pending; outside, each token replaces pending and
// adds to total. If one token takes 2 blocks and the next none, pending ends at 2 inside, but at 0
// outside with total raised by 2.
void take_comment_counts() {
    CommentCounts taken{0, 0, 0};
    pp_comment_stats_take(&taken.blocks, &taken.lines, &taken.letters);
    CommentCounts& pending = comment_metrics.pending;
    if (in_function_body) {
        pending.blocks += taken.blocks;
        pending.lines += taken.lines;
        pending.letters += taken.letters;
        return;
    }
    pending = taken;
    comment_metrics.total.blocks += taken.blocks;
    comment_metrics.total.lines += taken.lines;
    comment_metrics.total.letters += taken.letters;
}

// At file level tokens are written straight to the instrumented file, with a space to keep
// neighbours apart. In a body they go through instgen_echo_token, which gets the value's
// text_begin and text_end, and only while inst_text is set.
void echo_token(yystype* value) {
    if (!instrumenting || lex_state.echo_suspended) return;
    if (!in_function_body) {
        instgen_write_file(lex_state.token);
        instgen_write_file(" ");
        return;
    }
    if (!inst_text) return;
    instgen_echo_token(lex_state.token, &value->text_begin, &value->text_end);
}

// -1 is the value previous_token has at the start of a file, before any token has been through
// common_end.
bool starts_statement(int previous) {
    return previous == '{' || previous == ';' || previous == '}' || previous == -1;
}

// The order matters: the tests on previous_token must run before it is overwritten with the new
// token, and captured_length must still belong to this token.
int common_end(int token, yystype* value) {
    value->first_line = pp_current_line();
    value->macro_start = 0;
    if (in_function_body && starts_statement(lex_state.previous_token)) {
        value->macro_start = lex_state.pending_macro;
        lex_state.statement_start_line = pp_current_line();
    }
    // Cleared for every token, so a pending macro can only be attached to the token that directly
    // follows it.
    lex_state.pending_macro = 0;
    // Changes only on '{': "({" sets it to 1 and ") {" to 0, and it then holds until the next
    // opening brace.
    if (token == '{') lex_state.brace_after_paren = lex_state.previous_token == '(';
    lex_state.previous_token = token;
    const char* rest = lex_state.token + captured_length;
    capture_expanded_add(rest);
    // The expanded capture gets every token that arrives here; the source capture gets only text
    // read from the file itself.
    if (!pp_macro_text() && !pp_input_is_closed() && lex_state.token_from_file) capture_source_add(rest);
    value->from_file_text = lex_state.token_from_file;
    take_comment_counts();
    echo_token(value);
    return token;
}

int skip_between_tokens(int c) {
    for (;;) {
        c = lex_skip_blank(c);
        if (c != PP_MARK_EXPANSION_END && c != 5) return c;
        // Blanks or a new line may follow either value, so the skipping starts over with the next
        // character.
        c = lex_getc();
    }
}

} // namespace

void lex_ungetc(int c) {
    if (c != 0) pp_unget_char(c); // the end of input is not a character
}

void lex_prefetch_char() {
    // An unread character is kept, not replaced. End of input is 0 and counts as prefetched, since
    // only a negative value means empty.
    if (pp_full_mode() || lex_state.prefetched >= 0) return;
    lex_state.prefetched = lex_getc();
}

int lex_skip_blank(int c) {
    for (;;) {
        switch (c) {
        case 8:
        case 9:
        case 11:
        case 12:
        case 13:
        case ' ': c = lex_getc(); break;
        // lex_directive returns the first character after its work, which may again be a blank or
        // newline, hence the loop.
        case '\n': c = lex_directive(); break;
        case '\\': {
            int next = lex_getc();
            // A continued line is joined without lex_directive, so a '#' at the start of the next
            // line opens no directive.
            if (next == '\n') {
                c = lex_getc();
                break;
            }
            lex_report(SEV_SYNTAX, "Invalid character '\\' in code");
            lex_ungetc(next);
            return '\\';
        }
        default: return c;
        }
    }
}

int32_t lex_grow_token_buffer(int32_t position) {
    // The added 10 lets growth start from a capacity of 0; from 40 it goes to 90, then 190. The
    // buffer may move, so pointers into the old token text must not be kept across this call.
    int32_t capacity = lex_state.token_capacity * 2 + 10;
    lex_state.token = static_cast<char*>(mem_resize(lex_state.token, static_cast<size_t>(capacity)));
    lex_state.token_capacity = capacity;
    return position;
}

void lex_report(int severity, const char* message) {
    err_report_at(severity, lex_state.file_name, pp_current_line(), message);
}

void lex_warning(const char* message) {
    lex_report(SEV_WARNING, message);
}

const char* lex_last_identifier() {
    return lex_state.last_identifier.c_str();
}

void lex_refresh_file_name() {
    const char* name = pp_current_file_name();
    // The name is interned only when it has changed.
    if (std::strcmp(lex_state.file_name, name) != 0) lex_state.file_name = strpool_intern(nullptr, name);
}

void lex_begin_file() {
    // The old buffer must be freed before the reset, which clears the only pointer to it.
    std::free(lex_state.token);
    // The reset also puts a newline into prefetched, so a directive on the first line is found by
    // the usual path.
    lex_state = LexState{};
    lex_state.token = static_cast<char*>(mem_alloc(InitialTokenCapacity + 2));
    lex_state.token[0] = '\0';
    lex_state.token_capacity = InitialTokenCapacity;
    metrics_reset_comments();
    lex_text_length = 0;
    lex_refresh_file_name();
}

void lex_end_file() {
    std::free(lex_state.token);
    // With a null pointer a later lex_begin_file can free it again without harm, and yyerror falls
    // back to empty text.
    lex_state.token = nullptr;
    lex_state.token_capacity = 0;
}

} // namespace fen

using namespace fen;

namespace {

// One attempt at a token; LexReadAgain when what was read stands for nothing
// (an ignored sequence, a skipped at sign, the start of an expansion).
int read_token(yystype* value) {
    int c;
    if (lex_state.prefetched >= 0) {
        c = lex_state.prefetched;
        lex_state.prefetched = -1;
    } else {
        c = lex_getc();
    }
    c = skip_between_tokens(c);
    // Every field a token does not set is empty, never what the previous
    // token (or a directive read while skipping) left behind.
    *value = yystype{};
    // Settled before any further character is read, since capturing and the macro decision both
    // depend on it.
    lex_state.token_from_file =
        (!pp_macro_text() && lex_state.own_expansions == 0 && pp_expansion_stack_empty()) ? 1 : 0;
    lex_text_start(c);
    captured_length = 0;
    value->line = pp_current_line();
    value->file = pp_current_file_object();
    int token;
    // A prefix only counts when a quote follows directly. Otherwise the character is given back
    // and the letter starts an ordinary identifier.
    if (c == 'L' || c == 'l') {
        int next = lex_getc();
        if (next == '"' || next == '\'') {
            lex_text_put(next);
            return common_end(next == '"' ? lex_string(value) : lex_char_constant(value), value);
        }
        lex_ungetc(next);
    }
    // End of input skips common_end, so nothing is captured or echoed. The flag lets yyerror tell
    // it from a null character, as both have empty text.
    if (c == 0) {
        lex_state.end_of_input = 1;
        lex_text_length = 0;
        lex_state.token[0] = '\0';
        return LexEndOfInput;
    }
    if (char_kind(c) == CK_OPERATOR) {
        token = read_operator(c, value);
    } else if (c == '"') {
        token = lex_string(value);
    } else if (c == '\'') {
        token = lex_char_constant(value);
    } else if (char_kind(c) == CK_DIGIT || c == '.') {
        token = lex_number(c, value);
    } else if (c == '@' && lex_dialect_id() == DIALECT_IAR) {
        if (instrumenting && !lex_state.echo_suspended) instgen_echo("@");
        return LexReadAgain;
    } else if (c == '$' && !pp_dollar_allowed()) {
        token = '$';
    } else if (is_identifier_start(c)) {
        int decided = finish_identifier(&token, value);
        // A decision or a directive's name bypasses common_end: it is not captured or echoed and
        // leaves previous_token as it was.
        if (decided || lex_state.directive_name_mode) return decided ? decided : token;
    } else {
        token = c;
    }
    return common_end(token, value);
}

} // namespace

// Reading again in a loop, not by recursion, keeps long runs of ignored
// sequences or empty expansions off the stack.
int yylex(yystype* value) {
    int token;
    while ((token = read_token(value)) == LexReadAgain) {
    }
    // The first token of the expansions started meanwhile has been read.
    lex_state.own_expansions -= lex_state.expansions_started;
    // Zeroed so that the next call does not subtract the same expansions twice. Both updates wait
    // until after the loop because read_token tests own_expansions to work out token_from_file.
    lex_state.expansions_started = 0;
    return token;
}

// Describes the current token by its first character. Only the exact message "syntax error" is
// reported as SEV_SYNTAX; other messages are SEV_ERROR.
void yyerror(const char* message) {
    std::string text = message;
    const char* token = lex_state.token ? lex_state.token : "";
    unsigned char first = static_cast<unsigned char>(token[0]);
    if (lex_state.end_of_input) {
        text += " at end of file";
    } else if (first == 0) {
        text += " at null character";
    } else if (first == '"') {
        text += " before string constant";
    } else if (first == '\'') {
        text += " before character constant";
    } else if (first < 32 || first == 127) {
        char octal[24];
        // Control characters are shown by code: 127 is printed as 0177.
        std::snprintf(octal, sizeof octal, " before character 0%o", first);
        text += octal;
    } else {
        text += " before `";
        text += str_shorten(token, ShownTokenLength);
        text += "'";
    }
    // The token may be a colon: the message is printed whole.
    err_report_at_whole(std::strcmp(message, "syntax error") == 0 ? SEV_SYNTAX : SEV_ERROR, lex_state.file_name,
                        pp_current_line(), text.c_str());
}
