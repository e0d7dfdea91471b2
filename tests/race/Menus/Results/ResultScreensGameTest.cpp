// The end of a race on the booted Oval: the player's finish announces the
// result, the race mode hides its HUD and the menu module shows the result
// information screen of the data; its title, jingle and commentator line by
// the race's outcome, its move on to the result table; the result screens'
// buttons by the state of the race, and the quit back to the main menu; the
// network menu base's player rows and refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/services/tools.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Results/MenuInGameResultInfo.h"
#include "race/Menus/Multiplayer/MenuNetBase.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/games/RoriRUR/Game/Menu/MenuSharedState.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Menus/Results/ResultMenuFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace result_screens_test {
namespace {

// The mode type is the mode's own; the table below plays each type's rules
// on the Oval's race.
struct ModeTypeAccess : GameModeKelvo {
  // Taking the pointer through the derived struct is what gives access to a member the mode does
  // not expose. Its type still names GameModeKelvo, so mode->*Field() works on the running mode
  // and no ModeTypeAccess object is needed.
  static int GameModeKelvo::*Field() { return &ModeTypeAccess::m_GameModeType; }
  // This flag is declared in GameMode, the base. A pointer to a base's member can be applied to
  // the derived mode as it stands.
  static bool GameMode::*GameFinished() { return &ModeTypeAccess::m_GameFinished; }
};

// A result screen with the three buttons every result screen shares.
constexpr const char* kButtonsLayout =
    "screen(\"MenuInGameResultBase\")\n"
    "frame(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 6.0)\nframe(\"TransOut\", 10.0)\nstopframe(\"EndTransOut\", 16.0)\n"
    "element(\"IUIGroup\", \"G_Menu\") {\n"
    " element(\"UIButton\", \"ButtonRestart\") {\n  pos(100.0, 500.0)\n  size(200.0, 40.0)\n"
    "  element(\"IUIText\", \"Label\") {\n  }\n }\n"
    " element(\"UIButton\", \"ButtonReplay\") {\n  pos(400.0, 500.0)\n  size(200.0, 40.0)\n }\n"
    " element(\"UIButton\", \"ButtonQuit\") {\n  pos(700.0, 500.0)\n  size(200.0, 40.0)\n }\n"
    "}\n";

class ResultScreensGameTest : public result_menu_test::ResultMenuFixture {
 protected:
  // The order matters. The sound channel is switched off and the driver released while the booted
  // game still stands, and the dashboard goes back before the shared fixture clears the menu
  // state.
  void TearDown() override {
    SoundSetExclusiveEnabled(false);
    ui.reset();
    // A test may have put a dashboard of its own here that lived on the test body's stack. That
    // object is gone by now, so the global must point at the program's dashboard again.
    g_GameMenuModules.dashboard = savedDashboard;
    ResultMenuFixture::TearDown();
  }
  // Files added to ownDataFiles must be in the list before this call, because the boot writes them
  // out. The result is a bool so that the test can stop on it with ASSERT_TRUE.
  bool Boot() {
    BootMenus();
    mode = CurrentRaceMode();
    savedDashboard = g_GameMenuModules.dashboard;
    return mode && menu;
  }
  // Race states come when the race reaches them: bounded, never by frame number.
  bool RunUntilState(int state, int maxFrames) {
    // The states are compared as growing numbers, so a race that has already gone past the wanted
    // state passes too. When the frames run out the result is false.
    return ui->RunUntil([this, state] { return mode->GetRaceState() >= state; }, maxFrames);
  }
  // Pass true when the test needs the screen before the race has shown it. The cast turns a
  // missing screen and one of another class both into null, so one check covers the two.
  MenuInGameResultInfo* InfoScreen(bool load = false) const {
    return dynamic_cast<MenuInGameResultInfo*>(menu->GetUIScreen(g_KelvoMenuScreenIds._UI_RESULT_INFO, load));
  }
  // A negative id means the data gave no such screen; that counts as not visible and the menu is
  // not asked.
  bool InfoVisible() const {
    const int id = g_KelvoMenuScreenIds._UI_RESULT_INFO;
    return id >= 0 && menu->IsUIScreenVisible(id);
  }
  RaceCar* Local() const { return dynamic_cast<RaceCar*>(mode->GetLocalRacer()); }
  // The information screen shows its title in capitals, so the expected text is the translation
  // raised letter by letter. The key is passed with its ampersands, in the form the screen keeps
  // it.
  static std::wstring UpperTranslation(const char* key) {
    std::wstring text(g_pTools->TranslateText(key).c_str());
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return text;
  }
  // Counts log lines that contain the text anywhere. A full file name counts one sound, while a
  // prefix such as "hud_position_" counts the whole family. The count runs from the last ClearLog.
  static int SoundCount(const std::string& name) {
    const auto& log = engine::Sound().GetLog();
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.find(name) != std::string::npos; }));
  }
  // The commentator's channel on, its queue holding nothing the race asked before.
  static void EmptyCommentatorQueue() {
    // The update runs between switching the channel off and on again. Tests call this before the
    // finish so that a queue length of 1 afterwards can mean just the line the result asked for.
    SoundSetExclusiveEnabled(false);
    SoundUpdateExclusiveQueue();
    SoundSetExclusiveEnabled(true);
  }

  // Not owned, and read once in Boot. After a quit it no longer names a live race, so the tests
  // ask CurrentRaceMode() from then on.
  GameModeKelvo* mode = nullptr;
  IDashboard* savedDashboard = nullptr;
};

