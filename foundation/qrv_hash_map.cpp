/*
 * Hashes a zero-terminated text byte by byte; null and empty text both give the seed 0x100001.
 */
#include "foundation/qrv_hash_map.h"

namespace qrv {

uint32_t string_hash(const char* text) {
  uint32_t h = 0x100001u;
  if (text == nullptr) return h;
  for (; *text != 0; ++text) {
    auto sign_extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*text)));
    h = (h * 33u) ^ sign_extended;
  }
  return h;
}

}  // namespace qrv
