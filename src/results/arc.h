// No run calls it: only its unit tests do.
// The archive writer: the results model as the tool family's archive results
// file, one block per component, with the optional entities section that
// describes the instrumented source, its functions and their MC/DC decisions.
#pragma once

#include <cstdio>

namespace fen {

struct ModuleRecord;
struct ResultsObject;

// Writes to the archive path set with res_set_archive_path, which it frees.
// Modules other than components are removed from the model. The entities
// section follows when asked for: a run that instruments with conditions.
void arc_write(ResultsObject* results, const char* date, const char* source_path, bool with_entities);
// Numbers the module's control entries as it writes them.
void arc_write_controls(FILE* stream, ModuleRecord* module);
void arc_write_data(FILE* stream, const ResultsObject* results, ModuleRecord* module);

} // namespace fen
