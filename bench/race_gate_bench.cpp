// Track gates under load: one racer-testing box checked against twelve
// racers, and a race of twelve racers circling a track with and without four
// such gates, counted as game seconds run per wall-clock second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/Track/Sensors/TrackSensorBox.h"

#include "bench/bench_racer.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr float kCircleRadius = 6000.0f;  // cm
constexpr double kStep = 1.0 / 60.0;

// A racer that circles the centre at its own pace, through the gates.
class GateBenchRacer : public bench::CreepingRacer {
 public:
  GateBenchRacer() : CreepingRacer(1.0e9f, 0.0f) {}
  static CRTTIGameScript<GateBenchRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The position is computed afresh from the angle instead of adding a step to the old one, so a
  // racer stays on the circle however long the benchmark runs. At 0.43 radians a second a lap
  // takes about 14.6 game seconds.
  void OnFrame() override {
    angle += rate * GetTimeDelta();
    SetWorldPosition(vec3(kCircleRadius * std::cos(angle), 0.0f, kCircleRadius * std::sin(angle)));
  }
  std::wstring GetRacerName() const override { return L"gate bench"; }
  bool IsAIRacer() const override { return aiIndex >= 0; }
  // Index 0 starts at 0.5 radians and turns at 0.43 a second, index 11 at 6.0 and 0.76. Twelve
  // racers thus begin half a radian apart within one turn, and their unequal rates keep changing
  // the gaps between them.
  void SetUpRacer(IGSObject*, int, int, int index) override {
    aiIndex = index;
    angle = 0.5f * static_cast<float>(index + 1);
    rate = 0.4f + 0.03f * static_cast<float>(index + 1);
  }
  int aiIndex = -1;
  float angle = 0.0f;
  float rate = 0.4f;
};
CRTTIGameScript<GateBenchRacer> GateBenchRacer::s_RTTI("GateBenchRacer", 0x7E2101, &NoRTTIFields,
                                                       &ControlObject::s_RTTI);

