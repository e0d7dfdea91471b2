// The network free race's HUD on the server of the bundled quarry: the mode
// puts every racer on the best-lap standings and keeps them, its lap panel
// up while the race runs; a server without a rider of its own flashes no
// lap split.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFreeRace.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"

namespace kelvo_test {
namespace {

std::string Shown(const IUIText* text) {
  if (!text) return "<missing>";
  const std::wstring& shown = text->GetShownText();
  return std::string(shown.begin(), shown.end());
}

class HUDFreeRaceNetGameTest : public NetRaceFixture {
 protected:
  void SetUp() override {
    NetRaceFixture::SetUp();
    netSource.netMode = 3;
  }
  GameModeKelvoFreeRaceMultiplayer* Boot() {
    std::filesystem::create_directories(dir_ / "data/Data/menu");
    const auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu", dir_ / "data/Data/menu", options);
    server = dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(BootQuarry());
    hud = server ? server->GetHUDManager() : nullptr;
    return server;
  }
  GameModeKelvoFreeRaceMultiplayer* server = nullptr;
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(HUDFreeRaceNetGameTest, TheStandingsThePanelAndTheSplitFollowTheFreeRace) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(hud, nullptr);
  HUDKelvoFRTimes* table = hud->GetFRTimes();
  HUDKelvoFreeRace* panel = hud->GetFreeRace();
  HUDKelvoLapSplitTime* split = hud->GetLapSplitTime();
  ASSERT_TRUE(table && panel && split);
  Join();
  Join();
  GiveRacersEverywhere(server, 0.0f);
  EXPECT_EQ(table->GetEntryCount(), server->GetRacerCount()) << "every racer the mode added";
  Frames(2);
  EXPECT_FALSE(table->IsVisible() || panel->IsVisible()) << "not before the race runs";
  StartRaceEverywhere(server);
  ASSERT_TRUE(server->IsRacing());
  ServerRecordOf(2)->m_BestTime = 41.5f;
  Frames(70);
  // The best laps rank the table; no lap yet reads as none. Nobody is under
  // the server's camera: the first entry takes the highlighted row.
  ASSERT_TRUE(table->IsVisible());
  ASSERT_GE(table->GetEntryCount(), 2);
  EXPECT_FLOAT_EQ(table->GetEntries()[0].value, 41.5f);
  EXPECT_EQ(table->GetViewedIndex(), 0);
  EXPECT_EQ(Shown(table->GetViewedRow().value), "00:41.50");
  EXPECT_EQ(Shown(table->GetRow(1).value), "--:--:--");
  // The panel shows the field's best lap once a second.
  ASSERT_TRUE(panel->IsVisible());
  EXPECT_EQ(Shown(panel->GetBestLapBox().value), "00:41.50");
  // A server without a rider of its own shows no split.
  for (IRaceModeRacer* racer : server->GetRacers()) server->OnRacerSplitTime(racer, 1, 20.0f, 21.26f);
  EXPECT_FALSE(split->IsVisible());
}

}  // namespace
}  // namespace kelvo_test
