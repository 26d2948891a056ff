#include "instrument/instgen_const.h"

#include <cstring>
#include <string>
#include <string_view>

#include "instrument/instgen_state.h"
#include "support/strbuf.h"

namespace fen {

namespace {

// The builtins whose value the compiler knows while compiling, or that must
// stand as they are (the varargs forms of the definitions files and of the
// compiler, which only work as direct operands).
constexpr std::string_view CompileTimeBuiltins[] = {
    "__builtin_choose_expr",         "__builtin_classify_type",        "__builtin_constant_p",
    "__builtin_dynamic_object_size", "__builtin_object_size",          "__builtin_offsetof",
    "__builtin_types_compatible_p",  "__builtin_types_compatible_ptr", "__builtin_va_arg_incr",
    "__builtin_va_arg_pack",         "__builtin_va_arg_pack_len",
};

constexpr std::string_view ProbeHead = "(ZPV_CALL(";

int32_t constant_depth = 0;

// Where the literal that starts at `at` ends (just past its closing quote).
size_t literal_end(const std::string& text, size_t at) {
    char quote = text[at];
    size_t i = at + 1;
    while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
    return i < text.size() ? i + 1 : text.size();
}

// The next probe head at or after `from` outside literals; npos for none.
size_t next_probe(const std::string& text, size_t from) {
    for (size_t i = from; i < text.size();) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            i = literal_end(text, i);
        } else if (text.compare(i, ProbeHead.size(), ProbeHead) == 0) {
            return i;
        } else {
            ++i;
        }
    }
    return std::string::npos;
}

// The closing parenthesis of the one opened at `open`; npos when it is missing.
size_t closing_paren(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t i = open; i < text.size();) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            i = literal_end(text, i);
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
        ++i;
    }
    return std::string::npos;
}

// Takes the probes out of the text: each wraps its call as
// "(ZPV_CALL(...)," or "(ZPV_CALL(...), " before it and ")" after it.
std::string without_probes(std::string text) {
    for (size_t at = next_probe(text, 0); at != std::string::npos; at = next_probe(text, at)) {
        size_t prefix_end = text.find("),", at);
        size_t close = closing_paren(text, at);
        if (prefix_end == std::string::npos || close == std::string::npos || prefix_end > close) {
            at += ProbeHead.size();
            continue;
        }
        prefix_end += 2;
        if (prefix_end < text.size() && text[prefix_end] == ' ') ++prefix_end;
        text.erase(close, 1);
        text.erase(at, prefix_end - at);
    }
    return text;
}

} // namespace

void instgen_constant_begin() {
    ++constant_depth;
}

void instgen_constant_end() {
    if (constant_depth > 0) --constant_depth;
}

void instgen_constant_reset() {
    constant_depth = 0;
}

bool instgen_call_probed(const char* callee) {
    if (constant_depth > 0) return false;
    if (!callee) return true;
    for (std::string_view builtin : CompileTimeBuiltins) {
        if (builtin == callee) return false;
    }
    return true;
}

int32_t instgen_unprobe_calls(int32_t begin, int32_t end, int32_t* behind_begin, int32_t* behind_end) {
    StrBuf* buffer = inst_text;
    if (!instrumenting || !buffer) return 0;
    if (begin < 0 || begin > end || end > buffer->end) return 0;
    std::string region(strbuf_text(buffer) + begin, static_cast<size_t>(end - begin));
    if (next_probe(region, 0) == std::string::npos) return 0;
    std::string kept = without_probes(region);
    std::string rest(strbuf_text(buffer) + end, static_cast<size_t>(buffer->end - end));
    while (buffer->end > begin) strbuf_pop_char(buffer);
    strbuf_add(buffer, (kept + rest).c_str());
    const auto removed = static_cast<int32_t>(region.size() - kept.size());
    if (removed != 0 && *behind_begin >= end) {
        *behind_begin -= removed;
        *behind_end -= removed;
    }
    return removed;
}

} // namespace fen
