// The race game's dashboard pages on the booted game. The options hub's
// profiles button opens the player's page with the race summary the
// statistics manager holds; Escape and the page's own close both land back
// on the hub, whose buttons fly in again. Opened from the main menu, the page
// leaves through the dashboard and logs that it has no hub to return to; in
// Spanish its rows are smaller. The menu under the dashboard leaves its keys
// to it. The creation page's region tree opens on the
// worldwide board and takes a single region by the keys: a first press
// selects, a second chooses, and the new profile keeps it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Modules/DashboardPc.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Menus/Dashboard/MenuCreateProfileKelvo.h"
#include "race/Menus/Dashboard/MenuDashboardMainKelvo.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "ui/Menus/Dashboard/MenuDashboardSignIn.h"
#include "ui/Widgets/Race/KelvoListBoxTree.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIEditBox.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace dashboard_kelvo_test {
namespace {

using namespace front_end_test;
using Ids = DashboardScreenIds;

// The language the tools report, put back however the test ends.
class DashKelvoLanguage {
 public:
  explicit DashKelvoLanguage(const char* code) : kept_(engine::Tools().GetLanguageCode()) {
    engine::Tools().SetLanguageCode(code);
  }
  ~DashKelvoLanguage() { engine::Tools().SetLanguageCode(kept_.c_str()); }

 private:
  std::string kept_;
};

struct DashKelvoRowSeen {
  std::wstring label;
  std::wstring value;
};

class DashboardKelvoGameTest : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    DashboardModule::ResetScreenIds();
  }
  void TearDown() override {
    FrontEndFixture::TearDown();
    DashboardModule::ResetScreenIds();
  }
  // A profile as the game makes one, signed in as the sign-in page does.
  void SignInRider() {
    ASSERT_NE(g_pSettings, nullptr);
    g_pTools->SelectProfileFile("Rider.pro");
    ASSERT_TRUE(g_pTools->LoadProfile(0));
    Frames(2);
    g_pSettings->m_GamerName = L"Rider";
    g_pSettings->m_Dirty = 1;
    g_pSettings->SaveSettings("");
    g_pTools->SignOutProfile(0);
    g_pTools->SelectProfileFile("Rider.pro");
    ASSERT_TRUE(g_pTools->SignInProfile("", false));
    Frames(10);
  }
  static DashboardPc* Dashboard() { return dynamic_cast<DashboardPc*>(g_GameMenuModules.dashboard); }
  // The dashboard's page of that role while it is on show; null otherwise.
  template <typename T>
  static T* Page(int index) {
    DashboardPc* dashboard = Dashboard();
    auto* page = dashboard ? dynamic_cast<T*>(dashboard->GetDashboardScreen(index, false)) : nullptr;
    return page && dashboard->IsUIScreenVisible(g_DashboardScreenIds[index]) ? page : nullptr;
  }
  static MenuDashboardMainKelvo* MainPage() { return Page<MenuDashboardMainKelvo>(Ids::kMain); }
  static KelvoOptionsMenu* Hub() {
    return dynamic_cast<KelvoOptionsMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_OPTIONS_MENU, false));
  }
  static KelvoStatisticsManager* Statistics() {
    return dynamic_cast<KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  }
  void FocusThenEnter(IUIElementControl* owner, const char* name) {
    for (int i = 0; i < 12 && FocusName(owner) != name; ++i) PressKey(kDown);
    ASSERT_EQ(FocusName(owner), name);
    PressKey(kEnter);
  }
  // The hub, opened from the main menu, with its profiles button pressed.
  MenuDashboardMainKelvo* OpenFromHub() {
    KelvoOptionsMenu* hub = Hub();
    if (!hub) return nullptr;
    FocusThenEnter(hub, "ID_PROFILES");
    StepUntil([] { return MainPage() != nullptr; });
    Frames(30);
    return MainPage();
  }
  static std::vector<DashKelvoRowSeen> Rows(const MenuDashboardMainKelvo& page) {
    std::vector<DashKelvoRowSeen> rows;
    for (size_t r = 0; r < page.GetStatNames().size() && r < page.GetStatValues().size(); ++r) {
      rows.push_back({page.GetStatNames()[r]->GetShownText(), page.GetStatValues()[r]->GetShownText()});
    }
    return rows;
  }
  static bool ClosedOntoTheHub() {
    KelvoOptionsMenu* hub = Hub();
    IUIElement* back = hub ? hub->FindElement("ID_BACK", true) : nullptr;
    return MainPage() == nullptr && hub && !hub->m_bDashboardOpen && back && back->IsVisible() &&
           Menu()->GetCurrentScreenId() == g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  }
};

