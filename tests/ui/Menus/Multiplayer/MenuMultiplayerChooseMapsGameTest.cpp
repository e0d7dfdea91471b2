// The host's map rotation on the booted race game, opened by keys from the
// LAN create-game screen that the framework's LAN menu leads to: a map moved
// out of and back into the rotation by keys, kept in the profile on "back"
// and read back by the next showing; the rotation's ends, the name order
// and the stored selection's absence from the available list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/services/profile_store.h"
#include "games/GameEngine/EngineServices.h"
#include "race/Game/Levels/MultiplayerGameTypeSettings.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "tests/ui/Menus/Multiplayer/FrameworkMplFixture.h"
#include "ui/Menus/Multiplayer/MenuLan.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerChooseMaps.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace choose_maps_test {
namespace {

using namespace framework_mpl_test;
using Maps = MenuMultiplayerChooseMaps;

// The maps a list shows, top to bottom.
std::vector<std::wstring> Names(const UIListBox* list) {
  std::vector<std::wstring> names;
  for (int i = 0; list && i < list->GetCount(); ++i) {
    const auto* content = dynamic_cast<const NetLevelContent*>(list->GetItem(i)->GetData());
    names.push_back(content ? Maps::MapDisplayName(*content) : L"?");
  }
  return names;
}

class MenuMultiplayerChooseMapsGameTest : public FrameworkMplFixture {
 protected:
  // The framework's LAN create-game screen, beside the race game's own.
  static int CreateGameId() { return Menu()->GetUIScreenIdByScriptName("MenuLanCreateGame"); }
  // Hub, LAN menu, its create-game screen, down to the rotation button, Enter.
  Maps* OpenByKeys() {
    if (!BootToOnlineHub() || !OpenFromHub("ID_LAN", g_MainMenuScreenIds.lan)) return nullptr;
    const IUIScreen* lan = Menu()->GetUIScreen(g_MainMenuScreenIds.lan, false);
    if (!FocusBy(lan, kDown, "ID_CREATE_GAME", 3)) return nullptr;
    PressKey(kEnter);
    if (!WaitFor(CreateGameId())) return nullptr;
    return OpenFromCreateGame();
  }
  Maps* OpenFromCreateGame() {
    const IUIScreen* create = Menu()->GetUIScreen(CreateGameId(), false);
    if (!FocusBy(create, kDown, "ButtonOk", 20) || !FocusBy(create, kLeft, "ButtonDefault", 4) ||
        !FocusBy(create, kDown, "ID_MAP_ROTATION", 2)) {
      ADD_FAILURE() << "focus " << FocusName(create);
      return nullptr;
    }
    PressKey(kEnter);
    const int id = g_MainMenuScreenIds.chooseMaps;
    return WaitFor(id) ? ScreenOf<Maps>(id) : nullptr;
  }
};

TEST_F(MenuMultiplayerChooseMapsGameTest, KeysMoveAMapOutAndBackAndBackStoresTheRotationForTheNextShow) {
  Maps* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  UIListBox* available = screen->GetAvailableList();
  UIListBox* selected = screen->GetSelectedList();
  ASSERT_NE(available, nullptr);
  ASSERT_NE(selected, nullptr);
  // A new profile's rotation holds every map of the game type.
  const std::vector<std::wstring> start = Names(selected);
  ASSERT_GE(start.size(), 2u);
  EXPECT_EQ(available->GetCount(), 0);
  EXPECT_EQ(FocusName(screen), "B_ChangeList");
  EXPECT_EQ(selected->GetSelected(), 0);

  // The toggle takes the chosen map of the rotation out.
  PressKey(kEnter);
  Frames(2);
  EXPECT_EQ(Names(available), std::vector<std::wstring>{start.front()});
  EXPECT_EQ(Names(selected), std::vector<std::wstring>(start.begin() + 1, start.end()));

  // Up into the available list, Enter on its row: the map joins the end.
  PressKey(kUp);
  Frames(2);
  EXPECT_EQ(available->GetSelected(), 0);
  EXPECT_EQ(selected->GetSelected(), -1);
  PressKey(kEnter);
  Frames(2);
  std::vector<std::wstring> moved(start.begin() + 1, start.end());
  moved.push_back(start.front());
  EXPECT_EQ(Names(selected), moved);
  EXPECT_EQ(available->GetCount(), 0);
  // The list emptied: the moved map is chosen in the other one.
  EXPECT_EQ(selected->GetSelected(), selected->GetCount() - 1);

  PressKey(kEscape);
  ASSERT_TRUE(WaitFor(CreateGameId()));
  // Hidden screens hold no rows.
  EXPECT_EQ(selected->GetCount(), 0);
  screen = OpenFromCreateGame();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Names(screen->GetSelectedList()), moved);
  EXPECT_EQ(screen->GetAvailableList()->GetCount(), 0);
}

