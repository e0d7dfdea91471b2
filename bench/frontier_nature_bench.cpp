// The Frontier with its nature busy round the start: eight tree birds kept in
// the air between the town's cottonwoods, ten spiders on ten trunks facing
// the start, pollen and ground dust both running, beside the bundled
// Frontier as it is (its nature left to itself), in one process and one run. Each is booted as the program boots
// a level, raced to its start, then stepped for the same game time at the
// program's 1/60 s frames. Prints both speeds (game seconds per wall-clock
// second), their ratio (flagged when the busy level falls below 20x real
// time), and how many birds flew and spiders crawled at the end. Argument:
// the game seconds (default 60).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/TreeBeetle.h"
#include "platform/engine/level/level.h"

namespace {

constexpr double kNatureSpeedFloor = 20.0;
constexpr int kNatureBirds = 8;
constexpr int kNatureSpiders = 10;
constexpr int kNatureCheckFrames = 15;
constexpr int kNatureFirstId = 6000;

// Nine more cottonwoods in two rows just north of the start's field, their
// south faces to the start camera and all within a spider's reach of it,
// clear of the track and the idle player.
std::string NatureTrees() {
  std::ostringstream out;
  const float spots[][2] = {{30900, 8000}, {31200, 8000}, {31500, 8000}, {32300, 8000}, {30900, 8350},
                            {31200, 8350}, {31500, 8350}, {31800, 8350}, {32100, 8350}};
  int id = kNatureFirstId;
  for (const auto& spot : spots) {
    out << "instance(\"frontier_cottonwood.msh\", \"\", " << id++ << ", 0, [" << spot[0] << ", 0, " << spot[1]
        << "], [0, 0, 1])\n";
  }
  return out.str();
}

struct NatureRun {
  double speed = 0.0;
  int birds = 0;  // most in the air at once
  int spiders = 0;  // most on the trunks at once
  bool pollen = false, dust = false;
  std::string error;
};

NatureRun RunFrontier(bool busy, double seconds) {
  NatureRun result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_nature_bench_" + std::to_string(::getpid()) + (busy ? "_busy" : "_bare"));
  bench::WriteFrontierBench(dir / "data/Data/Maps", busy ? NatureTrees() : "");
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  auto* module = dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule);
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  if (!nature) {
    result.error = "the level has no nature";
    return result;
  }
  if (busy) {
    // The spiders' search reaches every trunk of the rows; the map entry's
    // ground dust is switched on with the pollen.
    nature->m_BeetleSearchRadius = 1500.0f;
    nature->m_GroundDustFX = true;
    nature->m_MaxGrassDensityForGroundDust = 1.0f;
    nature->LoadGroundFX();
  }
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  for (int done = 0; done < frames; done += kNatureCheckFrames) {
    if (busy) {
      for (int i = nature->CountBirdsInFlight(); i < kNatureBirds; ++i) nature->SpawnSingleTreeBird();
    }
    race.Frames(std::min(kNatureCheckFrames, frames - done));
    result.birds = std::max(result.birds, nature->CountBirdsInFlight());
    result.spiders = std::max(result.spiders, TreeBeetle::GetLiveCount());
    result.pollen = result.pollen || nature->IsPollenOn();
    result.dust = result.dust || nature->IsDustOn();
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
  const NatureRun bare = RunFrontier(false, seconds);
  const NatureRun busy = RunFrontier(true, seconds);
  for (const NatureRun* run : {&bare, &busy}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_nature_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled: %.1f game s per wall s (at most %d birds, %d spiders)\n", bare.speed, bare.birds, bare.spiders);
  std::printf("Frontier with its nature: %.1f game s per wall s (at most %d birds flying, %d spiders; pollen %s, dust %s "
              "in %.0f s)\n",
              busy.speed, busy.birds, busy.spiders, busy.pollen ? "on" : "off", busy.dust ? "on" : "off", seconds);
  std::printf("frame cost with the busy nature: %.2fx the bundled level's%s\n", bare.speed / busy.speed,
              busy.speed >= kNatureSpeedFloor ? "" : "  BELOW 20x");
  return 0;
}
