/*
 * Lays out one table row at a time and writes it to a stdio stream. A caller picks a column, which
 * makes it current, appends text to its cell, and repeats this for the other columns; printing the
 * row then turns the column sizes into character widths, pads or cuts the cells and writes them
 * between separators. The printed row empties its cells and forgets which columns were in use,
 * while sizes, justifications, fill characters and the elastic column carry over. The frame has to
 * be set before the columns, because column sizes are checked against the usable width it yields.
 */
#include "results/table.h"

#include <algorithm>
#include <cstring>

#include "support/err.h"

namespace fen {

namespace {

constexpr int32_t DefaultFrameWidth = 90;
constexpr const char* DefaultMargin = "      ";

// Slot 0 is rejected as well, so a cell call made before a column has been chosen, or just after a
// printed row, ends in the E2 error.
bool valid_column(int32_t column) {
    return column >= 1 && column <= TableMaxColumns;
}

int32_t length_of(const std::string& text) {
    return static_cast<int32_t>(text.size());
}

int32_t justification_of(const TablePrinter* table, int32_t column, int32_t code) {
    return code == TABLE_OWN ? table->justification[column] : code;
}

bool is_percent(const TablePrinter* table, int32_t column) {
    return table->size[column] < 0;
}

// Appends a piece, cut so that the cell never exceeds f characters.
void append_cut(std::string& out, const std::string& piece, int32_t f) {
    // The comparison comes before the subtraction because the sizes are unsigned: a full cell, or
    // a negative f, gives no room instead of a huge one.
    size_t room = f > length_of(out) ? static_cast<size_t>(f) - out.size() : 0;
    out.append(piece, 0, std::min(room, piece.size()));
}

// False after the fatal error.
bool format_cell(const TablePrinter* table, std::string& out, std::string text, const std::string& pad,
                 int32_t justification, int32_t w, int32_t f) {
    if (w < 0) {
        err_fatal("E6 Negative string length.");
        return false;
    }
    // Overlong text keeps w characters, the last replaced by a full stop: "Description" in a width
    // of 5 becomes "Desc.". A width of 0 leaves nothing to mark.
    if (length_of(text) > w) {
        text.resize(static_cast<size_t>(w));
        if (w > 0) text.back() = '.';
    }
    out.clear();
    // A raw cell has no prefix or suffix; its text width has already been widened by the frame
    // length to make up for them.
    if (justification == TABLE_RAW) {
        append_cut(out, text, f);
        append_cut(out, pad, f);
        return true;
    }
    append_cut(out, table->cell_prefix, f);
    if (justification == TABLE_RIGHT || justification == TABLE_CENTRED) append_cut(out, pad, f);
    append_cut(out, text, f);
    if (justification != TABLE_RIGHT) append_cut(out, pad, f);
    append_cut(out, table->cell_suffix, f);
    return true;
}

} // namespace

TablePrinter* table_new(FILE* stream, int32_t total_width, char rule_char, char separator) {
    if (total_width > TableMaxWidth) {
        err_fatal("E1 Maximum output width error.");
        return nullptr;
    }
    // The braces zero the numeric members, so no column is current or elastic and every
    // justification starts as TABLE_LEFT.
    auto* table = new TablePrinter{};
    table->total_width = total_width;
    table->stream = stream;
    table->rule_char = rule_char;
    table->separator = separator;
    std::fill(std::begin(table->fill), std::end(table->fill), ' ');
    // Has to follow the assignments above, since it reads the total width and the rule character.
    table_set_frame(table, DefaultFrameWidth, DefaultMargin, " ", "");
    return table;
}

void table_set_frame(TablePrinter* table, int32_t frame_width, const char* margin, const char* cell_prefix,
                     const char* cell_suffix) {
    table->margin = margin ? margin : "";
    table->cell_prefix = cell_prefix ? cell_prefix : "";
    table->cell_suffix = cell_suffix ? cell_suffix : "";
    // A margin wider than the table leaves no room rather than a negative width.
    table->usable_width = std::max(0, std::min(table->total_width, frame_width) - length_of(table->margin));
    table->frame_length = length_of(table->cell_prefix) + length_of(table->cell_suffix);
    // The rule is built once here and reused, so it follows the usable width: with the default
    // frame and a total width of 132 it is min(132, 90) - 6 = 84 characters long.
    table->rule_line.assign(static_cast<size_t>(table->usable_width), table->rule_char);
}

void table_set_column(TablePrinter* table, int32_t column, int32_t size) {
    if (!valid_column(column)) {
        err_fatal("E2 Column index error.");
        return;
    }
    if (size < -100 || size > table->usable_width) {
        err_fatal("E3 Column size error.");
        return;
    }
    table->current_column = column;
    // Widths and printing run from 1 to this column, so a skipped lower column still takes part
    // with whatever size it last had.
    table->highest_column = std::max(table->highest_column, column);
    table->size[column] = size;
    // Only one column can be elastic: a later column of size 0 takes the role over.
    if (size == 0) table->elastic_column = column;
    if (size <= 0) table->fill[column] = ' ';
}

void table_set_justification(TablePrinter* table, int32_t column, int32_t code) {
    if (!valid_column(column)) {
        err_fatal("E2 Column index error.");
        return;
    }
    if (code < TABLE_LEFT || code > TABLE_RAW) {
        err_fatal("E4 Justification code error.");
        return;
    }
    table->justification[column] = code;
}

void table_cell_append_n(TablePrinter* table, const char* text, int32_t n) {
    if (!valid_column(table->current_column)) {
        err_fatal("E2 Column index error.");
        return;
    }
    if (!text || !*text || n < 1) return;
    // strnlen stops at n, so the text needs no terminator when it holds at least n characters.
    table->cell[table->current_column].append(text, strnlen(text, static_cast<size_t>(n)));
}

void table_cell_append(TablePrinter* table, const char* text) {
    table_cell_append_n(table, text, INT32_MAX);
}

void table_cell_fill(TablePrinter* table, char c) {
    int32_t column = table->current_column;
    if (!valid_column(column)) {
        err_fatal("E2 Column index error.");
        return;
    }
    // A fixed width is known already, so the character is stored as cell text. Other widths are
    // only known when the row is printed, so there it is kept as the padding character.
    if (table->size[column] > 0)
        table->cell[column].append(static_cast<size_t>(table->size[column]), c);
    else
        table->fill[column] = c;
}

int32_t table_fixed_width(const TablePrinter* table) {
    // Counts the closing separator; each column then adds its own leading one. Columns without a
    // fixed size count only their prefix and suffix.
    int32_t width = 1;
    for (int32_t column = 1; column <= table->highest_column; ++column) {
        int32_t size = table->size[column];
        width += 1 + (size >= 1 ? size : table->frame_length);
    }
    return width;
}

int32_t table_percent_total(TablePrinter* table) {
    int32_t total = 0;
    // Recounted along with the total, because table_compute_widths needs both.
    table->percent_count = 0;
    for (int32_t column = 1; column <= table->highest_column; ++column) {
        if (is_percent(table, column)) {
            total -= table->size[column];
            ++table->percent_count;
        }
    }
    return total;
}

void table_compute_widths(TablePrinter* table, int32_t code) {
    int32_t percent_total = table_percent_total(table);
    // A percentage share includes the column's prefix and suffix, so the frame lengths counted in
    // the fixed width are given back. With usable width 84, frame length 1 and sizes 20, -50 and
    // 0, the fixed width is 1 + 21 + 2 + 2 = 26 and the free width 84 - 26 + 1 = 59.
    int32_t free_width = table->usable_width - table_fixed_width(table) + table->percent_count * table->frame_length;
    int32_t allotted_total = 0;
    for (int32_t column = 1; column <= table->highest_column; ++column) {
        int32_t size = table->size[column];
        int32_t share = 0;
        if (column == table->elastic_column) {
            share = free_width * (100 - percent_total) / 100;
            // An elastic column picked for want of a size-0 one keeps its own
            // size, which the fixed width has already taken out of the free width.
            int32_t allotted = share + std::max(size, 0);
            table->field_width[column] = allotted;
            table->text_width[column] = allotted - table->frame_length;
        } else if (size < 0) {
            // Integer division rounds down: 50 percent of 59 gives 29. One percent of 59 gives 0,
            // which makes the text width negative and leads to the E6 error when the cell is
            // formatted.
            share = -size * free_width / 100;
            table->field_width[column] = share;
            table->text_width[column] = share - table->frame_length;
        } else {
            table->field_width[column] = size;
            table->text_width[column] = size < table->frame_length ? 0 : size - table->frame_length;
        }
        // Adds the share alone, not the column's own size, because the total is compared with the
        // free width below.
        allotted_total += share;
        if (justification_of(table, column, code) == TABLE_RAW) {
            int32_t width = table->text_width[column] + table->frame_length;
            if (size > 0) width = std::min(width, size);
            table->text_width[column] = width;
            table->field_width[column] = width;
        }
    }
    // Hands one character lost to rounding to the elastic column: two shares of 29 out of 59 leave
    // 1, so it grows to 30.
    if (free_width - allotted_total > 0 && table->elastic_column != 0) {
        ++table->text_width[table->elastic_column];
        ++table->field_width[table->elastic_column];
    }
}

void table_print_row(TablePrinter* table, int32_t code) {
    if (code < TABLE_LEFT || code > TABLE_OWN) {
        err_fatal("E4 Justification code error.");
        return;
    }
    // Checked before the widths are computed, which keeps the free width from going negative.
    if (table_fixed_width(table) > table->usable_width || table_percent_total(table) > 100) {
        err_fatal("E7 Insufficient table size.");
        return;
    }
    // Without a column of size 0 the last column stretches, so the row still fills the table.
    if (table->elastic_column == 0) table->elastic_column = table->highest_column;
    table_compute_widths(table, code);
    std::fputs(table->margin.c_str(), table->stream);
    std::string out;
    for (int32_t column = 1; column <= table->highest_column; ++column) {
        int32_t justification = justification_of(table, column, code);
        std::string& text = table->cell[column];
        int32_t pad = table->text_width[column] - length_of(text);
        // The same padding goes on both sides, rounded up. Five spare characters give 3 and 3, and
        // with an empty suffix the cut to the field width trims the right side to 2.
        if (justification == TABLE_CENTRED) pad = (pad + 1) / 2;
        bool filled = column == table->elastic_column || is_percent(table, column);
        std::string pad_text(static_cast<size_t>(std::max(pad, 0)), filled ? table->fill[column] : ' ');
        if (!format_cell(table, out, text, pad_text, justification, table->text_width[column],
                         table->field_width[column]))
            return;
        std::fputc(table->separator, table->stream);
        std::fputs(out.c_str(), table->stream);
        text.clear();
    }
    std::fputc(table->separator, table->stream);
    std::fputc('\n', table->stream);
    // The next row has to select its columns again.
    table->highest_column = 0;
    table->current_column = 0;
}

void table_print_rule(TablePrinter* table) {
    std::fputs(table->margin.c_str(), table->stream);
    std::fputs(table->rule_line.c_str(), table->stream);
    std::fputc('\n', table->stream);
}

void table_print_blank_lines(TablePrinter* table, int32_t n) {
    for (int32_t i = 0; i < n; ++i) std::fputc('\n', table->stream);
}

// The stream stays open, as it belongs to the caller. Clearing the pointer makes a second call
// harmless.
void table_free(TablePrinter** table) {
    if (!table) return;
    delete *table;
    *table = nullptr;
}

} // namespace fen