TEST_F(DashboardKelvoGameTest, TheHubsProfilesShowTheRaceSummaryAndEscapeOrCloseFlyTheHubBackIn) {
  KelvoMainMenu* main = BootToMainMenu();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(OpenOptions(main));
  KelvoStatisticsManager* statistics = Statistics();
  ASSERT_NE(statistics, nullptr);
  // Reported as a race reports: through the masks, for the Oval's plain race.
  for (int win = 0; win < 2; ++win) {
    statistics->UpdateMapStatistic(1, STAT_RACES_WON, "tropic_oval", 0, kSinglePlayer, true);
    statistics->UpdateMapStatistic(1, STAT_RACES_FINISHED, "tropic_oval", 0, kSinglePlayer, true);
  }
  statistics->UpdateMapStatistic(1, STAT_RACES_FINISHED, "tropic_meadow", 0, kSinglePlayer, true);
  statistics->UpdateMapStatistic(1, STAT_RACES_WON, "tropic_oval", 0, kMultiPlayer, true);
  statistics->UpdateMapStatistic(1, STAT_RACES_FINISHED, "tropic_oval", 0, kMultiPlayer, true);
  statistics->UpdateMapStatistic(7, STAT_BOOSTFEATS, "tropic_oval", 0, kSinglePlayer, true);

  MenuDashboardMainKelvo* page = OpenFromHub();
  ASSERT_NE(page, nullptr) << "the layout makes the race game's page";
  EXPECT_EQ(page->GetEntryMode(), 0);
  const std::vector<DashKelvoRowSeen> rows = Rows(*page);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].label, L"");
  EXPECT_EQ(rows[0].value, L"");
  EXPECT_EQ(rows[1].label, L"Races won - single player");
  EXPECT_EQ(rows[1].value, L"2");
  EXPECT_EQ(rows[2].label, L"Races finished - single player");
  EXPECT_EQ(rows[2].value, L"3") << "finishes of both races";
  EXPECT_EQ(rows[3].label, L"Races won - multiplayer");
  EXPECT_EQ(rows[3].value, L"1");
  EXPECT_EQ(rows[4].label, L"Races finished - multiplayer");
  EXPECT_EQ(rows[4].value, L"1");
  EXPECT_EQ(rows[5].label, L"Boost feats - Single player");
  EXPECT_EQ(rows[5].value, L"7");
  EXPECT_FLOAT_EQ(page->GetStatNames()[1]->GetScale().x, MenuDashboardMainKelvo::kRowScale);
  EXPECT_FLOAT_EQ(page->GetStatValues()[5]->GetScale().x, MenuDashboardMainKelvo::kRowScale);

  // The page's own close lands on the hub, which flies its buttons in.
  ASSERT_EQ(FocusName(page), "B_Ok");
  PressKey(kEnter);
  EXPECT_TRUE(StepUntil([] { return ClosedOntoTheHub(); })) << "the close button closes onto the hub";
  ASSERT_TRUE(StepUntil([] { return IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_OPTIONS_MENU); }));

  // And so does Escape.
  page = OpenFromHub();
  ASSERT_NE(page, nullptr);
  PressKey(kEscape);
  EXPECT_TRUE(StepUntil([] { return ClosedOntoTheHub(); })) << "Escape closes the dashboard onto the hub";
  // The hub under the dashboard never took that Escape for its own.
  Frames(120);
  EXPECT_TRUE(ClosedOntoTheHub());
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_KelvoMenuScreenIds._UI_OPTIONS_MENU));
  EXPECT_FALSE(page->IsReturnPending());
}

TEST_F(DashboardKelvoGameTest, OpenedFromTheMainMenuThePageLeavesThroughTheDashboardAndSaysSo) {
  const DashKelvoLanguage spanish("ES");
  KelvoMainMenu* main = BootToMainMenu();
  ASSERT_NE(main, nullptr);
  SignInRider();
  FocusThenEnter(main, "B_SelectProfile");
  StepUntil([] { return MainPage() != nullptr; });
  Frames(30);
  MenuDashboardMainKelvo* page = MainPage();
  ASSERT_NE(page, nullptr) << "a signed-in player's profile button opens the page";
  EXPECT_EQ(page->GetEntryMode(), 2) << "the main menu hands no value";
  EXPECT_FLOAT_EQ(page->GetStatNames()[1]->GetScale().x, MenuDashboardMainKelvo::kRowScaleSpanish);
  EXPECT_FLOAT_EQ(page->GetStatValues()[1]->GetScale().y, MenuDashboardMainKelvo::kRowScaleSpanish);

  fs::crashlog::Capture log;
  PressKey(kEscape);
  EXPECT_TRUE(page->IsReturnPending() || MainPage() == nullptr);
  StepUntil([] { return MainPage() == nullptr; });
  Frames(30);
  EXPECT_EQ(MainPage(), nullptr);
  EXPECT_FALSE(page->IsReturnPending());
  EXPECT_NE(log.text().find("[MenuDashboardMainKelvo::OnTransOutEnd] Unkonown menu show from info (2)."),
            std::string::npos)
      << log.text();
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_MainMenuScreenIds._UI_MAIN) << "no switch to the hub";
}

