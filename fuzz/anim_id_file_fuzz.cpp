// Reads arbitrary bytes as an animation-id cache file (the write directory is
// anyone's to change), for the hash and checksum the file itself names so
// the accepting path is reached too. Nothing may read out of bounds, and an
// accepted table is one a model may search without checks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/model/anim_id_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t hash = 0, checksum = 0;
  if (size >= engine::kAnimIdHeaderBytes) {
    for (int i = 0; i < 4; ++i) {
      hash |= static_cast<uint32_t>(data[16 + i]) << (8 * i);
      checksum |= static_cast<uint32_t>(data[20 + i]) << (8 * i);
    }
  }
  engine::SAnimIdTable table;
  std::string why;
  const engine::AnimIdFileCheck check = engine::ParseAnimIdFile(data, size, hash, checksum, table, why);
  if (check == engine::AnimIdFileCheck::kDamaged && why.empty()) std::abort();
  if (check != engine::AnimIdFileCheck::kAccepted) return 0;
  if (engine::kAnimIdHeaderBytes + engine::kAnimIdEntryBytes * table.entries.size() != size) std::abort();
  for (size_t i = 1; i < table.entries.size(); ++i) {
    if (table.entries[i - 1].first >= table.entries[i].first) std::abort();
  }
  for (const auto& [id, number] : table.entries) {
    if (table.Find(id) != number) std::abort();
  }
  return 0;
}
