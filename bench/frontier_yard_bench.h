#pragma once
// The Frontier with twenty more shooting yards, each a deputy at a fight
// node behind hay bales against two straw dummies, armed by a level script
// as the bundled yard's deputy is, beside the bundled Frontier: one boot
// each in one process, raced to the start and stepped for the same game
// time. Prints both speeds (game seconds per wall-clock second), flagged
// when the yards' level falls below 20x real time, and how many deputies
// leaned out over the run.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/frontier_bench_boot.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"

namespace bench_yards {

inline constexpr double kSpeedFloor = 20.0;

// One yard: bales, the node behind them, the dummies 9 and 15 m west of the
// node, the deputy east of it and the script that hands him his revolver.
inline void Yard(std::ostringstream& out, int i, int x, int z) {
  const std::string n = std::to_string(i);
  const auto at = [&](int dx, int dy) {
    return "  position([" + std::to_string(x + dx) + ".0, " + std::to_string(dy) + ", " + std::to_string(z) + ".0])\n";
  };
  out << "object(\"ModelObject\", \"BenchBales" << n << "\") {\n  text(\"m_sMeshName\", \"frontier_hay_bales.msh\")\n"
      << at(-150, 0) << "}\n";
  out << "object(\"FightNode\", \"BenchNode" << n << "\") {\n" << at(0, 0) << "  bool(\"bForceLean\", 1)\n"
      << "  ref(\"aHideouts\", \"BenchBales" << n << "\")\n}\n";
  for (const auto& [dummy, dx] : {std::pair<const char*, int>{"Near", -900}, {"Far", -1500}}) {
    out << "object(\"FakeTarget\", \"BenchDummy" << dummy << n << "\") {\n  text(\"m_sMeshName\", \"frontier_dummy.msh\")\n"
        << "  bool(\"bDisableRendering\", 0)\n  bool(\"bDisableCollision\", 0)\n" << at(dx, 0)
        << "  enum(\"cConflictSide\", \"EConflictSide::_COUNTER_PLAYER\")\n}\n";
  }
  out << "object(\"mt_Destroy\", \"BenchShoot" << n << "\") {\n  ref(\"aTargets\", \"BenchDummyNear" << n
      << "\")\n  ref(\"aTargets\", \"BenchDummyFar" << n << "\")\n  float(\"fTime\", -1)\n}\n";
  out << "object(\"Waypoint\", \"BenchPost" << n << "\") {\n  ref(\"cMotion\", \"BenchShoot" << n << "\")\n"
      << at(0, 0) << "}\n";
  out << "object(\"Ammo\", \"BenchCartridges" << n << "\") {\n  float(\"fHealth\", 100000)\n"
      << "  text(\"m_sMeshName\", \"frontier_cartridges.msh\")\n" << at(100, 0) << "}\n";
  out << "object(\"NewAIHuman\", \"BenchDeputy" << n << "\") {\n"
      << "  enum(\"cConflictSide\", \"EConflictSide::_PRO_PLAYER\")\n  float(\"m_MaxDistFromEnemyToAttack\", 3000)\n"
      << "  bool(\"bCanLean\", 1)\n  text(\"m_sMeshName\", \"frontier_deputy.msh\")\n  text(\"m_sSkinName\", \"duster\")\n"
      << "  bool(\"bDisappearOnStart\", 0)\n" << at(100, 0) << "  forward([-1, 0, 0])\n"
      << "  ref(\"cWaypoint\", \"BenchPost" << n << "\")\n  text(\"sDefaultSoundsPaths\", \"townsman\")\n"
      << "  ref(\"aItems\", \"BenchCartridges" << n << "\")\n}\n";
  out << "object(\"WeaponBullet\", \"BenchRevolver" << n << "\") {\n" << at(100, 120) << "  forward([-1, 0, 0])\n}\n";
  out << "object(\"InstantAddToInventory\", \"BenchArm" << n << "\") {\n  ref(\"cTarget\", \"BenchDeputy" << n
      << "\")\n  ref(\"aItemsToAdd\", \"BenchRevolver" << n << "\")\n  bool(\"bSilent\", 1)\n"
      << "  enum(\"eInvHand\", \"EInvHand::_RIGHT\")\n}\n";
  out << "object(\"act_InstantActions\", \"BenchArms" << n << "\") {\n  float(\"fDelay\", 2)\n"
      << "  ref(\"aInstantActions\", \"BenchArm" << n << "\")\n}\n";
  out << "object(\"Trigger\", \"BenchArmsScript" << n << "\") {\n  ref(\"aActions\", \"BenchArms" << n << "\")\n}\n";
}

// Rows of five, 25 m apart across and 20 m down, on the open ground west
// of the town.
inline std::string Yards(int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) Yard(out, i, 6000 + 2500 * (i % 5), 16000 + 2000 * (i / 5));
  return out.str();
}

struct YardsRun {
  double speed = 0.0;  // game seconds per wall-clock second
  int deputies = 0;
  int leaned = 0;  // deputies seen leaning out at least once
  std::string error;
};

inline YardsRun RunYards(int count, double seconds) {
  YardsRun result;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zx_frontier_yards_bench_" + std::to_string(::getpid()) + "_" +
                                     std::to_string(count));
  bench::WriteFrontierBench(dir / "data/Data/Maps", Yards(count));
  bench::FrontierBenchRace race(dir, "FrontierBench");
  if (!race.Mode()) {
    result.error = race.Error();
    return result;
  }
  std::vector<const AIController*> brains;
  for (IGSObject* object : engine::world::RunningLevel()->GetObjects())
    if (auto* brain = dynamic_cast<const AIController*>(object);
        brain && std::string(brain->GetName()).rfind("Controller_of_BenchDeputy", 0) == 0)
      brains.push_back(brain);
  std::vector<bool> leaned(brains.size(), false);
  const int frames = bench::FrontierBenchRace::FramesOf(seconds);
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; frame += 30) {
    race.Frames(std::min(30, frames - frame));
    for (size_t i = 0; i < brains.size(); ++i)
      leaned[i] = leaned[i] || (brains[i]->GetFightData() && brains[i]->GetFightData()->m_bLeaning);
  }
  result.speed = frames * bench::kFrontierFrameStep / bench::SecondsSince(start);
  result.deputies = static_cast<int>(brains.size());
  result.leaned = static_cast<int>(std::count(leaned.begin(), leaned.end(), true));
  return result;
}

// Prints the two speeds and the deputies that leaned; 1 when a boot failed.
inline int RunYardsBench(int count, double seconds) {
  const YardsRun bare = RunYards(0, seconds);
  const YardsRun yards = RunYards(count, seconds);
  for (const YardsRun* run : {&bare, &yards}) {
    if (run->error.empty()) continue;
    std::fprintf(stderr, "frontier_ai_bench: %s\n", run->error.c_str());
    return 1;
  }
  std::printf("Frontier as bundled: %.1f game s per wall s\n", bare.speed);
  std::printf("Frontier with %d shooting yards: %.1f game s per wall s (%d of %d deputies leaned out over %.0f s)%s\n",
              count, yards.speed, yards.leaned, yards.deputies, seconds,
              yards.speed >= kSpeedFloor ? "" : "  BELOW 20x");
  std::printf("frame cost with the yards: %.2fx the bundled level's\n", bare.speed / yards.speed);
  return 0;
}

}  // namespace bench_yards
