/*
 * Formats local-time stamps from a file's modification time or the clock; one switch makes the
 * file stamps constant.
 */
#include "support/datestamp.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace fen {

namespace {

constexpr const char* fixed_stamp = "mm/dd/yy-hh:mm:ss";

int fixed_dates = 0;
char stamp[32];

const char* format_stamp(time_t when) {
    struct tm local;
    if (!localtime_r(&when, &local)) return fixed_stamp;
    // tm_mon counts from 0 and tm_year from 1900: January 2024 is held as 0 and 124 and prints as
    // 01 and (124 + 1900) % 100 = 24.
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d-%02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

} // namespace

const char* datestamp_of_file(const char* path) {
    struct stat info;
    if (fixed_dates || !path || stat(path, &info) != 0) return fixed_stamp;
    return format_stamp(info.st_mtime);
}

const char* datestamp_now() {
    return format_stamp(std::time(nullptr));
}

void datestamp_set_fixed(int fixed) {
    fixed_dates = fixed;
}
int datestamp_is_fixed() {
    return fixed_dates;
}

} // namespace fen