// Nothing here touches the finish by hand: the rider stands still and the whole chain from the
// race's end to the result table runs through frames.
TEST_F(ResultScreensGameTest, TheIdleRidersForcedFinishEndsOnTheNotFinishedTitleAndMovesOnToTheTable) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilState(race_mode::kRunning, 60 * 20));
  EXPECT_FALSE(InfoVisible());
  // The player never rides off; the field finishes and the race's forced end
  // gives the player its made-up time.
  ASSERT_TRUE(RunUntilState(race_mode::kFinished, 60 * 200));
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->HasFinished());
  EXPECT_TRUE(local->IsTimeSimulated());
  // HasFinished() and IsRacerFinished() differ for this rider. The title follows the second, which
  // is why it ends in Place_10 and not in the place the race order gives.
  EXPECT_FALSE(IsRacerFinished(local)) << "a made-up finish is no finish for the results";

  ASSERT_TRUE(ui->RunUntil([this] { return InfoVisible(); }, 60));
  MenuInGameResultInfo* info = InfoScreen();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetLevel(), menu) << "the menu module shows it, from the data's layout";
  EXPECT_FALSE(mode->GetHUDManager()->IsShown());
  EXPECT_EQ(menu->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_RESULT_INFO);

  // The screen can be visible before its entry has worked out the title, so the key is waited for
  // separately. Reading it at once could compare against an empty string.
  ASSERT_TRUE(ui->RunUntil([&] { return !info->GetTitleKey().empty(); }, 60));
  EXPECT_EQ(info->GetTitleKey(), "&MResultInfo_Place_10&");
  auto* title = dynamic_cast<IUIText*>(info->FindElement("T_Title"));
  auto* glow = dynamic_cast<IUIText*>(info->FindElement("T_TitleGlow"));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(glow, nullptr);
  // The title is compared by its shown, translated text and the glow by the raw key it was given,
  // so the two checks cover both forms.
  EXPECT_EQ(title->GetShownText(), UpperTranslation("&MResultInfo_Place_10&"));
  EXPECT_EQ(std::string(glow->GetText()), "&MResultInfo_Place_10&");
  // The log is not cleared in this test, so the count covers the race as well: the jingle must not
  // have played before the end either.
  EXPECT_EQ(SoundCount("hud_position_TRY_AGAIN.wav"), 1);
  EXPECT_EQ(SoundCount("hud_position_WIN.wav"), 0);
  EXPECT_EQ(info->GetNextScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);

  // At the end of its entry it leaves for the data's result table.
  ASSERT_TRUE(ui->RunUntil([this] { return !InfoVisible(); }, 60 * 5));
  EXPECT_TRUE(menu->IsUIScreenVisible(g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE));
  EXPECT_EQ(menu->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);
}

