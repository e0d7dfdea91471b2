// The story break menus over the running Frontier, booted as the program
// boots it: the logs key (as the player bound it) opens the level's log
// over the stopped race and closes it again; the list keeps its rows across
// refills, follows a new entry while it is open and scrolls by pages; the
// objectives key opens the current objective; a yes/no question of the
// level shows in the smallest frame that takes its text and hands the
// answer back to the level after the menu closed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/LogsManager.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuIngameDialog.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuLogs.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_world.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace frontier_break_menus_test {
namespace {

constexpr int kKeyEscape = 1;
constexpr int kKeyL = 38;
constexpr int kKeyO = 24;
constexpr int kKeyI = 23;
constexpr int kKeyP = 25;
constexpr int kKeyTab = 15;
constexpr int kKeyPageUp = 201;
constexpr int kKeyPageDown = 209;

class FrontierBreakMenusGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // Booted and well into the race, with the logs and objectives on keys of
  // the player's own in place of the controls file's.
  void BootAndRace() {
    BootFrontier(60 * 14);
    BindKey(34, kKeyL);
    BindKey(33, kKeyO);
  }
  static void BindKey(int action, int scanCode) {
    ASSERT_NE(g_pSettings, nullptr);
    ASSERT_NE(g_pSettings->GetInputSettings(), nullptr);
    auto* key = new InputSettingDigital();
    key->m_Device = InputDevices::kKeyboard;
    key->m_Code = scanCode;
    g_pSettings->GetInputSettings()->SetBinding(action, key);
    ASSERT_NE(g_pGameInputController, nullptr);
    g_pGameInputController->RefreshBindings();
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(2);
  }
  static BrimelModuleSingle* Module() { return dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel()); }
  static LogsManager* Logs() {
    BrimelModuleSingle* module = Module();
    return module ? dynamic_cast<LogsManager*>(module->GetLogsManager()) : nullptr;
  }
  template <typename T>
  static T* Screen(int id) {
    auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
    return menu && id >= 0 ? dynamic_cast<T*>(menu->GetUIScreen(id)) : nullptr;
  }
  static MenuLogs* LogsScreen() { return Screen<MenuLogs>(g_MainMenuScreenIds.logs); }
  static double LevelTime() { return Module() ? Module()->GetLevelTime() : -1.0; }
  static std::vector<std::wstring> Rows(const UIListBox* list) {
    std::vector<std::wstring> rows;
    for (int i = 0; list && i < list->GetCount(); ++i) {
      const IUIText* text = list->GetItem(i) ? list->GetItem(i)->FindTextPresenter(0, true) : nullptr;
      rows.push_back(text ? text->GetShownText() : L"<no text>");
    }
    return rows;
  }
  // The screen plays its exit before it is gone: some frames, never the clock.
  void UntilHidden(const IUIElement* screen) {
    for (int i = 0; i < 120 && screen && screen->IsActuallyVisible(); ++i) Frames(1);
  }
  void OpenLogs() {
    Press(kKeyL);
    ASSERT_NE(LogsScreen(), nullptr);
    ASSERT_TRUE(LogsScreen()->IsActuallyVisible()) << "the logs key opens the log";
  }
};

// The logs key stops the race under the log, Escape ends it, and the race's
// clock goes on from where it stood.
TEST_F(FrontierBreakMenusGameTest, TheLogsKeyOpensTheLogOverTheStoppedRaceAndEscapeClosesIt) {
  BootAndRace();
  ASSERT_NE(Logs(), nullptr);
  Logs()->AddLog("&obj_reach_ford&");
  Logs()->AddLog("&frontier_log_town&");
  ASSERT_NO_FATAL_FAILURE(OpenLogs());
  MenuLogs* screen = LogsScreen();
  const std::vector<std::wstring> rows = Rows(screen->GetListBox());
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.front(), L"Reach the ford");
  EXPECT_NE(rows.back().find(L"Main Street."), std::wstring::npos) << "the town's line ends the list";
  const double stopped = LevelTime();
  Frames(120);
  EXPECT_EQ(LevelTime(), stopped) << "the race stands while the log is up";

  Press(kKeyEscape);
  const double resumed = LevelTime();
  EXPECT_LT(resumed - stopped, 0.06) << "the clock goes on from where it stopped";
  UntilHidden(screen);
  EXPECT_FALSE(screen->IsActuallyVisible());
  Frames(60);
  EXPECT_GT(LevelTime(), resumed + 0.9);
}

