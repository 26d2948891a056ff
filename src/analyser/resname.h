// Names of the files derived from the current source: result files, the
// model cache and dependency files, the marker file, the link output.
// Every name is a new text.
#pragma once

namespace fen {

char* resname_for_source(const char* suffix);
char* resname_sta();
char* resname_cb();
char* resname_mtr();
char* resname_dck();
// With "cache/" before the last path component.
char* resname_in_cache_dir(const char* suffix);
char* resname_cache_dump_path();
char* resname_dependency_path();
// Both computed once per run; owned by the job.
const char* resname_marker_path();
const char* resname_result_dir();
// Creates the marker file once per run.
void marker_touch();
// Cuts the name in place at its result suffix (".o", ".sta", ".inst.c" and the like).
void resname_strip_suffix(char* name);
char* resname_object_for_output();
char* resname_link_output(const char* suffix);
// A copy with every run of '/' made one.
char* resname_collapse(const char* name);

} // namespace fen
