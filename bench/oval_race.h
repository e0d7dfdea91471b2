#pragma once
// AI riders on real quads racing the bundled Oval: the game booted through
// the engine, the quads made by the race by class name and run on the physics
// at its 0.02 s step. Past eight AI the level gets more grid spawners behind
// the Oval's own, four abreast. The race benches and the race-against-bare
// program share it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/RaceCar/RaceCar.h"

#include "bench/bench_game_reset.h"
#include "bench/bench_racer.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace bench {

constexpr double kOvalFrameStep = 0.02;

// The game's car records come with the garage, not built here: a plain
// object stands in for the one the race hands its quads.
class OvalLookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    if (className && std::string(className) == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

// Spawners past the Oval's nine, from id 10: rows of four, 6 m apart, behind
// the grid on the east straight.
inline std::string ExtraSpawners(int aiCount) {
  std::ostringstream out;
  for (int id = 10; id <= aiCount + 1; ++id) {
    const int n = id - 10;
    out << "object(\"Spawner\", \"Grid" << id << "\") {\n  int(\"m_SpawnerID\", " << id << ")\n  position(["
        << 7550 + 300 * (n % 4) << ".0, 0, " << 3300 - 600 * (n / 4) << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  return out.str();
}

// `count` fixed boxes of the level (simple objects), a metre across, strewn
// over the whole terrain 15 to 25 m above the ground: nothing rides into
// them, so the race is the same with any number, and only a world that
// meets what lies near its queries keeps its cost.
inline std::string StrewnBoxes(int count) {
  std::ostringstream out;
  uint32_t seed = 12345u;
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int id = 1; id <= count; ++id) {
    const int x = -20000 + next(50000), y = 1500 + next(1000), z = -20000 + next(56000);
    out << "simple(" << id << ", 0, [" << x << ", " << y << ", " << z << "], [" << x + 100 << ", " << y + 100 << ", "
        << z + 100 << "])\n";
  }
  return out.str();
}

// The Oval as the program races it, on its own single-player module and
// level script, with the extra grid spawners and `staticBoxes` strewn boxes.
inline void WriteOval(const std::filesystem::path& maps, int aiCount, int staticBoxes) {
  std::ifstream in(std::string(ZX_BENCH_DATA_DIR) + "/Data/Maps/Oval/Oval.exp");
  std::stringstream text;
  text << in.rdbuf();
  std::string level = text.str();
  level += ExtraSpawners(aiCount);
  if (staticBoxes > 0) {
    const std::string module = "module(\"KelvoModuleSingle\")";
    if (const size_t at = level.find(module); at != std::string::npos) level.insert(at, "!simple(i, i, v3, v3)\n");
    level += StrewnBoxes(staticBoxes);
  }
  std::filesystem::create_directories(maps / "OvalBench");
  std::ofstream(maps / "OvalBench/OvalBench.exp") << level;
  std::ofstream(maps / "OvalBench/OvalBench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"OvalBench\")\nIndex(1)\n"
         "LevelMap(\"Data/Maps/OvalBench/OvalBench.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
}

// A running race of `aiCount` AI quads and the idle player, laps enough that
// nobody finishes while it is measured, on a level of `staticBoxes` more
// fixed boxes. `error` says what went wrong, if so.
class OvalRace {
 public:
  explicit OvalRace(int aiCount, int staticBoxes = 0)
      : dir_(std::filesystem::temp_directory_path() /
             ("zx_ai_oval_bench_" + std::to_string(::getpid()) + "_" + std::to_string(aiCount))),
        source_{"oval", 500, aiCount} {
    WriteOval(dir_ / "data/Data/Maps", aiCount, staticBoxes);
    fs::init(dir_.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source(ZX_BENCH_DATA_DIR, 2);
    fs::add_source((dir_ / "data").string(), 2);
    // The test meshes first, then the game's own on top: each quad is made on
    // its garage body and wears its garage parts, as in the game.
    const std::filesystem::path meshes = dir_ / "meshes";
    std::filesystem::create_directories(meshes);
    for (const char* source : {ZX_BENCH_MESH_DIR, ZX_BENCH_DATA_DIR "/Data/Meshes"}) {
      for (const auto& entry : std::filesystem::directory_iterator(source)) {
        std::filesystem::copy_file(entry.path(), meshes / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    engine::MeshLibrary().SetMeshFolder(meshes.string().c_str());
    SetModuleRaceSource(&source_);
    InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup_;
    engine::FrameLoop().SetStep(kOvalFrameStep);
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    if (game_) game_->Initialize("--wd -level OvalBench", 1, nullptr, 0, 0);
    mode_ = RunToStart();
    if (!mode_ || mode_->GetRacerCount() != aiCount + 1 || !mode_->IsRacing()) {
      error = "the race did not start with " + std::to_string(aiCount + 1) +
              " quads: " + std::to_string(mode_ ? mode_->GetRacerCount() : -1) +
              (mode_ && !mode_->IsRacing() ? " (no GO)" : "");
      return;
    }
    mode_->SetTimeLimit(1.0e9f);
  }
  OvalRace(const OvalRace&) = delete;
  OvalRace& operator=(const OvalRace&) = delete;
  ~OvalRace() { bench::EndBenchGame(game_, dir_); }

  void Frames(int count) { engine::FrameLoop().RunFrames(count, game_); }
  GameModeKelvo* Mode() const { return mode_; }
  int PartMeshes() const {
    int parts = 0;
    for (IRaceModeRacer* racer : mode_->GetRacers()) {
      if (auto* car = dynamic_cast<RaceCar*>(racer)) parts += static_cast<int>(car->m_Parts.size());
    }
    return parts;
  }
  std::string error;
  // Frames stepped from the game's start to the countdown's GO.
  int startFrames = 0;

 private:
  // The program's way in: the loading screen, the level's intro film and its
  // script's countdown, frame after frame until the race runs.
  GameModeKelvo* RunToStart() {
    for (; startFrames < kStartFrameLimit; ++startFrames) {
      GameModeKelvo* mode = CurrentRaceMode();
      if (mode && mode->IsRacing()) return mode;
      engine::FrameLoop().RunFrames(1, game_);
    }
    return CurrentRaceMode();
  }
  // Past this many frames the race will not start.
  static constexpr int kStartFrameLimit = 3000;
  std::filesystem::path dir_;
  BenchRaceSource source_;
  OvalLookup lookup_;
  IGame* game_ = nullptr;
  GameModeKelvo* mode_ = nullptr;
};

}  // namespace bench