// The logs key closes the log as well; with the logs also on Escape, one
// press asks twice in the frame, and the menu goes and the clock runs on
// as after a single ask.
TEST_F(FrontierBreakMenusGameTest, TheLogsKeyClosesTheLogAndEscapeOnTheLogsKeyClosesItAsOneAsk) {
  BootAndRace();
  Logs()->AddLog("&obj_reach_ford&");
  ASSERT_NO_FATAL_FAILURE(OpenLogs());
  Press(kKeyL);
  UntilHidden(LogsScreen());
  EXPECT_FALSE(LogsScreen()->IsActuallyVisible()) << "the close action is the logs key";

  BindKey(34, kKeyEscape);
  Press(kKeyL);  // the old key no longer opens it
  Frames(5);
  EXPECT_FALSE(LogsScreen()->IsActuallyVisible());
  BindKey(34, kKeyL);
  ASSERT_NO_FATAL_FAILURE(OpenLogs());
  BindKey(34, kKeyEscape);
  LogsScreen()->SetCloseAction(g_pGameInputController->GetAction(34));
  const double stopped = LevelTime();
  Press(kKeyEscape);
  const double resumed = LevelTime();
  EXPECT_LT(resumed - stopped, 0.06);
  UntilHidden(LogsScreen());
  EXPECT_FALSE(LogsScreen()->IsActuallyVisible());
  EXPECT_FALSE(Module()->IsMenuShown());
  Frames(60);
  EXPECT_NEAR(LevelTime(), resumed + 1.0 + 0.5 / 60.0, 0.05) << "the clock runs at its pace again";
}

// An unchanged refill keeps every row; a new entry while the log is open
// shows at once; separated entries get one empty row between them; faded
// entries show disabled; Page Up and Down move by the rows the list shows.
TEST_F(FrontierBreakMenusGameTest, TheLogsListKeepsItsRowsFollowsNewEntriesAndPages) {
  BootAndRace();
  LogsManager* logs = Logs();
  logs->AddLog("&obj_reach_ford&");
  logs->AddItem(L"Faded", 0.98f, vec3(1.0f, 1.0f, 1.0f));
  logs->AddItem(L"Nearly", 0.99f, vec3(1.0f, 0.5f, 0.5f));
  ASSERT_NO_FATAL_FAILURE(OpenLogs());
  MenuLogs* screen = LogsScreen();
  UIListBox* list = screen->GetListBox();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Rows(list), (std::vector<std::wstring>{L"Reach the ford", L"Faded", L"Nearly"}));
  EXPECT_TRUE(list->GetItem(0)->IsEnabled());
  EXPECT_FALSE(list->GetItem(1)->IsEnabled()) << "0.98 shows disabled";
  EXPECT_TRUE(list->GetItem(2)->IsEnabled()) << "0.99 shows enabled";
  EXPECT_FALSE(list->GetItem(0)->CanFocus());

  const UIButton* first = list->GetItem(0);
  const UIButton* third = list->GetItem(2);
  screen->FillList();
  EXPECT_EQ(list->GetItem(0), first) << "an unchanged refill keeps its rows";
  EXPECT_EQ(list->GetItem(2), third);

  logs->AddTextItem(L"Heard just now");
  EXPECT_EQ(Rows(list).back(), L"Heard just now") << "shown without reopening";
  EXPECT_EQ(list->GetItem(0), first);

  screen->SetSeparateEntries(true);
  screen->FillList();
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Reach the ford", L"", L"Faded", L"", L"Nearly", L"",
                                                    L"Heard just now"}));
  EXPECT_EQ(list->GetItem(0), first) << "the rows before the first change stay";
  screen->SetSeparateEntries(false);
  screen->FillList();
  EXPECT_EQ(Rows(list).size(), 4u) << "the rows past the entries go";

  const int page = screen->GetPageRows();
  ASSERT_GT(page, 1);
  for (int i = 0; i < page * 3; ++i) logs->AddTextItem(L"Line " + std::to_wstring(i));
  Frames(2);
  const int count = list->GetCount();
  EXPECT_EQ(list->GetFirstVisible(), count - page) << "the newest entry in view";
  Press(kKeyPageUp);
  EXPECT_EQ(list->GetFirstVisible(), count - 2 * page);
  for (int i = 0; i < 4; ++i) Press(kKeyPageUp);
  EXPECT_EQ(list->GetFirstVisible(), 0) << "clamped at the top";
  Press(kKeyPageDown);
  EXPECT_EQ(list->GetFirstVisible(), page);
  EXPECT_TRUE(screen->IsActuallyVisible()) << "the page keys do not close it";
}

