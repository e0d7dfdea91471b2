// The flag race's HUD in a hosted Quarry race of the program's own: the
// host's score against the target, no gap to a leader for the leader, and
// the red notice when the host's quad loses the flag, gone 2 s after the
// last loss.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/net/net_discovery.h"
#include "platform/engine/net/net_program.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFlag.h"
#include "race/GameModes/Multiplayer/TarskFlag.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFlagRace.h"
#include "race/Network/NetServerRunningInfo.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetServerInfo.h"
#include "platform/engine/level/control_object.h"
#include "tests/race/Game/KelvoGameFixture.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

int FlagHudFirstPort() { return 37000 + (static_cast<int>(::getpid()) % 500) * 8; }

class HUDFlagRaceGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
    engine::Discovery().SetPortRange(FlagHudFirstPort(), 4);
    // The race starts without waiting for a second player.
    WriteDataFile("alone_mp.scr", "");
  }
  void TearDown() override {
    // The hosted game ends as leaving it does, so its running record goes
    // with it rather than outliving the test.
    if (booted) hosting::DestroyNetGameInitInfo();
    engine::CloseProgramNetwork();
    if (booted) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  // "Zephyrix --wd -server -level Quarry -port 0 -gamemode flag", stepped
  // until the race runs.
  bool HostFlagRace() {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    booted = true;
    BindServices();
    game = CreateGame("KelvoGame", nullptr, 1, "");
    if (!game || game->Initialize("--wd -server -level Quarry -port 0 -gamemode flag", 1, nullptr, 0, 0) != 0) {
      return false;
    }
    for (int frame = 0; frame < 600 && !(mode = dynamic_cast<GameModeKelvoFlag*>(CurrentRaceMode())); ++frame) {
      Frames(1);
    }
    if (!mode) return false;
    hud = mode->GetHUDManager();
    for (int frame = 0; frame < 60 * 30 && !mode->IsRacing(); ++frame) Frames(1);
    EXPECT_TRUE(mode->GetFlag() && mode->GetRacerCount() == 1) << "the host races alone for the flag";
    return hud && mode->IsRacing() && mode->GetFlag() && mode->GetRacerCount() == 1;
  }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, game); }
  static std::wstring Shown(IUIText* text) { return text ? text->GetShownText() : L"<missing>"; }

  bool booted = false;
  IGame* game = nullptr;
  GameModeKelvoFlag* mode = nullptr;
  HUDManagerKelvo* hud = nullptr;
};

TEST_F(HUDFlagRaceGameTest, TheScoreReadsAgainstTheTargetAndTheLeaderSeesNoGap) {
  ASSERT_TRUE(HostFlagRace());
  HUDKelvoFRScore* score = hud->GetFRScore();
  HUDKelvoFRToLead* toLead = hud->GetFRToLead();
  ASSERT_TRUE(score && toLead);
  Frames(2);
  EXPECT_TRUE(score->IsVisible());
  // The record keeps no score yet: the host reads 0 of the hold time.
  EXPECT_EQ(Shown(score->GetPoints()), L"0");
  EXPECT_EQ(Shown(score->GetMaxPoints()), L"/" + std::to_wstring(static_cast<int>(mode->GetScoreTarget())));
  EXPECT_EQ(Shown(score->GetMaxPoints()), L"/60");
  EXPECT_EQ(Shown(score->GetTitle()), L"Score");
  // Alone, the host leads.
  EXPECT_FALSE(toLead->IsVisible());
  HUDKelvoDragTimer* clock = hud->GetDragTimer();
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(clock->IsVisible()) << "no clock in a flag race";
  HUDKelvoFlagCarrierPoints* carrier = hud->GetFlagCarrierPoints();
  ASSERT_NE(carrier, nullptr);
  EXPECT_FALSE(carrier->IsVisible());

  // A target that is not whole shows its whole part.
  mode->SetHoldTimeToWin(60.9f);
  Frames(1);
  EXPECT_EQ(Shown(score->GetMaxPoints()), L"/60");
}

