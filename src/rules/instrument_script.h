// The interpreter of the instrumentation script, one per instrumented copy:
// it loads the script (-tcl, else instrument.tcl), sees the copy's header
// (zpv_header) and the file it is written into until it is whole
// (zpv_header_file), the source's date (zpv_date) and its function records
// (zpv_func), and runs Instrument once the copy is closed.
#pragma once

namespace fen {

// Hands the instrumented copy's writer this script host.
void instrument_script_install();

} // namespace fen