// The objectives key opens the current objective's rows with the way back.
TEST_F(FrontierBreakMenusGameTest, TheObjectivesKeyListsTheCurrentObjective) {
  BootAndRace();
  ASSERT_GE(g_MainMenuScreenIds.objectives, 0) << "the layout is registered";
  Press(kKeyO);
  auto* screen = Screen<MenuObjectives>(g_MainMenuScreenIds.objectives);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsActuallyVisible());
  EXPECT_EQ(Rows(screen->GetListBox()), (std::vector<std::wstring>{L"Reach the stable"}))
      << "the stable's objective is the current one at the start";
  const IUIText* hint = dynamic_cast<IUIText*>(screen->FindElement("T_Text", true));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetShownText(), L"Press 'O' or 'Esc' to go back to the game");
  Press(kKeyO);
  UntilHidden(screen);
  EXPECT_FALSE(screen->IsActuallyVisible());
}

// With no key of his own, the player opens the objectives and the log with
// the keys his controls file binds (Tab and I as shipped), and the
// objectives' way back names that key; a file that moves the objectives to
// P leaves Tab doing nothing.
TEST_F(FrontierBreakMenusGameTest, TheControlsFilesKeysOpenTheObjectivesAndTheLog) {
  struct Case {
    const char* controls;
    int objectivesKey;
    const wchar_t* keyName;
    int other;
  };
  for (const Case& c : {Case{nullptr, kKeyTab, L"TAB", kKeyO},
                        Case{"ActionKey(\"OBJECTIVES\", 25)\nActionKey(\"LOGS\", 23)\n", kKeyP, L"P", kKeyTab}}) {
    SCOPED_TRACE(testing::Message() << c.objectivesKey);
    CopyBundledData();
    if (c.controls) {
      std::ofstream controls(dir_ / "data" / "Data" / "UserControls.scr", std::ios::binary | std::ios::trunc);
      ASSERT_TRUE(controls.good());
      controls << "!ActionKey(s, i)\n" << c.controls;
    }
    BootFrontier(60 * 14);
    ASSERT_GE(g_MainMenuScreenIds.objectives, 0);
    Press(c.other);
    const auto* unopened = Screen<MenuObjectives>(g_MainMenuScreenIds.objectives);
    EXPECT_TRUE(!unopened || !unopened->IsActuallyVisible()) << "another key opens nothing";
    Press(c.objectivesKey);
    auto* screen = Screen<MenuObjectives>(g_MainMenuScreenIds.objectives);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActuallyVisible()) << "the file's key opens the objectives";
    const IUIText* hint = dynamic_cast<IUIText*>(screen->FindElement("T_Text", true));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetShownText(), L"Press '" + std::wstring(c.keyName) + L"' or 'Esc' to go back to the game");
    Press(c.objectivesKey);
    UntilHidden(screen);
    EXPECT_FALSE(screen->IsActuallyVisible());
    Press(kKeyI);
    ASSERT_NE(LogsScreen(), nullptr);
    EXPECT_TRUE(LogsScreen()->IsActuallyVisible()) << "the file's key opens the log";
    Press(kKeyI);
    UntilHidden(LogsScreen());
    TearDown();
    SetUp();
  }
}

