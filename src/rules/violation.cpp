#include "rules/violation.h"

#include "rules/violation_output.h"

#include <cstdio>
#include <cstring>

namespace fen {

namespace {

// Every record is flushed as it is written: a later crash loses none of them.

const char* last_component(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A reader finds each field's end: a quote or backslash inside is preceded
// by a backslash, a tab or newline is written as \t or \n, so that no
// column or row is split.
void write_table_text(FILE* table, const char* text)
{
    std::fputc('"', table);
    for (const char* c = text ? text : ""; *c; ++c) {
        switch (*c) {
        case '"':
        case '\\':
            std::fputc('\\', table);
            std::fputc(*c, table);
            break;
        case '\t':
            std::fputs("\\t", table);
            break;
        case '\n':
            std::fputs("\\n", table);
            break;
        default:
            std::fputc(*c, table);
        }
    }
    std::fputc('"', table);
}

void write_old_format(FILE* old, const char* path, const char* component, int32_t line, const char* rule,
                      const char* message)
{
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
                     const char* message)
{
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

void write_block(const char* path, const char* component, int32_t line, const char* rule, const char* message)
{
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

void violation_write(const char* path, const char* component, int32_t line, const char* rule, const char* message)
{
    if (violation_output.old_format && line >= 0)
        write_old_format(violation_output.old_format, path, component, line, rule, message);
    if (violation_output.table)
        write_table_row(violation_output.table, path, component, line, rule, message);
    if (!violation_output.table && !violation_output.old_format && line >= 0)
        write_block(path, component, line, rule, message);
}

} // namespace fen
