// Feeds arbitrary bytes as a profile's "St" and "StX" statistics to the
// game's statistics manager, in a game booted once over the bundled masks
// and races. The first byte says where "St" ends. Whatever the lengths,
// nothing may read past a blob; a blob of the layout's length reads back
// and is written out again byte for byte, and "St" always goes out with the
// layout's length.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/booted_game.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"

namespace {

std::vector<uint8_t> ReadBlob(const char* name) {
  const int size = engine::Tools().GetProfileValueBinarySize(name);
  std::vector<uint8_t> bytes(static_cast<size_t>(size < 0 ? 0 : size));
  if (size > 0 && engine::Tools().GetProfileValueBinary(name, bytes.data(), size) != size) std::abort();
  return bytes;
}

KelvoStatisticsManager* Statistics() {
  static IGame* const game = fuzz_support::BootGame("zx-statistics-fuzz");
  if (!game) std::abort();
  static const bool signedIn = [] {
    engine::Tools().SetProfileFileName("fuzz.pro");
    return engine::Tools().LoadProfile(0);
  }();
  auto* stats = dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  if (!signedIn || !stats) std::abort();
  return stats;
}

// The length "St" has for the bundled masks and races, from an empty load.
size_t LayoutLength(KelvoStatisticsManager& stats) {
  static const size_t length = [&stats] {
    engine::Tools().DeleteProfileValue(KelvoStatisticsManager::kBaseBlob);
    engine::Tools().DeleteProfileValue(KelvoStatisticsManager::kContentBlob);
    stats.BindToCurrentPlayer();
    stats.Save();
    return ReadBlob(KelvoStatisticsManager::kBaseBlob).size();
  }();
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KelvoStatisticsManager& stats = *Statistics();
  const size_t layout = LayoutLength(stats);
  if (size == 0) return 0;
  const size_t split = 1 + (size - 1) * data[0] / 255;
  const std::vector<uint8_t> base(data + 1, data + split);
  const std::vector<uint8_t> content(data + split, data + size);
  engine::Tools().SetProfileValueBinary(KelvoStatisticsManager::kBaseBlob, base.data(), static_cast<int>(base.size()));
  engine::Tools().SetProfileValueBinary(KelvoStatisticsManager::kContentBlob, content.data(),
                                        static_cast<int>(content.size()));
  stats.BindToCurrentPlayer();
  stats.Save();
  const std::vector<uint8_t> written = ReadBlob(KelvoStatisticsManager::kBaseBlob);
  if (written.size() != layout) std::abort();
  if (base.size() == layout && written != base) std::abort();
  return 0;
}
