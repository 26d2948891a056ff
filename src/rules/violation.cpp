#include "rules/violation.h"

#include "rules/violation_output.h"

#include <cstdio>
#include <cstring>

namespace fen {

namespace {

// Every record is flushed as it is written: a later crash loses none of them.

const char* last_component(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The length of the well-formed UTF-8 sequence at p, or 0.
int utf8_length(const unsigned char* p) {
    auto continues = [&](int i, unsigned char low = 0x80, unsigned char high = 0xbf) {
        return p[i] >= low && p[i] <= high;
    };
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    if (c >= 0xc2 && c <= 0xdf) return continues(1) ? 2 : 0;
    if (c >= 0xe0 && c <= 0xef) {
        bool second = c == 0xe0 ? continues(1, 0xa0) : c == 0xed ? continues(1, 0x80, 0x9f) : continues(1);
        return second && continues(2) ? 3 : 0;
    }
    if (c >= 0xf0 && c <= 0xf4) {
        bool second = c == 0xf0 ? continues(1, 0x90) : c == 0xf4 ? continues(1, 0x80, 0x8f) : continues(1);
        return second && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

// A reader finds each field's end and takes it back as written: a quote or
// backslash inside is preceded by a backslash, a tab, newline or carriage
// return is written as \t, \n or \r, so that no column or row is split; a
// NUL (which Tcl holds as the bytes C0 80) is \0 and any other byte that is
// no part of well-formed UTF-8 is \x and two hexadecimal digits, so that the
// table is UTF-8 throughout.
void write_table_text(FILE* table, const char* text) {
    std::fputc('"', table);
    const auto* c = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*c) {
        switch (*c) {
        case '"':
        case '\\':
            std::fputc('\\', table);
            std::fputc(*c, table);
            break;
        case '\t': std::fputs("\\t", table); break;
        case '\n': std::fputs("\\n", table); break;
        case '\r': std::fputs("\\r", table); break;
        default:
            if (c[0] == 0xc0 && c[1] == 0x80) {
                std::fputs("\\0", table);
                c += 2;
                continue;
            }
            if (int length = utf8_length(c)) {
                std::fwrite(c, 1, static_cast<size_t>(length), table);
                c += length;
                continue;
            }
            std::fprintf(table, "\\x%02X", *c);
        }
        ++c;
    }
    std::fputc('"', table);
}

void write_old_format(FILE* old, const char* path, const char* component, int32_t line, const char* rule,
                      const char* message) {
    if (path)
        std::fprintf(old, "F%s(%d)\n", last_component(path), line);
    else
        std::fputs("FAll Files()\n", old);
    std::fprintf(old, "R%s\n", rule);
    std::fprintf(old, "M%s", message);
    if (component)
        std::fprintf(old, " (in function %s)\n", component);
    else
        std::fputs("\n", old);
    std::fflush(old);
}

void write_table_row(FILE* table, const char* path, const char* component, int32_t line, const char* rule,
                     const char* message) {
    write_table_text(table, path);
    std::fputc('\t', table);
    write_table_text(table, component);
    std::fprintf(table, "\t%d\t", line);
    write_table_text(table, rule);
    std::fputc('\t', table);
    write_table_text(table, message);
    std::fputc('\n', table);
    std::fflush(table);
}

void write_block(const char* path, const char* component, int32_t line, const char* rule, const char* message) {
    const char* where = path ? last_component(path) : "";
    std::printf("%s\n", rule);
    if (component)
        std::printf("%s %s\n", where, component);
    else
        std::printf("%s\n", where);
    std::printf("%s %d\n", path ? path : "", line);
    std::printf("%s\n\n", message);
    std::fflush(stdout);
}

} // namespace

void violation_write(const char* path, const char* component, int32_t line, const char* rule, const char* message) {
    if (violation_output.old_format && line >= 0)
        write_old_format(violation_output.old_format, path, component, line, rule, message);
    if (violation_output.table) write_table_row(violation_output.table, path, component, line, rule, message);
    if (!violation_output.table && !violation_output.old_format && line >= 0)
        write_block(path, component, line, rule, message);
}

} // namespace fen
