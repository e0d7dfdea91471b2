#pragma once
// The Frontier with 10, 20 and 40 more human AIs, each with its brain and
// senses (hearing, pain, sight) standing in rows over the open ground west
// of the town, beside the bundled Frontier: one boot per count in one
// process, each raced to its start and stepped for the same game time.
// Their cost per AI-second (the extra CPU time of the game's thread over
// the bundled level's, per AI and per game second) is to stay flat: at
// most 1.3 times from 10 to 40, so nothing an AI does costs more as the
// crowd grows. The flocks' workers are left out (they do no AI work), and
// each run is made five times and the cheapest kept: the machine is shared.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

namespace bench_humans {

inline constexpr int kHumanCounts[] = {10, 20, 40};
inline constexpr double kFlatLimit = 1.3;
inline constexpr int kTries = 5;

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Rows of ten, 15 m apart, facing north: far enough apart that each sight
// and each body's look around meets few of the others.
inline std::string Humans(int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) {
    const int x = 6000 + 1500 * (i % 10);
    const int z = 16000 + 1500 * (i / 10);
    out << "object(\"NewAIHuman\", \"BenchHuman" << i << "\") {\n  text(\"m_sMeshName\", \"frontier_human.msh\")\n"
        << "  text(\"m_sSkinName\", \"store\")\n  bool(\"bDisappearOnStart\", 0)\n  position([" << x << ".0, 0, "
        << z << ".0])\n  forward([0, 0, 1])\n}\n";
  }
  return out.str();
}

struct HumansRun {
  double cpu = 0.0;  // CPU seconds over the stepped game time
  int sights = 0;    // the level's senses of sight
  int searched = 0;  // those whose search was served at least once
  std::string error;
};

inline HumansRun RunHumans(int count, double seconds) {
  HumansRun result;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("zx_frontier_humans_bench_" + std::to_string(::getpid()) + "_" + std::to_string(count));
  bench::WriteFrontierBench(dir / "data/Data/Maps", Humans(count));
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const double start = ThreadCpuSeconds();
  race.Frames(frames);
  result.cpu = ThreadCpuSeconds() - start;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjectsOfClass(&ObjectsSense::s_RTTI)) {
    ++result.sights;
    if (auto* sight = dynamic_cast<ObjectsSense*>(object); sight && sight->GetLastReach() > 0.0f) ++result.searched;
  }
  return result;
}

inline HumansRun CheapestOf(int count, double seconds) {
  HumansRun best;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    HumansRun run = RunHumans(count, seconds);
    if (!run.error.empty()) return run;
    if (attempt == 0 || run.cpu < best.cpu) best = run;
  }
  return best;
}

// Prints the bundled level's cost, each count's cost per AI-second and the
// ratio of 40 to 10, flagged when above 1.3; 1 when a boot failed.
inline int RunHumansBench(double seconds) {
  const HumansRun bare = CheapestOf(0, seconds);
  if (!bare.error.empty()) {
    std::fprintf(stderr, "frontier_ai_bench: %s\n", bare.error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled: %.3f CPU s over %.0f game s (%d sights)\n", bare.cpu, seconds, bare.sights);
  double perAiSecond[std::size(kHumanCounts)] = {};
  for (size_t i = 0; i < std::size(kHumanCounts); ++i) {
    const int count = kHumanCounts[i];
    const HumansRun run = CheapestOf(count, seconds);
    if (!run.error.empty()) {
      std::fprintf(stderr, "frontier_ai_bench: %s\n", run.error.c_str());
      return 1;
    }
    perAiSecond[i] = std::max(0.0, run.cpu - bare.cpu) / (count * seconds);
    std::printf("Frontier with %d more humans: %.3f CPU s, %.1f us per AI-second (%d sights, %d searched)\n", count,
                run.cpu, 1e6 * perAiSecond[i], run.sights, run.searched);
  }
  const double ratio = perAiSecond[0] > 0.0 ? perAiSecond[2] / perAiSecond[0] : 0.0;
  const bool flat = ratio <= kFlatLimit;
  std::printf("cost per AI-second, 40 against 10: %.2fx%s\n", ratio, flat ? "" : "  ABOVE 1.3x");
  return 0;
}

}  // namespace bench_humans
