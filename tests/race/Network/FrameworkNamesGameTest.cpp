// The framework's name tables on the booted race server of the quarry: a
// level script's warning shows its text on a racer's machine, and the notices' colours take the
// palette tones once the game's notice manager stands.

#include <gtest/gtest.h>

#include <filesystem>

#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {
namespace {

// Checks the name tables against a booted quarry server. One test follows a warning from a level
// script through the server's game mode to the text on a joined client; the other reads a notice
// colour before and after the boot. The colour rows outlive a single game, so they are reset after
// each test.
class FrameworkNamesGameTest : public NetFrameworkGameFixture {
 protected:
  void TearDown() override {
    // The game goes first, so that the reset comes after everything the running game did to the
    // colours.
    NetFrameworkGameFixture::TearDown();
    framework_names::ResetNoticeColoursForTest();
  }
};

TEST_F(FrameworkNamesGameTest, AWarningTheLevelScriptRaisesOnTheHostedGameShowsItsText) {
  // The objects have to be set before the boot that builds the level. The trigger starts disabled,
  // so the warning waits until the test enables it.
  extraLevelObjects = R"(
!enum(s, s)
!bool(s, i)
object("actnet_WarningMessage", "LastMinute") {
  enum("eTeam", "ETeam::NONE")
  enum("eMsg", "ENetWarningMessage::OneMinuteLeft")
}
object("Trigger", "ClockWatch") {
  ref("aActions", "LastMinute")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";
  std::filesystem::create_directories(dir_ / "data/Data");
  std::filesystem::copy_file(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/texts.scr", dir_ / "data/Data/texts.scr");
  ASSERT_NE(BootQuarry(), nullptr);
  GameMode* mode = CurrentGameMode();
  ASSERT_NE(mode, nullptr);
  Client& client = Join();
  const auto shownOnClient = [&] {
    // Runs on the client's side, so the mode asked is the client's own. The marker text keeps a
    // client without a mode or local player from passing for one with an empty warning.
    return On(client, [] {
      GameMode* clientMode = CurrentGameMode();
      return clientMode && session::GetLocalPlayer() ? clientMode->GetNetWarningText() : std::wstring(L"<no player>");
    });
  };
  EXPECT_EQ(shownOnClient(), L"") << "no warning yet";

  auto* trigger = dynamic_cast<Trigger*>(ServerLevel()->GetObjectByName("ClockWatch"));
  ASSERT_NE(trigger, nullptr);
  trigger->Enable();
  Seconds(0.5);
  // The script's OneMinuteLeft arrives as 17. Further down, 22 is set directly and -1 clears the
  // warning.
  EXPECT_EQ(mode->m_NetWarningMsg, 17);
  EXPECT_EQ(shownOnClient(), L"One minute left") << "the racer's machine shows the warning's text";

  mode->SetNetWarning(0, 22);
  Frames(10);
  EXPECT_EQ(shownOnClient(), L"Time is up");
  mode->SetNetWarning(0, -1);
  Frames(10);
  EXPECT_EQ(shownOnClient(), L"") << "the warning is over";
}

TEST_F(FrameworkNamesGameTest, TheHostedGamesNoticeManagerGivesTheNoticeColoursTheirPaletteTones) {
  framework_names::ResetNoticeColoursForTest();
  // Held by reference, so the checks after the boot see the changed row; a copy would still read
  // 1.
  const framework_names::NoticeColour& white = framework_names::NoticeColourRow(framework_names::kNoticeWhite);
  ASSERT_FLOAT_EQ(white.g, 1.0f) << "plain until the notice code asks";
  ASSERT_NE(BootQuarry(), nullptr);
  // The tones are bytes divided by 255, so 219 becomes about 0.859.
  EXPECT_NEAR(white.r, 219 / 255.0f, 1e-6f);
  EXPECT_NEAR(white.g, 203 / 255.0f, 1e-6f);
  EXPECT_NEAR(white.b, 169 / 255.0f, 1e-6f);
  // A notice starts in the white row's tone.
  NetMessage notice;
  EXPECT_EQ(notice.GetColor(), (NetColor{white.r, white.g, white.b}));
}

}  // namespace
}  // namespace kelvo_test
