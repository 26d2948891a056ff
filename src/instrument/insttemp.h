// The two temporary files that the instrumentation generator fills for each
// source with condition coverage: the function table rows and the MC/DC
// descriptions. The generator registers each file it opens; the archive
// writer copies them into its entities section.
#pragma once

#include <cstdio>

namespace fen {

enum InstTempFile : int {
    INST_FUNCTION_TABLE = 0,
    INST_MCDC_DESCRIPTIONS = 1,
};

// The generator hands over the open stream and its path (copied).
void insttemp_set(int which, FILE* stream, const char* path);
// NULL when the file was not opened.
FILE* insttemp_stream(int which);
const char* insttemp_path(int which);
// Forgets the file (it is closed and removed by then).
void insttemp_forget(int which);

} // namespace fen
