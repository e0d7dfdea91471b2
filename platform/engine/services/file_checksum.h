#pragma once
// The engine's checksum of a file's bytes, which server and client compare
// to tell whether they hold the same level: CRC-32 (the zlib polynomial) of
// `length` bytes from `offset` (-1: to the end). 0 for a file that cannot be
// read.

#include <cstdint>
#include <string>

#pragma GCC visibility push(default)

namespace engine {
uint32_t FileChecksum(const std::string& path, uint64_t offset, int64_t length);
// How many files FileChecksum has read since the start (a test seam).
uint64_t FileChecksumReads();
}  // namespace engine

#pragma GCC visibility pop