// Puts the bench racer in the place of the car and AI classes asked for by name, and a plain
// GameObject in that of CarInfo; other names, and lookups by id, go to the engine's own table.
class GateBenchLookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    const std::string name = className ? className : "";
    if (name == "RaceCarQuad" || name == "TarskAI") return &GateBenchRacer::s_RTTI;
    if (name == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

// The game booted on a level of twelve racers and `gates` racer-testing boxes
// spread round the circle, the race running; torn down when it goes.
class GateBenchRace {
 public:
  // The level is on disk before the file system starts, and the services, lookup and race source
  // are bound before the game is created and booted from them. The process id in the folder's name
  // keeps two runs at the same time apart.
  explicit GateBenchRace(int gates)
      : dir_(std::filesystem::temp_directory_path() / ("zx_gate_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_ / "data/Data/Maps/Gates");
    std::string level =
        "!module(s)\n!object(s, s)\n!int(s, i)\n!float(s, f)\n!ref(s, s)\n!position(v3)\n!scale(v3)\n"
        "module(\"BrimelModule\") {\n}\nobject(\"act_Wait\", \"Pass\")\n";
    for (int i = 0; i < 13; ++i) {
      level += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " +
               std::to_string(i) + ")\n  position([" + std::to_string(1000 + 10 * i) + ", 0, 1000])\n}\n";
    }
    // Four gates stand a quarter turn apart: Gate0 at (6000, 0, 0), Gate1 at about (0, 0, 6000).
    // With no gates the body never runs, so the division by gates is never by zero.
    for (int i = 0; i < gates; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(gates);
      level += "object(\"sensor_TrackBoxWithAI\", \"Gate" + std::to_string(i) + "\") {\n  position([" +
               std::to_string(kCircleRadius * std::cos(angle)) + ", 0, " +
               std::to_string(kCircleRadius * std::sin(angle)) +
               "])\n  scale([20, 10, 20])\n  float(\"m_Cooldown\", 0)\n  ref(\"cOnEnter\", \"Pass\")\n}\n";
    }
    // The unnamed stream closes at the end of the statement, so the text is flushed to disk before
    // the game loads it.
    std::ofstream(dir_ / "data/Data/Maps/Gates/Gates.exp") << level;
    std::ofstream(dir_ / "data/Data/Maps/Gates/Gates_StartProp.scr")
        << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"Gates\")\nIndex(1)\n"
           "LevelMap(\"Data/Maps/Gates/Gates.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
    fs::init(dir_.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source((dir_ / "data").string(), 2);
    SetModuleRaceSource(&source_);
    InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup_;
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    if (game_) game_->Initialize("--wd -level Gates", 1, nullptr, 0, 0);
    // Sixty frames make one game second. The real-time counter below uses the same kStep, so the
    // two must stay equal.
    engine::FrameLoop().SetStep(kStep);
    engine::FrameLoop().RunFrames(1, game_);
    mode_ = CurrentRaceMode();
    // Leaves the race unstarted; Ready() makes the same test, so callers find out there.
    if (!mode_ || mode_->GetRacerCount() != 12) return;
    mode_->SetTimeLimit(1.0e9f);
    mode_->StartPreparing();
    mode_->NotifyOnPreparingEnd();
    engine::FrameLoop().RunFrames(60, game_);
    mode_->StartRace();
  }
  // The script side is shut down while the race source and lookup still exist, as members die only
  // after this body. The globals are then cleared so they don't point into a dead object, and the
  // file system closes before its folder is deleted.
  ~GateBenchRace() {
    UninitializeGameScript();
    SetModuleRaceSource(nullptr);
    g_pClassLookup = nullptr;
    fs::shutdown();
    std::filesystem::remove_all(dir_);
  }
  bool Ready() const { return mode_ && mode_->GetRacerCount() == 12; }
  void Frame() { engine::FrameLoop().RunFrames(1, game_); }
  // Null if there is no mode or level, or if the named object is missing or of another class.
  sensor_TrackBoxWithAI* Gate(const char* name) const {
    ILevel* level = mode_ ? mode_->GetLevel() : nullptr;
    return level ? dynamic_cast<sensor_TrackBoxWithAI*>(level->GetObjectByName(name)) : nullptr;
  }

 private:
  std::filesystem::path dir_;
  bench::BenchRaceSource source_{"gates", 3, 11};
  GateBenchLookup lookup_;
  IGame* game_ = nullptr;
  GameModeKelvo* mode_ = nullptr;
};

void BM_TrackBoxWithAICheckTwelveRacers(benchmark::State& state) {
  GateBenchRace race(1);
  sensor_TrackBoxWithAI* gate = race.Gate("Gate0");
  if (!race.Ready() || !gate) {
    state.SkipWithError("the race did not start with twelve racers and its gate");
    return;
  }
  // Four seconds on, the racers are spread round the circle; each check
  // tests all twelve.
  for (int i = 0; i < 240; ++i) race.Frame();
  // No frame runs between checks, so the racers stay put and only the box's own work is timed.
  for (auto _ : state) gate->Check();
}
BENCHMARK(BM_TrackBoxWithAICheckTwelveRacers)->Unit(benchmark::kNanosecond);

// Game seconds per wall-clock second of a twelve-racer race, with the given
// number of gates (the rate is taken over wall-clock time).
void BM_RaceRealTimeFactorWithGates(benchmark::State& state) {
  GateBenchRace race(static_cast<int>(state.range(0)));
  if (!race.Ready()) {
    state.SkipWithError("the race did not start with twelve racers");
    return;
  }
  for (auto _ : state) race.Frame();
  // The library multiplies this by the iteration count and divides by the elapsed time: 6,000
  // frames of 1/60 s are 100 game seconds, and done in 2 s they give 50.
  state.counters["realtime_factor"] = benchmark::Counter(kStep, benchmark::Counter::kIsIterationInvariantRate);
}
// UseRealTime makes that elapsed time wall-clock time instead of CPU time. The run with 0 gates is
// the baseline for the run with 4.
BENCHMARK(BM_RaceRealTimeFactorWithGates)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
