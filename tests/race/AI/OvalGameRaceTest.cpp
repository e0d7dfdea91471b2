// The Oval raced as the program races it: no test race source and no test
// vehicle entry. The game installs its own race source, a level given at
// start-up races the game's race being set up, and the race mode fields the
// player's quad and real AI quads on the real vehicle entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "OvalRaceFixture.h"
#include "foundation/Random.h"
#include "platform/engine/object_manager.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIController.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/Progression/CarInfo.h"
#include "race/Progression/RaceInfo.h"

namespace ai_test {
namespace {

class OvalGameRaceTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseRealQuads();
    names.names.erase("CarInfo");
    names.names.erase("GameModeKelvoSimpleRace");
  }
  GameModeKelvo* BootGameOval() {
    RandomSetSeed(1);
    CopyBundledData();
    BootSingle("Oval");
    return CurrentRaceMode();
  }
};

TEST_F(OvalGameRaceTest, TheGamesOwnRaceFieldsTheAIQuadsAndEveryoneFinishes) {
  ASSERT_EQ(GetModuleRaceSource(), nullptr);
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(GetModuleRaceSource(), &KelvoRaceSource::Instance());
  EXPECT_NE(dynamic_cast<GameModeKelvoSimpleRace*>(mode), nullptr);

  // The level given at start-up races the game's race with its defaults.
  auto* race = dynamic_cast<RaceInfo*>(g_KelvoLogic.currentRace);
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race, KelvoRaceSource::GetGameRace());
  EXPECT_EQ(GetModuleRaceSource()->GetRaceInfo(), race);
  EXPECT_EQ(mode->GetLoopsToFinish(), race->m_Loops);

  const int spawners = static_cast<int>(mode->GetSpawners().size());
  ASSERT_GE(spawners, 2);
  const int expectedAI = std::min(race->m_AICount, spawners - 1);
  int ai = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (dynamic_cast<TarskAI*>(racer)) ++ai;
  }
  EXPECT_EQ(ai, expectedAI);
  ASSERT_EQ(mode->GetRacerCount(), expectedAI + 1);
  auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(dynamic_cast<TarskAI*>(player), nullptr);
  EXPECT_NE(dynamic_cast<CarInfo*>(engine::ObjectManager().FindObjectByID(player->m_SelectedCarInfoId)), nullptr);

  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  RunRace(mode, 400.0f);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    EXPECT_TRUE(racer->HasFinished());
    if (auto* quad = dynamic_cast<TarskAI*>(racer)) {
      ASSERT_NE(quad->GetAIController(), nullptr);
      EXPECT_EQ(quad->GetAIController()->m_LapsDone, race->m_Loops);
    }
  }
}

// A test's own source, installed before the game starts, is left in place,
// and the game takes its own out again when it goes.
TEST_F(OvalGameRaceTest, AnInstalledSourceStaysAndTheGamesGoesWithTheGame) {
  kelvo_test::TestFullRaceSource own;
  SetModuleRaceSource(&own);
  BootGameOval();
  EXPECT_EQ(GetModuleRaceSource(), &own);
  SetModuleRaceSource(&KelvoRaceSource::Instance());
  UninitializeGameScript();
  booted = nullptr;
  EXPECT_EQ(GetModuleRaceSource(), nullptr);
  EXPECT_EQ(g_KelvoLogic.currentRace, nullptr);
}

}  // namespace
}  // namespace ai_test
