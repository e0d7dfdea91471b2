// The LAN and the online create-game screens on the booted game: the ranked
// row is made on both and offered by the online one alone, the time-limit
// row reads "No limit" where the limit tables offer nothing, and the title's
// picture fits the title's words.
#include <gtest/gtest.h>

#include <string>

#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Multiplayer/MenuLanCreateGameKelvo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Text/UIRandomImage.h"

namespace kelvo_create_game_rows_test {
namespace {

using namespace front_end_test;

// Boots the front end once per parameter, switches straight to one of two create-game screens and
// reads its rows and title as the widgets present them. The parameter carries both the boot
// switches and the expected online flag, so a single test body covers both screens. Open gives
// null at the first step that fails, and the test asserts on that before it touches a widget.
// Shown gives a marker text for a row or text element it can't find, so a missing widget isn't
// taken for a blank one.
std::wstring Shown(UIOptionTextSelect* row) {
  auto* text = row ? dynamic_cast<IUIText*>(row->FindElement("OptionText", true)) : nullptr;
  return text ? text->GetShownText() : L"<missing>";
}

struct ScreenCase {
  const char* switches;
  bool online;
};

class KelvoCreateGameRowsGameTest : public FrontEndFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  MenuMultiplayerCreateGame* Open(const ScreenCase& screen) {
    KelvoMainMenu* main = BootToMainMenu(screen.switches);
    if (!main) return nullptr;
    // The flag picks the screen here and the expectations in the test, so a case's switches and
    // flag have to agree.
    const int id = screen.online ? g_MainMenuScreenIds._UI_MPL_CREATE_GAME : g_MainMenuScreenIds._UI_LAN_CREATE_GAME;
    main->SwitchToUI(id, nullptr, 0, false, true);
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) return nullptr;
    Frames(30);
    return dynamic_cast<MenuMultiplayerCreateGame*>(Menu()->GetUIScreen(id, false));
  }
};

TEST_P(KelvoCreateGameRowsGameTest, TheRankedRowIsMadeTheTimeLimitReadsNoLimitAndTheTitlePictureFitsItsWords) {
  const ScreenCase screen = GetParam();
  MenuMultiplayerCreateGame* created = Open(screen);
  ASSERT_NE(created, nullptr);
  ASSERT_EQ(created->IsOnline(), screen.online);

  UIOptionTextSelect* ranked = created->GetRankedRow();
  ASSERT_NE(ranked, nullptr) << "the create-game screens carry the ranked flag";
  EXPECT_EQ(ranked->GetOptionCount(), 2);
  EXPECT_EQ(ranked->IsVisible(), screen.online) << "only an online game is ranked";
  EXPECT_EQ(ranked->IsEnabled(), screen.online);
  // The LAN row exists with its two options but is hidden and disabled, so its text is checked on
  // the online screen alone.
  if (screen.online) {
    EXPECT_EQ(Shown(ranked), L"No");
  }

  UIOptionTextSelect* limit = created->GetTimeLimitRow();
  ASSERT_NE(limit, nullptr);
  ASSERT_EQ(limit->GetOptionCount(), 1);
  EXPECT_EQ(MenuMultiplayerCreateGame::SelectedValue(limit), -1);
  EXPECT_EQ(Shown(limit), L"No limit");

  IUIGroup* title = dynamic_cast<IUIGroup*>(created->FindElement("G_Title", false));
  ASSERT_NE(title, nullptr);
  auto* picture = dynamic_cast<UIRandomImage*>(title->FindElement("I_Background", false));
  auto* words = dynamic_cast<IUIText*>(title->FindElement("T_Text", false));
  ASSERT_NE(picture, nullptr) << "the title's picture is a random image";
  ASSERT_NE(words, nullptr);
  float width = 0.0f, height = 0.0f;
  words->GetTextExtent(width, height);
  // With an empty text the width check below could hold for a title that shows nothing.
  ASSERT_GT(width, 0.0f);
  EXPECT_TRUE(picture->IsVisible());
  // The adjust counts once per side: words 200 wide with an adjust of 10 need a picture 220 wide.
  EXPECT_FLOAT_EQ(picture->GetWidth(), width + 2.0f * picture->GetWidthAdjust());
}

INSTANTIATE_TEST_SUITE_P(Screens, KelvoCreateGameRowsGameTest,
                         ::testing::Values(ScreenCase{"-nologos -port 0", false},
                                           ScreenCase{"-nologos -online -port 0", true}),
                         [](const auto& info) { return std::string(info.param.online ? "Online" : "Lan"); });

}  // namespace
}  // namespace kelvo_create_game_rows_test
