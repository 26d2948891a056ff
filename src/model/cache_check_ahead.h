// The headers of the cache files that coming lines will ask for, checked on
// other threads while the lines before them are handled, so that a run that
// loads its models finds most of them checked when it reaches them.
#pragma once

#include <string>
#include <vector>

#include "model/cache_check.h"

namespace fen {

// The files the coming lines will ask for, in their order: those not asked
// for yet are checked ahead.
void cache_check_ahead(const std::vector<std::string>& paths);

// cache_check_file_header of the path: the check made ahead when the file is
// still the one it read, else a check now. Checks made ahead of files asked
// for before this one are dropped.
CacheCheck cache_check_header_soon(const char* path);

} // namespace fen