TEST_F(MenuMultiplayerChooseMapsGameTest, TheRotationsEndsStayPutAndItsMapsAreNotOffered) {
  Maps* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  UIListBox* selected = screen->GetSelectedList();
  const std::vector<std::wstring> start = Names(selected);
  ASSERT_GE(start.size(), 2u);
  const auto* up = dynamic_cast<UIButton*>(screen->FindElement("ID_SELECTED_UP", true));
  const auto* down = dynamic_cast<UIButton*>(screen->FindElement("ID_SELECTED_DOWN", true));
  ASSERT_NE(up, nullptr);
  ASSERT_NE(down, nullptr);

  selected->SetSelected(0, true);
  Frames(1);
  EXPECT_FALSE(up->IsEnabled());
  EXPECT_TRUE(down->IsEnabled());
  screen->OnClickBtnSelectedUp();
  Frames(2);
  EXPECT_EQ(Names(selected), start);

  const int last = selected->GetCount() - 1;
  selected->SetSelected(last, true);
  Frames(1);
  EXPECT_TRUE(up->IsEnabled());
  EXPECT_FALSE(down->IsEnabled());
  screen->OnClickBtnSelectedDown();
  Frames(2);
  EXPECT_EQ(Names(selected), start);

  // Up from the last swaps it with the one above and keeps it chosen.
  screen->OnClickBtnSelectedUp();
  Frames(2);
  std::vector<std::wstring> swapped = start;
  std::swap(swapped[static_cast<size_t>(last)], swapped[static_cast<size_t>(last - 1)]);
  EXPECT_EQ(Names(selected), swapped);
  EXPECT_EQ(selected->GetSelected(), last - 1);

  // Showing again reads the profile: nothing stored, and no map of the
  // rotation among the available ones.
  screen->HideScreen(true);
  screen->Show(nullptr);
  Frames(2);
  EXPECT_EQ(Names(selected), start);
  EXPECT_EQ(screen->GetAvailableList()->GetCount(), 0);
}

TEST_F(MenuMultiplayerChooseMapsGameTest, AvailableMapsListInByteOrderOfTheirNames) {
  Maps* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  const auto* first = dynamic_cast<const NetLevelContent*>(screen->GetSelectedList()->GetItem(0)->GetData());
  ASSERT_NE(first, nullptr);
  int number = 50;
  for (const char* title : {"Beta", "alpha", "Alpha"}) {
    auto* content = new NetLevelContent(*first);
    content->m_Title = title;
    content->m_NetMapNumber = number++;
    screen->AddToAvailable(content);
  }
  EXPECT_EQ(Names(screen->GetAvailableList()), (std::vector<std::wstring>{L"Alpha", L"Beta", L"alpha"}));
}

// A profile written before the races were kept holds races that share a map
// as one map twice, which the list shows once, the other race offered.
TEST_F(MenuMultiplayerChooseMapsGameTest, AMapStoredTwiceShowsOnceAndItsOtherRaceIsOffered) {
  Maps* screen = OpenByKeys();
  ASSERT_NE(screen, nullptr);
  const std::vector<std::wstring> start = Names(screen->GetSelectedList());
  ASSERT_GE(start.size(), 2u);
  const auto* first = dynamic_cast<const NetLevelContent*>(screen->GetSelectedList()->GetItem(0)->GetData());
  ASSERT_NE(first, nullptr);
  const uint8_t twice[] = {2, static_cast<uint8_t>(first->m_MapId), static_cast<uint8_t>(first->m_MapId)};
  engine::Profiles().SetBinary("MP_Maps_0", twice, sizeof twice);
  ASSERT_NE(ProfileMapSelection(), nullptr);
  ProfileMapSelection()->LoadAll(true);
  screen->HideScreen(true);
  screen->Show(nullptr);
  Frames(2);
  const std::vector<std::wstring> shown = Names(screen->GetSelectedList());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(screen->GetAvailableList()->GetCount(), static_cast<int>(start.size()) - 1);
  for (const std::wstring& name : Names(screen->GetAvailableList())) EXPECT_NE(name, shown.front());
}

}  // namespace
}  // namespace choose_maps_test
