#pragma once
// Edits one saved float in a save image, the way a damaged or forged save
// would carry it: the value's tagged bytes are found and replaced.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_chunks.h"

namespace kelvo_test {

// False unless the image holds that float exactly once, so a test never
// edits a value other than the one it means.
inline bool ReplaceSavedFloat(SgMemory& image, float was, float now) {
  uint8_t pattern[5] = {static_cast<uint8_t>(ESGValue::Float)};
  std::memcpy(pattern + 1, &was, 4);
  auto at = std::search(image.bytes.begin(), image.bytes.end(), std::begin(pattern), std::end(pattern));
  if (at == image.bytes.end()) return false;
  if (std::search(at + 1, image.bytes.end(), std::begin(pattern), std::end(pattern)) != image.bytes.end()) return false;
  std::memcpy(&*(at + 1), &now, 4);
  return true;
}

}  // namespace kelvo_test
