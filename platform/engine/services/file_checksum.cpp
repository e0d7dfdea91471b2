/*
 * Runs zlib's CRC-32 over a range of a file in pieces of at most 64 KiB, so memory use does not
 * grow with the file.
 */
#include "platform/engine/services/file_checksum.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace engine {
namespace {
uint64_t g_reads = 0;
}  // namespace

uint32_t FileChecksum(const std::string& path, uint64_t offset, int64_t length) {
  fs::file file;
  if (!file.open(path, fs::kModeRead)) return 0;
  ++g_reads;
  const uint64_t size = file.length();
  if (offset > size) return 0;
  uint64_t left = size - offset;
  // A negative or overlong length means the rest of the file: size 100, offset 40, length 200
  // leave 60 bytes.
  if (length >= 0 && static_cast<uint64_t>(length) < left) left = static_cast<uint64_t>(length);
  // The offset is reached by reading and discarding; at offset 0 this buffer is empty and the loop
  // never runs.
  std::vector<uint8_t> skip(static_cast<size_t>(std::min<uint64_t>(offset, 1u << 16)));
  for (uint64_t skipped = 0; skipped < offset;) {
    const size_t n = file.read(skip.data(), static_cast<size_t>(std::min<uint64_t>(skip.size(), offset - skipped)));
    if (n == 0) return 0;
    skipped += n;
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<uint8_t> buffer(1u << 16);
  while (left > 0) {
    const size_t n = file.read(buffer.data(), static_cast<size_t>(std::min<uint64_t>(buffer.size(), left)));
    if (n == 0) break;
    crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    left -= n;
  }
  return static_cast<uint32_t>(crc);
}

uint64_t FileChecksumReads() { return g_reads; }

}  // namespace engine
