// Three shoals of a hundred fish of the newer flock beside the Frontier
// without a flock, in one process: the bare level, the shoals steered on
// their worker threads, and the same shoals steered on the main thread (the
// stand-in refusing the workers' events). Each is booted as the program
// boots a level, raced to its start, then stepped for the same game time at
// the program's 1/60 s frames. Prints each run's speed (game seconds per
// wall second), the main thread's time in a frame that the shoals add in
// either way (flagged when a run with them falls below 20x real time), and
// how many fish swam in the last second. Argument: the game seconds
// (default 60).
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/World/Flocks/NewBoidsFlock.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/os/auto_reset_event.h"

namespace {

constexpr double kSpeedFloor = 20.0;
constexpr const char* kFaunaStart = "// The fauna, placed last";
constexpr const char* kFaunaEnd = "// A keg of the ferryman's";
constexpr const char* kNewFlocksStart = "// The newer flocks, placed last";

// Three shoals of a hundred by the grid.
std::string BenchShoals() {
  std::ostringstream out;
  for (int i = 0; i < 3; ++i) {
    out << "object(\"NewBoidsFlockFishes\", \"BenchShoal" << i << "\") {\n"
        << "  text(\"EditorMeshName\", \"FlockBox.msh\")\n  int(\"m_Population\", 100)\n  position(["
        << 29000 + 2000 * i << ".0, 200, 4000.0])\n  scale([8, 2, 8])\n}\n";
  }
  return out.str();
}

// The bundled level's copy without any flock of either kind.
void StripFlocks(const std::filesystem::path& level) {
  std::ifstream in(level);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  in.close();
  const size_t start = body.find(kFaunaStart);
  const size_t end = body.find(kFaunaEnd);
  if (start != std::string::npos && end != std::string::npos && end > start) body.erase(start, end - start);
  // The bundled newer flocks end the level's file, before the shoals appended to it.
  const size_t newer = body.find(kNewFlocksStart);
  if (newer != std::string::npos) body.erase(newer, body.find("object(\"NewBoidsFlockFishes\", \"BenchShoal", newer) - newer);
  bench::DropDanglingRefs(body);
  std::ofstream(level) << body;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct RunResult {
  double speed = 0.0;
  double mainPerFrame = 0.0;  // wall seconds of the main thread per frame
  int flocks = 0, workers = 0, fish = 0, moved = 0;
  std::string error;
};

RunResult RunFrontier(const char* tag, bool withShoals, double seconds) {
  RunResult result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_new_flocks_bench_" + std::to_string(::getpid()) + "_" + tag);
  bench::WriteFrontierBench(dir / "data/Data/Maps", withShoals ? BenchShoals() : std::string());
  StripFlocks(dir / "data/Data/Maps/FrontierBench/FrontierBench.exp");
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const int tail = bench::FrontierBenchRace::FramesOf(1.0);
  const auto start = std::chrono::steady_clock::now();
  race.Frames(frames - tail);
  std::vector<std::pair<NewBoidsFlock*, std::vector<vec3>>> before;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects()) {
    auto* flock = dynamic_cast<NewBoidsFlock*>(object);
    if (!flock) continue;
    ++result.flocks;
    result.workers += flock->HasWorker() ? 1 : 0;
    std::vector<vec3> at;
    for (const BoidBrain& brain : flock->GetBrains()) at.push_back(brain.body ? brain.body->GetBodyPosition() : vec3());
    before.emplace_back(flock, at);
  }
  race.Frames(tail);
  const double wall = bench::SecondsSince(start);
  result.speed = frames * bench::kFrontierFrameStep / wall;
  result.mainPerFrame = wall / frames;
  for (const auto& [flock, at] : before) {
    for (size_t i = 0; i < flock->GetBrains().size() && i < at.size(); ++i) {
      IBoidBody* body = flock->GetBrains()[i].body;
      if (!body) continue;
      ++result.fish;
      if ((body->GetBodyPosition() - at[i]).Length() > 10.0f) ++result.moved;
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  if (!(seconds > 1.0)) {
    std::fprintf(stderr, "usage: %s [game seconds above 1]\n", argv[0]);
    return 2;
  }
  (void)ThreadSeconds;
  const RunResult bare = RunFrontier("bare", false, seconds);
  const RunResult threaded = RunFrontier("threaded", true, seconds);
  os::SetAutoResetEventsRefused(true);
  const RunResult synchronous = RunFrontier("synchronous", true, seconds);
  os::SetAutoResetEventsRefused(false);
  for (const RunResult* run : {&bare, &threaded, &synchronous}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_new_flocks_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier without flocks: %.1f game s per wall s (%d flocks)\n", bare.speed, bare.flocks);
  for (const auto& [name, run] : {std::pair<const char*, const RunResult*>{"threaded", &threaded},
                                  std::pair<const char*, const RunResult*>{"synchronous", &synchronous}}) {
    std::printf("Frontier with %d shoals %s: %.1f game s per wall s (%d workers, %d fish, %d moved in the last second)"
                " main thread +%.3f ms a frame%s\n",
                run->flocks, name, run->speed, run->workers, run->fish, run->moved,
                1000.0 * (run->mainPerFrame - bare.mainPerFrame), run->speed >= kSpeedFloor ? "" : "  BELOW 20x");
  }
  std::printf("threaded shoals cost the main thread %.0f%% of what the synchronous ones cost\n",
              synchronous.mainPerFrame > bare.mainPerFrame
                  ? 100.0 * (threaded.mainPerFrame - bare.mainPerFrame) / (synchronous.mainPerFrame - bare.mainPerFrame)
                  : 0.0);
  return 0;
}
