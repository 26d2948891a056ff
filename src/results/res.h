// No run calls it: only its unit tests do.
// The results model: per module of an analysed application (directories,
// files, components, classes, nested as the analysis enters and leaves them)
// 38 counters, a numbered list of control-structure entries, the data items
// it references and its code lines, for the archive writer.
#pragma once

#include <cstdint>

#include "support/cb.h"

namespace fen {

struct DList;
struct List;
struct Stack;

enum ModuleType : int32_t {
    MODULE_DIRECTORY = 1,
    MODULE_FILE = 2,
    MODULE_COMPONENT = 3,
    MODULE_CLASS = 4,
};

inline constexpr int32_t ResCounterCount = 38;
inline constexpr int32_t ResControlCount = 38;
inline constexpr int32_t ResCvLength = 30;

enum ControlCode : int32_t {
    CONTROL_OPEN = 0, // the entry has no code yet
    CONTROL_DEBU = 1, // opens every component
    CONTROL_RIEN = 2, // merged in runs when written
};

// Names of the control codes 0 to 38, four characters each.
extern const char* const ControlCodeTable[ResControlCount + 1];

// Turns a data key into a new text.
using DataKeyFormatter = char* (*)(const void* key);

struct ControlEntry {
    const char* text; // the caller's
    int32_t text_changed;
    int32_t line;
    List* labels; // of texts
    int32_t code; // 0 while the entry is open
    int32_t sequence;
    List* targets; // of texts
};

struct DataReference {
    int32_t value;
    ControlEntry* entry;
};

struct DataItem {
    uint16_t count;
    uint16_t count2;
    void* key;
    List* references; // of DataReference, only in components with references on
};

struct ModuleRecord {
    char* name; // owned
    int32_t type;
    int32_t excluded;
    int32_t user_word;
    uint16_t counters[ResCounterCount]; // counter type n at n - 1
    List* controls;                     // of ControlEntry
    List* data;                         // of DataItem, unique by key
    int32_t code_line_count;
    List* code_lines; // of texts, line n at position n
    List* extras;     // of texts
};

struct ResultsObject {
    char* archive_name;
    char* na_text;
    char* ef_text;
    char* cv_text;
    DList* modules; // the current module is the one under the cursor
    Stack* module_stack;
    DataKeyFormatter format_key;
};

ResultsObject* res_new(const char* archive_name, const char* ef_text, const char* na_text, const char* cv_text,
                       DataKeyFormatter format_key, ReleaseFn data_free, EqualFn data_equal);
void res_free(ResultsObject** results);
// Takes ownership of the name. 1 for a new module, 0 when it existed (it
// becomes current); either way a matching res_module_end is expected.
int32_t res_module_begin(ResultsObject* results, char* name, int32_t type, int32_t excluded, int32_t user_word,
                         const char* text, int32_t line);
// Returns the module that was enclosing (now current), or NULL at the outermost level.
ModuleRecord* res_module_end(ResultsObject* results);
int32_t res_module_select(ResultsObject* results, const char* name);
int32_t res_module_set_excluded(ResultsObject* results, const char* name, int32_t excluded);
ModuleRecord* res_current_module(ResultsObject* results);
const char* res_current_module_name(ResultsObject* results);
int32_t res_current_module_type(ResultsObject* results);
int32_t res_current_module_excluded(ResultsObject* results);
int32_t res_current_module_user_word(ResultsObject* results);
List* res_current_module_extras(ResultsObject* results);
void res_counter_add(ResultsObject* results, int32_t type, uint16_t amount);
uint16_t res_counter_get(ResultsObject* results, int32_t type);
void res_set_control(ResultsObject* results, int32_t code, const char* text, int32_t line);
void res_add_label(ResultsObject* results, const char* text);
void res_add_target(ResultsObject* results, const char* text);
DataItem* res_add_data(ResultsObject* results, void* key, int32_t value, int32_t count2);
// The formatted key of each data item ("**" without a key), as a new text; NULL at the end.
char* res_data_first(ResultsObject* results);
char* res_data_next(ResultsObject* results);
uint16_t res_data_count(ResultsObject* results);
uint16_t res_data_count2(ResultsObject* results);
int32_t res_data_size(ResultsObject* results);
void res_code_begin(ResultsObject* results);
void res_code_set_begin(ResultsObject* results, const char* text);
void res_set_code_line(ResultsObject* results, int32_t n, const char* text);
void res_add_extra(ResultsObject* results, const char* text);

// Module-wide settings.
// On unless FEN_NEWRES holds "OLD" or "old" when the results object is made.
int res_references_on();
// The archive arc_write opens; it frees the path.
void res_set_archive_path(const char* path);
char* res_take_archive_path();
// The formatted key of a data item, a new text.
char* res_format_key(const ResultsObject* results, const DataItem* item);

} // namespace fen
