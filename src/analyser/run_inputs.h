// The files a run reads that nothing it writes may replace: the file of C
// files, the file of rules and every source analysed so far.
#pragma once

#include <string>

namespace fen {

void run_inputs_set_lists(const char* file_of_C, const char* file_of_rules);
void run_inputs_add_source(const char* path);
// What the existing file at path is among them ("the file of C files
// files.lst"), or the empty text when it is none of them.
std::string run_inputs_replaced_by(const char* path);
// Refuses, as an error naming both, an output at path that would replace one
// of them: true when refused. What is the output's kind ("listing").
bool run_inputs_refuse(const char* path, const char* what);
void run_inputs_reset_for_tests();

} // namespace fen
