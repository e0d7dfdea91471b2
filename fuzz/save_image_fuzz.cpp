// Loads arbitrary bytes as a save image of the bundled Oval, the way the game
// continues a saved race: the level file loads, then the save-game controller
// checks the image and applies it (header, tables, object creation and
// records), and the level runs a few frames. Seeds are real saves of the
// Oval (save_image_seeds). Nothing may read out of bounds, leak or hang,
// whatever the bytes claim.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IGame* const game = [] {
    IGame* booted = fuzz_support::BootGame("zx-save-fuzz");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    return booted;
  }();
  if (!game) std::abort();
  ILevel* module = game->LoadModule("Data/Maps/Oval/Oval.exp", nullptr, "", 0);
  if (!module) std::abort();
  SgController& controller = SgController::GetInstance();
  SgMemory image;
  image.Assign(data, static_cast<int>(size));
  controller.CheckSaveImage(data, static_cast<int>(size), nullptr);
  if (controller.LoadGame("", &image, module, false, false) == SgResult::kOk) engine::FrameLoop().RunFrames(2, game);
  engine::UnloadLevel(module);
  engine::FrameLoop().RunFrames(1, game);
  fuzz_support::ForgetCallLogs();
  return 0;
}