TEST_F(ResultScreensGameTest, APlayerWhoFinishesFirstHearsTheWinningJingleAndTheCommentator) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilState(race_mode::kRunning, 60 * 20));
  ui->Advance(3.0);
  RaceCar* local = Local();
  ASSERT_NE(local, nullptr);
  // Queue and log are emptied after the ride and just before the finish, so what is counted below
  // comes from the finish alone.
  EmptyCommentatorQueue();
  engine::Sound().ClearLog();
  // The lap counter's finish, ahead of the whole field.
  mode->OnRacerFinished(local, -1.0f);
  // The places are worked out again now because the title is chosen by them. Places count from
  // zero: place 0 is the winner and gives the key ending in Place_1.
  mode->UpdatePlaces(false);
  ASSERT_EQ(local->GetPlace(), 0);
  // One finish does not end the race. The state is kFinishing, not kFinished, while the others
  // still ride, and the result screen comes up all the same.
  EXPECT_EQ(mode->GetRaceState(), race_mode::kFinishing);
  ASSERT_TRUE(ui->RunUntil([this] { return InfoVisible(); }, 10));
  MenuInGameResultInfo* info = InfoScreen();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(ui->RunUntil([&] { return !info->GetTitleKey().empty(); }, 60));
  EXPECT_EQ(info->GetTitleKey(), "&MResultInfo_Place_1&");
  auto* title = dynamic_cast<IUIText*>(info->FindElement("T_Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetShownText(), UpperTranslation("&MResultInfo_Place_1&"));
  EXPECT_EQ(SoundCount("hud_position_WIN.wav"), 1);
  EXPECT_EQ(SoundCount("hud_position_TRY_AGAIN.wav"), 0);
  // The commentator waits for the line before it.
  EXPECT_EQ(SoundGetExclusiveQueueLength(), 1);
  // The test steps the queue itself. The waiting line is played by this update, and it reaches the
  // log only then.
  SoundUpdateExclusiveQueue();
  EXPECT_EQ(SoundCount("commentator_you_won.wav"), 1);
  EXPECT_EQ(info->GetNextScreenId(), g_KelvoMenuScreenIds._UI_RESULT_SIMPLE_RACE);
}

// One row: the race's outcome as the mode reads it, and the title it gives.
struct TitleCase {
  const char* name;
  int modeType;
  // Counted from zero, so 3 is the fourth rider.
  int place;
  bool finished;   // a real finish; false leaves the rider's made-up one
  bool failed;
  const char* key;
  const char* jingle;
  const char* commentator;  // null: none
  // True when the screen should lead on to _UI_ACOMPLISHMENTS, false when it should lead to the
  // plain result table.
  bool experienceNext;
};

// One boot serves all the rows. The outcome is written straight into the mode and the rider and
// the entry is called directly, so no race has to be ridden to its end for a row.
TEST_F(ResultScreensGameTest, TheTitleFollowsTheModeThePlaceAndTheFinish) {
  // The title and the jingle are decided apart. A failed winner in mode 0 keeps the Place_1 title
  // but gets the TRY_AGAIN jingle, and a made-up finish at place 0 gives Place_10. Modes 2 and 3
  // do not read the place for a good finish: stunts done at place 4 and the time challenge at
  // place 5 both count as success.
  const TitleCase cases[] = {
      {"winner", 0, 0, true, false, "&MResultInfo_Place_1&", "hud_position_WIN.wav", "commentator_you_won.wav", false},
      {"second", 0, 1, true, false, "&MResultInfo_Place_2&", "hud_position_2nd.wav", "commentator_you_second.wav",
       false},
      {"third", 0, 2, true, false, "&MResultInfo_Place_3&", "hud_position_3nd.wav", "commentator_you_third.wav", false},
      {"fourth", 0, 3, true, false, "&MResultInfo_Place_4&", "hud_position_TRY_AGAIN.wav", "commentator_try_again.wav",
       false},
      {"made-up finish", 0, 0, false, false, "&MResultInfo_Place_10&", "hud_position_TRY_AGAIN.wav",
       "commentator_try_again.wav", false},
      {"failed winner", 0, 0, true, true, "&MResultInfo_Place_1&", "hud_position_TRY_AGAIN.wav",
       "commentator_try_again.wav", false},
      {"stunts done", 2, 4, true, false, "&MResultInfo_StuntChallenge&", "hud_position_info_00.wav", nullptr, false},
      {"stunts failed", 2, 0, true, true, "&MResultInfo_TryAgain&", "hud_position_TRY_AGAIN.wav",
       "commentator_try_again.wav", false},
      {"time challenge without its clock", 3, 5, true, false, "&MResultInfo_Place_1&", "hud_position_WIN.wav",
       "commentator_you_won.wav", true},
      {"free race alone", 4, 0, true, false, "&MResultInfo_Place_1&", "hud_position_info_00.wav", nullptr, false},
      {"time attack won", 5, 0, true, false, "&MResultInfo_Place_1&", "hud_position_WIN.wav", "commentator_you_won.wav",
       false},
      {"time attack lost", 5, 1, true, false, "&MResultInfo_TryAgain&", "hud_position_TRY_AGAIN.wav",
       "commentator_try_again.wav", false},
      {"gates done", 11, 0, true, false, "&MResultInfo_ChallengeComplited&", "hud_position_WIN.wav",
       "commentator_you_won.wav", true},
      {"ghost beaten by", 12, 1, true, false, "&MResultInfo_TryAgain&", "hud_position_TRY_AGAIN.wav",
       "commentator_try_again.wav", true},
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilState(race_mode::kRunning, 60 * 20));
  RaceCar* local = Local();
  MenuInGameResultInfo* info = InfoScreen(true);
  ASSERT_NE(local, nullptr);
  ASSERT_NE(info, nullptr);
  for (const TitleCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The mode and the rider are shared by the rows, so each row sets every input again. Without
    // that, the failed flag of "failed winner" would still hold in "stunts done". No frame runs
    // inside the loop, so the race cannot reorder the places in between.
    mode->*ModeTypeAccess::Field() = row.modeType;
    mode->SetFailed(row.failed);
    local->SetFinishTime(60.0f);
    local->SetTimeSimulated(!row.finished);
    local->SetPlace(row.place);
    EmptyCommentatorQueue();
    engine::Sound().ClearLog();
    // The same screen enters again for each row, so the title, the sounds and the next screen must
    // be worked out anew on each entry.
    info->DoTransIn();
    EXPECT_EQ(info->GetTitleKey(), row.key);
    EXPECT_EQ(SoundCount(row.jingle), 1);
    // Together with the line above this shows that the expected jingle is the one that played and
    // that no second one joined it.
    EXPECT_EQ(SoundCount("hud_position_"), 1) << "one jingle";
    EXPECT_EQ(SoundCount("commentator_"), 0) << "the commentator waits for the line before it";
    // A row without a commentator line must leave the queue empty; that is its whole check, since
    // nothing is looked for after the update.
    EXPECT_EQ(SoundGetExclusiveQueueLength(), row.commentator ? 1 : 0);
    SoundUpdateExclusiveQueue();
    if (row.commentator) {
      EXPECT_EQ(SoundCount(row.commentator), 1);
    }
    const KelvoMenuScreenIds& ids = g_KelvoMenuScreenIds;
    EXPECT_EQ(info->GetNextScreenId(), row.experienceNext ? ids._UI_ACOMPLISHMENTS : ids._UI_RESULT_SIMPLE_RACE);
  }
}

TEST_F(ResultScreensGameTest, TheButtonsWaitForTheViewedRidersFinishAndQuitLeavesForTheMainMenu) {
  // The layout has to be listed before Boot, which writes it to the data directory. Registering
  // the screen below reads it from there by its path.
  ownDataFiles.emplace_back("Data/menu/scr/ResultTestButtons.xui", kButtonsLayout);
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilState(race_mode::kRunning, 60 * 20));
  const int id = menu->RegisterUIScreen("data\\menu\\scr\\ResultTestButtons.xui", 1, 0, "", -1);
  auto* screen = dynamic_cast<MenuInGameResultBase*>(menu->GetUIScreen(id, true));
  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(module, nullptr);
  UIButton* restart = screen->GetRestartButton();
  UIButton* replay = screen->GetReplayButton();
  UIButton* quit = screen->GetQuitButton();
  ASSERT_TRUE(restart && replay && quit);
  // Shown over a race the player still rides: nothing to press.
  module->ShowInGameUi(id, false, true);
  ASSERT_TRUE(ui->RunUntil([&] { return menu->IsUIScreenVisible(id); }, 10));
  // Being visible is not enough: the screen is given half a second of updates to show that it
  // keeps the buttons hidden.
  ui->Advance(0.5);
  EXPECT_FALSE(restart->IsVisible() || replay->IsVisible() || quit->IsVisible());
  auto* label = dynamic_cast<IUIText*>(restart->FindElement("Label"));
  ASSERT_NE(label, nullptr);
  // The layout gives the label no text, so the words found here were set by the screen.
  EXPECT_EQ(label->GetShownText(), std::wstring(g_pTools->TranslateText(MenuInGameResultBase::kRestartText).c_str()));

  // Once the viewed rider is in, quit and restart come; the replay waits for
  // the race's end.
  ASSERT_EQ(mode->GetViewedVehicle(), Local());
  // Only the rider's time is written. The race is not told of a finish and goes on, which is why
  // the replay button stays hidden. This works on the local rider because the line above made sure
  // he is the one viewed.
  Local()->SetFinishTime(30.0f);
  ui->Advance(0.3);
  EXPECT_TRUE(quit->IsVisible());
  EXPECT_TRUE(restart->IsVisible());
  EXPECT_FALSE(replay->IsVisible());

  // A session's end takes every button away.
  mode->*ModeTypeAccess::GameFinished() = true;
  ui->Advance(0.3);
  EXPECT_FALSE(restart->IsVisible() || replay->IsVisible() || quit->IsVisible());
  // The flag is taken back because the steps below need the buttons on screen again.
  mode->*ModeTypeAccess::GameFinished() = false;
  ui->Advance(0.3);
  ASSERT_TRUE(quit->IsVisible());

  // The next map before the race is over only asks the rider to finish first.
  screen->RequestNextMap();
  const std::vector<MenuYesNoDialog*> dialogs = screen->GetYesNoDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->m_nType, MenuInGameResultBase::kDialogRaceNotFinished);
  // Two frames give a wrongly started map change time to show. The race must still be running, and
  // it must be the same mode object as before.
  ui->Tick(2);
  EXPECT_TRUE(mode->IsRacing());
  EXPECT_EQ(CurrentRaceMode(), mode);
  // The question is closed first so that Quit is pressed with no dialog open.
  screen->CloseAllYesNoDialogs(true);

  // Quit waits for the frame's end, then the screen fades to the main menu.
  ASSERT_TRUE(ui->ClickElement("ResultTestButtons/G_Menu/ButtonQuit"));
  EXPECT_TRUE(menu->IsUIScreenVisible(id)) << "the screen that asked is still there";
  ASSERT_TRUE(ui->RunUntil([this] { return menu->GetCurrentScreenId() == g_MainMenuScreenIds._UI_MAIN; }, 60 * 5));
  EXPECT_EQ(CurrentRaceMode(), nullptr) << "the race's level went with the quit";
}

