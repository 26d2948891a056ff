// Names of the instrumented copy of the current source and of its header,
// shaped by the "prefix=" and "suffix=" words of -inst. New texts.
#pragma once

namespace fen {

char* instname_source();
char* instname_header();

} // namespace fen