class CreateProfileKelvoGameTest : public DashboardKelvoGameTest {
 protected:
  static MenuCreateProfileKelvo* CreatePage() { return Page<MenuCreateProfileKelvo>(Ids::kCreateProfile); }
  // Signed out, the main menu's profile button opens the sign-in page, whose
  // creation button opens the creation page.
  MenuCreateProfileKelvo* OpenCreatePage() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main) return nullptr;
    g_pTools->SignOutProfile(0);
    Frames(2);
    FocusThenEnter(main, "B_SelectProfile");
    StepUntil([] { return Page<MenuDashboardSignIn>(Ids::kSignIn) != nullptr; });
    Frames(30);
    auto* signIn = Page<MenuDashboardSignIn>(Ids::kSignIn);
    if (!signIn) return nullptr;
    signIn->OnButtonPressed(dynamic_cast<UIButton*>(signIn->FindElement("B_CreateProfile", true)),
                            UIButton::kPressKeyboard);
    StepUntil([] { return CreatePage() != nullptr; });
    Frames(30);
    return CreatePage();
  }
  static std::string NodeName(const KelvoListBoxTreeNode* node) {
    const auto* holder = node ? dynamic_cast<const UIDataString*>(node->row->GetData()) : nullptr;
    return holder ? std::string(holder->m_Value.c_str()) : std::string("<top>");
  }
  static std::string FocusedRow(const KelvoListBoxTree& tree) {
    const UIButton* row = tree.GetItem(tree.GetFocused());
    const auto* holder = row ? dynamic_cast<const UIDataString*>(row->GetData()) : nullptr;
    return holder ? std::string(holder->m_Value.c_str()) : std::string("<none>");
  }
  void FocusRow(const KelvoListBoxTree& tree, const std::string& name) {
    for (int i = 0; i < 8 && FocusedRow(tree) != name; ++i) PressKey(kDown);
    ASSERT_EQ(FocusedRow(tree), name);
  }
};

TEST_F(CreateProfileKelvoGameTest, TheRegionTreeOpensWorldwideAndTakesOnlyASingleRegionOnASecondPress) {
  MenuCreateProfileKelvo* page = OpenCreatePage();
  ASSERT_NE(page, nullptr) << "the layout makes the race game's creation page";
  KelvoListBoxTree* tree = page->GetRegionsTree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(NodeName(tree->GetCurrentNode()), "worldwide");
  EXPECT_EQ(tree->FindNodeByName("map_oval_time"), nullptr) << "no track board is a region";

  // The region button is the base page's; pressed, it opens the panel.
  auto* regionButton = dynamic_cast<UIButton*>(page->FindElement("SelectRegion", true));
  ASSERT_NE(regionButton, nullptr);
  page->OnButtonPressed(regionButton, UIButton::kPressKeyboard);
  Frames(30);
  ASSERT_TRUE(tree->IsActuallyVisible()) << "the panel shows the tree";

  // A group is no region: it opens.
  FocusRow(*tree, "europe");
  PressKey(kEnter);
  EXPECT_EQ(NodeName(tree->GetCurrentNode()), "europe");
  EXPECT_EQ(page->GetRegionName(), "");
  // The way up neither.
  FocusRow(*tree, KelvoListBoxTree::kRootData);
  PressKey(kEnter);
  EXPECT_EQ(NodeName(tree->GetCurrentNode()), "worldwide");
  EXPECT_EQ(page->GetRegionName(), "");
  FocusRow(*tree, "europe");
  PressKey(kEnter);
  ASSERT_EQ(NodeName(tree->GetCurrentNode()), "europe");

  // A single region: the first press selects it, the second chooses it.
  FocusRow(*tree, "europe_north");
  PressKey(kEnter);
  EXPECT_EQ(page->GetRegionName(), "") << "the first press only selects";
  EXPECT_TRUE(tree->GetItem(tree->GetFocused())->IsSelected());
  PressKey(kEnter);
  EXPECT_EQ(page->GetRegionName(), "europe_north");
  IUIText* label = regionButton->FindTextPresenter(0, true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetShownText(), L"Northern Europe");
  EXPECT_TRUE(MenuCreateProfileKelvo::IsRegionChoosable("EUROPE_NORTH")) << "the table is read without regard to case";
  EXPECT_FALSE(MenuCreateProfileKelvo::IsRegionChoosable("europe"));
  EXPECT_FALSE(MenuCreateProfileKelvo::IsRegionChoosable("root"));
  EXPECT_FALSE(MenuCreateProfileKelvo::IsRegionChoosable("NOWHERE"));

  // The profile made next belongs to that region.
  Frames(30);
  auto* name = dynamic_cast<UIEditBox*>(page->FindElement("E_Name", true));
  ASSERT_NE(name, nullptr);
  name->SetEditText(L"Nils");
  if (auto* kind = dynamic_cast<UIOptionTextSelect*>(page->FindElement("S_Mpl", true))) {
    kind->SelectOptionByValue(MenuDashboardCreateProfile::kKindLocal);
  }
  page->UpdateButtons();
  page->OnButtonPressed(dynamic_cast<UIButton*>(page->FindElement("B_Create", true)), UIButton::kPressKeyboard);
  Frames(60);
  const auto* settings = dynamic_cast<const SettingsKelvo*>(g_pSettings);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetLeaderboardName(), "europe_north");
}

}  // namespace
}  // namespace dashboard_kelvo_test
