// The Frontier with forty more AI bodies each running a walk, turn and wait
// loop between two points 20 m apart, queued on its brain as a scenario
// queues it, beside the bundled Frontier (its six townspeople only), in
// one process and one run, and again with the forty as human bodies: each is booted as the program boots a
// level, raced to its start, then stepped for the same game time at the
// program's 1/60 s frames. Prints both speeds (game seconds per wall-clock
// second), their ratio, the walkers' share of a frame (flagged when the
// walked level falls below 20x real time), and how many bodies walked. Arguments: the number of
// walkers (default 40) and the game seconds (default 60). With "humans"
// first it runs the human AIs' bench instead (frontier_ai_humans_bench.h),
// the game seconds (default 60) after it; with "guards" first, the guards'
// bench (frontier_guards_bench.h), the guards (default 40) and the game
// seconds (default 60) after it; with "yards" first, the shooting yards'
// bench (frontier_yard_bench.h), the yards (default 20) and the game seconds
// (default 60) after it. The bundled run also says how many of its wagons
// drove.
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

#include "bench/frontier_ai_humans_bench.h"
#include "bench/frontier_guards_bench.h"
#include "bench/frontier_yard_bench.h"
#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Vehicles/Spline/Wagon.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

namespace {

// The Frontier with its walkers is to run at least this many times real time.
constexpr double kSpeedFloor = 20.0;

// Walkers in rows of ten on the open ground west of the town; each walks
// from where it stands to a point 20 m north and back. Human walkers have the
// human body: its animation set, its walk clips with their steps, its head
// and eyes.
std::string Walkers(int count, bool human) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    const int x = 14000 + 300 * (i % 10);
    const int z = 20000 + 3000 * (i / 10);
    out << "object(\"" << (human ? "NewAIHuman" : "NewAI") << "\", \"BenchWalker" << i << "\") {\n"
        << "  text(\"m_sMeshName\", \"" << (human ? "frontier_human.msh" : "frontier_townsman.msh") << "\")\n"
        << "  text(\"m_sSkinName\", \"" << (human ? "store" : "duster") << "\")\n"
        << "  bool(\"bDisappearOnStart\", 0)\n  position([" << x << ".0, 0, " << z << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  return out.str();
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
  walker.body->RequestedMotion().SpeedKind = kWalkMotion;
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
void RunWalking(int frames, bench::FrontierBenchRace& race, std::vector<Walker>& walkers) {
  for (int frame = 0; frame < frames; ++frame) {
    for (Walker& walker : walkers) {
      Task* current = walker.brain->GetCurrentTask();
      if (dynamic_cast<TaskWait*>(current)) walker.waited = true;
      if (!current && walker.brain->GetTasks().Size() == 0) QueueLoop(walker);
    }
    race.Frames(1);
  }
}

struct RunResult {
  double speed = 0.0;  // game seconds per wall-clock second
  int bodies = 0;
  int walked = 0;
  int loops = 0;   // walk-turn-wait loops the walkers began
  int waited = 0;  // walkers that came to their wait
  int wagons = 0;
  int wagonsDrove = 0;  // wagons more than 1 m from where they stood
  std::string error;
};

// One boot of the level, raced to its start and stepped `seconds` of game time.
RunResult RunFrontier(int walkers, double seconds, bool human) {
  RunResult result;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_frontier_ai_bench_" + std::to_string(::getpid()) + "_" +
                                                std::to_string(walkers) + (human ? "h" : ""));
  bench::WriteFrontierBench(dir / "data/Data/Maps", Walkers(walkers, human));
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  std::vector<vec3> starts;
  std::vector<NewAI*> bodies;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
    if (auto* ai = dynamic_cast<NewAI*>(object)) bodies.push_back(ai), starts.push_back(ai->GetWorldPosition());
  std::vector<vec3> wagonStarts;
  std::vector<Wagon*> wagons;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
    if (auto* wagon = dynamic_cast<Wagon*>(object)) wagons.push_back(wagon), wagonStarts.push_back(wagon->GetWorldPosition());
  std::vector<Walker> loops = BenchWalkers();
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  RunWalking(frames, race, loops);
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  for (const Walker& walker : loops) {
    result.loops += walker.loops;
    result.waited += walker.waited ? 1 : 0;
  }
  result.bodies = static_cast<int>(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i)
    if (vec3::DistanceXZ(bodies[i]->GetWorldPosition(), starts[i]) > 100.0f) ++result.walked;
  result.wagons = static_cast<int>(wagons.size());
  for (size_t i = 0; i < wagons.size(); ++i)
    if (vec3::DistanceXZ(wagons[i]->GetWorldPosition(), wagonStarts[i]) > 100.0f) ++result.wagonsDrove;
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "humans") == 0) {
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    if (!(seconds > 0.0)) {
      std::fprintf(stderr, "usage: %s humans [game seconds]\n", argv[0]);
      return 2;
    }
    return bench_humans::RunHumansBench(seconds);
  }
  if (argc > 1 && std::strcmp(argv[1], "guards") == 0) {
    const int guards = argc > 2 ? std::atoi(argv[2]) : 40;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 60.0;
    if (guards < 0 || guards > 400 || !(seconds > 0.0)) {
      std::fprintf(stderr, "usage: %s guards [guards 0..400] [game seconds]\n", argv[0]);
      return 2;
    }
    return bench_guards::RunGuardsBench(guards, seconds);
  }
  if (argc > 1 && std::strcmp(argv[1], "yards") == 0) {
    const int yards = argc > 2 ? std::atoi(argv[2]) : 20;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 60.0;
    if (yards < 0 || yards > 200 || !(seconds > 0.0)) {
      std::fprintf(stderr, "usage: %s yards [yards 0..200] [game seconds]\n", argv[0]);
      return 2;
    }
    return bench_yards::RunYardsBench(yards, seconds);
  }
  const int walkers = argc > 1 ? std::atoi(argv[1]) : 40;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
  if (walkers < 0 || walkers > 400 || !(seconds > 0.0)) {
    std::fprintf(stderr, "usage: %s [walkers 0..400] [game seconds]\n", argv[0]);
    return 2;
  }
  const RunResult bare = RunFrontier(0, seconds, false);
  const RunResult people = RunFrontier(walkers, seconds, false);
  const RunResult humans = RunFrontier(walkers, seconds, true);
  for (const RunResult* run : {&bare, &people, &humans}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_ai_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled, %d AI bodies: %.1f game s per wall s (%d walked over %.0f s)\n", bare.bodies,
              bare.speed, bare.walked, seconds);
  std::printf("its wagons: %d, %d drove over %.0f s\n", bare.wagons, bare.wagonsDrove, seconds);
  std::printf("Frontier with %d more walking:   %.1f game s per wall s (%d of %d walked over %.0f s, %d walk-turn-wait "
              "loops begun, %d waited)\n",
              walkers, people.speed, people.walked, people.bodies, seconds, people.loops, people.waited);
  // The walkers' share of a frame: their own cost over the whole frame's.
  const double share = 100.0 * (1.0 / people.speed - 1.0 / bare.speed) * people.speed;
  std::printf("frame cost with the walkers: %.2fx the bundled level's (walkers %.0f%% of a frame)%s\n",
              bare.speed / people.speed, share, people.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  std::printf("Frontier with %d more humans walking: %.1f game s per wall s (%d of %d walked over %.0f s, %d "
              "walk-turn-wait loops begun, %d waited)\n",
              walkers, humans.speed, humans.walked, humans.bodies, seconds, humans.loops, humans.waited);
  const double humanShare = 100.0 * (1.0 / humans.speed - 1.0 / bare.speed) * humans.speed;
  std::printf("frame cost with the humans: %.2fx the bundled level's (humans %.0f%% of a frame)%s\n",
              bare.speed / humans.speed, humanShare, humans.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
