// The laps of a single-player race on the bundled Oval booted through the
// game: the race chosen before the level starts drives the laps its region's
// entry gives (an event's own laps first), a race of another realm or name
// changes nothing, and the developer's single-lap option makes every race
// one lap long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIController.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace kelvo_test {
namespace {

// An event of the tournaments, as a race started from one links it.
class LapEvent : public GameObject, public IModuleTournamentRace {
 public:
  static CRTTIGameScript<LapEvent> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetGameMode() const override { return 0; }
  int GetLoops() const override { return loops; }
  int GetTimeMinutes() const override { return 0; }
  int GetTimeSeconds() const override { return 0; }
  int GetGates() const override { return 0; }
  int loops = 0;
};
CRTTIGameScript<LapEvent> LapEvent::s_RTTI("LapTestEvent", 0x2FD51, &NoRTTIFields, &GameObject::s_RTTI);

struct RegionEntry {
  std::string name, realm;
  int loops = 3;
  int eventLoops = 0;  // 0: not started from an event
};

// The game's logic record, standing in for the progression's: it lists the
// races of the test's table and, as the menus do, chooses the race to run.
class RegionLogic : public GameObject, public IKelvoLogicRecord {
 public:
  static CRTTIGameScript<RegionLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static std::vector<RegionEntry>& Table() {
    static std::vector<RegionEntry> table;
    return table;
  }
  static RegionEntry& Chosen() {
    static RegionEntry chosen;
    return chosen;
  }
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {
    races.clear();
    for (const RegionEntry& entry : Table()) races.push_back(MakeRace(entry));
    g_KelvoLogic.currentRace = MakeRace(Chosen());
  }
  int GetCarCount() const override { return 0; }
  CarInfo* GetCar(int) const override { return nullptr; }
  int GetRaceCount() const override { return static_cast<int>(races.size()); }
  RaceInfo* GetRace(int index) const override { return races[static_cast<size_t>(index)]; }
  int FindRaceContentIndex(const char*, int) const override { return -1; }

 private:
  RaceInfo* MakeRace(const RegionEntry& entry) {
    auto* race = dynamic_cast<RaceInfo*>(CreateObject(&RaceInfo::s_RTTI, true, nullptr));
    race->SetName(entry.name.c_str());
    race->m_Realm = entry.realm;
    race->m_Loops = entry.loops;
    if (entry.eventLoops > 0) {
      auto* event = dynamic_cast<LapEvent*>(CreateObject(&LapEvent::s_RTTI, true, nullptr));
      event->loops = entry.eventLoops;
      race->m_FromEvent = 1;
      race->m_Event = event;
    }
    return race;
  }
  std::vector<RaceInfo*> races;
};
CRTTIGameScript<RegionLogic> RegionLogic::s_RTTI("LapTestLogic", 0x2FD52, &NoRTTIFields, &GameObject::s_RTTI);

class RaceLapCountGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names["KelvoLogic"] = &RegionLogic::s_RTTI;
    RegionLogic::Chosen() = RegionEntry{"OvalCup", "Desert", 5, 0};
  }
  void TearDown() override {
    OvalRaceFixture::TearDown();
    RegionLogic::Table().clear();
    g_DeveloperOptions = DeveloperOptions{};
  }
};

TEST_F(RaceLapCountGameTest, TheRegionsEntryOfTheChosenRaceGivesItsLaps) {
  struct Case {
    const char* what;
    std::vector<RegionEntry> region;
    int laps;
  };
  const Case cases[] = {
      {"the region's entry", {{"OvalCup", "Desert", 2}}, 2},
      {"the first entry of the name", {{"Other", "Desert", 4}, {"OvalCup", "Desert", 2}, {"OvalCup", "Desert", 4}}, 2},
      {"an event's laps before the entry's", {{"OvalCup", "Desert", 2, 4}}, 4},
      {"an entry without laps drives the default", {{"OvalCup", "Desert", 0}}, 3},
      {"a race of another realm is not the region's", {{"OvalCup", "Forest", 2}}, 5},
      {"nor one of another name", {{"OvalRun", "Desert", 2}}, 5},
      {"no region's races at all", {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegionLogic::Table() = c.region;
    GameModeKelvo* mode = BootGameOval(1);
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->GetStatisticsMapName(), "OvalCup");
    EXPECT_EQ(mode->GetLoopsToFinish(), c.laps);
    TearDown();
    SetUp();
  }
}

TEST_F(RaceLapCountGameTest, TheDevelopersSingleLapOptionMakesTheRaceOneLapLong) {
  RegionLogic::Table() = {{"OvalCup", "Desert", 2}};
  ownDataFiles.emplace_back("debugconf.scr", "!UseDeveloperKeys()\n!SingleLapRace(i)\nUseDeveloperKeys()\nSingleLapRace(1)\n");
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(g_DeveloperOptions.SingleLapRace);
  EXPECT_EQ(mode->GetLoopsToFinish(), 1);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRace(mode, 200.0f);
  int opponents = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    EXPECT_TRUE(racer->HasFinished());
    auto* quad = dynamic_cast<TarskAI*>(racer);
    if (!quad || !quad->GetAIController()) continue;
    ++opponents;
    EXPECT_EQ(quad->GetAIController()->m_LapsDone, 1) << "one lap is the whole race";
  }
  EXPECT_GT(opponents, 0);
}

}  // namespace
}  // namespace kelvo_test
