/*
 * Reads a text file of definitions and turns each line into a call of one of three callbacks.
 * predef_read_file owns the stream and the line buffer, and read_line picks a parser by the first
 * nonblank letter. The parsers normalize the rest of the line and hand it on as C strings that
 * last only for the duration of the callback. A failed parse and a refusal by the callback both
 * come back as false and give the same warning, after which reading goes on.
 */
#include "preprocessor/predef.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "preprocessor/pp_config_diag.h"
#include "support/err.h"
#include "support/path.h"

namespace fen {

namespace {

struct PredefCallbacks {
    PredefIncludeFn include;
    PredefDefineFn define;
    PredefAssertFn assert_fn;
};

bool is_blank(char c) {
    // strchr also finds the terminator of its string, so NUL has to be ruled out first. Counting
    // '\r' as blank lets lines that end in CR LF parse like the others.
    return c != '\0' && std::strchr(" \t\v\f\b\r", c) != nullptr;
}

size_t skip_blanks(const std::string& line, size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

void drop_trailing_blanks(std::string* text) {
    while (!text->empty() && is_blank(text->back())) text->pop_back();
}

// Runs up to a blank, one of the stop characters or the end.
std::string word_at(const std::string& line, size_t* at, const char* stops) {
    // Leaves *at on the character that stopped the word, so the caller can test for '('.
    size_t start = *at;
    while (*at < line.size() && !is_blank(line[*at]) && !std::strchr(stops, line[*at])) ++*at;
    return line.substr(start, *at - start);
}

// The body without its comments; literals are kept whole.
std::string without_comments(const std::string& text) {
    std::string out;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            out.push_back(c);
            // An escaped character is copied together with its backslash, so \" does not end the
            // literal.
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[++i]);
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') break;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // A comment that is not closed on this line drops the rest of the body.
            if (end == std::string::npos) break;
            out.push_back(' ');
            i = end + 1;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        out.push_back(c);
    }
    return out;
}

bool define_line(const std::string& line, size_t at, const PredefCallbacks& callbacks) {
    std::string name = word_at(line, &at, "(");
    if (name.empty()) return false;
    // -1 marks a macro without a parameter list, while "F()" gives 0 and "F(a,b)" gives 2. The '('
    // must touch the name: "F (a)" defines F with the body "(a)".
    int parameters = -1;
    if (at < line.size() && line[at] == '(') {
        size_t close = line.find(')', at);
        if (close == std::string::npos) return false;
        std::string list = line.substr(at + 1, close - at - 1);
        bool empty = skip_blanks(list, 0) == list.size();
        parameters = empty ? 0 : 1 + static_cast<int>(std::count(list.begin(), list.end(), ','));
        at = close + 1;
    }
    std::string body = without_comments(line.substr(skip_blanks(line, at)));
    drop_trailing_blanks(&body);
    return callbacks.define(name.c_str(), body.empty() ? nullptr : body.c_str(), parameters) != 0;
}

bool include_line(const std::string& line, size_t at, const PredefCallbacks& callbacks) {
    // The directory ends at the first '(' or at the end of the line. Blanks inside it are kept,
    // each as a plain space, so a name of several words stays whole.
    size_t paren = line.find('(', at);
    std::string dir = line.substr(at, paren == std::string::npos ? std::string::npos : paren - at);
    drop_trailing_blanks(&dir);
    for (char& c : dir) {
        if (is_blank(c)) c = ' ';
    }
    return callbacks.include(dir.c_str()) != 0;
}

bool assert_line(const std::string& line, size_t at, const PredefCallbacks& callbacks) {
    std::string name = word_at(line, &at, "(");
    at = skip_blanks(line, at);
    if (name.empty() || at >= line.size() || line[at] != '(') return false;
    // Counting the depth finds the ')' that matches the first '(', so nested parentheses stay in
    // the predicate. Text after it is ignored, and an unbalanced line is refused.
    int depth = 0;
    size_t close = at;
    for (; close < line.size(); ++close) {
        if (line[close] == '(') ++depth;
        if (line[close] == ')' && --depth == 0) break;
    }
    if (close >= line.size()) return false;
    // Each run of blanks becomes one blank; none stays before a ')'.
    std::string predicate = name;
    // The name is not empty, so i is at least 1 and line[i - 1] exists. For example, "machine (
    // x86  )" becomes "machine( x86)".
    for (size_t i = at; i <= close; ++i) {
        if (is_blank(line[i])) {
            if (!is_blank(line[i - 1])) predicate.push_back(' ');
            continue;
        }
        if (line[i] == ')' && predicate.back() == ' ') predicate.pop_back();
        predicate.push_back(line[i]);
    }
    return callbacks.assert_fn(predicate.c_str()) != 0;
}

// False for a line that is not understood.
bool read_line(const std::string& line, const PredefCallbacks& callbacks) {
    size_t at = skip_blanks(line, 0);
    if (at >= line.size()) return true;
    if (line.compare(at, 2, "//") == 0 || line.compare(at, 2, "/*") == 0) return true;
    char command = line[at];
    // The command is a single letter and the blank after it is optional, so "DFOO" defines FOO.
    at = skip_blanks(line, at + 1);
    switch (command) {
    case 'D': return define_line(line, at, callbacks);
    case 'I': return include_line(line, at, callbacks);
    case 'A': return assert_line(line, at, callbacks);
    // Accepted without any effect, so such a line gives no warning.
    case 'E': return true;
    default: return false;
    }
}

} // namespace

void predef_read_file(const char* path, PredefIncludeFn include, PredefDefineFn define, PredefAssertFn assert_fn) {
    if (path_kind(path) == 1) {
        err_report(SEV_ERROR, (std::string("Inaccessible '") + path + "' file.").c_str());
        return;
    }
    FILE* stream = path_open(path, "r", SEV_ERROR);
    if (!stream) return;
    PredefCallbacks callbacks{include, define, assert_fn};
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length;
    int line_number = 0;
    // getline reuses and enlarges one buffer for all lines, which is why it is freed once, after
    // the loop.
    while ((length = getline(&buffer, &capacity, stream)) >= 0) {
        std::string line(buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // Set before the line is read, so that reports made while handling it carry its position.
        pp_config_set_position(path, ++line_number);
        if (!read_line(line, callbacks)) pp_config_report(SEV_WARNING, "syntax error in predefined macros file");
    }
    pp_config_clear_position();
    std::free(buffer);
    std::fclose(stream);
}

} // namespace fen
