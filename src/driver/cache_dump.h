// Cache dumps beside the analysis: a thread of the run writes a cached line's
// model and then its dependency file while the run goes on with the next
// line; the model is released once it is written. What each dump made of its
// files is told once all of them are done, in the order of the lines. A dump
// that crashes is recovered on its thread.
#pragma once

namespace fen {

// Starts the dump of the current model, made for the line just analysed, to
// path, and takes the model: it is released when the dump is done. A few
// lines' models wait at most.
void cache_dump_start(const char* path);
// Waits for every dump started; records each file written for the reload and
// reports, line by line, the files that could not be written and the dumps
// that crashed (as crashes in the line, whose files are removed).
void cache_dumps_finish();

} // namespace fen
