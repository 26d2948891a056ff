// What a model cache file records of the files its model was made from: a
// digest of each one's content, taken once per run, and the checksum of the
// file's own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fen {

// The size and two checksums of a file's content. An Adler-32 is never 0, so
// adler 0 stands for no content: size 0 for a file that does not exist, any
// other size for one that could not be read.
struct FileDigest {
    uint64_t size;
    uint32_t crc;
    uint32_t adler;

    bool readable() const { return adler != 0; }
    bool absent() const { return adler == 0 && size == 0; }
    bool operator==(const FileDigest&) const = default;
};

inline constexpr FileDigest FILE_ABSENT{0, 0, 0};
inline constexpr FileDigest FILE_UNREADABLE{1, 0, 0};

// The digest of the file's content as it is now, read once per run and path.
FileDigest cache_file_digest(const std::string& path);
// The next digests are read again (a test that changes a file).
void cache_digests_forget();

// The checksum the closing record of a cache file holds of the bytes before it.
uint32_t cache_checksum(const char* data, std::size_t size, uint32_t earlier = 0);

} // namespace fen
