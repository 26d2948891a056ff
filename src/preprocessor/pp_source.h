// Opening one source file for the lexer: through the outside full preprocessor
// (whose annotated output is read back) or directly for the own preprocessor.
#pragma once

#include <string>
#include <vector>

namespace fen {

struct File;

// A command as messages show it, and the argument list it runs with.
struct PpCommand {
    std::string text;
    std::vector<std::string> words;
};

// The outside preprocessor's command for a source and an output name.
PpCommand pp_full_command(const char* source, const char* output);
// One preprocessor option as the command carries it.
void pp_append_option(std::string& command, const char* option);
// The output name of option -E: the part from the last '.' replaced by ".lst".
std::string pp_listing_name(const char* source);

// Whether a run with this wait status wrote its whole output.
bool pp_output_complete(int status);

// What opening a source came to.
enum PpOpened : int {
    PP_NOT_OPENED = 0,      // it cannot be opened (reported)
    PP_OPENED = 1,          // the input is ready
    PP_LISTING_WRITTEN = 2, // option -E: the listing is written, and that is the whole run
    PP_LISTING_FAILED = 3,  // option -E: the outside preprocessor failed (reported), no listing is left
};
PpOpened pp_open_source(const char* name, int full);
// The File of the source opened last.
File* pp_main_file();
// Whether the outside preprocessor reported an error in the source opened
// last (a missing include, say): its text is not all the source's.
bool pp_source_flawed();

// Full mode reads the outside preprocessor's output; direct mode the source itself.
int pp_full_mode();

void pp_set_preprocess_only(int on);
int pp_preprocess_only();

} // namespace fen
