// The framework's achievements screen on the booted race game, reached as a
// developer reaches it: the race's main menu, its framework button, the
// framework menu's achievements button. The list puts the unlocked first and
// each group by name, a secret one shows locked and never its name, locked
// points count only in the total, and a row pressed shows its description
// and its progress.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Menus/MenuAchivments.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Text/UIProgressBar.h"

namespace menu_achivments_test {
namespace {

using namespace front_end_test;

constexpr int kRight = 205;

class MenuAchivmentsGameTest : public FrontEndFixture {
 protected:
  // The race's main menu with the developer keys, then by the keys to the
  // framework menu and its achievements; null when the screen never stands.
  MenuAchivments* OpenByKeys(const std::vector<int>& unlocked) {
    WriteDataFile("debugconf.scr", "!UseDeveloperKeys()\nUseDeveloperKeys()\n");
    KelvoMainMenu* main = BootToMainMenu();
    if (!main) return nullptr;
    // Achievements are kept for a signed-in, named profile only: what the
    // online switch and the profile pages would have given.
    engine::Platform().SetSignedIn(0, true);
    if (g_pSettings) g_pSettings->m_GamerName = L"Rider";
    auto* achievements = dynamic_cast<CAchievementsManager*>(g_KelvoManagers.achievementsManager);
    for (int id : unlocked) {
      CKelvoAchievementNumber* achievement = achievements ? achievements->FindByPlatformId(id) : nullptr;
      EXPECT_NE(achievement, nullptr) << id;
      if (achievement) achievement->SetState(CAchievementBase::kUnlocked);
    }
    PressKey(kRight);
    PressKey(kEnter);
    const int framework = g_MainMenuScreenIds.frameworkMain;
    if (!StepUntil([framework] { return IsUIScreenVisibleAndIdle(framework); })) return nullptr;
    auto* frameworkMenu = dynamic_cast<MenuMain*>(Menu()->GetUIScreen(framework, false));
    for (int i = 0; frameworkMenu && i < 4 && FocusName(frameworkMenu) != "B_Achievements"; ++i) PressKey(kDown);
    EXPECT_EQ(FocusName(frameworkMenu), "B_Achievements");
    PressKey(kEnter);
    const int screen = g_MainMenuScreenIds.achievements;
    if (!StepUntil([screen] { return IsUIScreenVisibleAndIdle(screen); })) return nullptr;
    return dynamic_cast<MenuAchivments*>(Menu()->GetUIScreen(screen, false));
  }
  static UIListBox* List(MenuAchivments* screen) {
    return dynamic_cast<UIListBox*>(screen->FindElement("L_AchivmentList", true));
  }
  static std::wstring RowText(MenuAchivments* screen, int row, const char* name) {
    UIButton* item = List(screen)->GetItem(row);
    auto* text = item ? dynamic_cast<IUIText*>(item->FindElement(name, true)) : nullptr;
    return text ? text->GetShownText() : L"";
  }
  static std::string RowTexture(MenuAchivments* screen, int row, const char* name) {
    UIButton* item = List(screen)->GetItem(row);
    auto* image = item ? dynamic_cast<IUIImage*>(item->FindElement(name, true)) : nullptr;
    return image ? image->GetTexture() : "";
  }
  static std::wstring Text(MenuAchivments* screen, const char* name) {
    auto* text = dynamic_cast<IUIText*>(screen->FindElement(name, true));
    return text ? text->GetShownText() : L"";
  }
  static const IUIHtml* Html(MenuAchivments* screen, const char* name) {
    return dynamic_cast<const IUIHtml*>(screen->FindElement(name, true));
  }
  // Down to the row and Enter, as the player picks it.
  void PickRow(MenuAchivments* screen, int row) {
    UIListBox* list = List(screen);
    for (int i = 0; i < 20 && list->GetFocused() != row; ++i) PressKey(list->GetFocused() < row ? kDown : kUp);
    ASSERT_EQ(list->GetFocused(), row);
    PressKey(kEnter);
    ASSERT_EQ(list->GetSelected(), row) << "focused " << list->GetFocused();
  }
};

TEST_F(MenuAchivmentsGameTest, UnlockedComeFirstEachGroupByNameAndASecretOneNeverShowsItsName) {
  MenuAchivments* screen = OpenByKeys({134, 126});
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(List(screen)->GetCount(), 15);
  const std::vector<std::wstring> expected = {L"Ace Play Master", L"Win First", L"Alpha And Omega",
                                              L"Boostfeats Master", L"Secret achievement", L"Finish"};
  for (size_t row = 0; row < expected.size(); ++row) {
    EXPECT_EQ(RowText(screen, static_cast<int>(row), "Label"), expected[row]) << row;
  }
  // Unlocked: its icon and the tick; locked: the locked picture, no tick.
  EXPECT_EQ(RowTexture(screen, 0, "I_Icon"), "achievement_ace play master");
  EXPECT_EQ(RowTexture(screen, 0, "I_State"), "objective_done");
  EXPECT_EQ(RowTexture(screen, 2, "I_Icon"), "unachieved");
  EXPECT_EQ(RowTexture(screen, 2, "I_State"), "");
  // "Encore" is a secret until won: locked picture, locked text.
  EXPECT_EQ(RowTexture(screen, 4, "I_Icon"), "hud_locked");
  EXPECT_EQ(RowText(screen, 4, "T_Points"), L"10");
  // Locked points count in the total only.
  EXPECT_EQ(Text(screen, "T_TotalPoints"), L"Points: 20/210");
  EXPECT_EQ(Text(screen, "T_TotalAchivments"), L"Achievements: 2/15");
  EXPECT_EQ(Text(screen, "T_GamerScore"), L"Gamer score: 20");
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class MenuAchivments"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Encore"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Flawless Race"), std::string::npos) << dump;
}

TEST_F(MenuAchivmentsGameTest, APickedRowShowsItsDescriptionAndItsProgress) {
  MenuAchivments* screen = OpenByKeys({134});
  ASSERT_NE(screen, nullptr);
  auto* bar = dynamic_cast<UIProgressBar*>(screen->FindElement("C_Progress", true));
  ASSERT_NE(bar, nullptr);
  // Unlocked: the description, the counter full whatever was counted.
  PickRow(screen, 0);
  EXPECT_EQ(Text(screen, "T_Title"), L"Ace Play Master");
  EXPECT_EQ(Html(screen, "H_Description")->GetSourceString(),
            "<img src=\"achievement_ace play master\" width=\"64\" height=\"64\" style=\"float:left\">"
            "Pull off 50 ace plays.");
  EXPECT_EQ(Text(screen, "T_Progress"), L"Ace plays: 50 / 50");
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->GetMaximum(), 50);
  EXPECT_EQ(bar->GetValue(), 50);
  EXPECT_FALSE(Html(screen, "H_Progress")->IsVisible());
  // Locked: "Gate Master", after Ace Play Master and six locked ones.
  PickRow(screen, 7);
  EXPECT_EQ(Text(screen, "T_Title"), L"Gate Master");
  EXPECT_EQ(Html(screen, "H_Description")->GetSourceString(),
            "<img src=\"unachieved\" width=\"64\" height=\"64\" style=\"float:left\">"
            "Pass through 100 gates in the gate challenges.");
  EXPECT_EQ(Text(screen, "T_Progress"), L"Gates: 0 / 100");
  EXPECT_EQ(bar->GetMaximum(), 100);
  EXPECT_EQ(bar->GetValue(), 0);
  // The secret one: locked title and text, no progress at all.
  PickRow(screen, 3);
  EXPECT_EQ(Text(screen, "T_Title"), L"Secret achievement");
  EXPECT_EQ(Html(screen, "H_Description")->GetSourceString(),
            "<img src=\"locked\" width=\"64\" height=\"64\" style=\"float:left\">"
            "Keep playing to find out what this achievement is.");
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(screen->FindElement("T_Progress", true)->IsVisible());
}

TEST_F(MenuAchivmentsGameTest, WithoutThePlatformsDescriptionTheListStaysEmptyAndTheLogSaysWhy) {
  // A data folder whose platform file describes nothing.
  WriteDataFile("Data/Logic/AchievementsInfo.scr", "// none\n");
  fs::crashlog::Capture log;
  MenuAchivments* screen = OpenByKeys({});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(List(screen)->GetCount(), 0);
  EXPECT_TRUE(screen->GetEntries().empty());
  EXPECT_NE(log.text().find("[MenuAchivments::UpdateAchivments] IAchievementsInfoManager == NULL!\n"),
            std::string::npos)
      << log.text();
}

// A list achievement lists seven items and "..." when more than eight are
// done; eight all show; the progress text heads the table when there is one.
TEST(MenuAchivmentsItemList, ShowsSevenAndDotsPastEightItems) {
  const std::string row = "<tr><td align=\"center\">";
  struct Case {
    size_t items;
    std::wstring progressText;
    size_t rows;
    bool dots;
  } cases[] = {{0, L"", 0, false}, {1, L"Tracks", 2, false}, {8, L"", 8, false}, {9, L"", 7, true}, {12, L"Done", 8, true}};
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < c.items; ++i) keys.push_back("Track" + std::to_string(i));
    const std::string html = MenuAchivments::BuildItemListHtml(c.progressText, keys);
    size_t rows = 0;
    for (size_t at = html.find(row); at != std::string::npos; at = html.find(row, at + 1)) ++rows;
    EXPECT_EQ(rows, c.rows) << c.items << ": " << html;
    EXPECT_EQ(html.find("<tr><td  align=\"center\">...</td></tr>") != std::string::npos, c.dots) << html;
    EXPECT_EQ(html.rfind("<table width=\"100%\" align=\"center\">", 0), 0u) << html;
    EXPECT_EQ(html.substr(html.size() - 8), "</table>") << html;
    // Never the eighth item when the dots stand in for the rest.
    if (c.dots) {
      EXPECT_EQ(html.find("Track7"), std::string::npos) << html;
    }
  }
}

}  // namespace
}  // namespace menu_achivments_test
