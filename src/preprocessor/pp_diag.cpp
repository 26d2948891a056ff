/*
 * Formats messages and passes them on with the current file and line, and wraps the C allocator so
 * that failure is reported in one place. Blocks come from malloc, so their owner releases them
 * with free.
 */
#include "preprocessor/pp_diag.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "preprocessor/pp_events.h"
#include "preprocessor/pp_input.h"
#include "support/err.h"

namespace fen {

namespace {

// Formats twice, first to measure and then to write, so a message of any length fits.
void report(int severity, const char* format, va_list args) {
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    // A formatting failure gives a negative length and is treated as an empty message.
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with the same NUL.
    std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    err_report_at(severity, pp_events.message_file(), pp_current_line(), message.c_str());
}

void* checked(void* block) {
    if (!block) pp_fatal("out of memory");
    return block;
}

} // namespace

void pp_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(SEV_ERROR, format, args);
    va_end(args);
}

void pp_warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(SEV_WARNING, format, args);
    va_end(args);
}

void pp_fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    report(SEV_FATAL, format, args);
    va_end(args);
}

void* pp_xmalloc(size_t size) {
    return size == 0 ? nullptr : checked(std::malloc(size));
}

void* pp_xrealloc(void* block, size_t size) {
    // Handled here because realloc with size 0 differs between C libraries.
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return checked(std::realloc(block, size));
}

// The view need not be NUL-terminated; the copy is.
char* pp_strdup(std::string_view text) {
    auto* copy = static_cast<char*>(pp_xmalloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

} // namespace fen
