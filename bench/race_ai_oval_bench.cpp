// Eight AI riders on real quads racing the bundled Oval: the game booted
// through the engine, the quads made by the race by class name and run on
// the physics at its 0.02 s step. Every iteration is one 0.02 s frame; the
// figure that counts is simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/RaceCar/RaceCar.h"

#include "bench/bench_racer.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr double kFrameStep = 0.02;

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

// The Oval's objects on the framework's plain level module, which needs no
// menu to start it.
void WriteOval(const std::filesystem::path& maps) {
  std::ifstream in(std::string(ZX_BENCH_DATA_DIR) + "/Data/Maps/Oval/Oval.exp");
  std::stringstream text;
  text << in.rdbuf();
  std::string level = text.str();
  const std::string single = "module(\"KelvoModuleSingle\")";
  if (const size_t at = level.find(single); at != std::string::npos) {
    level.replace(at, single.size(), "module(\"BrimelModule\") {\n}");
  }
  std::filesystem::create_directories(maps / "OvalBench");
  std::ofstream(maps / "OvalBench/OvalBench.exp") << level;
  std::ofstream(maps / "OvalBench/OvalBench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"OvalBench\")\nIndex(1)\n"
         "LevelMap(\"Data/Maps/OvalBench/OvalBench.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
}

void BM_OvalEightAIQuads(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_ai_oval_bench_" + std::to_string(::getpid()));
  WriteOval(dir / "data/Data/Maps");
  fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source(ZX_BENCH_DATA_DIR, 2);
  fs::add_source((dir / "data").string(), 2);
  // The test meshes first, then the game's own on top: each quad is made on
  // its garage body and wears its garage parts, as in the game.
  const std::filesystem::path meshes = dir / "meshes";
  std::filesystem::create_directories(meshes);
  for (const char* source : {ZX_BENCH_MESH_DIR, ZX_BENCH_DATA_DIR "/Data/Meshes"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      std::filesystem::copy_file(entry.path(), meshes / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  engine::MeshLibrary().SetMeshFolder(meshes.string().c_str());
  // Laps enough that nobody finishes while the bench runs.
  bench::BenchRaceSource source{"oval", 500, 8};
  SetModuleRaceSource(&source);
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  OvalLookup lookup;
  g_pClassLookup = &lookup;
  engine::FrameLoop().SetStep(kFrameStep);
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (game) game->Initialize("--wd -level OvalBench", 1, nullptr, 0, 0);
  engine::FrameLoop().RunFrames(1, game);
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || mode->GetRacerCount() != 9) {
    state.SkipWithError(("the race did not start with nine quads: " + std::to_string(mode ? mode->GetRacerCount() : -1)).c_str());
  } else {
    mode->SetTimeLimit(1.0e9f);
    mode->StartPreparing();
    mode->NotifyOnPreparingEnd();
    engine::FrameLoop().RunFrames(60, game);
    mode->StartRace();
    for (auto _ : state) engine::FrameLoop().RunFrames(1, game);
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameStep, benchmark::Counter::kIsRate);
    state.counters["racers"] = static_cast<double>(mode->GetRacerCount());
    double parts = 0.0;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* car = dynamic_cast<RaceCar*>(racer)) parts += static_cast<double>(car->m_Parts.size());
    }
    state.counters["part_meshes"] = parts;
  }
  UninitializeGameScript();
  SetModuleRaceSource(nullptr);
  g_pClassLookup = nullptr;
  fs::shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OvalEightAIQuads)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(15000);

}  // namespace
