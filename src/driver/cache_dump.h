// Cache dumps beside the analysis: a copy of the run, made when a cached line
// ends, writes the line's model and then its dependency file while the run
// goes on with the next line; the model is released once no copy shares it.
// What each dump made of its files is told once all of them are done, in the
// order of the lines.
#pragma once

namespace fen {

// Starts the dump of the current model, made for the line just analysed, to
// path, and takes the model. As many dumps run at once as half the
// processors the run may use.
void cache_dump_start(const char* path);
// Waits for every dump started; records each file written for the reload and
// reports, line by line, the files that could not be written and the dumps
// that crashed (as crashes in the line, whose files are removed).
void cache_dumps_finish();
// For a signal handler: ends the dumps under way, which remove their
// temporary files as they go.
void cache_dumps_end_now();

} // namespace fen
