// The start grid as the program lays it out: the bundled Oval booted through
// the game with its own race, the real quads and the level's own script.
// Every racer stands on a spawner of its own and the player on spawner 9; a
// level short of a spawner still leaves no racer at the world's origin; the
// results table counts the respawns the quads report; and the quads find
// every mesh they load in the bundled data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/RaceResultsReport.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr int kPlayerSpawner = 9;
// Where a racer stands over its spawner: the placement's lift on x and z.
constexpr float kSpotOffset = 50.0f;
// How far a quad standing on its spot may roll as it settles.
constexpr float kOnItsSpot = 25.0f;

float FlatDistance(const vec3& a, const vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

vec3 SpotOf(const Spawner& spawner) {
  return spawner.GetWorldPosition() + vec3(kSpotOffset, 0.0f, kSpotOffset);
}

vec3 PositionOf(IRaceModeRacer* racer) { return racer->GetRacerBody()->GetWorldPosition(); }

std::vector<std::string> GridLines(const fs::crashlog::Capture& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log.lines()) {
    if (line.rfind("Start grid", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The level text without the spawner objects whose numbers are listed.
std::string WithoutSpawners(const std::string& level, const std::vector<int>& numbers) {
  std::string kept;
  size_t from = 0;
  for (size_t at = level.find("object(\"Spawner\""); at != std::string::npos;
       at = level.find("object(\"Spawner\"", from)) {
    const size_t end = level.find("}\n", at) + 2;
    const std::string block = level.substr(at, end - at);
    kept += level.substr(from, at - from);
    const bool drop = std::any_of(numbers.begin(), numbers.end(), [&](int n) {
      return block.find("int(\"m_SpawnerID\", " + std::to_string(n) + ")") != std::string::npos;
    });
    if (!drop) kept += block;
    from = end;
  }
  return kept + level.substr(from);
}

class RaceStartGridGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // Boots the bundled Oval with the listed spawners taken out of its file.
  GameModeKelvo* BootOvalWithout(const std::vector<int>& numbers) {
    RandomSetSeed(1);
    CopyBundledData();
    std::ifstream file(dir_ / "data" / "Data" / "Maps" / "Oval" / "Oval.exp", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    WriteDataFile("Data/Maps/Oval/Oval.exp", WithoutSpawners(text.str(), numbers));
    BootSingle("Oval");
    return CurrentRaceMode();
  }
  // Every quad in the level is one of the race's racers: none was left
  // standing where it was made.
  static void ExpectNoQuadOutsideTheRace(GameModeKelvo* mode) {
    const auto quads = Module()->GetObjectsOfClass(&RaceCar::s_RTTI);
    EXPECT_EQ(static_cast<int>(quads.size()), mode->GetRacerCount());
    for (IGSObject* quad : quads) EXPECT_TRUE(mode->HasRacer(dynamic_cast<IRaceModeRacer*>(quad)));
  }
  // Each racer on its own spawner, standing on that spawner's spot.
  static void ExpectEachRacerOnItsOwnSpot(GameModeKelvo* mode) {
    std::vector<const Spawner*> given;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      const Spawner* spawner = mode->GetRacerSpawner(racer);
      ASSERT_NE(spawner, nullptr);
      EXPECT_EQ(std::count(given.begin(), given.end(), spawner), 0) << "spawner " << spawner->m_SpawnerID << " twice";
      given.push_back(spawner);
      EXPECT_LT(FlatDistance(PositionOf(racer), SpotOf(*spawner)), kOnItsSpot) << spawner->m_SpawnerID;
    }
  }
};

TEST_F(RaceStartGridGameTest, ThePlayerStartsOnSpawnerNineAndEachAIOnTheNumberAfterItsIndex) {
  fs::crashlog::Capture log;
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetSpawners().size(), 9u);
  ASSERT_EQ(mode->GetRacerCount(), 9) << "the player and eight AI";
  // The player joins first, AI opponent i joins (i + 1)th: with every grid
  // value 0 that is the grid's order too.
  ASSERT_EQ(mode->GetRacerInAddOrder(0), mode->GetLocalRacer());
  for (int k = 0; k < mode->GetRacerCount(); ++k) {
    const Spawner* spawner = mode->GetRacerSpawner(mode->GetRacerInAddOrder(k));
    ASSERT_NE(spawner, nullptr) << k;
    EXPECT_EQ(spawner->m_SpawnerID, k == 0 ? kPlayerSpawner : k) << k;
  }
  ExpectEachRacerOnItsOwnSpot(mode);
  ExpectNoQuadOutsideTheRace(mode);
  EXPECT_TRUE(GridLines(log).empty()) << log.text();

  // Once the race runs, the player's idle quad still stands on its spot.
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(100);
  const vec3 player = PositionOf(mode->GetLocalRacer());
  EXPECT_LT(FlatDistance(player, SpotOf(*mode->GetRacerSpawner(mode->GetLocalRacer()))), kOnItsSpot);
  EXPECT_GT(FlatDistance(player, vec3()), 5000.0f) << "far from the world's origin";
}

TEST_F(RaceStartGridGameTest, TheOvalsGroundReachesFarPastTheTrackAndUnderTheWorldsOrigin) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  TarskPathManager* path = Path(mode);
  ASSERT_NE(path, nullptr);
  ASSERT_FALSE(path->m_PathPoints.empty());
  ILevel* level = mode->GetLevel();
  ASSERT_NE(level, nullptr);
  const auto groundAt = [level](float x, float z) {
    vec3 to(x, -1000.0f, z);
    return level->Raytrace(0, nullptr, vec3(x, 1000.0f, z), to, kTraceStatic, nullptr, 0, 0);
  };
  EXPECT_TRUE(groundAt(0.0f, 0.0f)) << "the world's origin";
  // A quad thrown 100 m off the track in any direction still lands.
  constexpr float kFar = 10000.0f;
  for (TarskPathPoint* point : path->m_PathPoints) {
    const vec3 at = point->GetWorldPosition();
    for (const vec3& off : {vec3(kFar, 0, 0), vec3(-kFar, 0, 0), vec3(0, 0, kFar), vec3(0, 0, -kFar)}) {
      EXPECT_TRUE(groundAt(at.x + off.x, at.z + off.z)) << point->GetName() << " " << off.x << " " << off.z;
    }
  }
}

// The table's respawns are the quads' own: each respawn a racer sees through
// before it is home counts once, the resets to the start before the race
// count for nothing, and the idle player, whom nobody hits, has none.
TEST_F(RaceStartGridGameTest, TheResultsCountTheRespawnsTheQuadsRideThroughAndNoneForTheIdlePlayer) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  IRaceModeRacer* player = mode->GetLocalRacer();
  IRaceModeRacer* putBack = mode->GetRacerInAddOrder(4);
  ASSERT_TRUE(player && putBack);
  const vec3 spot = PositionOf(player);
  std::map<IRaceModeRacer*, int> reasonBefore, seen;
  float playerDrift = 0.0f;
  for (int i = 0; i < 20000 && !mode->IsRaceFinished(); ++i) {
    if (i == 500) putBack->Respawn(race_mode::kRespawnOutOfTrack, false, false);
    Frames(1);
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      const int reason = racer->GetRespawnReasonInProgress();
      const int before = reasonBefore[racer];
      if (before != 0 && before != race_mode::kRespawnReset && reason == 0 && !racer->HasFinished()) ++seen[racer];
      reasonBefore[racer] = reason;
    }
    playerDrift = std::max(playerDrift, FlatDistance(PositionOf(player), spot));
  }
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_GE(seen[putBack], 1) << "the respawn asked for 10 s in";
  EXPECT_EQ(seen[player], 0);
  EXPECT_LT(playerDrift, kOnItsSpot) << "nobody drove into the idle player";

  const std::string table = race_results::FormatResults(*mode);
  ASSERT_NE(table.find("place  racer                 laps      time  respawns\n"), std::string::npos) << table;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    const std::string name = ScriptWideToAnsi(racer->GetRacerName());
    SCOPED_TRACE(name);
    EXPECT_EQ(racer->GetRespawnCount(), seen[racer]);
    const size_t row = table.find("  " + name + " ");
    ASSERT_NE(row, std::string::npos) << table;
    const std::string line = table.substr(row, table.find('\n', row) - row);
    EXPECT_EQ(line.substr(line.find_last_of(' ') + 1), std::to_string(seen[racer])) << line;
  }
}

