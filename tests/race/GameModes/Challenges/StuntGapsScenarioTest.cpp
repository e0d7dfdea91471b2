// The stunt challenge's point standings on the race HUD, with the player and
// one AI racer booted through the engine: the mode puts every racer it adds
// on the table.
#include <gtest/gtest.h>

#include "race/GameModes/Challenges/GameModeKelvoStuntChallenge.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoSplitTimes.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "tests/race/GameModes/ModeScenarioFixture.h"

namespace kelvo_test {
namespace {

constexpr const char* kGapsHudPath = "Data/menu/hud/HUD_OFFROAD_Common2.xui";
constexpr const char* kGapsHudLayout =
    "screen(\"HUDScreen\")\n"
    "element(\"HUDKelvoSplitTimes\", \"HUDKelvoSplitTimes\") {\n"
    "  element(\"IUIImage\", \"ID_CMP_BCKG\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P1\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P1R\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P2\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P2R\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P3\") {\n  }\n"
    "  element(\"IUIText\", \"ID_P3R\") {\n  }\n"
    "}\n"
    "element(\"HUDKelvoSCPointsOutput\", \"HUDKelvoSCPointsOutput\") {\n"
    "  element(\"IUIText\", \"SC_POINTS_REFERENCE\") {\n    pos(60.0, 30.0)\n  }\n"
    "  element(\"IUIText\", \"SC_POINTS_REFERENCE_DOWN\") {\n    pos(90.0, 264.0)\n  }\n"
    "  element(\"IUIText\", \"SC_POINTS_RANK_REFERENCE\") {\n    pos(30.0, 30.0)\n  }\n"
    "  element(\"IUIText\", \"SC_POINTS_POINTS_REFERENCE\") {\n    pos(190.0, 30.0)\n  }\n"
    "  element(\"IUIText\", \"SC_PLAYER_POINTS_SLOT\") {\n  }\n"
    "  element(\"IUIText\", \"SC_PLAYER_POINTS_SLOT_POINTS\") {\n  }\n"
    "  element(\"IUIText\", \"SC_POINTS_SLOT1_POINTS\") {\n  }\n"
    "  element(\"IUIText\", \"SC_POINTS_SLOT2_POINTS\") {\n  }\n"
    "}\n";

class StuntGapsScenarioTest : public ModeScenarioFixture {
 protected:
  GameModeKelvoStuntChallenge* Boot() {
    WriteDataFile(kGapsHudPath, kGapsHudLayout);
    return dynamic_cast<GameModeKelvoStuntChallenge*>(BootMode(2, 1));
  }
};

TEST_F(StuntGapsScenarioTest, TheModePutsEveryRacerOnThePointStandings) {
  GameModeKelvoStuntChallenge* mode = Boot();
  ASSERT_NE(mode, nullptr);
  HUDManagerKelvo* hud = mode->GetHUDManager();
  ASSERT_NE(hud, nullptr);
  HUDKelvoSCPointsOutput* standings = hud->GetSCPointsOutput();
  ASSERT_NE(standings, nullptr);
  ASSERT_EQ(standings->GetEntryCount(), 2);
  for (const auto& entry : standings->GetEntries()) {
    EXPECT_TRUE(entry.racer == mode->GetLocalRacer() || entry.racer == AI(mode, 0));
  }
  EXPECT_NE(standings->GetEntries()[0].racer, standings->GetEntries()[1].racer);
  // Doubles are no race cars: nobody is under the camera, so the table and
  // the gaps stay down through the race.
  RunToStart(mode);
  Frames(6);
  EXPECT_FALSE(standings->IsVisible());
  EXPECT_FALSE(hud->GetSplitTimes()->IsVisible());
}

}  // namespace
}  // namespace kelvo_test
