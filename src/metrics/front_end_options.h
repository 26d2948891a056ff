// What the front end reads of the analysis job: the analyser sets it at the
// start of each source, so no front-end file reads the job itself.
#pragma once

#include <string>

namespace fen {

struct FrontEndOptions {
    const char* source_name = nullptr; // the source's last path component without its extension
    bool no_condition = true;          // no condition coverage: -cond was not given
    // The file the analysis reads that the path names (a source of the line,
    // a header, the definitions file, the file of C files), which an
    // instrumented copy must not overwrite, as "the source a.c"; empty for none.
    std::string (*read_file_at)(const char* path) = nullptr;
};

inline FrontEndOptions front_end_options;

} // namespace fen
