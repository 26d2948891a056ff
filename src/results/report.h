// No run calls it: only its unit tests do.
// The metric report: a centred title, the fixed program and class metric
// tables (every value 0 in this program) and two-column tables of names with
// their use counts, written on the report stream with the table formatter.
#pragma once

#include <cstdint>

namespace fen {

struct Dico;

// One use of a name, as the dictionaries walked by report_collect_users hold them.
struct ReportUse {
    const char* name;
    int32_t kind;
    uint16_t count;
};

// The report switch and path (nothing in the checker's run sets them).
void report_configure(int on, const char* path);
// The name and kind report_collect_users looks for.
void report_set_wanted(const char* name, int32_t kind);

// A NULL handle is fatal; with the switch on, opens the report stream.
void report_open(const void* handle);
void report_title(const char* text);
void report_program_table();
void report_class_table();
// Walk callback of dico_walk over values that are DLists of ReportUse.
void* report_collect_users(Dico* dico, void* value);
void report_name_table(const char* title, int counts);
// Closes the report stream and forgets what was collected.
void report_close();

} // namespace fen
