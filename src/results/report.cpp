/*
 * Prints a plain-text metric report of centred titles and framed tables to one stream held in the
 * shared state. The stream must be opened before anything is printed, because the printing
 * functions quietly do nothing without it. Name tables need a further step: the wanted name and
 * kind are set, a dictionary walk collects the keys that use them, and the table prints the
 * result. Collected names pile up over several walks until the report is closed.
 */
#include "results/report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "results/table.h"
#include "support/dico.h"
#include "support/dlist.h"
#include "support/err.h"
#include "support/list.h"
#include "support/path.h"
#include "support/str.h"

namespace fen {

namespace {

// Two label and value pairs take 2 * (31 + 6) = 74 characters and two wide names take 2 * 38 = 76.
// With one character per column edge, 74 + 5 and 76 + 3 both give 79, so changing one size puts
// the two table shapes out of line.
constexpr int32_t ReportWidth = 85;
constexpr int32_t FrameWidth = 82;
constexpr int32_t LabelSize = 31;
constexpr int32_t ValueSize = 6;
constexpr int32_t ValueWidth = 4;
constexpr int32_t WideNameSize = 38;

struct ReportState {
    int on = 0;
    std::string path;
    FILE* stream = nullptr;
    std::string wanted_name;
    int32_t wanted_kind = 0;
    // Entries of names and records pair up by position, so both lists must grow together. The uses
    // are borrowed from the walked dictionary and must outlive the printing of their counts.
    List* names = nullptr;   // of texts
    List* records = nullptr; // of ReportUse, not owned
};

ReportState state;

struct LabelPair {
    const char* left;
    const char* right;
};

constexpr LabelPair ProgramLabels[] = {
    {"Number of statements", "Number of comments"},
    {"Total number of operators", "Number of different operators"},
    {"Total number of operands", "Number of different operands"},
    {"Total number of calls", "Number of different calls"},
    {"Number of implicite conversions", nullptr},
};

constexpr LabelPair ClassLabels[] = {
    {"Number of public data", "Number of public functions"},
    {"Number of protected data", "Number of protected functions"},
    {"Number of private data", "Number of private functions"},
    {"Number of inherited classes", "Number of constructors"},
    {"Number of comments", "Number of destructors"},
};

void release_text(void** slot) {
    std::free(*slot);
    *slot = nullptr;
}

TablePrinter* new_table() {
    TablePrinter* table = table_new(state.stream, ReportWidth, '-', '|');
    table_set_frame(table, FrameWidth, "   ", " ", " ");
    return table;
}

void cell(TablePrinter* table, int32_t column, int32_t size, const char* text) {
    table_set_column(table, column, size);
    table_cell_append(table, text);
}

void value_cell(TablePrinter* table, int32_t column, const char* text) {
    table_set_column(table, column, ValueSize);
    table_set_justification(table, column, TABLE_RIGHT);
    table_cell_append(table, text);
}

// The formatted text is heap memory owned here and is freed before the caller prints the row.
void count_cell(TablePrinter* table, int32_t column, uint16_t count) {
    char* text = str_format_int(count, ValueWidth);
    value_cell(table, column, text);
    std::free(text);
}

// A labelled pair of values per half row; a pair without a label stays empty.
template <size_t N>
void fixed_table(const LabelPair (&rows)[N]) {
    if (!state.stream) return;
    TablePrinter* table = new_table();
    table_print_blank_lines(table, 1);
    table_print_rule(table);
    for (const LabelPair& row : rows) {
        const char* labels[] = {row.left, row.right};
        // Half 0 fills columns 1 and 2, half 1 fills columns 3 and 4.
        for (int32_t half = 0; half < 2; ++half) {
            cell(table, 2 * half + 1, LabelSize, labels[half]);
            if (labels[half])
                count_cell(table, 2 * half + 2, 0);
            else
                value_cell(table, 2 * half + 2, nullptr);
        }
        table_print_row(table, TABLE_OWN);
    }
    table_print_rule(table);
    table_free(&table);
}

} // namespace

void report_configure(int on, const char* path) {
    state.on = on;
    state.path = path ? path : "";
}

// A null name becomes the empty text, which then matches only uses whose name is empty. Names
// already collected for an earlier choice are kept.
void report_set_wanted(const char* name, int32_t kind) {
    state.wanted_name = name ? name : "";
    state.wanted_kind = kind;
}

void report_open(const void* handle) {
    if (!handle) {
        err_fatal("Attempt to handle null pointer.");
        return;
    }
    // A stream that is already open is kept, so a second call neither truncates the report nor
    // takes up a newly configured path.
    if (state.on && !state.stream) state.stream = path_open(state.path.c_str(), "w", SEV_ERROR);
}

void report_title(const char* text) {
    if (!state.stream) return;
    // A title of 25 characters gets (85 - 25) / 2 = 30 blanks; one wider than the report gets none
    // and is printed in full.
    int32_t blanks = (ReportWidth - static_cast<int32_t>(str_len(text))) / 2;
    for (int32_t i = 0; i < blanks; ++i) std::fputc(' ', state.stream);
    std::fprintf(state.stream, "%s\n", text ? text : "");
}

void report_program_table() {
    fixed_table(ProgramLabels);
}

void report_class_table() {
    fixed_table(ClassLabels);
}

void* report_collect_users(Dico* dico, void* value) {
    auto* uses = static_cast<DList*>(value);
    for (DListNode* node = uses ? uses->head : nullptr; node; node = node->next) {
        auto* use = static_cast<ReportUse*>(node->element);
        // The null test comes first because a std::string must not be compared with a null
        // pointer.
        if (!use->name || state.wanted_name != use->name || use->kind != state.wanted_kind) continue;
        // Both lists are created at the first match, so a null names list means that nothing was
        // collected.
        if (!state.names) {
            state.names = list_new(0, release_text, nullptr, nullptr);
            state.records = list_new(0, nullptr, nullptr, nullptr);
        }
        const char* key = dico_current_key(dico);
        list_append(state.names, strdup(key ? key : ""));
        list_append(state.records, use);
        // One match is enough: a key is listed once per walked value, with the count of its first
        // matching use.
        break;
    }
    return value;
}

// Names run left to right, two per row. Three names give two rows, the second with an empty right
// half.
void report_name_table(const char* title, int counts) {
    if (!state.stream || !state.names || list_is_empty(state.names)) return;
    int32_t name_size = counts ? LabelSize : WideNameSize;
    int32_t columns_per_name = counts ? 2 : 1;
    TablePrinter* table = new_table();
    table_print_blank_lines(table, 1);
    table_print_rule(table);
    for (int32_t half = 0; half < 2; ++half) {
        cell(table, half * columns_per_name + 1, name_size, title);
        if (counts) value_cell(table, half * 2 + 2, "Nber");
    }
    table_print_row(table, TABLE_OWN);
    table_print_rule(table);
    ListNode* record = state.records->head;
    for (ListNode* name = state.names->head; name;) {
        for (int32_t half = 0; half < 2; ++half) {
            cell(table, half * columns_per_name + 1, name_size,
                 name ? static_cast<const char*>(name->element) : nullptr);
            if (counts && name)
                count_cell(table, half * 2 + 2, static_cast<ReportUse*>(record->element)->count);
            else if (counts)
                value_cell(table, half * 2 + 2, nullptr);
            // Both cursors move together to keep each name beside its own use; past the end the
            // name is null and the record is no longer read.
            if (name) {
                name = name->next;
                record = record->next;
            }
        }
        table_print_row(table, TABLE_OWN);
    }
    table_print_rule(table);
    table_free(&table);
}

void report_close() {
    if (state.stream) std::fclose(state.stream);
    state.stream = nullptr;
    list_free(&state.names);
    list_free(&state.records);
}

} // namespace fen
