// The game logic as the program reads it: the Oval booted through the game on
// the shipped data, its race, realms, regions and content read into the
// game's own records.

#include <gtest/gtest.h>

#include "race/Game/KelvoGame.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/UnlockSequence.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class KelvoLogicGameTest : public OvalRaceFixture {
 protected:
  // UseGameRace comes before the boot in each test, so the logic reads the game's own race
  // scripts.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  // Gives null when the game has no logic or one of another class, so the caller checks it before
  // use.
  static KelvoLogic* CurrentLogic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }
};

TEST_F(KelvoLogicGameTest, TheOvalRacesTheShippedRaceRecordWithTheShippedRealmsRegionsAndContent) {
  GameModeKelvo* mode = BootGameOval(3);
  ASSERT_NE(mode, nullptr);
  KelvoLogic* logic = CurrentLogic();
  ASSERT_NE(logic, nullptr);
  // A std::string on one side makes the comparison go by the text, even where the name is a plain
  // C string.
  EXPECT_EQ(logic->GetName(), std::string("SimpleRace"));
  EXPECT_EQ(logic->GetGameMode(), 0);
  EXPECT_EQ(logic->GetCarCount(), KelvoLogic::kCarSlotCount);
  EXPECT_EQ(logic->m_Realms.size(), 2u);
  ASSERT_EQ(logic->m_Macroregions.size(), 2u);
  EXPECT_EQ(logic->m_Macroregions[0]->m_VisibleInMenu, 1);
  // 12 is the microregion's Ident and not its place in the list.
  EXPECT_EQ(logic->m_Macroregions[0]->FindMicroregion(12)->GetName(), std::string("Meadows"));
  EXPECT_FALSE(logic->m_Suits.empty());

  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  // Compares addresses: the current race is the logic's own first record, not a copy of it.
  EXPECT_EQ(race, logic->GetRace(0));
  EXPECT_EQ(race->GetName(), std::string("tropic_oval"));
  EXPECT_NE(logic->FindRealm(race->m_Realm), nullptr);
  EXPECT_EQ(mode->GetLoopsToFinish(), race->m_Loops);

  // The base game's content is read at start-up; no pack is installed.
  EXPECT_EQ(g_KelvoLogic.installedContentMask, 0u);
  EXPECT_TRUE(DLCManager::IsContentPresent(0, 0));
  EXPECT_FALSE(DLCManager::IsContentPresent(0, 8)) << "the arena comes with the first pack";

  // Both content-bit forms answer from the same race records.
  EXPECT_EQ(GetRaceMaskBit("tropic_oval"), 0u);
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("tropic_oval", 0), 0u);
  // The second argument picks the content whose race records are asked. Dunes has its bit under
  // content 1 and gives 0 under content 0.
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("Dunes", 1), 2u);
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("Dunes", 0), 0u);

  // The race's script vocabulary and the race car ask the same record.
  EXPECT_EQ(race_flow::ScriptLogic(), static_cast<const IRaceScriptLogic*>(logic));
  // The cast turns the logic into the same base pointer type as the stored one. With several bases
  // the addresses of the parts can differ, so the comparison has to be made on that type.
  EXPECT_EQ(RaceCar::GetCareerUnlocks(), static_cast<ICareerUnlocks*>(logic));
  ASSERT_NE(g_KelvoLogic.currentCar, nullptr);
  // The driver kind is not kept separately here; it has to agree with the setup of the current
  // car.
  EXPECT_EQ(logic->IsPlayerDriverKind1(), g_KelvoLogic.currentCar->m_Setup.IsBuggy());
}

TEST_F(KelvoLogicGameTest, TheRaceKeywordGivesTheOvalItsLapsOpponentsAndContentBit) {
  // The file has to be in ownDataFiles before the boot, since the scripts are read during it.
  // Meadow stands first with 5 loops, so a mode that just took the head of the list would show 5
  // instead of 2.
  ownDataFiles.emplace_back("Data/Logic/Modes/SimpleRace/races.scr",
                            "!Race(s)\n!StartScript(s)\n!Loops(i)\n!AICount(i)\n!DLCMask(i)\n"
                            "Race(\"Meadow\")\n{\n  Loops(5)\n}\n"
                            "Race(\"oval\")\n{\n  StartScript(\"data/MAPS/oval/OVAL_StartProp.scr\")\n  Loops(2)\n  AICount(3)\n  DLCMask(2)\n}\n");
  GameModeKelvo* mode = BootGameOval(3);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  EXPECT_EQ(g_KelvoLogic.currentRace->GetName(), std::string("oval"));
  EXPECT_EQ(mode->GetLoopsToFinish(), 2);
  // AICount counts the opponents alone: 3 + 1 player = 4 racers.
  EXPECT_EQ(mode->GetRacerCount(), 4) << "the player and three opponents";
  // DLCMask(2) names a bit position, so the answer is 1 << 2 = 4. Both forms find the race
  // whatever the case of the letters.
  EXPECT_EQ(GetRaceMaskBit("Oval"), 4u);
  EXPECT_EQ(KelvoGame::GetRaceMaskBit("OVAL", 0), 4u);
}

TEST_F(KelvoLogicGameTest, TheGameReadsTheUnlockSequenceAtStartUp) {
  // Track 3 has its second number set and track 4 its third, so a query that mixed up the two or
  // ignored them would return another list.
  ownDataFiles.emplace_back("Data/Logic/DemoRaces.scr",
                            "!Realm(s)\n!Track(i, i, i)\nRealm(\"Lowlands\")\n{\n  Track(3, 1, 0)\n  Track(4, 0, 1)\n}\n");
  ASSERT_NE(BootGameOval(3), nullptr);
  // The manager record holds the sequence under a more general type, so the cast also checks which
  // class was made.
  auto* sequence = dynamic_cast<UnlockSequence*>(g_KelvoManagers.unlockSequence);
  ASSERT_NE(sequence, nullptr) << "made before the tournaments, which read it";
  // With true, the query keeps track 3 and drops track 4, grouped under the realm's name.
  const std::vector<RealmTracks> first = sequence->CollectTracksByRealm(true);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].realmName, "Lowlands");
  EXPECT_EQ(first[0].trackIds, (std::vector<int32_t>{3}));
}

}  // namespace
}  // namespace ai_test
