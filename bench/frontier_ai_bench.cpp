// The Frontier with forty more AI bodies each running a walk, turn and wait
// loop between two points 20 m apart, queued on its brain as a scenario
// queues it, beside the bundled Frontier (its six townspeople only), in
// one process and one run: each is booted as the program boots a
// level, raced to its start, then stepped for the same game time at the
// program's 1/60 s frames. Prints both speeds (game seconds per wall-clock
// second), their ratio, the walkers' share of a frame (flagged when the
// walked level falls below 20x real time), and how many bodies walked. Arguments: the number of
// walkers (default 40) and the game seconds (default 60).
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_racer.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

constexpr double kFrameStep = 1.0 / 60.0;
constexpr int kStartFrameLimit = 6000;
// The Frontier with its walkers is to run at least this many times real time.
constexpr double kSpeedFloor = 20.0;

class FrontierLookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    if (className && std::string(className) == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

// Walkers in rows of ten on the open ground west of the town; each walks
// from where it stands to a point 20 m north and back.
std::string Walkers(int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    const int x = 14000 + 300 * (i % 10);
    const int z = 20000 + 3000 * (i / 10);
    out << "object(\"NewAI\", \"BenchWalker" << i << "\") {\n  text(\"m_sMeshName\", \"frontier_townsman.msh\")\n"
        << "  text(\"m_sSkinName\", \"duster\")\n  bool(\"bDisappearOnStart\", 0)\n  position([" << x << ".0, 0, "
        << z << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  return out.str();
}

// The bundled Frontier under another name, with `walkers` more bodies.
void WriteFrontier(const std::filesystem::path& maps, int walkers) {
  const std::filesystem::path source = std::string(ZX_BENCH_DATA_DIR) + "/Data/Maps/Frontier";
  const std::filesystem::path target = maps / "FrontierBench";
  std::filesystem::create_directories(target);
  for (const auto& entry : std::filesystem::directory_iterator(source))
    std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(source / "Frontier.exp");
  std::stringstream text;
  text << in.rdbuf();
  std::string level = text.str();
  level += Walkers(walkers);
  std::ofstream(target / "FrontierBench.exp") << level;
  std::ofstream(target / "FrontierBench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"FrontierBench\")\nIndex(4)\n"
         "LevelMap(\"Data/Maps/FrontierBench/FrontierBench.exp\") {\n  MapId(4)\n  SubmapId(0)\n}\n";
}

// One bench walker's loop: walk to the far point, turn back toward the
// other, wait two seconds; queued again each time the brain runs dry.
struct Walker {
  NewAI* body = nullptr;
  AIController* brain = nullptr;
  vec3 here;
  vec3 there;
  int loops = 0;
  bool waited = false;
};

constexpr float kLegLength = 2000.0f;
constexpr float kWaitSeconds = 2.0f;
constexpr int kWalkMotion = 4;  // _WALK

void QueueLoop(Walker& walker) {
  walker.body->RequestedMotion().type = kWalkMotion;
  walker.brain->AppendTask(new TaskGoToPos(vec3(), vec3(), walker.there, 0.0f, 100.0f, false, true, true, false, true));
  walker.brain->AppendTask(new TaskTurnAtPos(walker.here, 180.0f, false));
  walker.brain->AppendTask(new TaskWait(kWaitSeconds, 0, 0.2f));
  walker.brain->PerformNextTask();
  std::swap(walker.here, walker.there);
  ++walker.loops;
}

std::vector<Walker> BenchWalkers() {
  std::vector<Walker> walkers;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects()) {
    auto* body = dynamic_cast<NewAI*>(object);
    if (!body || std::strncmp(body->GetName(), "BenchWalker", 11) != 0) continue;
    auto* brain = dynamic_cast<AIController*>(body->GetAIControllerObject());
    if (!brain) continue;
    const vec3 start = body->GetWorldPosition();
    walkers.push_back({body, brain, start, start + vec3(0.0f, 0.0f, kLegLength)});
  }
  return walkers;
}

// Steps FRAMES frames, queueing each walker's loop again whenever its brain
// has nothing left to do.
void RunWalking(int frames, IGame* game, std::vector<Walker>& walkers) {
  for (int frame = 0; frame < frames; ++frame) {
    for (Walker& walker : walkers) {
      Task* current = walker.brain->GetCurrentTask();
      if (dynamic_cast<TaskWait*>(current)) walker.waited = true;
      if (!current && walker.brain->GetTasks().Size() == 0) QueueLoop(walker);
    }
    engine::FrameLoop().RunFrames(1, game);
  }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct RunResult {
  double speed = 0.0;  // game seconds per wall-clock second
  int bodies = 0;
  int walked = 0;
  int loops = 0;   // walk-turn-wait loops the walkers began
  int waited = 0;  // walkers that came to their wait
  std::string error;
};

// One boot of the level, raced to its start and stepped `seconds` of game time.
RunResult RunFrontier(int walkers, double seconds) {
  RunResult result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_ai_bench_" + std::to_string(::getpid()) + "_" + std::to_string(walkers));
  WriteFrontier(dir / "data/Data/Maps", walkers);
  fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source(ZX_BENCH_DATA_DIR, 2);
  fs::add_source((dir / "data").string(), 2);
  engine::MeshLibrary().SetMeshFolder(ZX_BENCH_DATA_DIR "/Data/Meshes");
  bench::BenchRaceSource source{"frontier", 500, 8};
  SetModuleRaceSource(&source);
  FrontierLookup lookup;
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &lookup;
  engine::FrameLoop().SetStep(kFrameStep);
  IGame* game = CreateGame("KelvoGame", nullptr, 1, "");
  if (game) game->Initialize("--wd -level FrontierBench", 1, nullptr, 0, 0);
  GameModeKelvo* mode = nullptr;
  for (int frame = 0; frame < kStartFrameLimit && !(mode && mode->IsRacing()); ++frame) {
    engine::FrameLoop().RunFrames(1, game);
    mode = CurrentRaceMode();
  }
  if (!mode || !mode->IsRacing()) {
    result.error = "the Frontier's race did not start";
  } else {
    mode->SetTimeLimit(1.0e9f);
    std::vector<vec3> starts;
    std::vector<NewAI*> bodies;
    for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
      if (auto* ai = dynamic_cast<NewAI*>(object)) bodies.push_back(ai), starts.push_back(ai->GetWorldPosition());
    std::vector<Walker> walkers = BenchWalkers();
    const int frames = static_cast<int>(seconds / kFrameStep + 0.5);
    const auto start = std::chrono::steady_clock::now();
    RunWalking(frames, game, walkers);
    result.speed = frames * kFrameStep / SecondsSince(start);
    for (const Walker& walker : walkers) {
      result.loops += walker.loops;
      result.waited += walker.waited ? 1 : 0;
    }
    result.bodies = static_cast<int>(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i)
      if (vec3::DistanceXZ(bodies[i]->GetWorldPosition(), starts[i]) > 100.0f) ++result.walked;
  }
  if (game) game->OnDestroy();
  UninitializeGameScript();
  SetModuleRaceSource(nullptr);
  // The next boot starts from nothing, as a new process would.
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
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int walkers = argc > 1 ? std::atoi(argv[1]) : 40;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
  if (walkers < 0 || walkers > 400 || !(seconds > 0.0)) {
    std::fprintf(stderr, "usage: %s [walkers 0..400] [game seconds]\n", argv[0]);
    return 2;
  }
  const RunResult bare = RunFrontier(0, seconds);
  const RunResult people = RunFrontier(walkers, seconds);
  for (const RunResult* run : {&bare, &people}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_ai_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled, %d AI bodies: %.1f game s per wall s (%d walked over %.0f s)\n", bare.bodies,
              bare.speed, bare.walked, seconds);
  std::printf("Frontier with %d more walking:   %.1f game s per wall s (%d of %d walked over %.0f s, %d walk-turn-wait "
              "loops begun, %d waited)\n",
              walkers, people.speed, people.walked, people.bodies, seconds, people.loops, people.waited);
  // The walkers' share of a frame: their own cost over the whole frame's.
  const double share = 100.0 * (1.0 / people.speed - 1.0 / bare.speed) * people.speed;
  std::printf("frame cost with the walkers: %.2fx the bundled level's (walkers %.0f%% of a frame)%s\n",
              bare.speed / people.speed, share, people.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
