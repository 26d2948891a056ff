/*
 * Turns raw bytes into the body of a C string literal and back. Escaping looks at one byte at a
 * time, while unescaping copies the runs between backslashes and decodes each escape where it
 * meets it. The two fit together because escaping writes octal at a fixed three digits and
 * unescaping reads no more than three.
 */
#include "support/c_string.h"

#include <algorithm>

namespace fen {

namespace {

// All three digits are written, even leading zeros, so that a digit following in the text is not
// read as part of the escape: byte 0x1f gives \037.
void put_octal(std::string& out, unsigned char c) {
    out.push_back('\\');
    out.push_back(static_cast<char>('0' + (c >> 6)));
    out.push_back(static_cast<char>('0' + ((c >> 3) & 7)));
    out.push_back(static_cast<char>('0' + (c & 7)));
}

// 99 is above both bases, so a character that is no digit, like an '8' in base 8, ends as -1.
int digit_value(char c, int base) {
    int value = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
    return value < base ? value : -1;
}

char simple_escape(char c) {
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return c;
    }
}

} // namespace

std::string c_string_escape(std::string_view text, std::string_view also) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f || also.find(static_cast<char>(c)) != std::string_view::npos ||
                   (c == '/' && i > 0 && text[i - 1] == '*')) {
            put_octal(out, c);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The body must not point into out, which is cleared before the body is read.
void c_string_unescape_into(std::string_view body, std::string& out) {
    out.clear();
    for (size_t i = 0; i < body.size(); ++i) {
        // Names seldom hold an escape: the run up to one goes at once.
        size_t escape = body.find('\\', i);
        // A lone backslash at the end escapes nothing and is kept as it is.
        if (escape == std::string_view::npos || escape + 1 == body.size()) {
            out.append(body.substr(i));
            return;
        }
        out.append(body.substr(i, escape - i));
        i = escape;
        char c = body[++i];
        int base = c == 'x' ? 16 : digit_value(c, 8) >= 0 ? 8 : 0;
        if (base == 0) {
            out.push_back(simple_escape(c));
            continue;
        }
        // Octal takes up to three digits, hexadecimal every digit that follows.
        size_t first = base == 16 ? i + 1 : i;
        size_t limit = base == 16 ? body.size() : std::min(body.size(), i + 3);
        // A long hexadecimal run may wrap, but the low byte kept at the end stays right: \x1234
        // gives 0x34.
        unsigned value = 0;
        size_t at = first;
        for (; at < limit && digit_value(body[at], base) >= 0; ++at)
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit_value(body[at], base));
        // Only \x without a digit gets here, and gives 'x'; octal has already seen its first
        // digit.
        if (at == first) {
            out.push_back(c);
            continue;
        }
        out.push_back(static_cast<char>(value & 0xff));
        // The loop's own increment then lands on the first character after the escape.
        i = at - 1;
    }
}

std::string c_string_unescape(std::string_view body) {
    std::string out;
    c_string_unescape_into(body, out);
    return out;
}

size_t c_string_body_end(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the escaped character, so \\" ends at the quote but \" does not.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    return std::string_view::npos;
}

} // namespace fen
