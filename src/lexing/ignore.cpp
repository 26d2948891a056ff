/*
 * Skips the source sequences that the loaded rules name. Rule lines are parsed into lists of words
 * and joined in a trie: the first word is found in a hash table, the further start words along
 * child links, and the node where a start sequence ends holds the chain of end tokens.
 * ignore_match walks the trie with words read from the preprocessor's input; when no rule fits, it
 * gives the text back, else it skips to the end tokens. While instrumenting, the skipped text is
 * gathered in the echo buffer, from where ignore_echo_skipped passes it to the copy.
 */
#include "lexing/ignore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "lexing/lex.h"
#include "instrument/instgen_state.h"
#include "metrics/metrics.h"
#include "preprocessor/pp_input.h"
#include "preprocessor/pp_stream.h"
#include "support/err.h"
#include "support/htab.h"
#include "support/mem.h"
#include "support/path.h"
#include "support/str.h"
#include "support/strbuf.h"

namespace fen {

namespace {

FEN_POOL(IgnoreNode_pool, IgnoreNode, 64);
FEN_POOL(IgnoreOut_pool, IgnoreOut, 64);

constexpr int FirstWordBuckets = 13;

// Bit n of an entry is set when a first word of that first byte has n
// characters (63 for longer ones): most identifiers are turned away on it.
using FirstWordShapes = std::array<uint64_t, 256>;

// Length 3 gives bit 3 (value 8); lengths 63 and 70 both give bit 63, as a larger shift would be
// undefined.
uint64_t shape_bit(size_t length) {
    return uint64_t{1} << std::min<size_t>(length, 63);
}

struct IgnoreState {
    HashTable* first_words;
    FirstWordShapes shapes;
    bool loaded;
    std::string path;
    std::string match; // what was read while trying a rule
    // ignore_read_token returns a pointer into this string, so a word must be copied before the
    // next one is read.
    std::string word;  // the word being read
    // Belongs to the caller of ignore_set_echo; ignore_free_all leaves it alone.
    StrBuf* echo;
};

IgnoreState state{nullptr, {}, false, {}, {}, {}, nullptr};

// One rule line as read, before it joins the trie.
struct ParsedRule {
    std::vector<std::string> start;
    // Holds at least one entry once parse_line has accepted the line.
    std::vector<std::string> ends;
    bool c_flag;
    bool u_flag;
};

std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    // After the last word at is npos, from which the search finds nothing, and the loop ends.
    while ((at = line.find_first_not_of(" \t\n\r", at)) != std::string::npos) {
        size_t end = line.find_first_of(" \t\n\r", at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

// false when the line is refused.
bool parse_line(const std::string& line, std::vector<ParsedRule>& rules) {
    std::vector<std::string> words = words_of(line);
    // Blank lines and lines whose first word begins with "//" are accepted without adding a rule.
    if (words.empty() || words[0].rfind("//", 0) == 0) return true;
    ParsedRule rule{{}, {}, false, false};
    size_t i = 0;
    // The flags are taken in the order C:, U: only. After "U:" a "C:" is read as the first start
    // word.
    if (i < words.size() && strcasecmp(words[i].c_str(), "C:") == 0) {
        rule.c_flag = true;
        ++i;
    }
    if (i < words.size() && strcasecmp(words[i].c_str(), "U:") == 0) {
        rule.u_flag = true;
        ++i;
    }
    while (i < words.size() && words[i] != "-->") rule.start.push_back(words[i++]);
    // Refused when the arrow is missing or nothing stands before it.
    if (i == words.size() || rule.start.empty()) return false;
    // "U: foo ( --> ) $" gives the start words "foo" and "(" and the end tokens ")" and a newline,
    // with u_flag set.
    for (++i; i < words.size(); ++i) rule.ends.push_back(words[i] == "$" ? "\n" : words[i]);
    // With nothing after the arrow, the single empty end token says that the start sequence is all
    // there is to skip.
    if (rule.ends.empty()) rule.ends.push_back("");
    rules.push_back(rule);
    return true;
}

bool read_rules(FILE* stream, std::vector<ParsedRule>& rules) {
    std::string line;
    bool accepted = true;
    for (int c; accepted;) {
        c = std::getc(stream);
        // The end of the file closes a line too, so a last line without a newline still counts.
        // Reading stops at the first refused line.
        if (c == EOF || c == '\n') {
            accepted = parse_line(line, rules);
            line.clear();
            if (c == EOF) break;
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return accepted;
}

IgnoreNode* child_named(IgnoreNode* node, const char* word) {
    for (IgnoreNode* child = node->child; child; child = child->sibling) {
        if (std::strcmp(child->word, word) == 0) return child;
    }
    return nullptr;
}

// Rules share the nodes of their common start: "a b --> x" and "a c --> y" make one node for a
// with the children b and c.
void add_rule(const ParsedRule& rule) {
    const char* first = rule.start[0].c_str();
    auto* node = static_cast<IgnoreNode*>(htab_lookup(state.first_words, first));
    if (!node) {
        node = IgnoreNode_new(first);
        htab_insert(state.first_words, first, node);
        state.shapes[static_cast<unsigned char>(first[0])] |= shape_bit(rule.start[0].size());
    }
    for (size_t i = 1; i < rule.start.size(); ++i) {
        IgnoreNode* child = child_named(node, rule.start[i].c_str());
        if (!child) {
            child = IgnoreNode_new(rule.start[i].c_str());
            // New children go to the front. Their order has no effect, because siblings differ in
            // their words.
            child->sibling = node->child;
            node->child = child;
        }
        node = child;
    }
    if (node->end) return; // the first rule for a start sequence holds
    // slot points at the link to fill next, which keeps the end tokens in the order of the rule
    // line.
    IgnoreOut** slot = &node->end;
    for (const std::string& text : rule.ends) {
        IgnoreOut* out = IgnoreOut_new(text.c_str());
        out->c_flag = rule.c_flag;
        out->u_flag = rule.u_flag;
        *slot = out;
        slot = &out->next;
    }
}

void free_node_value(void* value) {
    IgnoreNode_free(static_cast<IgnoreNode*>(value));
}

// Since '-' belongs to words, "a-b" is read as one word, while "&&" is read as two words of one
// character.
bool is_word_char(int c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '-';
}

// While matching, the text is kept so that it can be given back if no rule fits. While skipping,
// it can go straight to the echo buffer, as the match is already settled.
void append_read(int matching, const char* text) {
    if (matching) {
        state.match += text;
    } else if (instrumenting && state.echo) {
        strbuf_add(state.echo, text);
    }
}

// A start sequence ends with the macro expansion it began in: reading on
// would end the expansion, and the text given back after a failed match
// would no longer be macro text (the name could then expand again and again).
int next_char(int matching) {
    if (!matching) return lex_getc();
    int c = pp_getc();
    if (c != PP_MARK_EXPANSION_END) return c;
    // The mark goes back for the normal reader, which still has to see the expansion end. The 0
    // returned looks like the end of input, so the match stops here.
    pp_ungetc();
    return 0;
}

bool is_newline_word(const char* word) {
    return word && std::strcmp(word, "\n") == 0;
}

// The next word that is not a newline; NULL at the end of input.
const char* read_skipping_newlines(int matching) {
    const char* word;
    do {
        word = ignore_read_token(matching);
    } while (is_newline_word(word));
    return word;
}

void set_lookahead(IgnoreOut* out, const char* word) {
    // Nodes outlive a match, so the word left by the last match of this rule is freed first. The
    // new one is copied because the next read overwrites it.
    std::free(out->lookahead);
    out->lookahead = word ? strdup(word) : nullptr;
}

// Walks the start sequence; the end sequence of the rule that matched, or NULL.
IgnoreOut* ignore_follow(IgnoreNode* node) {
    // Follows children as far as the input allows, so a longer start sequence wins over a shorter
    // one. There is no step back: with the rules "a --> x" and "a b c --> y", the input "a b d"
    // stops at node b, which has no end, and matches nothing.
    for (;;) {
        // A rule without end tokens matches at once, before another word is read, since that word
        // would no longer belong to the sequence.
        if (node->end && node->end->text[0] == '\0') {
            set_lookahead(node->end, nullptr);
            return node->end;
        }
        const char* word = read_skipping_newlines(1);
        IgnoreNode* child = word ? child_named(node, word) : nullptr;
        if (child) {
            node = child;
            continue;
        }
        // This word is already consumed but may be the first end token, so ignore_skip starts with
        // it.
        if (node->end) set_lookahead(node->end, word);
        return node->end;
    }
}

bool opens(const char* word) {
    // strchr also finds the terminating null, so an empty word needs the second test.
    return std::strchr("([{", word[0]) && word[0];
}

bool closes(const char* word) {
    return std::strchr(")]}", word[0]) && word[0];
}

// The further end tokens must follow one by one. On a mismatch *restart holds
// the word to search on from; 1 when all matched, 0 on a mismatch, -1 at the end of input.
int ignore_match_rest(const IgnoreOut* first, std::string* restart) {
    for (const IgnoreOut* out = first->next; out; out = out->next) {
        // Newlines between end tokens do not count, unless the token wanted is a newline itself.
        const char* word = is_newline_word(out->text) ? ignore_read_token(0) : read_skipping_newlines(0);
        if (!word) return -1;
        if (std::strcmp(word, out->text) != 0) {
            *restart = word;
            return 0;
        }
    }
    return 1;
}

// Skips up to and including the end sequence; 0 when the input ends first.
int ignore_skip(const IgnoreOut* first) {
    if (first->text[0] == '\0') return 1;
    // If the first end token is a newline, the end of input serves as the end of the line and the
    // sequence counts as complete.
    bool end_is_newline = is_newline_word(first->text);
    std::string pending = first->lookahead ? first->lookahead : "";
    bool have_pending = first->lookahead != nullptr;
    for (;;) {
        // Each new search starts at depth 0, including one that goes on after a partial match.
        int depth = 0;
        for (;;) {
            std::string word;
            if (have_pending) {
                word = pending;
                have_pending = false;
            } else {
                const char* read = ignore_read_token(0);
                if (!read) return end_is_newline ? 1 : 0;
                word = read;
            }
            // A closer inside brackets is never the end token. With the end token ")", the input
            // "a ( b ) )" goes to depth 1 and back to 0 at the first ")", and ends at the second.
            // The kinds of brackets are not told apart.
            if (!first->u_flag && depth > 0 && closes(word.c_str())) {
                --depth;
                continue;
            }
            // Compared before opens(), so an opening bracket can be an end token itself.
            if (depth == 0 && word == first->text) break;
            if (!first->u_flag && opens(word.c_str())) ++depth;
        }
        int rest = ignore_match_rest(first, &pending);
        if (rest == 1) return 1;
        if (rest < 0) return end_is_newline ? 1 : 0;
        // The word that broke the match is tried again as a first end token. With the end tokens
        // "*" and "/", the input "* * /" fails at the second "*", starts over with it and then
        // matches.
        have_pending = true;
    }
}

} // namespace

IgnoreNode* IgnoreNode_new(const char* word) {
    // pool_new must hand out cleared nodes: add_rule reads end and child without setting them
    // first.
    IgnoreNode* node = pool_new<IgnoreNode>(IgnoreNode_pool);
    node->word = strdup(word);
    return node;
}

void IgnoreNode_free(IgnoreNode* node) {
    while (node) {
        // The links are read before the node goes back to the pool. Siblings are freed in the loop
        // and children by recursion, so the depth of the recursion follows the length of the start
        // sequences.
        IgnoreNode* sibling = node->sibling;
        IgnoreNode_free(node->child);
        IgnoreOut_free(node->end);
        std::free(node->word);
        pool_free(&IgnoreNode_pool, node);
        node = sibling;
    }
}

IgnoreOut* IgnoreOut_new(const char* text) {
    IgnoreOut* out = pool_new<IgnoreOut>(IgnoreOut_pool);
    out->text = strdup(text);
    return out;
}

void IgnoreOut_free(IgnoreOut* out) {
    while (out) {
        IgnoreOut* next = out->next;
        std::free(out->text);
        std::free(out->lookahead);
        pool_free(&IgnoreOut_pool, out);
        out = next;
    }
}

void ignore_read_file(const char* path) {
    FILE* stream = path_open(path, "r", SEV_WARNING);
    if (!stream) return;
    std::vector<ParsedRule> rules;
    // All lines are parsed before the first rule is added, so a refused file leaves the trie as it
    // was.
    bool accepted = read_rules(stream, rules);
    std::fclose(stream);
    if (!accepted) {
        // ignore_may_start tests this flag, so rules of earlier files rest too until another file
        // is accepted.
        state.loaded = false;
        err_warning("syntax error in ignore file");
        return;
    }
    if (!state.first_words) state.first_words = htab_new(FirstWordBuckets);
    for (const ParsedRule& rule : rules) add_rule(rule);
    state.loaded = true;
    // Rules add up over several files, but only the path of the last one is kept.
    state.path = path;
    state.match.clear();
}

const char* ignore_file_name() {
    return state.loaded ? state.path.c_str() : nullptr;
}

void ignore_free_all() {
    state.loaded = false;
    state.path.clear();
    state.match.clear();
    state.match.shrink_to_fit();
    if (state.first_words) htab_free(state.first_words, free_node_value);
    state.first_words = nullptr;
    // add_rule only sets bits. Old ones left here would send words to a lookup that finds nothing.
    state.shapes.fill(0);
}

void ignore_warn_unterminated(const char* file, int line) {
    err_report_at(SEV_WARNING, file, line, "end of file found while looking for end of ignore sequence.");
}

void ignore_set_echo(StrBuf* echo) {
    state.echo = echo;
}

int32_t ignore_echo_mark() {
    return state.echo ? state.echo->end : 0;
}

void ignore_echo_skipped(int32_t start, bool directive) {
    StrBuf* echo = state.echo;
    if (!instrumenting || !echo) return;
    // Inside a function body the echo buffer keeps the text in its place among the tokens, and
    // only newlines are added. Outside, the text is written out and the buffer emptied.
    if (in_function_body) {
        // The newline goes in at the offset where the sequence began, which puts the directive on
        // its own line.
        if (directive) strbuf_insert(echo, "\n", start);
        strbuf_add_char(echo, '\n');
        return;
    }
    if (directive) {
        instgen_directive(strbuf_text(echo));
    } else {
        instgen_write_file(strbuf_text(echo));
        instgen_write_file("\n");
    }
    instgen_clear_text(echo);
}

const char* ignore_read_token(int matching) {
    int c = next_char(matching);
    // Leading blanks are no part of the word but are recorded, so that the text given back or
    // echoed is complete.
    while (c == ' ' || c == '\t') {
        const char blank[2] = {static_cast<char>(c), '\0'};
        append_read(matching, blank);
        c = next_char(matching);
    }
    if (c == 0) return nullptr;
    state.word.assign(1, static_cast<char>(c));
    // The end of a word shows only in the character after it, so one more is read even after a
    // single punctuation character.
    int next = next_char(matching);
    if (is_word_char(c)) {
        for (; is_word_char(next); next = next_char(matching)) state.word.push_back(static_cast<char>(next));
    }
    std::string read = state.word;
    // One blank after the word is consumed and recorded with it. Another character goes back
    // unrecorded, to be read as part of the next word.
    if (next == ' ' || next == '\t') {
        read.push_back(static_cast<char>(next));
    } else if (next != 0) {
        lex_ungetc(next);
    }
    append_read(matching, read.c_str());
    return state.word.c_str();
}

bool ignore_may_start(const char* word, size_t length) {
    // A set bit may still belong to a different word of the same first byte and length, so the
    // caller must look the word up. A clear bit is a sure no.
    return state.loaded && state.first_words && (state.shapes[static_cast<unsigned char>(word[0])] & shape_bit(length));
}

int ignore_match(const char* first_word, int* c_flag, int* end_of_input) {
    *end_of_input = 0;
    if (!ignore_may_start(first_word, std::strlen(first_word))) return 0;
    auto* node = static_cast<IgnoreNode*>(htab_lookup(state.first_words, first_word));
    if (!node) return 0;
    std::string first = first_word; // the lexer's token text changes while reading
    state.match.clear();
    IgnoreOut* out = ignore_follow(node);
    if (!out) {
        // Given back where it was read, so that lines and macro nesting stay
        // as they were; at the end of all input there is no source left to take it.
        if (!pp_in.current) {
            pp_push_string(state.match.c_str());
            return 0;
        }
        // Given back last character first, so that the input yields them in their old order.
        for (size_t i = state.match.size(); i > 0; --i) pp_unget_char(static_cast<unsigned char>(state.match[i - 1]));
        return 0;
    }
    // Echoes the start sequence, including the lookahead word, which is in match already. What
    // follows is echoed by append_read as ignore_skip reads it.
    if (instrumenting && state.echo) {
        strbuf_add(state.echo, first.c_str());
        strbuf_add(state.echo, state.match.c_str());
    }
    *c_flag = out->c_flag;
    // The result is 0 here as well, so the caller must look at *end_of_input to tell this from no
    // match.
    if (!ignore_skip(out)) {
        *end_of_input = 1;
        return 0;
    }
    return 1;
}

} // namespace fen
