// The model cache writer: the current model as a text file of a string
// table, one record per object and one link record per object with
// associations, objects numbered by their order in the file.
#pragma once

#include <string>

#include "model/cache_line_record.h"
#include "model/model_classes.h"

namespace fen {

// Writes the current model, made for the line, to a temporary file in
// the path's folder (made when missing) and renames it into place once it is
// complete: a reader never meets part of a file under its name. 1 when the
// file was written; 0, after reporting the error with the path, when it
// could not be, and then no temporary file is left.
int cache_write_file(const char* path, const CacheLineRecord& line = {});
// The same for the model of that Application, without the report: false with
// errno set. It touches nothing but that model and the file, so that it can
// run on a thread of its own while the run goes on with another model; one
// such dump at a time.
bool cache_write_model(const char* path, Application* model, const CacheLineRecord& line);

// After a crash inside a dump: closes and removes its temporary file.
void cache_write_abandon();
// The same with nothing but unlink, for a signal handler that ends the run.
void cache_write_remove_temp_now();

// The text as one element of a Tcl list on one line: a text holding a
// newline is quoted with backslashes, never braced.
std::string cache_quote_text(const char* text);

} // namespace fen