// A network menu base that counts its refreshes.
class CountingNetScreen : public MenuNetBase {
 public:
  // The type information lets the layout name this class in its screen(...) line, so the menu
  // creates it like one of its own screens.
  static CRTTIGameScript<CountingNetScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Replaces the base's refresh and does not call it, so the counter is the only effect. It counts
  // how often the base's timing asks for a refresh.
  void Update() override { ++updates; }
  int updates = 0;
};
// The name must match the one in the test's layout letter for letter, and the parent entry ties
// the class to MenuNetBase.
CRTTIGameScript<CountingNetScreen> CountingNetScreen::s_RTTI("ResultTestCountingNetScreen", 0x7E7201, &NoRTTIFields,
                                                             &MenuNetBase::s_RTTI);

// Both interfaces are needed: the global slot holds an IDashboard, while the profile call arrives
// through IGamerProfileDashboard on the same object.
class ProfileDashboard : public IDashboard, public IGamerProfileDashboard {
 public:
  void SetOwner(IDashboardOwner* owner) override { (void)owner; }
  void ShowGamerProfile(uint64_t playerId) override { shown.push_back(playerId); }
  std::vector<uint64_t> shown;
};

TEST_F(ResultScreensGameTest, TheNetMenuBaseKeepsItsRowsIdsAndRefreshesOnlyWhileShown) {
  ownDataFiles.emplace_back("Data/menu/scr/ResultTestNet.xui",
                            "screen(\"ResultTestCountingNetScreen\")\nframe(\"TransIn\", 0.0)\nstopframe(\"EndTransIn\", 6.0)\n"
                            "frame(\"TransOut\", 10.0)\nstopframe(\"EndTransOut\", 16.0)\n");
  ASSERT_TRUE(Boot());
  const int id = menu->RegisterUIScreen("data\\menu\\scr\\ResultTestNet.xui", 1, 0, "", -1);
  auto* screen = dynamic_cast<CountingNetScreen*>(menu->GetUIScreen(id, true));
  ASSERT_NE(screen, nullptr);
  ProfileDashboard dashboard;
  // This object lives on the test's stack. TearDown puts the saved dashboard back once the test
  // body has ended.
  g_GameMenuModules.dashboard = &dashboard;

  screen->SetSelectedRow(0);
  screen->ShowSelectedGamerProfile();
  EXPECT_TRUE(dashboard.shown.empty()) << "no ids, no profile";
  // Setting row 5 on an empty list grows it to six entries, and rows 0 to 4 are filled with 0, the
  // value for no player. The id needs more than 32 bits, so a cut to 32 would show up below as
  // 0x34567890.
  screen->SetRowPlayerId(5, 0x1234567890ull);
  ASSERT_EQ(screen->GetRowPlayerIds().size(), 6u);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(screen->GetRowPlayerIds()[row], 0u) << row;
  screen->SetSelectedRow(3);
  screen->ShowSelectedGamerProfile();
  EXPECT_TRUE(dashboard.shown.empty()) << "a row without a player";
  screen->SetSelectedRow(5);
  screen->ShowSelectedGamerProfile();
  // The list covers the whole test: out of three requests exactly one reached the dashboard, with
  // the id unchanged.
  EXPECT_EQ(dashboard.shown, std::vector<uint64_t>{0x1234567890ull});

  auto* module = dynamic_cast<BrimelModule*>(mode->GetLevel());
  ASSERT_NE(module, nullptr);
  module->ShowInGameUi(id, false, false);
  ui->Advance(0.2);
  EXPECT_EQ(screen->updates, 0) << "the first refresh comes a quarter second after the show";
  ui->Advance(1.0);
  const int whileShown = screen->updates;
  // If the refreshes keep to a quarter second, the 1.2 seconds so far hold four of them, at 0.25,
  // 0.5, 0.75 and 1.0. Asking for three leaves room for the frame steps.
  EXPECT_GE(whileShown, 3);
  screen->HideScreen(true);
  ui->Advance(1.0);
  EXPECT_EQ(screen->updates, whileShown);
  // Showing again starts the wait anew: nothing after 0.2 seconds, at least one refresh after 0.4.
  // Time left over from before the hide must not bring it forward.
  menu->ShowUIScreen(id, nullptr);
  ui->Advance(0.2);
  EXPECT_EQ(screen->updates, whileShown);
  ui->Advance(0.2);
  EXPECT_GT(screen->updates, whileShown);
}

}  // namespace
}  // namespace result_screens_test