// A level short of the spawner a racer is due still starts nobody at the
// world's origin: the racer takes the lowest-numbered spawner nobody was
// given, or, when every spawner is taken, leaves the race, its quad with it.
// One crash-log line names the missing spawner either way.
TEST_F(RaceStartGridGameTest, ARacerDueAMissingSpawnerTakesAFreeOneOrLeavesTheRace) {
  struct Case {
    const char* what;
    std::vector<int> missing;
    int racers;
    std::string line;
  };
  const Case cases[] = {
      {"an AI's spawner", {3}, 8, "Start grid: no spawner 3 in the level for grid place 4; it starts on spawner 8"},
      {"the player's spawner", {9}, 8, "Start grid: no spawner 9 in the level for grid place 1; it starts on spawner 8"},
      {"all but spawner 5", {1, 2, 3, 4, 6, 7, 8, 9}, 1,
       "Start grid: no spawner 9 in the level for grid place 1; it starts on spawner 5"},
      {"every spawner", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0,
       "Start grid: no spawner 9 in the level for grid place 1 and none is free; it leaves the race"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::crashlog::Capture log;
    GameModeKelvo* mode = BootOvalWithout(c.missing);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetRacerCount(), c.racers);
    EXPECT_EQ(GridLines(log), std::vector<std::string>{c.line});
    ExpectEachRacerOnItsOwnSpot(mode);
    ExpectNoQuadOutsideTheRace(mode);
    EXPECT_EQ(mode->GetLocalRacer() != nullptr, c.racers > 0);
    for (IRaceModeRacer* racer : mode->GetRacers()) EXPECT_GT(FlatDistance(PositionOf(racer), vec3()), 5000.0f);
    // The level's script runs the race on with whoever is left.
    RunToStart(mode);
    Frames(100);
    EXPECT_EQ(mode->GetRacerCount(), c.racers);
    TearDown();
    SetUp();
  }
}