// Riding in past the town's first houses, the bartender says the
// town's line once: it stands in the log, and the log key (I, as the
// controls file ships it) shows it as the list's last row over the stopped
// race.
TEST_F(FrontierBreakMenusGameTest, RidingIntoTownPutsTheTownsLineInTheLogOnce) {
  BootFrontier(60 * 10);
  LogsManager* logs = Logs();
  ASSERT_NE(logs, nullptr);
  const int before = static_cast<int>(logs->GetItems().size());
  auto* sensor = Find<IControlObject>("FirstHousesSensor");
  auto* quad = Find<IControlObject>("PlayerQuad");
  ASSERT_NE(sensor, nullptr);
  ASSERT_NE(quad, nullptr);
  Frames(60);
  EXPECT_EQ(static_cast<int>(logs->GetItems().size()), before) << "nothing logged before the town";
  const vec3 grid = quad->GetWorldPosition();
  quad->SetWorldPosition(sensor->GetWorldPosition() + vec3(0.0f, 20.0f, 0.0f));
  Frames(30);
  const int said = static_cast<int>(logs->GetItems().size());
  ASSERT_EQ(said, before + 1) << "the town's line is logged once as the quad rides in";
  EXPECT_EQ(logs->GetItems().back()->m_Text, L"The first houses of town: the stable, the saloon and the forge line Main Street.");
  quad->SetWorldPosition(grid);
  Frames(30);
  quad->SetWorldPosition(sensor->GetWorldPosition() + vec3(0.0f, 20.0f, 0.0f));
  Frames(240);
  EXPECT_EQ(static_cast<int>(logs->GetItems().size()), said) << "said once";

  Press(kKeyI);
  ASSERT_NE(LogsScreen(), nullptr);
  ASSERT_TRUE(LogsScreen()->IsActuallyVisible());
  std::wstring shown;
  for (const std::wstring& row : Rows(LogsScreen()->GetListBox())) shown += row + L" ";
  EXPECT_NE(shown.find(L"The first houses of town"), std::wstring::npos) << "the log shows the line";
  EXPECT_NE(shown.find(L"Main Street."), std::wstring::npos);
  Press(kKeyI);
  UntilHidden(LogsScreen());
  EXPECT_FALSE(LogsScreen()->IsActuallyVisible());
}

class FrontierIngameDialogGameTest : public FrontierBreakMenusGameTest {
 protected:
  void SetUp() override {
    FrontierBreakMenusGameTest::SetUp();
    question_ = std::make_unique<InstantYesNoDialog>();
    question_->m_DialogTitle = "&MenuYes&";
  }
  void TearDown() override {
    if (BrimelModuleSingle* module = Module()) {
      if (module->GetYesNoDialog() == question_.get()) module->OnNoFromYesNoDialog();
    }
    FrontierBreakMenusGameTest::TearDown();
    question_.reset();
  }
  MenuIngameDialog* Ask(EInstantYesNoDialog type, const char* info) {
    question_->m_Type = type;
    question_->m_DialogInfo = info;
    Module()->OpenYesNoDialog(question_.get());
    Frames(2);
    return Screen<MenuIngameDialog>(g_MainMenuScreenIds.inGameDialog);
  }
  static const char* ShownLayout(const MenuIngameDialog* screen) {
    static const char* const kNames[] = {"G_Simple", "G_Medium", "G_Normal"};
    for (int i = 0; i < 3; ++i) {
      if (screen->GetActiveLayout() == &screen->GetLayout(i)) return kNames[i];
    }
    return "none";
  }
  std::unique_ptr<InstantYesNoDialog> question_;
};

// The simple kind takes the smallest frame its text fits; a four-line text
// goes on to the normal frame.
TEST_F(FrontierIngameDialogGameTest, TheQuestionShowsInTheSmallestFrameThatTakesItsText) {
  BootAndRace();
  const struct Case {
    EInstantYesNoDialog type;
    const char* info;
    const char* layout;
  } cases[] = {
      {EInstantYesNoDialog::Simple, "Stop at the ford?", "G_Simple"},
      {EInstantYesNoDialog::Simple, "One\nTwo\nThree", "G_Medium"},
      {EInstantYesNoDialog::Simple, "One\nTwo\nThree\nFour", "G_Normal"},
      {EInstantYesNoDialog::Medium, "Stop at the ford?", "G_Medium"},
      {EInstantYesNoDialog::Normal, "Stop at the ford?", "G_Normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    MenuIngameDialog* screen = Ask(c.type, c.info);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsActuallyVisible());
    EXPECT_STREQ(ShownLayout(screen), c.layout);
    int visible = 0;
    for (int i = 0; i < 3; ++i) visible += screen->GetLayout(i).group->IsVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1) << "one frame shows";
    const DialogLayout* layout = screen->GetActiveLayout();
    ASSERT_NE(layout->yesButton, nullptr);
    ASSERT_NE(layout->noButton, nullptr);
    EXPECT_TRUE(layout->yesButton->IsVisible());
    EXPECT_TRUE(layout->noButton->IsVisible());
    // The laid-out buttons stand close: each moves 10 away from its place.
    EXPECT_NEAR(layout->yesButton->GetRelativePos().x + layout->yesButton->GetWidth() * 0.5f,
                layout->yesButtonCentre.x - 10.0f, 0.01f);
    EXPECT_NEAR(layout->noButton->GetRelativePos().x + layout->noButton->GetWidth() * 0.5f,
                layout->noButtonCentre.x + 10.0f, 0.01f);
    Module()->OnNoFromYesNoDialog();
    screen->OnBack();
    Frames(2);
    UntilHidden(screen);
    EXPECT_FALSE(screen->IsActuallyVisible());
  }
}

