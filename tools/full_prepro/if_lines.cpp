#include "if_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "text_scan.h"

namespace fen {

namespace {

// The program keeps the "C" locale: the letters and digits are those of ASCII.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_ident_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool is_ident_char(char c) {
    return is_ident_start(c) || is_digit(c);
}
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

// Where the text after blanks and block comments begins, from i.
size_t skip_blanks(std::string_view s, size_t i) {
    for (;;) {
        while (i < s.size() && is_blank(s[i])) ++i;
        if (s.substr(i, 2) != "/*") return i;
        const size_t close = s.find("*/", i + 2);
        if (close == std::string_view::npos) return s.size();
        i = close + 2;
    }
}

size_t ident_end(std::string_view s, size_t i) {
    while (i < s.size() && is_ident_char(s[i])) ++i;
    return i;
}

// The length of '#' or its digraph at i, 0 when neither stands there.
size_t hash_length(std::string_view s, size_t i) {
    if (i < s.size() && s[i] == '#') return 1;
    return s.substr(i, 2) == "%:" ? 2 : 0;
}

// The directive name of a logical line, and where the text after it begins.
std::string_view directive_name(std::string_view line, size_t& after) {
    size_t i = skip_blanks(line, 0);
    const size_t hash = hash_length(line, i);
    if (hash == 0) return {};
    i = skip_blanks(line, i + hash);
    after = ident_end(line, i);
    return line.substr(i, after - i);
}

// A predicate "name(answer)" from i (after its '#'): its text without blanks and where it ends;
// nullopt when no name and parenthesised answer closed on the line follow.
std::optional<std::string> predicate_at(std::string_view s, size_t i, size_t& end) {
    i = skip_blanks(s, i);
    const size_t name_end = ident_end(s, i);
    if (name_end == i || !is_ident_start(s[i])) return std::nullopt;
    std::string predicate(s.substr(i, name_end - i));
    size_t at = skip_blanks(s, name_end);
    if (at == s.size() || s[at] != '(') return std::nullopt;
    for (int depth = 0; at < s.size(); ++at) {
        const char c = s[at];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (!is_blank(c)) predicate += c;
        if (depth == 0) {
            end = at + 1;
            return predicate;
        }
    }
    return std::nullopt;
}

// The recursion the expression costs its evaluator: each open parenthesis, each unary operator
// until its operand is complete and each conditional operator until its group closes.
class NestingMeter {
public:
    void open() {
        levels_.push_back({});
        expect_operand_ = true;
        note_depth();
    }
    void close() {
        if (levels_.size() > 1) {
            pending_ -= levels_.back().pending;
            levels_.pop_back();
        }
        operand();
    }
    void operand() {
        pending_ -= levels_.back().unary;
        levels_.back().pending -= levels_.back().unary;
        levels_.back().unary = 0;
        expect_operand_ = false;
    }
    void unary() { add(levels_.back().unary); }
    void conditional() {
        int ignored = 0;
        add(ignored);
        expect_operand_ = true;
    }
    void binary() { expect_operand_ = true; }
    bool expects_operand() const { return expect_operand_; }
    int deepest() const { return deepest_; }

private:
    struct Level {
        int unary = 0;   // unary operators waiting for their operand
        int pending = 0; // all the recursion this level adds
    };
    void add(int& counter) {
        ++counter;
        ++levels_.back().pending;
        ++pending_;
        note_depth();
    }
    void note_depth() { deepest_ = std::max(deepest_, static_cast<int>(levels_.size()) - 1 + pending_); }

