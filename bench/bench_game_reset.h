#pragma once
// The end of a bench's game: the game destroyed and the process left as a
// new process would find it, so a bench that races again in the same
// process starts the next game from nothing.

#include <filesystem>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"

namespace bench {

// `dir`, the bench's own folder, goes with it.
inline void EndBenchGame(IGame* game, const std::filesystem::path& dir) {
  if (game) game->OnDestroy();
  UninitializeGameScript();
  SetModuleRaceSource(nullptr);
  delete g_pSettings;
  g_pSettings = nullptr;
  g_KelvoManagers = KelvoGameManagers{};
  g_BrimelGameState = BrimelGameState{};
  g_GameMenuModules = GameMenuModules{};
  ClearScriptCache();
  engine::ResetEngine();
  g_pClassLookup = nullptr;
  fs::shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace bench
