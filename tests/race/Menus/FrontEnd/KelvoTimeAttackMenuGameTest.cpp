// The time attack set-up on the booted game: the hub opens it by keys with
// its selectors from the data, the arrows step region, track and ghost, and
// Continue turns the race into a time attack and hands the garage 1. A race
// run there to the line leaves the player's ghost, which the next visit
// offers. Then the rules of the lists: which regions show, the tracks by
// their numbers, the ghost choices and their kinds, a fresh list at every
// show.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/FrontEnd/KelvoTimeAttackMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Replay/GhostHelper.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/LoadingScreen.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_time_attack_test {
namespace {

using namespace front_end_test;

constexpr int kLeft = 203, kRight = 205;

// The garage standing in for the screen of parallel work: it keeps what the
// switch handed it.
class TimeAttackGarageProbe : public UIMainMenuScreen {
 public:
  // The name passed to this object's definition matches the screen name in kGarageProbeLayout.
  // That match lets the layout written under the garage's file name bring up this class, and
  // Garage() finds it again by a dynamic_cast.
  static CRTTIGameScript<TimeAttackGarageProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The void pointer is taken back as an IUIData first and then cast down, so a payload of another
  // type, or none, gives -1 instead of a misread number. The count and the value are set in the
  // same call, so a test that has waited for shows > 0 can read received at once.
  void Show(void* data) override {
    ++shows;
    auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
    received = value ? value->m_Value : -1;
    UIMainMenuScreen::Show(data);
  }
  int shows = 0;
  // -2 means not shown yet, which differs from the -1 that Show stores when it gets no number.
  int received = -2;
};
CRTTIGameScript<TimeAttackGarageProbe> TimeAttackGarageProbe::s_RTTI("TimeAttackGarageProbe", 0x303E0,
                                                                     &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

// OpenByKeys writes this over GameGarageMenu.xui before the boot. One focused button is enough,
// since the tests leave the screen by Escape.
constexpr const char* kGarageProbeLayout =
    "screen(\"TimeAttackGarageProbe\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

// Builds one Race block for the race script. Each block starts with game mode 0, a mutator and an
// AI car, so a test can see a time attack replace the mode and empty both lists. The blocks share
// the Oval's start script, so RaceOnMap cannot tell these races apart and the tests that use them
// go through RaceNamed.
std::string TimeAttackRace(const std::string& name, const std::string& realm, int track, bool unlocked,
                           bool shown = true) {
  return "Race(\"" + name + "\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  GameMode(0)\n" +
         "  Mutator(\"BoostMadness\")\n  AICount(9)\n  AiCar(\"Kelvo250\")\n  Realm(\"" + realm +
         "\")\n  ShowName(\"&Race_" + name + "&\")\n  TrackNum(" + std::to_string(track) + ")\n  IsUnlocked(" +
         (unlocked ? "1" : "0") + ")\n  ShownInMenu(" + (shown ? "1" : "0") + ")\n}\n";
}

// Regions as the rules see them: an open one, an arena in capitals and one
// in lower case, one all locked, one whose first race is locked, and a
// hidden race, and a region whose only track is not numbered 0.
const std::string kTimeAttackRaces =
    "!Race(s)\n!StartScript(s)\n!GameMode(i)\n!Mutator(s)\n!AICount(i)\n!AiCar(s)\n!Realm(s)\n!ShowName(s)\n"
    "!TrackNum(i)\n!IsUnlocked(i)\n!ShownInMenu(i)\n" +
    TimeAttackRace("Dale", "Vale", 0, true) + TimeAttackRace("Ridge", "Vale", 1, false) +
    TimeAttackRace("Ring", "BIG_ARENA", 0, true) + TimeAttackRace("Pit", "small_arena", 0, true) +
    TimeAttackRace("Cave", "Deep", 0, false) + TimeAttackRace("Gorge", "Deep", 1, false) +
    TimeAttackRace("Cliff", "Coast", 0, false) + TimeAttackRace("Bay", "Coast", 1, true) +
    TimeAttackRace("Cove", "Coast", 2, false) + TimeAttackRace("Hidden", "Vale", 2, true, false) +
    TimeAttackRace("Rock", "Isle", 3, true);

// Drives the set-up by keys through the hub, or by direct calls once it stands. The helpers that
// return a screen report a failure and give nullptr when a step does not come about, so callers
// assert on the result before using it.
class KelvoTimeAttackMenuGameTest : public FrontEndFixture {
 protected:
  // Puts back the process-wide switches that single tests flip, so the next test starts from the
  // same state. The current race is a bare pointer to a race of the logic, so it is dropped before
  // the base fixture takes the game down.
  void TearDown() override {
    g_BrimelGameState.debug.UnlockAllMaps = false;
    g_DeveloperOptions.UseGhostManager = true;
    GhostCache::Clear();
    g_KelvoLogic.currentRace = nullptr;
    FrontEndFixture::TearDown();
  }
  // From the main menu into the hub, Up twice to time attack and Enter: the
  // set-up standing.
  KelvoTimeAttackMenu* OpenByKeys() {
    WriteDataFile("Data/menu/scr/GameGarageMenu.xui", kGarageProbeLayout);
    KelvoMainMenu* main = BootToMainMenu();
    // Enter opens whatever has the focus, so the way into the hub holds only from the single
    // player entry.
    if (!main || FocusName(main) != "ID_SINGLEPLAYER") {
      ADD_FAILURE() << "no main menu";
      return nullptr;
    }
    PressKey(kEnter);
    const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) {
      ADD_FAILURE() << "no hub";
      return nullptr;
    }
    auto* kelvara = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hub, false));
    // The frames here and after each press let the screen take one key before the next comes.
    // Without them two presses of Up could count as one.
    Frames(30);
    for (int i = 0; i < 2; ++i) {
      PressKey(kUp);
      Frames(20);
    }
    // If the hub's order of entries changes, this stops with the name of the focused element
    // instead of opening some other screen.
    if (!kelvara || FocusName(kelvara) != "ID_TIME_ATTACK") {
      ADD_FAILURE() << "the hub's focus is on " << (kelvara ? FocusName(kelvara) : "nothing");
      return nullptr;
    }
    PressKey(kEnter);
    return StepUntilTimeAttack();
  }
  // Waits until the set-up is visible and idle, then fetches it. ADD_FAILURE is used because the
  // ASSERT macros need a function that returns void.
  KelvoTimeAttackMenu* StepUntilTimeAttack() {
    const int id = g_KelvoMenuScreenIds._UI_TIME_ATTACK_MENU;
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) {
      ADD_FAILURE() << "no time attack; the menu shows screen " << Menu()->GetCurrentScreenId();
      return nullptr;
    }
    // The set-up takes its first key a moment after it stands, as a player presses it.
    Frames(30);
    return dynamic_cast<KelvoTimeAttackMenu*>(Menu()->GetUIScreen(id, false));
  }
  // Back to the hub by Escape and into the set-up once more, as a player
  // comes back to it.
  KelvoTimeAttackMenu* ShowAgain() {
    const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    // From the set-up one Escape reaches the hub; from the garage it takes two, by way of the
    // set-up. The hub is tested before each press, so a hub that already stands gets no Escape
    // that would leave it.
    for (int i = 0; i < 3 && !IsUIScreenVisibleAndIdle(hub); ++i) {
      PressKey(kEscape);
      StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); });
    }
    auto* kelvara = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hub, false));
    Frames(30);
    // Unlike the first visit, this does not count on where the focus stands on return: it presses
    // Up until time attack has it, six times at most, and the check below reports a miss.
    for (int i = 0; i < 6 && kelvara && FocusName(kelvara) != "ID_TIME_ATTACK"; ++i) {
      PressKey(kUp);
      Frames(20);
    }
    if (!kelvara || FocusName(kelvara) != "ID_TIME_ATTACK") {
      ADD_FAILURE() << "back on the hub, the focus is on " << (kelvara ? FocusName(kelvara) : "nothing");
      return nullptr;
    }
    PressKey(kEnter);
    return StepUntilTimeAttack();
  }
  // Gives nullptr while there is no menu, while the garage's file has no screen id, or while the
  // screen is not the probe. That is why the waits test the pointer before they read shows.
  static TimeAttackGarageProbe* Garage() {
    const int id = Menu() ? Menu()->GetMenuScreenId("GameGarageMenu.xui") : -1;
    return id >= 0 ? dynamic_cast<TimeAttackGarageProbe*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  static KelvoLogic* Logic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }
  // The logic's race on the level of that map, found by the level rather
  // than by the race's own name.
  static RaceInfo* RaceOnMap(const std::string& map) {
    KelvoLogic* logic = Logic();
    for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
      RaceInfo* race = logic->GetRace(i);
      // The slashes on both sides make the map match a whole folder name: "Oval" is found as
      // "/Oval/" in "Data/Maps/Oval/Oval_StartProp.scr", while the file name's "Oval_" alone would
      // not do. The first race that matches is returned.
      if (race && race->m_StartScript.find("/" + map + "/") != std::string::npos) return race;
    }
    return nullptr;
  }
  // Finds a race by its script name, such as "Bay", not by the shown key "&Race_Bay&". An unknown
  // name gives nullptr.
  static RaceInfo* RaceNamed(const std::string& name) {
    KelvoLogic* logic = Logic();
    for (int i = 0; logic && i < logic->GetRaceCount(); ++i) {
      if (logic->GetRace(i) && name == logic->GetRace(i)->GetName()) return logic->GetRace(i);
    }
    return nullptr;
  }
  static std::vector<std::wstring> Texts(const UIOptionTextSelect* row) {
    std::vector<std::wstring> texts;
    for (int i = 0; row && i < row->GetOptionCount(); ++i) texts.push_back(row->GetOptionInfo(i)->GetText());
    return texts;
  }
  // The numbers behind the options, in list order. An option without an integer gives -1, which
  // makes a comparison fail visibly, and a missing row gives an empty list.
  static std::vector<int> Values(const UIOptionTextSelect* row) {
    std::vector<int> values;
    for (int i = 0; row && i < row->GetOptionCount(); ++i) {
      auto* value = dynamic_cast<UIDataInt*>(row->GetOptionInfo(i)->GetData());
      values.push_back(value ? value->m_Value : -1);
    }
    return values;
  }
  static std::wstring Shown(const UIOptionTextSelect* row) {
    const OptionSelectOptionInfo* option = row ? row->GetSelectedOptionInfo() : nullptr;
    return option ? option->GetText() : L"<none>";
  }
  static std::string SelectedRegion(const KelvoTimeAttackMenu* menu) {
    auto* value = dynamic_cast<UIDataInt*>(menu->m_pRegionSelector->GetSelectedData());
    const size_t index = value ? static_cast<size_t>(value->m_Value) : menu->m_aRegions.size();
    return index < menu->m_aRegions.size() ? menu->m_aRegions[index].name : "<none>";
  }
  static std::vector<std::string> RegionNames(const KelvoTimeAttackMenu* menu) {
    std::vector<std::string> names;
    for (const TimeAttackRegion& region : menu->m_aRegions) names.push_back(region.name);
    return names;
  }
  // The player's best ghost of the race as a file of the current profile.
  void WritePlayerGhostFile(const std::string& ghostName) {
    const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
    fs::file out;
    // The 2 is the ghost kind that goes with choice 1, the player's own ghost, as the table of
    // kinds further down shows.
    ASSERT_TRUE(out.open(GameModeKelvoTimeAttack::GhostFilePath(2, ghostName, profile), fs::kModeWrite));
    // Four zero bytes are no recorded run. The tests that use this file read the list of choices
    // and do not race against it, and for the choice to be offered the file's presence is enough.
    const char bytes[4] = {0, 0, 0, 0};
    ASSERT_EQ(out.write(bytes, sizeof bytes), sizeof bytes);
    ASSERT_TRUE(out.close());
  }
  UIButton* Continue(KelvoTimeAttackMenu* menu) { return dynamic_cast<UIButton*>(menu->FindElement("ID_CONTINUE", true)); }
};

