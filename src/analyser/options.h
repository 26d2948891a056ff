// The analyser's option parser: one call sorts the words of one line into
// the job, selects the default dialect and checks the output options.
#pragma once

namespace fen {

void options_parse(int argc, char** argv);
// -o: an existing directory is the output directory, anything else the output file.
void options_set_output(const char* path);
void options_check_output();
// The text after the first '='; NULL when there is none or nothing after it.
char* options_value_after_equal(const char* word);

} // namespace fen
