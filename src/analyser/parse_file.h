// The analysis of one C source file: front-end set-up, the definitions file,
// the preprocessor, the parser, and the teardown.
#pragma once

namespace fen {

struct HashTable;

struct ParseFileState {
    HashTable* file_names; // the source and the files it includes, per analyser call
    char* source_name;     // last path component without its extension
};

extern ParseFileState parse_file_state;

void parse_c_file(const char* path);
void parse_file_init();
void parse_file_cleanup();
// Takes the option copy.
void parse_load_definitions(const char* definitions, const char* tool, const char* platform, int option_count,
                            char** options, int full);
// A lower-cased copy of the dialect name ("" when none).
char* parse_dialect_name_lower();

} // namespace fen
