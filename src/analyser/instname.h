// Names of the instrumented copy of the current source and of its header,
// shaped by the "prefix=" and "suffix=" words of -inst. New texts.
#pragma once

namespace fen {

char* instname_source();
char* instname_header();

// Claims the copies and headers of the line's sources for them; false, after
// an error naming both sources, when one of them would also be written for
// another source of the run, of this line or of an earlier one: then the line
// claims nothing and is not analysed.
bool instname_line_claim();
void instname_claims_reset_for_tests();

} // namespace fen
