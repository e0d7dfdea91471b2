// The nature's share of a race frame: twelve racers on a level of our own
// with 2,000 placed trees the nature script knows (the bundled pines and
// oaks). Every iteration is one engine frame, timed on its own, beside the
// nature's frame update and post-update called once more and timed apart:
// "frame_ns" and "nature_ns" side by side, "nature_pct" the share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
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

class NatureBenchRacer : public bench::CreepingRacer {
 public:
  NatureBenchRacer() : CreepingRacer(300000.0f, 100000.0f) {}
  static CRTTIGameScript<NatureBenchRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsAIRacer() const override { return aiIndex >= 0; }
  // The remainder spreads the speeds without putting them in index order: index 0 gets 50 + 7 * 3
  // = 71, index 1 gets 106, index 2 gets 64. As 5 and 11 share no factor, indices 0 to 10 all
  // differ, between 50 and 120, and index 11 repeats the speed of index 0.
  void SetUpRacer(IGSObject*, int, int, int index) override {
    aiIndex = index;
    speed = 50.0f + 7.0f * static_cast<float>((index * 5 + 3) % 11);
  }
  int aiIndex = -1;
};
CRTTIGameScript<NatureBenchRacer> NatureBenchRacer::s_RTTI("NatureBenchRacer", 0x7E2021, &NoRTTIFields,
                                                           &ControlObject::s_RTTI);

class NatureBenchLookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    // A std::string can't be built from a null pointer, so null is compared as an empty name,
    // matches neither branch below and is passed on unchanged.
    const std::string name = className ? className : "";
    if (name == "RaceCarQuad" || name == "TarskAI") return &NatureBenchRacer::s_RTTI;
    if (name == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

// Twelve racers' spawners, the forest preset and `trees` instances on a
// grid, pines and oaks in turn.
std::string BenchLevel(int trees) {
  // The lines that begin with an exclamation mark give the argument types of the commands used
  // further down, so a command added to the level needs its own such line here.
  std::string level =
      "!module(s)\n!object(s, s)\n!int(s, i)\n!ref(s, s)\n!position(v3)\n!instance(s, s, i, i, v3, v3)\n"
      "module(\"BrimelModule\") {\n  ref(\"cNatureParams\", \"Forest\")\n}\nobject(\"NatureParamsForrest\", \"Forest\")\n";
  for (int i = 0; i < 13; ++i) {
    level += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " + std::to_string(i) +
             ")\n  position([" + std::to_string(1000 + 10 * i) + ", 0, 1000])\n}\n";
  }
  // Rows hold 80 trees, 1000 units apart: tree 0 stands at (-40000, 0, 5000), tree 79 at x 39000,
  // and tree 80 starts the next row at z 6000. With 2,000 trees that makes 25 full rows, the last
  // at z 29000. Even numbers are pines, and because a row's length is even, each column holds one
  // kind.
  for (int i = 0; i < trees; ++i) {
    level += std::string("instance(\"") + (i % 2 ? "frontier_oak.msh" : "frontier_pine.msh") + "\", \"\", " +
             std::to_string(1000 + i) + ", 0, [" + std::to_string(-40000 + 1000 * (i % 80)) + ", 0, " +
             std::to_string(5000 + 1000 * (i / 80)) + "], [0, 0, 1])\n";
  }
  return level;
}

// The game booted once for the process: the benchmark library calls the
// function more than once, and the game is made to boot once per process.
struct NatureBenchWorld {
  // Follows a fixed order: write the files, mount them, bind the services, boot, run one frame,
  // then look up the mode and the nature. Each check that fails leaves ready false instead of
  // throwing, and the benchmark reports it.
  explicit NatureBenchWorld(int trees) {
    dir = std::filesystem::temp_directory_path() / ("zx_nature_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data/Data/Maps/Bench");
    std::ofstream(dir / "data/Data/Maps/Bench/Bench.exp") << BenchLevel(trees);
    std::ofstream(dir / "data/Data/Maps/Bench/Bench_StartProp.scr")
        << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"Bench\")\nIndex(1)\n"
           "LevelMap(\"Data/Maps/Bench/Bench.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
    // Overwriting matters when a folder left by an earlier process with the same id is still
    // there: without the option the copy would throw on the existing file.
    std::filesystem::copy_file(ZX_BENCH_DATA_DIR "/Nature.scr", dir / "data/Nature.scr",
                               std::filesystem::copy_options::overwrite_existing);
    fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source((dir / "data").string(), 2);
    SetModuleRaceSource(&source);
    InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup;
    game = CreateGame("KelvoGame", nullptr, 1, "");
    if (game) game->Initialize("--wd -level Bench", 1, nullptr, 0, 0);
    engine::FrameLoop().RunFrames(1, game);
    mode = CurrentRaceMode();
    auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
    nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
    // The tree count must match exactly. If the nature took up only some of the instances, its
    // share would be measured on a smaller forest than the one reported.
    if (!mode || mode->GetRacerCount() != 12 || !nature || nature->CountTreeInstances() != trees) return;
    // A limit this large keeps the race from timing out, however many iterations the library asks
    // for.
    mode->SetTimeLimit(1.0e9f);
    mode->StartPreparing();
    mode->NotifyOnPreparingEnd();
    engine::FrameLoop().RunFrames(60, game);
    mode->StartRace();
    // Set last, so true means that every check passed and the race was started.
    ready = true;
  }
  ~NatureBenchWorld() { std::filesystem::remove_all(dir); }

  std::filesystem::path dir;
  // The source and the lookup are members because their addresses are handed to the engine, which
  // needs them for as long as the game runs.
  bench::BenchRaceSource source{"bench", 3, 11};
  NatureBenchLookup lookup;
  IGame* game = nullptr;
  GameModeKelvo* mode = nullptr;
  Nature* nature = nullptr;
  bool ready = false;
};

constexpr int kBenchTrees = 2000;

void BM_RaceFrameNature(benchmark::State& state) {
  // Built on the first call and kept until the process exits, so later calls carry on with the
  // same race where the previous one left it.
  static NatureBenchWorld world(kBenchTrees);
  if (!world.ready) {
    state.SkipWithError("the race did not start with twelve racers and its trees");
    return;
  }
  double natureSeconds = 0.0;
  double frameSeconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::FrameLoop().RunFrames(1, world.game);
    const auto framed = std::chrono::steady_clock::now();
    // The nature's part once more, as the module runs it each frame.
    world.nature->OnFrame();
    world.nature->OnPostUpdate();
    const auto end = std::chrono::steady_clock::now();
    // The frame already contains the nature's regular run, so the extra pass is kept out of
    // frameSeconds and serves only as the measure of that part. The library's own time per
    // iteration covers both; read frame_ns for the frame alone.
    frameSeconds += std::chrono::duration<double>(framed - start).count();
    natureSeconds += std::chrono::duration<double>(end - framed).count();
  }
  state.counters["trees"] = world.nature->CountTreeInstances();
  state.counters["frame_ns"] = 1.0e9 * frameSeconds / static_cast<double>(state.iterations());
  state.counters["nature_ns"] = 1.0e9 * natureSeconds / static_cast<double>(state.iterations());
  // With 2.0 s of frames and 0.1 s of nature the share is 5 percent. The test avoids dividing by
  // zero when no time was counted.
  state.counters["nature_pct"] = frameSeconds > 0.0 ? 100.0 * natureSeconds / frameSeconds : 0.0;
}
BENCHMARK(BM_RaceFrameNature)->Unit(benchmark::kNanosecond);

}  // namespace
