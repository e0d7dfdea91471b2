// Loads arbitrary bytes as a level file through the game's own module load
// in a game booted once through the engine, runs a few frames of what loaded
// (physics, updates, scripts) and unloads it. Whatever the placements,
// counts and field values claim, nothing may read out of bounds, leak, hang
// or reach a physics assertion; a refused file leaves no object behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "fuzz/booted_game.h"
#include "platform/engine/level/level.h"

namespace {

constexpr int kFramesPerInput = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IGame* const game = fuzz_support::BootGame("zx-level-fuzz");
  if (!game) std::abort();
  {
    std::ofstream out(fs::full_path("out/fuzz.exp"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const size_t before = engine::ObjectManager().GetObjects().size();
  ILevel* module = game->LoadModule("out/fuzz.exp", nullptr, "", 0);
  if (!module) {
    // A refused file changes nothing.
    if (engine::ObjectManager().GetObjects().size() != before) std::abort();
    return 0;
  }
  engine::FrameLoop().RunFrames(kFramesPerInput, game);
  engine::UnloadLevel(module);
  engine::FrameLoop().RunFrames(1, game);
  return 0;
}