TEST_F(HUDFlagRaceGameTest, LosingTheFlagShowsTheNoticeUntilTwoSecondsAfterTheLastLoss) {
  ASSERT_TRUE(HostFlagRace());
  HUDKelvoFlagCountdown* notice = hud->GetFlagCountdown();
  ASSERT_NE(notice, nullptr);
  IRaceModeRacer* host = mode->GetRacer(0);
  auto takeFlag = [&] {
    mode->GetFlag()->SetWorldPosition(host->GetRacerBody()->GetWorldPosition());
    for (int frame = 0; frame < 60 * 5 && mode->GetCarrier() != host; ++frame) Frames(1);
    return mode->GetCarrier() == host;
  };
  ASSERT_TRUE(takeFlag());
  EXPECT_FALSE(notice->IsShowing());
  mode->DropFlag();
  Frames(1);
  EXPECT_TRUE(notice->IsShowing());
  EXPECT_TRUE(notice->IsVisible());
  EXPECT_EQ(Shown(notice->GetTimeText()), L"Flag lost!");
  ASSERT_NE(notice->GetBackground(), nullptr);
  EXPECT_FLOAT_EQ(notice->GetBackground()->GetColor().x, 0.95f);
  EXPECT_FLOAT_EQ(notice->GetBackground()->GetColor().y, 0.0f);

  // Lost again 1 s later (the mode hands the flag on only every 3 s, so
  // the host's quad takes it straight from the flag): the first hide is
  // cancelled.
  Frames(60);
  mode->GetFlag()->AttachTo(host->GetRacerBody(), mode->GetRibbon());
  mode->DropFlag();
  Frames(90);
  EXPECT_TRUE(notice->IsVisible()) << "2.5 s after the first loss, 1.5 s after the second";
  Frames(40);
  EXPECT_FALSE(notice->IsVisible());
  Frames(60);
  EXPECT_FALSE(notice->IsShowing()) << "its fade-out ended";
}

// The arena pointer leads to the flag; while the host carries it, it turns to
// the rival icon and points at the nearest rival (none here: the flag itself).
TEST_F(HUDFlagRaceGameTest, ThePointerLeadsToTheFlagAndShowsTheRivalIconWhileCarrying) {
  ASSERT_TRUE(HostFlagRace());
  HUDArenaPointer* pointer = hud->GetArenaPointer();
  ASSERT_NE(pointer, nullptr);
  ASSERT_TRUE(pointer->GetFlagIcon() && pointer->GetOpponentIcon());
  IRaceModeRacer* host = mode->GetRacer(0);
  Frames(2);
  EXPECT_TRUE(pointer->IsVisible()) << "shown from the preparation on";
  const float metres = (mode->GetFlag()->GetWorldPosition() - host->GetRacerBody()->GetWorldPosition()).Length() * 0.01f;
  const std::wstring text = pointer->IsOnRightSide() ? Shown(pointer->GetDistanceLeft()) : Shown(pointer->GetDistanceRight());
  EXPECT_NEAR(std::stoi(text), static_cast<int>(metres), 1) << std::string(text.begin(), text.end());
  const float size = metres >= 100.0f ? 0.8f : std::clamp(1.0f - (100.0f - metres) * 0.01f, 0.5f, 0.8f);
  EXPECT_NEAR(pointer->GetPointerScale(), size, 0.01f) << "nearer flags shrink the pointer";
  EXPECT_TRUE(pointer->GetFlagIcon()->IsVisible());
  EXPECT_FALSE(pointer->GetOpponentIcon()->IsVisible());

  mode->GetFlag()->SetWorldPosition(host->GetRacerBody()->GetWorldPosition());
  for (int frame = 0; frame < 60 * 5 && mode->GetCarrier() != host; ++frame) Frames(1);
  ASSERT_EQ(mode->GetCarrier(), host);
  Frames(1);
  EXPECT_TRUE(pointer->GetOpponentIcon()->IsVisible());
  EXPECT_FALSE(pointer->GetFlagIcon()->IsVisible());
  EXPECT_FLOAT_EQ(pointer->GetPointerScale(), 0.5f) << "the flag rides with the host";
  mode->DropFlag();
  Frames(1);
  EXPECT_TRUE(pointer->GetFlagIcon()->IsVisible());
  EXPECT_FALSE(pointer->GetOpponentIcon()->IsVisible());
}

}  // namespace
}  // namespace kelvo_test
