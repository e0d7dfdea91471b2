#pragma once
// The Frontier with forty more guards, each walking its own loop of four
// posts under the move scenario as the town's guard walks his (a walk, a run
// on the last stretch), chosen by their brains as the game chooses it,
// beside the bundled Frontier: one boot each in one process, raced to the
// start and stepped for the same game time. Prints both speeds (game seconds
// per wall-clock second), flagged when the guarded level falls below 20x
// real time, and how many guards walked on past their second post.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

namespace bench_guards {

inline constexpr double kSpeedFloor = 20.0;
inline constexpr const char* kPosts[] = {"South", "East", "North", "West"};

// Rows of ten, 15 m apart on the open ground west of the town; each guard's
// posts stand at the corners of a 10 m square from where he starts.
inline std::string Guards(int count) {
  std::ostringstream out;
  out << "object(\"mt_Move\", \"BenchGuardWalk\") {\n  enum(\"cSpeed\", \"EMotionSpeeds::_WALK\")\n"
      << "  float(\"fRadius\", 120)\n}\n"
      << "object(\"mt_Move\", \"BenchGuardRun\") {\n  enum(\"cSpeed\", \"EMotionSpeeds::_RUN\")\n"
      << "  float(\"fRadius\", 120)\n}\n";
  const int corners[4][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (int i = 0; i < count; ++i) {
    const int x = 6000 + 1500 * (i % 10);
    const int z = 16000 + 1500 * (i / 10);
    const std::string guard = "BenchGuard" + std::to_string(i);
    for (int post = 0; post < 4; ++post) {
      out << "object(\"Waypoint\", \"" << guard << kPosts[post] << "\") {\n"
          << "  ref(\"cMotion\", \"" << (post == 3 ? "BenchGuardRun" : "BenchGuardWalk") << "\")\n"
          << "  position([" << x + corners[post][0] << ".0, 0, " << z + corners[post][1] << ".0])\n"
          << "  ref(\"cNext\", \"" << guard << kPosts[(post + 1) % 4] << "\")\n}\n";
    }
    out << "object(\"NewAIHuman\", \"" << guard << "\") {\n  text(\"m_sMeshName\", \"frontier_townsman_human.msh\")\n"
        << "  text(\"m_sSkinName\", \"waistcoat\")\n  bool(\"bDisappearOnStart\", 0)\n  position([" << x
        << ".0, 0, " << z - 300 << ".0])\n  forward([0, 0, 1])\n  ref(\"cWaypoint\", \"" << guard << kPosts[0]
        << "\")\n}\n";
  }
  return out.str();
}

struct GuardsRun {
  double speed = 0.0;  // game seconds per wall-clock second
  int guards = 0;
  int onTheirRound = 0;  // guards gone on past their second post
  std::string error;
};

inline GuardsRun RunGuards(int count, double seconds) {
  GuardsRun result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_guards_bench_" + std::to_string(::getpid()) + "_" +
                                     std::to_string(count));
  bench::WriteFrontierBench(dir / "data/Data/Maps", Guards(count));
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  std::vector<NewAI*> guards;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
    if (auto* guard = dynamic_cast<NewAI*>(object); guard && std::string(guard->GetName()).rfind("BenchGuard", 0) == 0)
      guards.push_back(guard);
  // The posts each guard has walked to, looked at once a game second.
  std::vector<std::set<const IWaypoint*>> posts(guards.size());
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; frame += 60) {
    race.Frames(std::min(60, frames - frame));
    for (size_t i = 0; i < guards.size(); ++i) posts[i].insert(guards[i]->GetCurrentWaypoint());
  }
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  result.guards = static_cast<int>(guards.size());
  for (const auto& seen : posts)
    if (seen.size() >= 3) ++result.onTheirRound;
  return result;
}

// Prints the two speeds and the guards on their round; 1 when a boot failed.
inline int RunGuardsBench(int count, double seconds) {
  const GuardsRun bare = RunGuards(0, seconds);
  const GuardsRun guarded = RunGuards(count, seconds);
  for (const GuardsRun* run : {&bare, &guarded}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_ai_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled: %.1f game s per wall s\n", bare.speed);
  std::printf("Frontier with %d guards on their rounds: %.1f game s per wall s (%d of %d past their second post "
              "over %.0f s)%s\n",
              count, guarded.speed, guarded.onTheirRound, guarded.guards, seconds,
              guarded.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  std::printf("frame cost with the guards: %.2fx the bundled level's\n", bare.speed / guarded.speed);
  return 0;
}

}  // namespace bench_guards
