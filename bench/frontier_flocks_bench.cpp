// The Frontier with its flocks and 200 boids shown beside the Frontier
// without a flock, in one process and one run: each is booted as the
// program boots a level, raced to its start, then stepped for the same game
// time at the program's 1/60 s frames. Besides the bundled school by the
// ford and the birds over the hill, schools of fish and a flock of eagles
// wait just behind the grid, where the idle player's nature shows them at
// once. Prints both speeds (game seconds per wall-clock second), their
// ratio, the boids' share of a frame (flagged when the level with its
// flocks falls below 20x real time) and how many boids were shown and how
// many swam or flew. Argument: the game seconds (default 60).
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
#include "games/RoriRUR/Game/World/Flocks/Boids.h"
#include "games/RoriRUR/Game/World/Flocks/Flocks.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

namespace {

constexpr double kSpeedFloor = 20.0;
constexpr const char* kFaunaStart = "// The fauna, placed last";
constexpr const char* kFaunaEnd = "// A keg of the ferryman's";

// Six schools of thirty behind the grid and a flock of eleven eagles over
// them: with the bundled birds, 200 boids shown (the bundled school by the
// ford stays hidden, far from the idle player).
std::string BenchFlocks() {
  std::ostringstream out;
  for (int i = 0; i < 6; ++i) {
    out << "object(\"FishBoidsFlock\", \"BenchSchool" << i << "\") {\n  int(\"m_Population\", 30)\n"
        << "  float(\"m_SpawnRangeMin\", 0)\n  float(\"m_SpawnRangeMax\", 60000)\n  position([" << 29000 + 1200 * i
        << ".0, 100, 4000.0])\n  scale([4, 2, 4])\n}\n";
  }
  out << "object(\"BirdBoidsFlock\", \"BenchEagles\") {\n  int(\"m_Population\", 11)\n"
      << "  float(\"m_SpawnRangeMin\", 0)\n  float(\"m_SpawnRangeMax\", 60000)\n"
      << "  position([32000.0, 4000, 2000.0])\n  scale([30, 8, 30])\n}\n";
  return out.str();
}

// The bundled level's copy without its flocks (the keg by the ford stays).
void StripFauna(const std::filesystem::path& level) {
  std::ifstream in(level);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  const size_t start = body.find(kFaunaStart);
  const size_t end = body.find(kFaunaEnd);
  if (start != std::string::npos && end != std::string::npos && end > start) body.erase(start, end - start);
  // The newer flocks stand at the file's end.
  const size_t newer = body.find("// The newer flocks, placed last");
  if (newer != std::string::npos) body.erase(newer);
  bench::DropDanglingRefs(body);
  in.close();
  std::ofstream(level) << body;
}

struct RunResult {
  double speed = 0.0;
  int flocks = 0;
  int shown = 0;  // boids shown at the end
  int moved = 0;  // of them, those that moved more than 10 cm over the last second
  std::string error;
};

RunResult RunFrontier(bool withFlocks, double seconds) {
  RunResult result;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("zx_frontier_flocks_bench_" + std::to_string(::getpid()) + (withFlocks ? "_flocks" : "_bare"));
  bench::WriteFrontierBench(dir / "data/Data/Maps", withFlocks ? BenchFlocks() : std::string());
  if (!withFlocks) StripFauna(dir / "data/Data/Maps/FrontierBench/FrontierBench.exp");
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const int tail = bench::FrontierBenchRace::FramesOf(1.0);
  const auto start = std::chrono::steady_clock::now();
  race.Frames(frames - tail);
  std::vector<std::pair<IBoid*, vec3>> before;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects()) {
    if (dynamic_cast<BoidsFlock*>(object)) ++result.flocks;
    auto* boid = dynamic_cast<IBoid*>(object);
    if (boid && boid->IsShown()) before.emplace_back(boid, boid->GetPosition());
  }
  race.Frames(tail);
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  for (const auto& [boid, at] : before) {
    if (!boid->IsShown()) continue;
    ++result.shown;
    if ((boid->GetPosition() - at).Length() > 10.0f) ++result.moved;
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
  const RunResult bare = RunFrontier(false, seconds);
  const RunResult flocks = RunFrontier(true, seconds);
  for (const RunResult* run : {&bare, &flocks}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_flocks_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier without flocks: %.1f game s per wall s (%d flocks)\n", bare.speed, bare.flocks);
  std::printf("Frontier with %d flocks:  %.1f game s per wall s (%d boids shown, %d moved in the last second)\n",
              flocks.flocks, flocks.speed, flocks.shown, flocks.moved);
  const double share = 100.0 * (1.0 / flocks.speed - 1.0 / bare.speed) * flocks.speed;
  std::printf("frame cost with the flocks: %.2fx the level's without (boids %.0f%% of a frame)%s\n",
              bare.speed / flocks.speed, share, flocks.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