    std::vector<Level> levels_{Level{}};
    int pending_ = 0;
    int deepest_ = 0;
    bool expect_operand_ = true;
};

// Rewrites one #if or #elif expression (from start); false when it needs nothing.
bool rewrite_expression(std::string_view line, size_t start, std::string& out, bool& too_deep) {
    NestingMeter meter;
    bool changed = false;
    size_t i = start;
    out.assign(line.substr(0, start));
    while (i < line.size()) {
        const char c = line[i];
        size_t next = i + 1;
        if (line.substr(i, 2) == "/*") {
            const size_t close = line.find("*/", i + 2);
            next = close == std::string_view::npos ? line.size() : close + 2;
        } else if (line.substr(i, 2) == "//") {
            next = line.size();
        } else if (c == '"' || c == '\'') {
            for (next = i + 1; next < line.size() && line[next] != c; ++next)
                if (line[next] == '\\') ++next;
            next = std::min(next + 1, line.size());
            meter.operand();
        } else if (is_ident_char(c) || (c == '.' && i + 1 < line.size() && is_digit(line[i + 1]))) {
            // Names and numbers alike: a number's exponent sign belongs to it.
            while (next < line.size() &&
                   (is_ident_char(line[next]) || line[next] == '.' ||
                    ((line[next] == '+' || line[next] == '-') && std::tolower(line[next - 1]) == 'e' && is_digit(c))))
                ++next;
            // defined takes the name after it as its operand.
            if (line.substr(i, next - i) != "defined") meter.operand();
        } else if (const size_t hash = hash_length(line, i)) {
            size_t end = 0;
            if (auto predicate = predicate_at(line, i + hash, end)) {
                out += fpif_predicate_macro(*predicate);
                changed = true;
                meter.operand();
                i = end;
                continue;
            }
            next = i + hash;
        } else if (c == '(') {
            meter.open();
        } else if (c == ')') {
            meter.close();
        } else if (c == '?') {
            meter.conditional();
        } else if ((c == '!' || c == '~' || c == '-' || c == '+') && meter.expects_operand() &&
                   line.substr(i, 2) != "!=") {
            meter.unary();
        } else if (!is_blank(c) && c != '\n') {
            meter.binary();
        }
        out.append(line.substr(i, next - i));
        i = next;
    }
    too_deep = meter.deepest() > kIfNestingLimit;
    if (too_deep) out = std::string(line.substr(0, start)) + " 0";
    return changed || too_deep;
}

// Only a predicate test, which needs a '#' or its digraph, or an expression nested deeper than the
// limit, which takes at least one character a level, is rewritten.
bool may_need_rewriting(std::string_view expression) {
    return expression.size() > static_cast<size_t>(kIfNestingLimit) || expression.find('#') != std::string_view::npos ||
           expression.find("%:") != std::string_view::npos;
}

// The character that begins a line which may be a directive: '#', a digraph, a comment or a splice.
bool may_open_directive(char c) {
    return c == '#' || c == '%' || c == '/' || c == '\\';
}

// As may_need_rewriting, on the text after the first character of a line not yet joined: a splice
// can stand inside the digraph, and the directive's own '#' may still be ahead.
bool may_need_rewriting_raw(std::string_view rest) {
    return rest.size() > static_cast<size_t>(kIfNestingLimit) || rest.find('#') != std::string_view::npos ||
           rest.find('%') != std::string_view::npos;
}

} // namespace

std::string fpif_predicate_macro(std::string_view predicate) {
    // A 64-bit hash keeps the name short, so that what follows on the line moves little.
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : predicate) {
        if (is_blank(c) || c == '\n') continue;
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    char name[32];
    std::snprintf(name, sizeof name, "__fen_a%016llx", static_cast<unsigned long long>(hash));
    return name;
}

std::optional<IfLines> fpif_rewrite(std::string_view source) {
    std::optional<IfLines> result;
    const char* const begin = source.data();
    const char* const end = begin + source.size();
    size_t copied = 0; // source before this offset is in the result already
    // Lines are counted only up to a refused expression, from the last one counted.
    const char* counted = begin;
    unsigned line_number = 1;
    for (const char* p = begin; p < end;) {
        const char* line_end = fpscan_line_end(p, end);
        const std::string_view raw(p, line_end - p);
        // Only a line that can be a directive is looked at closely: after its
        // blanks it must start with '#', a digraph, a comment or a splice.
        size_t first = 0;
        while (first < raw.size() && is_blank(raw[first])) ++first;
        if (first < raw.size() && may_open_directive(raw[first]) && may_need_rewriting_raw(raw.substr(first + 1))) {
            std::string joined;
            const std::string_view line = fpscan_joined(raw, joined);
            size_t after = 0;
            const std::string_view name = directive_name(line, after);
            std::string rewritten;
            bool too_deep = false;
            if ((name == "if" || name == "elif") && may_need_rewriting(line.substr(after)) &&
                rewrite_expression(line, after, rewritten, too_deep)) {
                if (!result) result.emplace();
                result->text.append(source.substr(copied, p - begin - copied));
                // The lines the splices and comments took stay as empty lines after the directive.
                result->text += rewritten;
                result->text.append(fpscan_count_newlines(raw) - fpscan_count_newlines(rewritten), '\n');
                copied = line_end - begin;
                if (too_deep) {
                    line_number += static_cast<unsigned>(fpscan_count_newlines(std::string_view(counted, p - counted)));
                    counted = p;
                    result->too_deep.push_back(line_number);
                }
            }
        }
        p = line_end < end ? line_end + 1 : end;
    }
    if (result) result->text.append(source.substr(copied));
    return result;
}

std::optional<AssertDirective> fpif_assert_directive(std::string_view line) {
    size_t after = 0;
    const std::string_view name = directive_name(line, after);
    if (name != "assert" && name != "unassert") return std::nullopt;
    AssertDirective directive{name == "assert", ""};
    size_t end = 0;
    if (auto predicate = predicate_at(line, after, end)) directive.predicate = *predicate;
    return directive;
}

} // namespace fen