// Walks the whole set-up by keys on the bundled data: first what stands on the screen, then each
// row stepped and wrapped, then Continue, and at the end the way back. The focus is asserted
// before each change of row, because a key sent to the wrong row would make the later checks
// misleading.
TEST_F(KelvoTimeAttackMenuGameTest, TheHubOpensItByKeysAndTheArrowsSetUpATimeAttackOnTheOvalWithoutAGhost) {
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoTimeAttackMenu \"GameTimeAttackMenu\""), std::string::npos) << dump;
  for (const char* name : {"S_Maps", "S_TrackNums", "S_Ghost", "ID_CONTINUE"}) {
    EXPECT_NE(dump.find(std::string("\"") + name + "\""), std::string::npos) << name;
  }
  // The column is still found in the layout; it is hidden, and the menu keeps no pointer to it.
  EXPECT_EQ(menu->FindElement("ID_BUTTONS", true)->IsVisible(), false) << "the button column is dropped";
  EXPECT_EQ(menu->m_pButtons, nullptr);
  std::string title;
  menu->GetMenuTitleKey(title);
  EXPECT_EQ(title, "&MenuTitle_UI_TIME_ATTACK_MENU&");
  // The three rows are dereferenced from here on, so a layout that lacks one has to stop the test
  // now.
  ASSERT_TRUE(menu->m_pRegionSelector && menu->m_pTrackSelector && menu->m_pGhostSelector);
  EXPECT_EQ(menu->GetFocusElement(), menu->m_pRegionSelector);
  // The bundled logic: the Lowlands hold the Oval, the Meadow and the
  // Frontier; the Highlands the open Quarry.
  EXPECT_EQ(Texts(menu->m_pRegionSelector), (std::vector<std::wstring>{L"Lowlands", L"Highlands"}));
  EXPECT_EQ(Texts(menu->m_pTrackSelector), (std::vector<std::wstring>{L"Oval", L"Meadow", L"Frontier"}));
  // The values are the ghost choices: 0 the developer's ghost, 1 the player's own, 2 no ghost.
  // Choice 1 is left out until the player has a ghost on the selected track, so "no ghost" stands
  // second here and third once there is one.
  EXPECT_EQ(Values(menu->m_pGhostSelector), (std::vector<int>{0, 2})) << "no ghost of the player's yet";
  EXPECT_EQ(menu->m_pTrackSelector->FindTextPresenter(0, true)->GetShownText(), L"Track");
  EXPECT_EQ(menu->m_pGhostSelector->FindTextPresenter(0, true)->GetShownText(), L"Ghost");
  for (const UIOptionTextSelect* selector : {menu->m_pRegionSelector, menu->m_pTrackSelector, menu->m_pGhostSelector}) {
    EXPECT_TRUE(selector->IsWrap());
    EXPECT_FLOAT_EQ(selector->GetFrameWidth(), 0.375f * selector->GetSizeX());
  }

  // Right to the Highlands and their Quarry, Right again wraps round to the
  // Lowlands; Down, Right three times over the tracks comes round to the
  // Oval; Down, Right to "no ghost"; Down, Enter.
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pRegionSelector), L"Highlands");
  EXPECT_EQ(Texts(menu->m_pTrackSelector), (std::vector<std::wstring>{L"Quarry"}));
  ASSERT_NE(RaceOnMap("Quarry"), nullptr);
  // The selected race is worked out from the region and the track together, so it has to follow a
  // change of region although the track row was not touched.
  EXPECT_EQ(menu->GetSelectedRace(), RaceOnMap("Quarry")) << "the Quarry is the Highlands' track 0";
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pRegionSelector), L"Lowlands");
  EXPECT_EQ(Texts(menu->m_pTrackSelector), (std::vector<std::wstring>{L"Oval", L"Meadow", L"Frontier"}));
  PressKey(kDown);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pTrackSelector);
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pTrackSelector), L"Meadow");
  EXPECT_EQ(menu->GetSelectedRace(), RaceOnMap("Meadow")) << "the Meadow is the Lowlands' track 1";
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pTrackSelector), L"Frontier");
  ASSERT_NE(RaceOnMap("Frontier"), nullptr);
  EXPECT_EQ(menu->GetSelectedRace(), RaceOnMap("Frontier")) << "the Frontier is the Lowlands' track 2";
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pTrackSelector), L"Oval");
  PressKey(kDown);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pGhostSelector);
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pGhostSelector), L"No ghost");
  PressKey(kDown);
  Frames(20);
  ASSERT_EQ(FocusName(menu), "ID_CONTINUE");
  PressKey(kEnter);
  // The garage may not exist for the first frames after Enter, so the wait tests the pointer and
  // then the count.
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows > 0; }));
  EXPECT_EQ(Garage()->received, 1);
  // Continue works on the logic's own race, not on a copy: the pointer equals the one found by
  // map, and the mode, the ghost kind and the emptied lists are read from that same object.
  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race, RaceOnMap("Oval"));
  EXPECT_EQ(race->m_GameMode, 5);
  // The row stood on "No ghost", choice 2, which gives kind 4.
  EXPECT_EQ(race->m_GhostKind, 4);
  EXPECT_TRUE(race->m_Mutators.empty());
  EXPECT_TRUE(race->m_AiCars.empty());
  // Back from the garage's stand-in leads to the set-up, and back from there to the hub.
  PressKey(kEscape);
  ASSERT_NE(StepUntilTimeAttack(), nullptr);
  PressKey(kEscape);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  EXPECT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); }));
}