// The riders hang a camera marker on every quad and a shadow stand-in on
// each computer rider's: both come from the bundled meshes, as the program
// reads them, and neither is a solid that shoves its quad on the grid.
TEST_F(RaceStartGridGameTest, TheBundledMeshesHoldWhatTheRidersHangOnTheirQuads) {
  engine::MeshLibrary().Reset();
  fs::crashlog::Capture log;
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(engine::MeshLibrary().GetMeshFolder(), "Data/Meshes");
  Frames(50);
  std::vector<vec3> settled;
  for (IRaceModeRacer* racer : mode->GetRacers()) settled.push_back(PositionOf(racer));
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_EQ(log.text().find("no such file"), std::string::npos) << log.text();
  int shadows = 0;
  for (size_t i = 0; i < mode->GetRacers().size(); ++i) {
    auto* quad = dynamic_cast<RaceCarQuad*>(mode->GetRacers()[i]);
    ASSERT_NE(quad, nullptr);
    auto* rider = dynamic_cast<RaceCarDriver*>(quad->GetDriver());
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(rider->GetCameraPosition(), nullptr);
    EXPECT_NE(rider->GetCameraPosition()->GetMeshDescription(), nullptr);
    if (ModelObject* shadow = rider->GetShadowCaster()) {
      EXPECT_NE(shadow->GetMeshDescription(), nullptr);
      ++shadows;
    }
    // Standing through the countdown, each quad stays where it settled.
    EXPECT_LT(FlatDistance(quad->GetWorldPosition(), settled[i]), 5.0f) << i;
    EXPECT_GT(quad->GetUpVector().y, 0.99f) << i;
  }
  EXPECT_EQ(shadows, mode->GetRacerCount() - 1) << "every AI rider casts its shadow through one";
}

}  // namespace
}  // namespace ai_test
