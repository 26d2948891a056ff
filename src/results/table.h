// No run calls it: only its unit tests do.
// TablePrinter: text tables of up to 10 columns printed one row at a time.
// A column is fixed (size above 0), a percentage of the free width (size -1
// to -100) or the elastic column (size 0) that takes what is left; every
// misuse is a fatal error with a numbered message.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace fen {

inline constexpr int32_t TableMaxColumns = 10;
inline constexpr int32_t TableMaxWidth = 254;

enum TableJustification : int32_t {
    TABLE_LEFT = 0,
    TABLE_RIGHT = 1,
    TABLE_CENTRED = 2,
    TABLE_RAW = 3,
    // table_print_row only: each column keeps its own justification.
    TABLE_OWN = 4,
};

// Columns are indexed 1 to 10; slot 0 is unused.
struct TablePrinter {
    int32_t total_width;
    FILE* stream;
    char rule_char;
    char separator;
    std::string margin; // empty: none
    std::string cell_prefix;
    std::string cell_suffix;
    int32_t frame_length;
    int32_t usable_width;
    int32_t size[TableMaxColumns + 1];
    int32_t justification[TableMaxColumns + 1];
    char fill[TableMaxColumns + 1];
    std::string rule_line;
    std::string cell[TableMaxColumns + 1];
    int32_t highest_column;
    int32_t percent_count;
    int32_t current_column;
    int32_t elastic_column; // 0: none set
    int32_t text_width[TableMaxColumns + 1];
    int32_t field_width[TableMaxColumns + 1];
};

TablePrinter* table_new(FILE* stream, int32_t total_width, char rule_char, char separator);
void table_set_frame(TablePrinter* table, int32_t frame_width, const char* margin, const char* cell_prefix,
                     const char* cell_suffix);
void table_set_column(TablePrinter* table, int32_t column, int32_t size);
void table_set_justification(TablePrinter* table, int32_t column, int32_t code);
void table_cell_append(TablePrinter* table, const char* text);
void table_cell_append_n(TablePrinter* table, const char* text, int32_t n);
void table_cell_fill(TablePrinter* table, char c);
// code 0 to 3 forces that justification on every cell, TABLE_OWN keeps each column's.
void table_print_row(TablePrinter* table, int32_t code);
void table_print_rule(TablePrinter* table);
void table_print_blank_lines(TablePrinter* table, int32_t n);
void table_free(TablePrinter** table);

// The width arithmetic, over columns 1 to the highest used.
int32_t table_fixed_width(const TablePrinter* table);
int32_t table_percent_total(TablePrinter* table);
void table_compute_widths(TablePrinter* table, int32_t code);

} // namespace fen
