// The languages the family analyses and the compiler dialects of each, read
// from the language file and the dialect files it names; built-in records
// stand in when a file or a row is missing.
#pragma once

#include <cstdint>

namespace fen {

struct DialectRecord {
    uint32_t identity;
    char* name;      // display name, e.g. "K&R 78"
    char* parameter; // the word of -dial, e.g. kr78
    char* command;   // its first word is the tool name
    char* instr_file;
    char* instr_file_lcsaj;
    DialectRecord* next;
};

struct LanguageRecord {
    uint32_t identity;
    char* name;
    char* dialect_file;
    char** suffixes; // NULL-terminated
    DialectRecord* dialects;
    DialectRecord* default_dialect;
    LanguageRecord* next;
};

void lang_load_file();
void lang_select(const char* name);
void lang_set_current(int forced, const char* name);
void lang_get_current(int* forced, const char** name);
// The forced name, else the default language's name.
const char* lang_current_name();
LanguageRecord* lang_list();
LanguageRecord* lang_default();
void lang_record_free(LanguageRecord* record);

void dialect_load_file(const char* name);
void dialect_set_current(DialectRecord* list, DialectRecord* default_dialect);
DialectRecord* dialect_current_list();
DialectRecord* dialect_current_default();
const char* dialect_default_name();
// By display name in the current list; NULL when there is none.
const char* dialect_parameter_of(const char* name);
const char* dialect_command_of(const char* name);
// A new text: the first word of the dialect's command.
char* dialect_tool_of(const char* name);
void dialect_record_free(DialectRecord* record);

// Frees every record and clears the state.
void lang_reset_for_tests();

} // namespace fen
