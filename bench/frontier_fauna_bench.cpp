// The Frontier with a herd and a flight of eagles: twenty cows more in the
// paddock, every one sent along the paddock path at a walk, and five eagles
// more on the hill's loop, beside the bundled Frontier as it is, in one
// process and one run. Each is booted as the program boots a level, raced to
// its start, then stepped for the same game time at the program's 1/60 s
// frames. Prints both speeds (game seconds per wall-clock second), their
// ratio (flagged when the busy level falls below 20x real time), and how many
// cows walked and eagles flew. Argument: the game seconds (default 60).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/World/Fauna/Cow.h"
#include "games/RoriRUR/Game/World/Fauna/Eagle.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"

namespace {

constexpr double kFaunaSpeedFloor = 20.0;
constexpr int kFaunaCows = 20;
constexpr int kFaunaEagles = 5;
constexpr int kFaunaCheckFrames = 15;

// Four rows of five cows by the corral, each with the paddock gate as its
// first waypoint and set to walk there; five eagles spread west of the hill,
// each flying the loop from where it starts.
std::string FaunaObjects() {
  std::ostringstream out;
  for (int i = 0; i < kFaunaCows; ++i) {
    out << "object(\"Cow\", \"BenchCow" << i << "\") {\n  parent(\"Animals\")\n  text(\"m_sMeshName\", \"Cow.msh\")\n"
        << "  bool(\"m_DisappearOnStart\", 0)\n  enum(\"m_WalkType\", \"Cow::CowWalking\")\n"
        << "  ref(\"m_CurrentWayPoint\", \"PaddockGate\")\n  position([" << 22000 + (i % 5) * 300 << ".0, 0, "
        << 30400 + (i / 5) * 300 << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  for (int i = 0; i < kFaunaEagles; ++i) {
    out << "object(\"Eagle\", \"BenchEagle" << i << "\") {\n  parent(\"Animals\")\n  text(\"m_sMeshName\", \"Eagle.msh\")\n"
        << "  ref(\"cWaypoint\", \"EagleLoopNorth\")\n  position([" << 37000 + i * 400 << ".0, 3600, "
        << 26000 + i * 1000 << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  return out.str();
}

struct FaunaRun {
  double speed = 0.0;
  int walking = 0;  // most cows on the move at once
  int flying = 0;   // most eagles in flight at once
  std::string error;
};

FaunaRun RunFrontier(bool busy, double seconds) {
  FaunaRun result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_fauna_bench_" + std::to_string(::getpid()) + (busy ? "_busy" : "_bare"));
  bench::WriteFrontierBench(dir / "data/Data/Maps", busy ? FaunaObjects() : "");
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  for (int done = 0; done < frames; done += kFaunaCheckFrames) {
    race.Frames(std::min(kFaunaCheckFrames, frames - done));
    int walking = 0, flying = 0;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (const auto* cow = dynamic_cast<const Cow*>(object)) walking += cow->GetCowState() != Cow::kIdle;
      if (const auto* eagle = dynamic_cast<const Eagle*>(object)) flying += eagle->IsFlying();
    }
    result.walking = std::max(result.walking, walking);
    result.flying = std::max(result.flying, flying);
  }
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  if (!(seconds > 0.0)) {
    std::fprintf(stderr, "usage: %s [game seconds]\n", argv[0]);
    return 2;
  }
  const FaunaRun bare = RunFrontier(false, seconds);
  const FaunaRun busy = RunFrontier(true, seconds);
  for (const FaunaRun* run : {&bare, &busy}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_fauna_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled: %.1f game s per wall s (at most %d cows walking, %d eagles flying)\n", bare.speed,
              bare.walking, bare.flying);
  std::printf("Frontier with its herd and eagles: %.1f game s per wall s (at most %d cows walking, %d eagles flying "
              "in %.0f s)\n",
              busy.speed, busy.walking, busy.flying, seconds);
  std::printf("frame cost with the herd and eagles: %.2fx the bundled level's%s\n", bare.speed / busy.speed,
              busy.speed >= kFaunaSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
