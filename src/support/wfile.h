// Output files whose failed writes are never lost: a stream opened here keeps
// the system's reason of the first write that failed (stdio's error flag alone
// forgets it, and a failed write of a whole buffer leaves nothing for the
// close to fail on), and its close checks the flush and the close as well.
#pragma once

#include <cstdio>

namespace fen {

// Opens path for writing, "w" truncating or "a" appending; NULL with errno
// set when it cannot be opened. The stream cannot seek.
FILE* wfile_open(const char* path, const char* mode);
struct PendingFile;

// A stream onto a pending file (pending_file_open) that stands for path: its
// failed writes are reported as path's. Closing the stream leaves the pending
// file open and locked for its commit or its abandon. NULL with errno set.
FILE* wfile_open_pending(const char* path, const PendingFile& file);
// Flushes and closes the stream and clears the caller's pointer. A failed
// write is reported at severity as the path and the system's reason, and a
// file that wfile_open created is then removed, one it appended to cut back
// to its size before, so nothing is left cut short.
// Returns 0, or -1 after the report. The stream is one wfile_open gave.
int wfile_close(FILE** stream, int severity);

// Makes standard output a stream of this kind (on the same descriptor), so
// that its failed writes keep their reason too.
void wfile_capture_stdout();
// Flushes standard output; a failed write, now or earlier, is reported once
// as an error on "standard output". Returns 0, or -1 once it failed.
int wfile_check_stdout();
// A failed write to standard output that another writer (Tcl's channel) saw,
// with its reason: reported as wfile_check_stdout reports, once in all.
void wfile_stdout_failed(int reason);

} // namespace fen
