// The Frontier with 2,000 placed trees of the nature script and forty of
// them awake as physics trees, beside the bundled Frontier (its twenty-four trees,
// none awake), in one process and one run: each is booted as the program
// boots a level, raced to its start, then stepped for the same game time at
// the program's 1/60 s frames. Every half second of game time the forty are
// kept awake as a blast wave would: woken where they turned back, bent as
// plants, and pushed at the top. Prints both speeds (game seconds per
// wall-clock second), their ratio (flagged when the wooded level falls below
// 20x real time), and how many trees stood and woke. Arguments: the number of
// physics trees (default 40) and the game seconds (default 60).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace {

// The wooded Frontier is to run at least this many times real time.
constexpr double kSpeedFloor = 20.0;
// The bundled level places twenty-four trees; the wooded one adds the rest.
constexpr int kTrees = 2000;
constexpr int kBundledTrees = 24;
// A grid of 44 a row, 4.5 m apart, on the plain north of the town: within
// the view's reach of the start line, out of the track's way and out of the
// reach of the hill's blast and gust.
constexpr int kRow = 44;
constexpr float kSpacing = 450.0f;
constexpr float kGridX = 20000.0f, kGridZ = 40000.0f;
constexpr int kKeepAwakeFrames = 30;
constexpr int kFirstGridId = 5000;

vec3 GridSpot(int i) {
  return vec3(kGridX + kSpacing * static_cast<float>(i % kRow), 0.0f, kGridZ + kSpacing * static_cast<float>(i / kRow));
}

// Pines and oaks in turn, persistent ids from 5000 up.
std::string Trees(int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    const vec3 at = GridSpot(i);
    out << "instance(\"" << (i % 2 ? "frontier_oak.msh" : "frontier_pine.msh") << "\", \"\", " << kFirstGridId + i
        << ", 0, [" << at.x << ", 0, " << at.z << "], [0, 0, 1])\n";
  }
  return out.str();
}


struct RunResult {
  double speed = 0.0;  // game seconds per wall-clock second
  int trees = 0;
  int awake = 0;  // physics trees alive at the end
  int awakeInGrid = 0;  // of them, the added trees'
  std::string error;
};

// The first `count` pines of the grid wake, or stay awake: a tree woken
// (or woken again after it turned back) is bent once as a blast wave bends
// it and then left to settle, as the game's trees are.
void KeepAwake(Nature& nature, ISimpleObjects& objects, int count) {
  for (int i = 0; i < 2 * count; i += 2) {
    const int instance = objects.GetInstanceByPersistentId(kFirstGridId + i);
    if (instance == 0 || !objects.IsInstanceShown(instance)) continue;
    PhysicsTree* tree = nature.ActivateSimpleObject(instance, nullptr);
    if (!tree) continue;
    tree->StartSimulation(true);
    IOdePhysicsBind* bind = tree->HasPhysicsBind() ? tree->OdePhysicsBind() : nullptr;
    if (bind && bind->HasBody(0)) {
      bind->AddBodyImpulseAtPoint(0, vec3(40.0f, 0.0f, 0.0f) * bind->GetMass(),
                                  tree->GetWorldPosition() + vec3(0.0f, 1000.0f, 0.0f));
    }
  }
  // A disturbance near them keeps every one of them awake, as one near a
  // tree does in the game (its rest time starts over).
  for (IGSObject* found : nature.GetLevel()->GetObjectsOfClass(&PhysicsTree::s_RTTI)) {
    auto* tree = dynamic_cast<PhysicsTree*>(found);
    const int id = tree ? tree->GetInitialSourceId() : -1;
    if (id >= kFirstGridId && id < kFirstGridId + 2 * count) tree->SetRestTime(0.0f);
  }
}

// One boot of the level, raced to its start and stepped `seconds` of game time.
RunResult RunFrontier(int trees, int awake, double seconds) {
  RunResult result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_trees_bench_" + std::to_string(::getpid()) + "_" + std::to_string(trees));
  bench::WriteFrontierBench(dir / "data/Data/Maps", Trees(trees));
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  ISimpleObjects* objects = module ? module->GetSimpleObjects() : nullptr;
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  for (int done = 0; done < frames; done += kKeepAwakeFrames) {
    if (nature && objects && awake > 0) KeepAwake(*nature, *objects, awake);
    race.Frames(std::min(kKeepAwakeFrames, frames - done));
  }
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  result.trees = nature ? nature->CountTreeInstances() : 0;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjectsOfClass(&PhysicsTree::s_RTTI)) {
    auto* tree = dynamic_cast<PhysicsTree*>(object);
    ++result.awake;
    result.awakeInGrid += tree && tree->GetInitialSourceId() >= kFirstGridId ? 1 : 0;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int awake = argc > 1 ? std::atoi(argv[1]) : 40;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
  if (awake < 0 || awake > 160 || !(seconds > 0.0)) {
    std::fprintf(stderr, "usage: %s [physics trees 0..160] [game seconds]\n", argv[0]);
    return 2;
  }
  const RunResult bare = RunFrontier(0, 0, seconds);
  const RunResult wooded = RunFrontier(kTrees - kBundledTrees, awake, seconds);
  for (const RunResult* run : {&bare, &wooded}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_trees_bench: %s\n", run->error.c_str());
    return 1;
  }
  // Both levels keep the hill's blast and gust: their trees count in both.
  std::printf("Frontier as bundled, %d trees: %.1f game s per wall s (%d physics trees after %.0f s)\n", bare.trees,
              bare.speed, bare.awake, seconds);
  std::printf("Frontier wooded, %d trees: %.1f game s per wall s (%d physics trees after %.0f s, %d kept awake)\n",
              wooded.trees, wooded.speed, wooded.awake, seconds, wooded.awakeInGrid);
  std::printf("frame cost with the trees: %.2fx the bundled level's%s\n", bare.speed / wooded.speed,
              wooded.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
