// The mission-end screen on the booted game: a level whose script ends the
// mission shows it with the title, the comment and the line naming the keys
// that try again and quit (empty names where the actions have no key);
// the level's movie background and fade screens
// give way to it; the frames around the texts fit them; shown again without
// the record it keeps its texts and leaves the level unmarked.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/ui/Menus/FailingMissionLevel.h"
#include "ui/Menus/MenuMissionEnd.h"

namespace menu_mission_end_test {
namespace {

class MenuMissionEndGameTest : public menu_test::MenuGameFixture {
 protected:
  static MenuMissionEnd* Screen() {
    return Menu() ? dynamic_cast<MenuMissionEnd*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds.missionEnd)) : nullptr;
  }
  static bool ScreenShown() { return MainMenuModule::IsScreenShown(g_MainMenuScreenIds.missionEnd); }
  static BrimelModuleSingle* Level() { return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule); }
  // The Oval as the program starts it, with the failing script, run until
  // the mission-end screen stands.
  bool BootUntilTheMissionEnds() {
    WriteDataFile("Data/Maps/Oval/Oval.exp", failing_mission_level::FailingOval());
    CopyBundledData();
    if (!StartGame("-nologos -level Oval")) return false;
    for (int i = 0; i < 60 * 60 && !ScreenShown(); ++i) Frames(1);
    return ScreenShown();
  }
  static std::wstring KeyName(int action) { return GetInputActionBindingText(action, g_pGameInputController); }
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
};

TEST_F(MenuMissionEndGameTest, ALevelScriptEndingTheMissionShowsTheTitleCommentAndKeysOverTheLevel) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEnd* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(Level(), nullptr);
  EXPECT_TRUE(Level()->IsMissionEndScreenShown());
  EXPECT_TRUE(Level()->IsMissionEndScreenVisible());
  EXPECT_EQ(std::wstring(screen->m_pTextTitle->GetShownText()), L"Mission failed");
  EXPECT_EQ(std::wstring(screen->m_pTextComment->GetShownText()), L"You were knocked out.");
  const std::wstring line = screen->BuildKeyLine();
  EXPECT_EQ(std::wstring(screen->m_pTextKey->GetShownText()), line);
  // The race game binds neither mission action: its screen names the race's
  // own in-game menu and restart keys in their place.
  EXPECT_TRUE(KeyName(MenuMissionEnd::kActionMissionEnd).empty());
  EXPECT_TRUE(KeyName(MenuMissionEnd::kActionMissionContinue).empty());
  EXPECT_EQ(line, L"Press Esc - quit to menu, Backspace - try again.");
  EXPECT_NE(screen->m_pTextComment->GetTextPosFlags() & MenuMissionEnd::kCommentPosFlag, 0);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuMissionEndKelvo \"MenuMissionEnd\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("IUIText \"TextKey\" visible=1 text=\"" + Narrow(line) + "\""), std::string::npos) << dump;
  // The level's own fade and movie background stand hidden under it.
  for (const char* layout : {"Fade.xui\"", "MovieBackground.xui\""}) {
    std::istringstream lines(dump);
    for (std::string entry; std::getline(lines, entry);) {
      if (entry.find(layout) != std::string::npos) {
        EXPECT_EQ(entry.rfind("hidden screen", 0), 0u) << entry;
      }
    }
  }

  // Each frame takes its text's extent plus the margins, centred on the text.
  const struct Pair {
    const IUIImage* image;
    const IUIText* text;
  } pairs[] = {{screen->m_pImage0, screen->m_pTextTitle},
               {screen->m_pImage1, screen->m_pTextComment},
               {screen->m_pImage2, screen->m_pTextKey}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.image->GetName());
    float width = 0.0f, height = 0.0f;
    pair.text->GetTextExtent(width, height);
    EXPECT_FLOAT_EQ(pair.image->GetWidth(), width + 80.0f);
    EXPECT_FLOAT_EQ(pair.image->GetHeight(), height + 30.0f);
    EXPECT_FLOAT_EQ(pair.image->GetScreenX() + pair.image->GetWidth() * 0.5f,
                    pair.text->GetScreenX() + pair.text->GetWidth() * 0.5f);
    EXPECT_FLOAT_EQ(pair.image->GetScreenY() + pair.image->GetHeight() * 0.5f,
                    pair.text->GetScreenY() + pair.text->GetHeight() * 0.5f);
  }
}

TEST_F(MenuMissionEndGameTest, ShownAgainWithoutItsRecordTheScreenKeepsItsTextsAndLeavesTheLevelUnmarked) {
  ASSERT_TRUE(BootUntilTheMissionEnds());
  MenuMissionEnd* screen = Screen();
  const std::wstring title = screen->m_pTextTitle->GetShownText();
  const std::wstring key = screen->m_pTextKey->GetShownText();
  screen->HideScreen(true);
  EXPECT_FALSE(Level()->IsMissionEndScreenShown()) << "hiding tells the level";
  screen->Show(nullptr);
  Frames(30);
  EXPECT_FALSE(Level()->IsMissionEndScreenShown());
  EXPECT_EQ(std::wstring(screen->m_pTextTitle->GetShownText()), title);
  EXPECT_EQ(std::wstring(screen->m_pTextKey->GetShownText()), key);
}

}  // namespace
}  // namespace menu_mission_end_test
