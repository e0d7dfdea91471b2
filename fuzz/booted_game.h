#pragma once
// The race game booted as the launcher boots it, once per fuzzing process,
// over the bundled data and a scratch write directory of its own, with the
// crash log kept quiet. Null when the game does not start.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace fuzz_support {

// `switches` go after the launcher's own ("-level Quarry" boots into a level).
// As the launcher's shutdown: the game goes first, through the engine, so
// that nothing left holds it; then whatever it left behind.
inline void ShutDown() {
  DestroyGame();
  engine::ObjectManager().Reset();
}

// A level the fuzzed input may have unloaded (a recording quitting the race
// from the pause menu): held by id, so a level gone is never touched again.
inline ILevel* LiveLevel(int levelId) {
  return levelId ? dynamic_cast<ILevel*>(engine::ObjectManager().FindObjectByID(levelId)) : nullptr;
}

// The engine's call logs are for whoever inspects a run, and a fuzzer
// inspects none: bounded as they are, filling them cost a sanitized fuzzer
// tens of megabytes over its first few hundred inputs, which read as memory
// growing input by input. Forgotten after each input, as a test resets them.
inline void ForgetCallLogs() {
  engine::Sound().ClearLog();
  engine::HostCallLog().Clear();
  engine::FXManager().ClearTemplateRequests();
}

inline IGame* BootGame(const char* tag, const char* switches = "") {
  fs::crashlog::set_sink([](std::string_view) {});
  const auto dir = std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  if (!fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true)) return nullptr;
  fs::add_source(ZX_FUZZ_DATA_DIR, 2);
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &engine::rtti::ClassLookup();
  engine::FrameLoop().SetStep(0.02);
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  const std::string commandLine = std::string("--wd -nologos ") + switches;
  if (!game || game->Initialize(commandLine.c_str(), 1, nullptr, 0, 0) != 0) return nullptr;
  // The game lives for the whole run; it goes before the process's statics
  // do, as the launcher's shutdown would take it, so the leak check at exit
  // sees only what a real teardown leaves behind.
  std::atexit(ShutDown);
  engine::FrameLoop().RunFrames(1, game);
  return game;
}

}  // namespace fuzz_support
