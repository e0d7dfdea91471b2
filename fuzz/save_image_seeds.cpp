// Writes the save-image fuzzer's seeds: real saves of the bundled Oval, made
// by the game booted as the launcher boots it, once just after the level
// loads and once with the race under way. Made afresh before each run, so
// the seeds always speak the save format of the code being fuzzed.
//
//   save_image_seeds FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/booted_game.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: save_image_seeds FOLDER\n");
    return 2;
  }
  IGame* game = fuzz_support::BootGame("zx-save-seeds");
  ILevel* module = game ? game->LoadModule("Data/Maps/Oval/Oval.exp", nullptr, "", 0) : nullptr;
  if (!module) {
    std::fprintf(stderr, "save_image_seeds: the Oval did not load\n");
    return 1;
  }
  SgController& controller = SgController::GetInstance();
  controller.SetSaveManager(&engine::SaveManager());
  std::filesystem::create_directories(argv[1]);
  const struct {
    const char* name;
    int frames;
  } seeds[] = {{"oval_loaded", 2}, {"oval_racing", 600}};
  for (const auto& seed : seeds) {
    engine::FrameLoop().RunFrames(seed.frames, game);
    SgMemory image;
    const int result = controller.SaveGame(module, seed.name, &image, nullptr, L"", nullptr);
    if (result != SgResult::kOk || image.IsEmpty()) {
      std::fprintf(stderr, "save_image_seeds: the save %s failed (%d)\n", seed.name, result);
      return 1;
    }
    std::ofstream(std::filesystem::path(argv[1]) / seed.name, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.bytes.data()), image.GetLength());
  }
  // Shut down as the launcher does, so the leak check sees only real leaks.
  engine::UnloadLevel(module);
  DestroyGame();
  UninitializeGameScript();
  fs::shutdown();
  return 0;
}