// Follows a ghost through its whole life: absent at first, recorded in a race started from the
// set-up, and offered when the set-up is shown again.
TEST_F(KelvoTimeAttackMenuGameTest, ARaceRunToTheLineLeavesTheGhostTheNextVisitOffers) {
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  RaceInfo* oval = RaceOnMap("Oval");
  ASSERT_NE(oval, nullptr);
  ASSERT_EQ(menu->GetSelectedRace(), oval);
  // Without this check a ghost left from elsewhere would let the later ones pass with nothing
  // recorded.
  ASSERT_FALSE(HasPlayerGhost(GetRaceGhostName(oval)));
  // The button's handler is called directly, since the way by keys has its own test.
  menu->OnButtonPressed(Continue(menu), UIButton::kPressKeyboard);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows > 0; }));
  EXPECT_EQ(oval->m_GhostKind, 0) << "the developer's ghost, chosen first";
  // The garage starts the race through the set-up's script method.
  const CRTTIVoidMethod* fade = menu->GetRTTI()->FindMethod("OnStartGameFade");
  ASSERT_NE(fade, nullptr);
  fade->Invoke(menu);
  GameModeKelvo* mode = nullptr;
  // The lambda stores the mode as it tests it, so the pointer is filled in when the wait succeeds.
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit));
  ASSERT_NE(dynamic_cast<GameModeKelvoTimeAttack*>(mode), nullptr);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  ASSERT_TRUE(mode->IsRacing());
  // The race's data asks for AI riders, and the set-up has to have dropped them. The ghost may
  // count as a racer of its own, so the limit is two, and the loop checks that each one is the
  // player or the ghost.
  EXPECT_LE(mode->GetRacerCount(), 2) << "the player alone, with at most the ghost";
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    EXPECT_TRUE(racer == mode->GetLocalRacer() || mode->IsGhostRacer(racer)) << "no AI rider";
  }
  // Three seconds of racing give the recording some length before the run ends.
  Seconds(3.0);
  ASSERT_NE(mode->GetLocalRacer()->GetController(), nullptr);
  // Ends the run through the racer's controller, with no need to ride the track. The ten frames
  // after it give the mode time to store the ghost.
  mode->GetLocalRacer()->GetController()->FinishRace();
  Frames(10);
  EXPECT_TRUE(HasPlayerGhost(GetRaceGhostName(oval))) << "the run is the player's best now";

  // Back to the front end and the set-up again: the player's ghost is offered.
  auto* level = dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
  ASSERT_NE(level, nullptr);
  // Ending the level brings the menu module back. The wait is needed because no screen can be
  // shown until that module is active.
  level->LevelEnd();
  ASSERT_TRUE(StepUntil([] { return Menu() && Menu()->IsModuleActive(); }, 600));
  // Goes straight to the set-up, past the hub. The menu pointer is then fetched anew instead of
  // being carried over the change of level.
  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_TIME_ATTACK_MENU, nullptr, false, -1);
  menu = StepUntilTimeAttack();
  ASSERT_NE(menu, nullptr);
  // This is the same pointer as before the race, so the logic and its races have to outlive the
  // level.
  ASSERT_EQ(menu->GetSelectedRace(), oval);
  EXPECT_EQ(Values(menu->m_pGhostSelector), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Texts(menu->m_pGhostSelector)[1], L"Your best ghost");
}