// A question the level lets the player only accept.
class YesOnlyQuestion : public IInstantYesNoDialog {
 public:
  qrv::wstring GetTitleText() const override { return qrv::wstring(L"Notice"); }
  qrv::string GetTitleKey() const override { return qrv::string(); }
  qrv::wstring GetInfoText() const override { return qrv::wstring(L"The ford is up ahead."); }
  qrv::string GetInfoKey() const override { return qrv::string(); }
  qrv::string GetYesText() const override { return qrv::string("&MenuYes&"); }
  qrv::string GetNoText() const override { return qrv::string("&MenuNo&"); }
  bool HasYes() const override { return true; }
  bool HasNo() const override { return false; }
  bool IsYesFocused() const override { return false; }
  int GetLayoutKind() const override { return static_cast<int>(EInstantYesNoDialog::Simple); }
  void OnYes() override {}
  void OnNo() override {}
};

// With only a yes answer its button and key hint stand in the middle and
// the no answer is hidden; the explicit texts show as given.
TEST_F(FrontierIngameDialogGameTest, AYesOnlyQuestionCentresItsButtonAndHidesNo) {
  BootAndRace();
  MenuIngameDialog* screen = Ask(EInstantYesNoDialog::Simple, "Stop at the ford?");
  ASSERT_NE(screen, nullptr);
  const YesOnlyQuestion notice;
  screen->LayOut(&notice);
  const DialogLayout* layout = screen->GetActiveLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout, &screen->GetLayout(0)) << "two lines fit the simple frame";
  EXPECT_FALSE(layout->noButton->IsVisible());
  EXPECT_FALSE(layout->noButton->IsEnabled());
  EXPECT_FALSE(layout->noKeyText->IsVisible());
  EXPECT_TRUE(layout->yesButton->IsVisible());
  const IUIElement* parent = layout->yesButton->GetParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_FLOAT_EQ(layout->yesButton->GetRelativePos().x, (parent->GetWidth() - layout->yesButton->GetWidth()) * 0.5f);
  EXPECT_FLOAT_EQ(layout->yesKeyText->GetRelativePos().x,
                  (layout->yesKeyText->GetParent()->GetWidth() - layout->yesKeyText->GetWidth()) * 0.5f);
  EXPECT_EQ(layout->titleText->GetShownText(), L"Notice");
  EXPECT_EQ(layout->infoText->GetShownText(), L"The ford is up ahead.");
  const std::wstring hint = layout->yesKeyText->GetShownText();
  ASSERT_GE(hint.size(), 4u);
  EXPECT_EQ(hint.substr(hint.size() - 4), L" Yes") << "the select glyph, then the yes text";
}

// No answers through the pad's back button; the level hears it once, a
// frame after the menu closed, and the race goes on.
TEST_F(FrontierIngameDialogGameTest, NoReachesTheLevelOnceAfterTheMenuClosed) {
  BootAndRace();
  MenuIngameDialog* screen = Ask(EInstantYesNoDialog::Simple, "Stop at the ford?");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->IsActuallyVisible());
  const double stopped = LevelTime();
  Frames(30);
  EXPECT_EQ(LevelTime(), stopped);
  screen->OnKeyPressed(MenuBreakGameBase::kPadBack, 0);
  screen->OnKeyPressed(MenuBreakGameBase::kPadBack, 0);
  EXPECT_TRUE(Module()->IsYesNoDialogOpen()) << "nothing within the input callback";
  Frames(3);
  EXPECT_FALSE(Module()->IsYesNoDialogOpen());
  UntilHidden(screen);
  EXPECT_FALSE(screen->IsActuallyVisible());
  EXPECT_EQ(Module()->GetYesNoDialog(), nullptr);
  Frames(60);
  EXPECT_GT(LevelTime(), stopped + 0.9);
}

