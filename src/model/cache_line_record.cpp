#include "model/cache_line_record.h"

namespace fen {

std::string cache_line_stale(const CacheLineRecord& made, const CacheLineRecord& line) {
    if (made.sources != line.sources) return "made from other sources";
    if (made.words != line.words) return "made for another line";
    for (const CacheInput& input : made.inputs) {
        FileDigest now = cache_file_digest(input.path);
        // A file that could not be read then stands for no content at all.
        if (now == input.digest && (now.readable() || now.absent())) continue;
        if (input.digest.absent()) return "made before " + input.path + " was there";
        if (now.absent()) return "made from " + input.path + ", which is gone";
        return "made before " + input.path + " changed";
    }
    return {};
}

} // namespace fen
