// A race frame with twelve racers: the game booted through the engine, a
// level with its start grid, racers that drive at their own pace; every
// iteration is one engine frame (places and respawns every 0.1 s, the feat
// manager's tick, the race clock).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "bench/bench_racer.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

// A racer that creeps along its line, so the places keep changing; AI racers
// get their speeds from their grid index.
class BenchRacer : public bench::CreepingRacer {
 public:
  BenchRacer() : CreepingRacer(300000.0f, 100000.0f) {}
  static CRTTIGameScript<BenchRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // aiIndex stays -1 until SetUpRacer runs, so a racer that was not set up that way counts as the
  // player's.
  bool IsAIRacer() const override { return aiIndex >= 0; }
  void SetUpRacer(IGSObject*, int, int, int index) override {
    aiIndex = index;
    // Speeds lie between 50 and 120. As 5 and 11 share no factor, the eleven AI racers get eleven
    // different speeds, and neighbours on the grid differ clearly: 71, 106, 64.
    speed = 50.0f + 7.0f * static_cast<float>((index * 5 + 3) % 11);
  }
  int aiIndex = -1;
};
CRTTIGameScript<BenchRacer> BenchRacer::s_RTTI("BenchRacer", 0x7E2001, &NoRTTIFields, &ControlObject::s_RTTI);

class BenchLookup : public IClassLookup {
 public:
  // Quad and AI rider names both lead to BenchRacer. Names not handled here, a null one included,
  // go on to the engine's lookup unchanged.
  CRTTI* FindClass(const char* className) override {
    const std::string name = className ? className : "";
    if (name == "RaceCarQuad" || name == "TarskAI") return &BenchRacer::s_RTTI;
    if (name == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

void BM_RaceFrameTwelveRacers(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_race_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data/Data/Maps/Bench");
  std::string level =
      "!module(s)\n!object(s, s)\n!int(s, i)\n!position(v3)\nmodule(\"BrimelModule\") {\n}\n";
  // Thirteen spawners, ids 0 to 12, stand 10 apart from x = 1000 to x = 1120.
  for (int i = 0; i < 13; ++i) {
    level += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " + std::to_string(i) +
             ")\n  position([" + std::to_string(1000 + 10 * i) + ", 0, 1000])\n}\n";
  }
  std::ofstream(dir / "data/Data/Maps/Bench/Bench.exp") << level;
  std::ofstream(dir / "data/Data/Maps/Bench/Bench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"Bench\")\nIndex(1)\n"
         "LevelMap(\"Data/Maps/Bench/Bench.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
  fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source((dir / "data").string(), 2);
  // source and lookup are locals whose addresses the game keeps, so both pointers are cleared
  // below before the function returns. The 11 is the number of AI racers, which with the player
  // makes the twelve checked for.
  bench::BenchRaceSource source{"bench", 3, 11};
  SetModuleRaceSource(&source);
  BenchLookup lookup;
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  // These pointers are set before CreateGame, so that the game finds the engine's services and the
  // bench's lookup while it loads the level.
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &lookup;
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (game) game->Initialize("--wd -level Bench", 1, nullptr, 0, 0);
  // One frame runs before the mode is fetched and its racers are counted.
  engine::FrameLoop().RunFrames(1, game);
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || mode->GetRacerCount() != 12) {
    state.SkipWithError(("the race did not start with twelve racers: " + std::to_string(mode ? mode->GetRacerCount() : -1)).c_str());
  } else {
    mode->SetTimeLimit(1.0e9f);
    mode->StartPreparing();
    mode->NotifyOnPreparingEnd();
    // The sixty frames of preparation run before the timed loop, so the figure covers only the
    // race itself. The time limit of 1.0e9 keeps the clock from ending it, however many iterations
    // are asked for.
    engine::FrameLoop().RunFrames(60, game);
    mode->StartRace();
    for (auto _ : state) engine::FrameLoop().RunFrames(1, game);
    state.counters["racers"] = static_cast<double>(mode->GetRacerCount());
  }
  // SkipWithError does not leave the function, so this teardown runs for a failed start as well.
  // The script goes down while the lookup and files are still in place, and the folder is removed
  // last.
  UninitializeGameScript();
  SetModuleRaceSource(nullptr);
  g_pClassLookup = nullptr;
  fs::shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RaceFrameTwelveRacers)->Unit(benchmark::kNanosecond);

}  // namespace
