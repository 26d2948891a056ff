/*
 * Reduces a file's content to its size, a CRC and an Adler-32, read in 64 KiB pieces, and keeps
 * the result by path. Failures are kept too, so a path found absent stays absent until the digests
 * are forgotten. The map has no lock, so calls must not overlap on several threads.
 */
#include "model/cache_digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <unordered_map>
#include <vector>

#include <tcl.h>

#include "support/crc32.h"

namespace fen {

namespace {

std::unordered_map<std::string, FileDigest> digests;

// Tcl's Adler-32 takes an int's worth of bytes at a time.
constexpr std::size_t ChecksumPiece = std::size_t(INT_MAX) / 2 + 1;

uint32_t adler32(const unsigned char* data, std::size_t size, uint32_t earlier) {
    for (std::size_t done = 0; done < size; done += ChecksumPiece)
        earlier = uint32_t(Tcl_ZlibAdler32(earlier, data + done, int(std::min(ChecksumPiece, size - done))));
    return earlier;
}

FileDigest read_digest(const std::string& path) {
    // An empty file keeps these start values, {0, 0, 1}, and so counts as readable and differs
    // from FILE_ABSENT.
    FileDigest digest{0, 0, 1};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FILE_ABSENT : FILE_UNREADABLE;
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got == 0) break;
        // A signal that interrupts the read costs no data: the same position is read again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return FILE_UNREADABLE;
        }
        digest.size += uint64_t(got);
        digest.crc = cache_checksum(reinterpret_cast<const char*>(buffer.data()), std::size_t(got), digest.crc);
        digest.adler = adler32(buffer.data(), std::size_t(got), digest.adler);
    }
    close(fd);
    return digest;
}

} // namespace

FileDigest cache_file_digest(const std::string& path) {
    auto [entry, added] = digests.try_emplace(path, FileDigest{});
    if (added) entry->second = read_digest(path);
    return entry->second;
}

void cache_digests_forget() {
    digests.clear();
}

uint32_t cache_checksum(const char* data, std::size_t size, uint32_t earlier) {
    return crc32_update(earlier, data, size);
}

} // namespace fen
