// What the front end reads of the analysis job: the analyser sets it at the
// start of each source, so no front-end file reads the job itself.
#pragma once

namespace fen {

struct FrontEndOptions {
    const char* source_name = nullptr; // the source's last path component without its extension
    bool no_condition = true;          // no condition coverage: -cond was not given
    // Whether the analysis reads the file at the path (a source of the line, a
    // header, the definitions file), which an instrumented copy must not overwrite.
    bool (*reads_file)(const char* path) = nullptr;
};

inline FrontEndOptions front_end_options;

} // namespace fen