// The ford's question in the level file, on the river's bank off the race's
// line: a rider who makes straight for the bank is not asked, nor one who
// keeps to the race's line over the ford; one who came up Main Street past
// the first houses and turns off to the bank is, in the simple frame with
// No focused. Enter on No closes it and logs
// nothing; Yes has the bartender's ford line logged. The race runs on after
// either answer.
class FrontierFordQuestionGameTest : public FrontierBreakMenusGameTest {
 protected:
  void RideTo(const char* sensorName) {
    auto* sensor = Find<IControlObject>(sensorName);
    auto* quad = Find<IControlObject>("PlayerQuad");
    ASSERT_NE(sensor, nullptr);
    ASSERT_NE(quad, nullptr);
    quad->SetWorldPosition(sensor->GetWorldPosition() + vec3(0.0f, 20.0f, 0.0f));
    Frames(30);
  }
  MenuIngameDialog* Question() { return Screen<MenuIngameDialog>(g_MainMenuScreenIds.inGameDialog); }
};

TEST_F(FrontierFordQuestionGameTest, OnlyARiderComingThroughTownIsAskedAndEachAnswerReachesTheLevel) {
  constexpr int kKeyEnter = 28;
  const struct Case {
    bool yes;
    const wchar_t* lastLog;
  } cases[] = {{false, L"The first houses of town: the stable, the saloon and the forge line Main Street."},
               {true, L"The river runs shallow on the ford's downstream side."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yes ? "yes" : "no");
    BootFrontier(60 * 10);
    ASSERT_NO_FATAL_FAILURE(RideTo("FordQuestionSensor"));
    EXPECT_FALSE(Module()->IsYesNoDialogOpen()) << "straight to the bank: no question";
    ASSERT_NO_FATAL_FAILURE(RideTo("FirstHousesSensor"));
    Frames(240);  // the bartender has said his line
    ASSERT_NO_FATAL_FAILURE(RideTo("FordSensor"));
    EXPECT_FALSE(Module()->IsYesNoDialogOpen()) << "the race's line over the ford: no question";
    ASSERT_NO_FATAL_FAILURE(RideTo("FordQuestionSensor"));
    Frames(2);
    MenuIngameDialog* screen = Question();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Module()->IsYesNoDialogOpen());
    ASSERT_TRUE(screen->IsActuallyVisible()) << "asked at the ford after the town";
    ASSERT_NE(screen->GetActiveLayout(), nullptr);
    EXPECT_EQ(screen->GetActiveLayout(), &screen->GetLayout(0)) << "the simple frame";
    EXPECT_EQ(screen->GetActiveLayout()->infoText->GetShownText(), L"Ask the bartender where the river runs shallow?");
    const double stopped = LevelTime();
    Frames(30);
    EXPECT_EQ(LevelTime(), stopped) << "the race stands under the question";
    // Enter takes the focused answer; Yes is clicked.
    if (c.yes) {
      screen->OnButtonPressed(screen->GetActiveLayout()->yesButton, 0);
      Frames(2);
    } else {
      Press(kKeyEnter);
    }
    Frames(3);
    EXPECT_FALSE(Module()->IsYesNoDialogOpen()) << "answered";
    UntilHidden(screen);
    EXPECT_FALSE(screen->IsActuallyVisible());
    Frames(240);
    EXPECT_GT(LevelTime(), stopped + 3.0) << "the race runs on";
    ASSERT_NE(Logs(), nullptr);
    ASSERT_FALSE(Logs()->GetItems().empty());
    EXPECT_EQ(Logs()->GetItems().back()->m_Text, c.lastLog);
    ASSERT_NO_FATAL_FAILURE(RideTo("FordQuestionSensor"));
    EXPECT_FALSE(Module()->IsYesNoDialogOpen()) << "asked once";
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace frontier_break_menus_test