// Checks the lists against the test's own races, first with their locks as written and then with
// every map unlocked. The script is written before OpenByKeys because the logic is read during the
// boot.
TEST_F(KelvoTimeAttackMenuGameTest, RegionsShowFromTheirFirstUnlockedRaceAndNeverAnArenaInCapitals) {
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", kTimeAttackRaces);
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  // Vale opens with Dale, Coast with Bay and Isle with Rock. Deep has two locked races and stays
  // out. BIG_ARENA stays out although its race is unlocked, while small_arena shows, so the test
  // for an arena minds the case of the letters.
  EXPECT_EQ(RegionNames(menu), (std::vector<std::string>{"Vale", "small_arena", "Coast", "Isle"}));
  // Each value is the region's index in m_aRegions, which SelectOptionByValue and SelectedRegion
  // rely on.
  EXPECT_EQ(Values(menu->m_pRegionSelector), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(menu->m_aRegions[0].tracks, (std::vector<std::string>{"&Race_Dale&", "&Race_Ridge&"}))
      << "a locked race follows its region's first; a hidden one never shows";
  EXPECT_EQ(menu->m_aRegions[2].tracks, (std::vector<std::string>{"&Race_Bay&", "&Race_Cove&"}))
      << "the locked race before the first unlocked one is passed by";
  // "UnlockAllMaps" opens every region but the arena in capitals.
  g_BrimelGameState.debug.UnlockAllMaps = true;
  // The regions are built when the set-up is shown, so the switch has no effect on the lists until
  // the screen is left and opened again.
  menu = ShowAgain();
  ASSERT_NE(menu, nullptr);
  // Deep now stands between small_arena and Coast, in the order of the script, and this moves
  // Coast from index 2 to index 3.
  EXPECT_EQ(RegionNames(menu), (std::vector<std::string>{"Vale", "small_arena", "Deep", "Coast", "Isle"}));
  EXPECT_EQ(menu->m_aRegions[3].tracks, (std::vector<std::string>{"&Race_Cliff&", "&Race_Bay&", "&Race_Cove&"}));

  // The tracks by their number in the region: Coast's second is Bay.
  ASSERT_TRUE(menu->m_pRegionSelector->SelectOptionByValue(3));
  EXPECT_EQ(menu->m_pTrackSelector->GetOptionCount(), 3) << "the region's change refills the tracks";
  // The option's index is matched with the race's TrackNum. Coast lists its three races now,
  // numbered 0, 1 and 2, so option 1 is Bay and option 2 is Cove.
  menu->m_pTrackSelector->SelectOption(1);
  EXPECT_EQ(menu->GetSelectedRace(), RaceNamed("Bay"));
  menu->m_pTrackSelector->SelectOption(2);
  EXPECT_EQ(menu->GetSelectedRace(), RaceNamed("Cove"));
}

// The first half follows the list of choices as the track changes, the second half starts a time
// attack with each choice and reads what it left in the race.
TEST_F(KelvoTimeAttackMenuGameTest, TheGhostChoicesFollowThePlayersGhostKeepTheirChoiceAndSetTheGhostKind) {
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", kTimeAttackRaces);
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  // With the ghost manager off, the file written on the next line is what makes the player's ghost
  // known. TearDown switches the manager on again.
  g_DeveloperOptions.UseGhostManager = false;
  WritePlayerGhostFile("Ridge");
  // Vale: Dale has no ghost of the player's, Ridge has.
  ASSERT_EQ(menu->GetSelectedRace(), RaceNamed("Dale"));
  // The list was filled when the set-up was shown, before the switch and the file, so it is
  // refreshed by hand once. After that a change of track does it.
  menu->UpdateGhostOptions();
  EXPECT_EQ(Values(menu->m_pGhostSelector), (std::vector<int>{0, 2}));
  menu->m_pGhostSelector->SelectOptionByValue(2);
  menu->m_pTrackSelector->SelectOption(1);
  EXPECT_EQ(Values(menu->m_pGhostSelector), (std::vector<int>{0, 1, 2})) << "the track's change offers the ghost";
  // The choice is kept by its value, not its place: "no ghost" was option 1 of {0, 2} and is
  // option 2 of {0, 1, 2}. Keeping the index would have turned it into the player's ghost.
  EXPECT_EQ(menu->GhostChoice(), 2) << "the choice offered again stays";
  menu->m_pGhostSelector->SelectOptionByValue(1);
  menu->m_pTrackSelector->SelectOption(0);
  EXPECT_EQ(Values(menu->m_pGhostSelector), (std::vector<int>{0, 2}));
  // Choice 1 was taken on Ridge, and Dale has no such ghost, so the list {0, 2} lacks it and the
  // selection returns to the developer's ghost.
  EXPECT_EQ(menu->GhostChoice(), 0) << "a choice no longer offered falls back to the first";

  // Each choice's ghost kind; mutators and AI cars go, the mode is time attack.
  const std::pair<int, int> kinds[] = {{0, 0}, {1, 2}, {2, 4}};
  for (const auto& [choice, kind] : kinds) {
    RaceInfo* ridge = RaceNamed("Ridge");
    ASSERT_NE(ridge, nullptr);
    // The pass before has emptied the mutators and set mode 5, so both are set back here;
    // otherwise the later passes would check values that were already there.
    ridge->m_Mutators = {"BoostMadness"};
    ridge->m_GameMode = 0;
    // ShowAgain ends with fresh lists on Dale, so Ridge has to be selected in every pass.
    menu->m_pTrackSelector->SelectOption(1);
    // The choice is passed in directly, so the kind depends on this argument and not on where the
    // ghost row stands.
    menu->StartTimeAttack(choice);
    EXPECT_EQ(g_KelvoLogic.currentRace, ridge);
    EXPECT_EQ(ridge->m_GhostKind, kind) << choice;
    EXPECT_EQ(ridge->m_GameMode, 5);
    EXPECT_TRUE(ridge->m_Mutators.empty());
    EXPECT_TRUE(ridge->m_AiCars.empty());
    // The count of shows stays above 0 after the first pass and would end the wait at once, so
    // this waits for the screen itself. It also has to be idle, because ShowAgain presses Escape
    // next.
    ASSERT_TRUE(StepUntil([] { return Garage() && IsUIScreenVisibleAndIdle(Garage()->GetScreenId()); }));
    menu = ShowAgain();
    ASSERT_NE(menu, nullptr);
  }
}

TEST_F(KelvoTimeAttackMenuGameTest, ShowingAgainRebuildsTheListsAndContinueWithoutARaceDoesNothing) {
  WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", kTimeAttackRaces);
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  // Each row is moved off its first option, so the checks after the second show can tell a rebuilt
  // list from one that kept its selection.
  menu->m_pRegionSelector->SelectOptionByValue(2);
  menu->m_pTrackSelector->SelectOption(1);
  menu->m_pGhostSelector->SelectOptionByValue(2);
  // The locks are changed on the running logic, not in the script. Cave brings Deep into the list;
  // Ridge was listed already, behind Dale, so its lock changes nothing in the regions.
  RaceNamed("Ridge")->m_Unlocked = 1;
  RaceNamed("Cave")->m_Unlocked = 1;
  menu = ShowAgain();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(RegionNames(menu), (std::vector<std::string>{"Vale", "small_arena", "Deep", "Coast", "Isle"}))
      << "the logic as it stands now";
  EXPECT_EQ(SelectedRegion(menu), "Vale");
  EXPECT_EQ(menu->m_pTrackSelector->GetSelectedIndex(), 0);
  EXPECT_EQ(menu->GhostChoice(), 0);

  // The Isle's one track is numbered 3, so its track 0 matches no race:
  // Continue leaves the game's race and the screen alone.
  RaceInfo* before = RaceNamed("Dale");
  g_KelvoLogic.currentRace = before;
  PressKey(kLeft);
  Frames(20);
  ASSERT_EQ(SelectedRegion(menu), "Isle") << "Left wraps round to the last region";
  EXPECT_EQ(menu->GetSelectedRace(), nullptr);
  // Up from the first row wraps round to the last element, Continue.
  PressKey(kUp);
  Frames(20);
  ASSERT_EQ(FocusName(menu), "ID_CONTINUE");
  PressKey(kEnter);
  // There is no event to wait for when nothing should happen, so sixty frames give an unwanted
  // change of screen time to show itself.
  Frames(60);
  EXPECT_EQ(g_KelvoLogic.currentRace, before);
  EXPECT_EQ(before->m_GameMode, 0);
  // The garage counts as untouched whether its screen was not created or exists and was not shown.
  EXPECT_TRUE(Garage() == nullptr || Garage()->shows == 0);
  EXPECT_EQ(Menu()->GetCurrentScreenId(), g_KelvoMenuScreenIds._UI_TIME_ATTACK_MENU);

  EXPECT_TRUE(menu->m_bSelectorsBuilt);
  // Clearing empties the options and drops the built flag but leaves the rows themselves in place,
  // so they can still be asked for their counts.
  menu->ClearSelectors();
  EXPECT_FALSE(menu->m_bSelectorsBuilt);
  EXPECT_EQ(menu->m_pRegionSelector->GetOptionCount(), 0);
  EXPECT_EQ(menu->m_pTrackSelector->GetOptionCount(), 0);

  // The capture is set up before the call so that it collects what ProcessMessage logs. A null
  // message has to be refused with false and a log line that names the method.
  fs::crashlog::Capture capture;
  EXPECT_FALSE(menu->ProcessMessage(nullptr));
  EXPECT_NE(capture.text().find("[KelvoTimeAttackMenu::ProcessMessage] "), std::string::npos) << capture.text();
  EXPECT_NE(capture.text().find(" not pMsg!"), std::string::npos) << capture.text();
}

// Takes the ghost row out of the bundled layout and checks that the set-up still works and falls
// back to choice 2, no ghost, instead of the usual first choice.
TEST_F(KelvoTimeAttackMenuGameTest, WithoutAGhostSelectorTheRaceRunsWithoutAGhost) {
  std::ifstream bundled(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu/scr/GameTimeAttackMenu.xui", std::ios::binary);
  // Reads the whole file into the string. The extra parentheses round the first argument keep the
  // line from being parsed as a function declaration.
  std::string layout((std::istreambuf_iterator<char>(bundled)), std::istreambuf_iterator<char>());
  const size_t from = layout.find("element(\"UIOptionTextSelect\", \"S_Ghost\")");
  const size_t to = layout.find("element(\"IUIImage\", \"ID_PLAYER_GHOST\")");
  // A file that could not be opened leaves the string empty and both searches without a result, so
  // this also catches a wrong path.
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  // Cuts from the start of the ghost row up to the element after it, so the rest of the layout
  // stays as shipped.
  layout.erase(from, to - from);
  WriteDataFile("Data/menu/scr/GameTimeAttackMenu.xui", layout);
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->m_pGhostSelector, nullptr);
  EXPECT_EQ(menu->GhostChoice(), 2);
  menu->OnButtonPressed(Continue(menu), UIButton::kPressKeyboard);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows > 0; }));
  ASSERT_NE(g_KelvoLogic.currentRace, nullptr);
  EXPECT_EQ(g_KelvoLogic.currentRace->m_GhostKind, 4);
}

// The set-up's first ghost is the developer's, and every track of the list
// ships one: chosen by keys, the race rides against it and the HUD shows the
// gap to it.
struct DeveloperGhostCase {
  // The map's folder name as RaceOnMap looks for it. It also names the test case, so it has to be
  // made of letters and digits.
  const char* map;
  int regionRights;  // Right presses on the region row
  int trackRights;   // then on the track row
};

class KelvoTimeAttackDeveloperGhostGameTest : public KelvoTimeAttackMenuGameTest,
                                              public ::testing::WithParamInterface<DeveloperGhostCase> {};

// Runs once for each track: the keys pick the track, the ghost row is passed without a change, and
// the race that starts has to hold a loaded ghost that moves and is shown.
TEST_P(KelvoTimeAttackDeveloperGhostGameTest, TheDefaultGhostIsTheDevelopersAndRidesTheTrack) {
  const DeveloperGhostCase& track = GetParam();
  KelvoTimeAttackMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  // The comma ties the waiting frames to each press, so every Right is taken singly. For the
  // Quarry this runs once and the track loop below not at all.
  for (int i = 0; i < track.regionRights; ++i) PressKey(kRight), Frames(20);
  PressKey(kDown), Frames(20);
  for (int i = 0; i < track.trackRights; ++i) PressKey(kRight), Frames(20);
  RaceInfo* race = RaceOnMap(track.map);
  ASSERT_NE(race, nullptr);
  ASSERT_EQ(menu->GetSelectedRace(), race);
  EXPECT_EQ(Shown(menu->m_pGhostSelector), L"Developer's ghost");
  // The first Down reaches the ghost row and the second one Continue, which leaves the ghost at
  // choice 0.
  PressKey(kDown), Frames(20);
  PressKey(kDown), Frames(20);
  ASSERT_EQ(FocusName(menu), "ID_CONTINUE");
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return Garage() && Garage()->shows > 0; }));
  ASSERT_EQ(race->m_GhostKind, 0);
  const CRTTIVoidMethod* fade = menu->GetRTTI()->FindMethod("OnStartGameFade");
  ASSERT_NE(fade, nullptr);
  fade->Invoke(menu);
  GameModeKelvo* started = nullptr;
  ASSERT_TRUE(StepUntil([&started] { return (started = CurrentRaceMode()) != nullptr; },
                        test_support::kRaceStartFrameLimit));
  auto* mode = dynamic_cast<GameModeKelvoTimeAttack*>(started);
  ASSERT_NE(mode, nullptr);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  ASSERT_TRUE(mode->IsRacing());
  IRaceGhost* ghost = mode->GetGhostPlayer();
  ASSERT_NE(ghost, nullptr);
  // An empty or failed load would leave few frames or none. The bounds on the time are wide on
  // purpose: they tell a real lap from a zero or a garbage value without tying the test to one
  // recording.
  EXPECT_GT(ghost->GetRunFrameCount(), 100) << "the shipped ghost was loaded";
  EXPECT_GT(mode->GetGhostTime(), 20.0f);
  EXPECT_LT(mode->GetGhostTime(), 300.0f);
  Seconds(5.0);
  // The ghost's time is over 20 seconds, so five seconds into the race it must still be riding.
  EXPECT_EQ(ghost->GetGhostState(), race_challenge::kGhostPlaying);
  IRaceModeRacer* rider = ghost->GetGhostRacer();
  ASSERT_NE(rider, nullptr);
  EXPECT_TRUE(mode->IsGhostRacer(rider));
  // Without a HUD manager the panel stays null, and the next line reports that instead of a crash.
  HUDKelvoCompetitorsGhost* panel = mode->GetHUDManager() ? mode->GetHUDManager()->GetCompetitorsGhost() : nullptr;
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsVisible()) << "the gap to the ghost is shown";
}

// The presses follow the order of the bundled lists: Oval, Meadow and Frontier are options 0, 1
// and 2 of the first region, and the Quarry is option 0 of the second.
INSTANTIATE_TEST_SUITE_P(TimeAttackTracks, KelvoTimeAttackDeveloperGhostGameTest,
                         ::testing::Values(DeveloperGhostCase{"Oval", 0, 0}, DeveloperGhostCase{"Meadow", 0, 1},
                                           DeveloperGhostCase{"Frontier", 0, 2}, DeveloperGhostCase{"Quarry", 1, 0}),
                         [](const ::testing::TestParamInfo<DeveloperGhostCase>& info) {
                           return std::string(info.param.map);
                         });

}  // namespace
}  // namespace kelvo_time_attack_test
