// The event set-up on the booted game, over a plain race logic of region-
// named races: the hub's quick event opens it by keys with the rows from the
// data, and Continue on a track leads through the garage into that race with
// the set-up written into it; the custom tournament goes on to the map chooser. Then the rules of the
// rows: the game-mode list, regions and tracks, the arena skip, the time
// challenge's realms and labels, loops and mutators, and the AI field.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoEventMenu.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/RaceStart.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UISlider.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace kelvo_event_menu_test {
namespace {

using namespace front_end_test;

constexpr int kLeft = 203, kRight = 205;

// The map chooser standing in for the screen of later work: it keeps the
// text the switch handed it.
class EventChooserProbe : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<EventChooserProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Show(void* data) override {
    ++shows;
    auto* text = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data));
    received += std::string(received.empty() ? "" : ",") + (text ? text->m_Value.c_str() : "<none>");
    UIMainMenuScreen::Show(data);
  }
  int shows = 0;
  std::string received;
};
CRTTIGameScript<EventChooserProbe> EventChooserProbe::s_RTTI("EventChooserProbe", 0x30220, &NoRTTIFields,
                                                             &UIMainMenuScreen::s_RTTI);

constexpr const char* kChooserLayout =
    "screen(\"EventChooserProbe\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

std::string EventRace(const char* name, const char* map, const std::string& extra) {
  return std::string("Race(\"") + name + "\")\n{\n  StartScript(\"Data/Maps/" + map + "/" + map +
         "_StartProp.scr\")\n  GameMode(0)\n  AICount(9)\n  Realm(\"Lowlands\")\n  ShowName(\"&Race_" + map +
         "&\")\n  TrackNum(0)\n  DLCMask(0)\n  IsUnlocked(1)\n" + extra + "}\n";
}

// Races named by region: two in tropic, one in zambia, a time-challenge
// track in china and zambia, one in the arena; one locked and one hidden.
const std::string kEventRaces =
    "!Race(s)\n!StartScript(s)\n!GameMode(i)\n!Mutator(s)\n!Loops(i)\n!LoopsMax(i)\n!AICount(i)\n!Realm(s)\n"
    "!ShowName(s)\n!MenuTexture(s)\n!TrackNum(i)\n!DLCMask(i)\n!IsUnlocked(i)\n!ShownInMenu(i)\n" +
    EventRace("tropic_oval", "Oval", "  Loops(3)\n") + EventRace("tropic_meadow", "Meadow", "  Loops(2)\n  LoopsMax(0)\n") +
    EventRace("zambia_quarry", "Quarry", "  Loops(4)\n  LoopsMax(5)\n") +
    EventRace("china_5", "Oval", "  Mutator(\"BoostMadness\")\n  Mutator(\"NoCollisions\")\n") +
    EventRace("zambia_12", "Oval", "") + EventRace("arena_ring", "Oval", "") +
    "Race(\"laos_locked\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  IsUnlocked(0)\n}\n"
    "Race(\"peru_hidden\")\n{\n  StartScript(\"Data/Maps/Oval/Oval_StartProp.scr\")\n  IsUnlocked(1)\n"
    "  ShownInMenu(0)\n}\n";

const std::string kEventRealms =
    "!Realm(s)\n!Track(i)\nRealm(\"china\")\n{\n  Track(5)\n}\nRealm(\"zambia\")\n{\n  Track(3)\n  Track(7)\n}\n";

class KelvoEventMenuGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    g_BrimelGameState.debug.UnlockAllModes = false;
    g_KelvoLogic.currentRace = nullptr;
    CustomTournamentState() = CustomTournamentRecord{};
    FrontEndFixture::TearDown();
  }
  // The hub's quick event by keys from the main menu: the set-up standing.
  KelvoEventMenu* OpenByKeys(bool realms = true) {
    WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", kEventRaces);
    if (realms) {
      WriteDataFile("Data/Logic/TimeChallengeMaps.scr", kEventRealms);
    } else {
      WriteDataFile("Data/Logic/TimeChallengeMaps.scr", "// none\n!Track(i)\nTrack(1)\n");
    }
    WriteDataFile("Data/menu/scr/GameChooseMapsMenu.xui", kChooserLayout);
    return WalkToEventMenu();
  }
  // Main menu, single player, the hub's quick event, on whatever data the
  // test left in place.
  KelvoEventMenu* WalkToEventMenu() {
    KelvoMainMenu* main = BootToMainMenu();
    if (!main || FocusName(main) != "ID_SINGLEPLAYER") {
      ADD_FAILURE() << "no main menu " << (main ? FocusName(main) : "null");
      return nullptr;
    }
    PressKey(kEnter);
    const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
    if (!StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) {
      ADD_FAILURE() << "no hub";
      return nullptr;
    }
    auto* kelvara = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hub, false));
    if (!kelvara || FocusName(kelvara) != "ID_QUICK_EVENT") {
      ADD_FAILURE() << "the hub's focus is elsewhere";
      return nullptr;
    }
    // The hub takes its first key a moment after it stands, as a player
    // presses it.
    Frames(30);
    PressKey(kEnter);
    return StepUntilEventMenu();
  }
  KelvoEventMenu* StepUntilEventMenu() {
    const int id = g_KelvoMenuScreenIds._UI_EVENT_MENU;
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) {
      ADD_FAILURE() << "no event set-up; the menu shows screen " << Menu()->GetCurrentScreenId();
      return nullptr;
    }
    return dynamic_cast<KelvoEventMenu*>(Menu()->GetUIScreen(id, false));
  }
  // The realm file changed under the running game: read afresh, not from the cache.
  void RewriteRealms(const std::string& text) {
    WriteDataFile("Data/Logic/TimeChallengeMaps.scr", text);
    ClearScriptCache();
  }
  static KelvoLogic* Logic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }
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
  static void SelectMode(KelvoEventMenu* menu, int mode) {
    const auto found = std::find(menu->m_GameModes.begin(), menu->m_GameModes.end(), mode);
    ASSERT_NE(found, menu->m_GameModes.end()) << mode;
    menu->m_pGameModeRow->SelectOption(static_cast<int>(found - menu->m_GameModes.begin()));
    ASSERT_EQ(menu->GetSelectedGameMode(), mode);
  }
  static void SelectRegion(KelvoEventMenu* menu, int region) {
    ASSERT_TRUE(menu->m_pMapRow->SelectOptionByValue(region)) << region;
  }
  // The list's rows by what they set, in list order.
  // Continue on the event menu, then the garage standing idle on its
  // vehicles; null when it never comes.
  KelvoGarageMenu* ContinueIntoTheGarage() {
    PressKey(kEnter);
    const int garageId = g_KelvoMenuScreenIds._UI_GARAGE_MENU;
    if (!StepUntil([garageId] { return IsUIScreenVisibleAndIdle(garageId); })) return nullptr;
    auto* garage = dynamic_cast<KelvoGarageMenu*>(Menu()->GetUIScreen(garageId, false));
    if (!garage || !StepUntil([garage] { return garage->GetState() == GarageState::Vehicles; })) return nullptr;
    Frames(30);
    return garage;
  }
  static std::vector<std::string> ListRows(const KelvoEventMenu* menu) {
    const std::pair<const UIOptionTextSelect*, const char*> names[] = {
        {menu->m_pGameModeRow, "mode"},  {menu->m_pMapRow, "map"},          {menu->m_pTracksRow, "tracks"},
        {menu->m_pLoopsRow, "loops"},    {menu->m_pBoostMadnessRow, "boost"}, {menu->m_pNoCollisionRow, "nocollision"}};
    std::vector<std::string> rows;
    for (int i = 0; i < menu->m_pOptionList->GetCount(); ++i) {
      std::string name = "?";
      for (const auto& [row, label] : names) {
        if (row && row == menu->m_pOptionList->GetItem(i)) name = label;
      }
      rows.push_back(name);
    }
    return rows;
  }
};

TEST_F(KelvoEventMenuGameTest, TheQuickEventByKeysShowsTheRowsFromTheDataAndContinueRacesTheTrackChosenThroughTheGarage) {
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoEventMenu \"GameEventMenu\""), std::string::npos) << dump;
  EXPECT_EQ(menu->m_nScreenMode, KelvoEventMenu::kModeQuickEvent);
  ASSERT_NE(menu->m_pOptionList, nullptr);
  EXPECT_TRUE(menu->m_bInitialised);
  EXPECT_EQ(ListRows(menu), (std::vector<std::string>{"mode", "map", "tracks"}))
      << "loops stay out; no mutator the logic has not opened";
  EXPECT_EQ(menu->m_pBoostMadnessRow, nullptr);
  EXPECT_EQ(menu->m_pNoCollisionRow, nullptr);
  ASSERT_NE(menu->m_pLoopsRow, nullptr);
  EXPECT_FALSE(menu->m_pLoopsRow->IsVisible()) << "an excluded row stays out of sight";
  EXPECT_EQ(menu->m_pGameModeRow->FindTextPresenter(0, true)->GetShownText(), L"Game mode");
  EXPECT_EQ(Texts(menu->m_pGameModeRow), (std::vector<std::wstring>{L"Race"}));
  // The one mode cannot be stepped from, so its row shows no arrow; the map
  // row, with regions to step through, shows both.
  EXPECT_EQ(menu->m_pGameModeRow->GetLeftArrowState(), UIOptionTextSelect::kArrowHidden);
  EXPECT_EQ(menu->m_pGameModeRow->GetRightArrowState(), UIOptionTextSelect::kArrowHidden);
  EXPECT_EQ(menu->m_pMapRow->GetLeftArrowState(), UIOptionTextSelect::kArrowShown);
  EXPECT_EQ(menu->m_pMapRow->GetRightArrowState(), UIOptionTextSelect::kArrowShown);
  for (const char* arrow : {"LeftArrow", "RightArrow"}) {
    ASSERT_NE(menu->m_pGameModeRow->FindElement(arrow, false), nullptr) << arrow;
    EXPECT_FALSE(menu->m_pGameModeRow->FindElement(arrow, false)->IsVisible()) << arrow;
    EXPECT_TRUE(menu->m_pMapRow->FindElement(arrow, false)->IsVisible()) << arrow;
  }
  // Regions read by their names from the texts table, as the intro panel's do.
  EXPECT_EQ(Texts(menu->m_pMapRow), (std::vector<std::wstring>{L"China", L"Tropic", L"Zambia", L"Arena"}));
  EXPECT_EQ(Values(menu->m_pMapRow), (std::vector<int>{1, 5, 6, 7})) << "china, tropic, zambia, arena";
  EXPECT_EQ(Shown(menu->m_pMapRow), L"China");
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"Oval", L"Oval"})) << "china's one race, twice";
  EXPECT_EQ(menu->GetFocusElement(), menu->m_pTracksRow) << "the tracks row holds the focus";
  EXPECT_FALSE(menu->m_pTitleText->IsVisible()) << "the tournament's title is its own";

  // Up to the map row and Right to tropic: its two races by their shown
  // names; Down to the tracks row again.
  PressKey(kUp);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pMapRow);
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pMapRow), L"Tropic");
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"Oval", L"Meadow"}));
  PressKey(kDown);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pTracksRow);
  ASSERT_EQ(Shown(menu->m_pTracksRow), L"Oval");

  // Continue leads into the garage, whose own continue starts the race with
  // the quad chosen there.
  KelvoGarageMenu* garage = ContinueIntoTheGarage();
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->IsRaceFollowing());
  const std::string garageDump = engine::ui::DumpUI();
  EXPECT_NE(garageDump.find("class KelvoGarageMenu \"GameGarageMenu\""), std::string::npos) << garageDump;
  EXPECT_EQ(FocusName(garage), "ID_CONTINUE");
  auto* confirm = dynamic_cast<UIButton*>(garage->FindElement("ID_CONTINUE", true));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->FindTextPresenter(0, true)->GetShownText(), L"Continue");
  GarageDataManager* garageData = GetGarageDataManager();
  ASSERT_NE(garageData, nullptr);
  const VehicleSetup chosen = garageData->m_Vehicles[garageData->FixSelection(false)];
  PressKey(kEnter);
  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit));
  ASSERT_NE(KelvoGame::GetCurrentCarInfo(), nullptr);
  EXPECT_TRUE(KelvoGame::GetCurrentCarInfo()->m_Setup == chosen) << "the garage's quad rides into the race";
  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  EXPECT_STREQ(race->GetName(), "tropic_oval");
  EXPECT_EQ(race->m_GameMode, 0);
  EXPECT_TRUE(race->m_Mutators.empty());
  EXPECT_EQ(race->m_AiCars.size(), 9u);
  EXPECT_EQ(race->m_Loops, 3);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  EXPECT_TRUE(mode->IsRacing());
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Oval"), std::string::npos);
}

// The bundled races and the bundled recording, as a player starts the game:
// main menu, the hub's quick event, Up to the region row and Down again,
// Enter on the first track. The shipped logic names its races by region, so
// the rows offer the tropic's three open tracks and Continue races the
// Oval's definition.
// The bundled layout gives the option list its scroll bar: the list takes
// it and logs nothing missing; the three rows fit, so it stays hidden.
TEST_F(KelvoEventMenuGameTest, TheOptionListTakesTheScrollBarOfTheBundledLayout) {
  fs::crashlog::Capture log;
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->m_pOptionList, nullptr);
  EXPECT_EQ(log.text().find("ScrollBarGroup"), std::string::npos) << log.text();
  ASSERT_NE(menu->m_pOptionList->GetScrollBar(), nullptr);
  EXPECT_FALSE(menu->m_pOptionList->GetScrollBar()->IsVisible());
}

TEST_F(KelvoEventMenuGameTest, TheBundledRecordingRacesTheBundledOvalFromTheTropicRegion) {
  ASSERT_NE(BootToMainMenu("-nologos -input=Data/Recordings/QuickEventContinue.rec -play"), nullptr);
  KelvoEventMenu* menu = StepUntilEventMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_GT(menu->m_pMapRow->GetOptionCount(), 0) << "the bundled races name no region of the table";
  EXPECT_EQ(Values(menu->m_pMapRow), (std::vector<int>{5, 6})) << "tropic, then zambia with the open quarry";
  EXPECT_EQ(Shown(menu->m_pMapRow), L"Tropic");
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"Oval", L"Meadow", L"Frontier"}))
      << "the tropic's races by their shown names";
  EXPECT_EQ(Shown(menu->m_pTracksRow), L"Oval");

  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit))
      << "Continue on the track started no race";
  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  EXPECT_STREQ(race->GetName(), "tropic_oval");
  EXPECT_EQ(race->m_StartScript, "Data/Maps/Oval/Oval_StartProp.scr");
  EXPECT_EQ(race->m_GameMode, 0);
  EXPECT_TRUE(race->m_Mutators.empty());
  EXPECT_EQ(race->m_AiCars.size(), 9u);
  EXPECT_EQ(race->m_Loops, 3);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  EXPECT_TRUE(mode->IsRacing());
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Data/Maps/Oval/Oval.exp"),
            std::string::npos);
}

// The bundled quarry is open: a player reaches it by keys from the quick
// event, Right on the region row to zambia, and races its own definition on
// its own level.
TEST_F(KelvoEventMenuGameTest, TheBundledQuarryIsRacedByKeysFromTheZambiaRegion) {
  KelvoEventMenu* menu = WalkToEventMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Texts(menu->m_pMapRow), (std::vector<std::wstring>{L"Tropic", L"Zambia"}));
  EXPECT_EQ(Shown(menu->m_pMapRow), L"Tropic");
  PressKey(kUp);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pMapRow);
  PressKey(kRight);
  Frames(20);
  EXPECT_EQ(Shown(menu->m_pMapRow), L"Zambia");
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"Quarry", L"Quarry"})) << "zambia's one race, twice";
  PressKey(kDown);
  Frames(20);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_pTracksRow);
  KelvoGarageMenu* garage = ContinueIntoTheGarage();
  ASSERT_NE(garage, nullptr);
  PressKey(kEnter);
  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, test_support::kRaceStartFrameLimit))
      << "Continue on the quarry started no race";
  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  EXPECT_STREQ(race->GetName(), "zambia_quarry");
  EXPECT_EQ(race->m_StartScript, "Data/Maps/Quarry/Quarry_race_00.scr");
  EXPECT_EQ(race->m_AiCars.size(), 7u);
  EXPECT_EQ(race->m_Loops, 3);
  test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  EXPECT_TRUE(mode->IsRacing());
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Data/Maps/Quarry/"),
            std::string::npos)
      << g_BrimelGameState.activeGameModule->GetLevelFileName();
}

TEST_F(KelvoEventMenuGameTest, TheCustomTournamentGoesToTheMapChooserWithTheEventMutatorAndBackClearsIt) {
  KelvoEventMenu* quick = OpenByKeys();
  ASSERT_NE(quick, nullptr);
  PressKey(kEscape);
  const int hub = g_KelvoMenuScreenIds._UI_KELVARA_MENU;
  ASSERT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) << "back leads to the hub";
  auto* kelvara = dynamic_cast<KelvoKelvaraMenu*>(Menu()->GetUIScreen(hub, false));
  ASSERT_NE(kelvara, nullptr);
  Logic()->AddUnlockedMutator("NoCollision");
  kelvara->m_nEventMode = KelvoKelvaraMenu::kEventModeCustom;
  kelvara->GetRTTI()->FindMethod("HideMainMenuFramesEnd")->Invoke(kelvara);
  KelvoEventMenu* menu = StepUntilEventMenu();
  ASSERT_EQ(menu, quick);
  EXPECT_EQ(menu->m_nScreenMode, KelvoEventMenu::kModeCustomTournament);
  EXPECT_TRUE(menu->m_pTitleText->IsVisible());
  EXPECT_EQ(ListRows(menu), (std::vector<std::string>{"mode", "nocollision"})) << "the chooser picks the tracks";
  std::string title;
  menu->GetMenuTitleKey(title);
  EXPECT_EQ(title, "&MenuTitle_UI_TOUR&");

  CustomTournamentState().races.push_back({"x", 1});
  menu->m_pNoCollisionRow->SelectOption(1);
  UIButton* next = dynamic_cast<UIButton*>(menu->FindElement("ID_CONTINUE", true));
  ASSERT_NE(next, nullptr);
  menu->OnButtonPressed(next, UIButton::kPressKeyboard);
  auto probe = [] {
    return dynamic_cast<EventChooserProbe*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_CHOOSE_MAP_MENU, false));
  };
  ASSERT_TRUE(StepUntil([&] { return probe() && probe()->shows > 0; }));
  EXPECT_EQ(probe()->received, "0_0");
  RaceInfo* race = g_KelvoLogic.currentRace;
  ASSERT_NE(race, nullptr);
  EXPECT_STREQ(race->GetName(), "china_5") << "the first track of the first region";
  EXPECT_EQ(race->m_Mutators, (std::vector<std::string>{"Event", "NoCollisions"}));
  EXPECT_EQ(CustomTournamentState().loops, race->m_Loops);

  // Back on the set-up and back again: the tournament's choice is gone.
  Menu()->ShowMenuScreen(g_KelvoMenuScreenIds._UI_EVENT_MENU, nullptr, false, -1);
  ASSERT_EQ(StepUntilEventMenu(), menu);
  CustomTournamentState().races.push_back({"x", 1});
  CustomTournamentState().mutators.push_back("Event");
  PressKey(kEscape);
  ASSERT_TRUE(StepUntil([hub] { return IsUIScreenVisibleAndIdle(hub); })) << "the hub, whichever screen led here";
  EXPECT_TRUE(CustomTournamentState().races.empty());
  EXPECT_TRUE(CustomTournamentState().mutators.empty());
}

TEST_F(KelvoEventMenuGameTest, TheGameModesFollowTheLogicTheContentAndTheRealmFile) {
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  KelvoLogic* logic = Logic();
  ASSERT_NE(logic, nullptr);
  struct SCase {
    std::vector<int32_t> listed;
    bool unlockAll;
    bool realms;
    std::vector<int> expected;
  };
  // Base content: 0, 5, 2, 1, 4 present; no TimeChallenge (3) nor Arena (8).
  const SCase cases[] = {
      {{}, false, true, {0}},
      {{3, 8}, false, true, {0}},
      {{0, 5, 1, 2}, false, true, {0, 2, 1}},
      {{5, 4, 0}, false, true, {0, 4}},
      {{}, true, true, {0, 3, 9, 2, 8}},
      {{}, true, false, {0, 9, 2, 8}},
  };
  const std::vector<int32_t> saved = logic->m_UnlockedGameModes;
  for (const SCase& c : cases) {
    logic->m_UnlockedGameModes = c.listed;
    g_BrimelGameState.debug.UnlockAllModes = c.unlockAll;
    menu->m_TimeChallengeRealms.clear();
    if (!c.realms) RewriteRealms("!Other(i)\nOther(1)\n");
    menu->InitScreen();
    EXPECT_EQ(menu->m_GameModes, c.expected) << c.listed.size() << c.unlockAll << c.realms;
    EXPECT_EQ(menu->m_pGameModeRow->GetOptionCount(), static_cast<int>(c.expected.size()));
    if (!c.realms) RewriteRealms(kEventRealms);
  }
  logic->m_UnlockedGameModes = saved;
  g_BrimelGameState.debug.UnlockAllModes = false;

  // The realms: a file that does not start with a realm keeps what was read.
  menu->m_TimeChallengeRealms = {{"kept", {1}}};
  RewriteRealms("!Other(i)\nOther(1)\n");
  EXPECT_TRUE(menu->LoadTimeChallengeRealms(KelvoEventMenu::kRealmFilePath));
  EXPECT_TRUE(menu->m_TimeChallengeRealms.empty()) << "a readable file starts the list afresh";
  menu->m_TimeChallengeRealms = {{"kept", {1}}};
  EXPECT_FALSE(menu->LoadTimeChallengeRealms("Data/Logic/NoSuchRealms.scr"));
  ASSERT_EQ(menu->m_TimeChallengeRealms.size(), 1u) << "a missing file changes nothing";
  RewriteRealms("!Realm(s)\n!Track(i)\n!Other(i)\nRealm(\"china\")\n{\n  Track(2)\n  Track(4)\n}\n"
                "Realm(\"laos\")\n{\n  Track(1)\n  Other(3)\n  Track(9)\n}\nRealm(\"peru\")\n{\n  Track(1)\n}\n");
  EXPECT_TRUE(menu->LoadTimeChallengeRealms(KelvoEventMenu::kRealmFilePath));
  ASSERT_EQ(menu->m_TimeChallengeRealms.size(), 1u)
      << "reading stops at the first keyword that is no track, without the realm it stood in";
  EXPECT_EQ(menu->m_TimeChallengeRealms[0].name, "china");
  EXPECT_EQ(menu->m_TimeChallengeRealms[0].tracks, (std::vector<int>{2, 4}));
  RewriteRealms("!Realm(s)\n!Track(i)\nRealm(\"china\")\n{\n  Track(2)\n}\nRealm(\"laos\")\n{\n}\n"
                "Realm(\"peru\")\n{\n  Track(1)\n}\n");
  EXPECT_TRUE(menu->LoadTimeChallengeRealms(KelvoEventMenu::kRealmFilePath));
  EXPECT_EQ(menu->m_TimeChallengeRealms.size(), 1u) << "a realm without tracks ends the reading";
}

TEST_F(KelvoEventMenuGameTest, RegionsAndTracksPairSingleOptionsSkipTheArenaAndLabelTimeChallengeTracks) {
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  // china holds one race: two identical options, both leading to it.
  SelectRegion(menu, 1);
  EXPECT_EQ(Values(menu->m_pTracksRow).size(), 2u);
  EXPECT_EQ(Values(menu->m_pTracksRow)[0], Values(menu->m_pTracksRow)[1]);
  EXPECT_EQ(Logic()->GetRace(Values(menu->m_pTracksRow)[0]), RaceNamed("china_5"));

  // The map row passes over the arena both ways, wrapping round.
  const std::pair<int, std::wstring> walk[] = {{kRight, L"Tropic"}, {kRight, L"Zambia"}, {kRight, L"China"},
                                               {kLeft, L"Zambia"}, {kLeft, L"Tropic"}};
  menu->FocusControl(menu->m_pMapRow, true);
  Frames(20);
  for (const auto& [key, region] : walk) {
    PressKey(key);
    Frames(20);
    EXPECT_EQ(Shown(menu->m_pMapRow), region) << key;
  }

  // Arena: the map row stands disabled on the arena.
  g_BrimelGameState.debug.UnlockAllModes = true;
  menu->InitScreen();
  SelectMode(menu, 8);
  EXPECT_EQ(Shown(menu->m_pMapRow), L"Arena");
  EXPECT_FALSE(menu->m_pMapRow->IsEnabled());
  EXPECT_EQ(Logic()->GetRace(Values(menu->m_pTracksRow)[0]), RaceNamed("arena_ring"));

  // Time challenge: the realms of the file; the tracks by digit sum, labelled
  // by region and number.
  SelectMode(menu, 3);
  EXPECT_TRUE(menu->m_pMapRow->IsEnabled());
  EXPECT_EQ(Values(menu->m_pMapRow), (std::vector<int>{1, 6}));
  SelectRegion(menu, 1);
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"&China_05&", L"&China_05&"}));
  SelectRegion(menu, 6);
  EXPECT_EQ(Texts(menu->m_pTracksRow), (std::vector<std::wstring>{L"&Zambia_03&", L"&Zambia_03&"}))
      << "zambia_12 is track 03; no race of track 07";
  EXPECT_EQ(Logic()->GetRace(Values(menu->m_pTracksRow)[0]), RaceNamed("zambia_12"));
  const std::pair<const char*, const char*> numbers[] = {
      {"&ZAMBIA_12&", "03"}, {"&CHINA_5&", "05"}, {"&TROPIC_OVAL&", "00"}, {"&A_99_1&", "19"}};
  for (const auto& [key, number] : numbers) EXPECT_EQ(KelvoEventMenu::FormatTrackNumber(key), number) << key;

  // Locked and hidden races are offered nowhere.
  for (const EventRaceEntry& entry : menu->m_RaceEntries) {
    EXPECT_NE(entry.nameKey, "&LAOS_LOCKED&");
    EXPECT_NE(entry.nameKey, "&PERU_HIDDEN&");
  }
  fs::crashlog::Capture log;
  menu->OnTrackChange(menu->m_pTracksRow->GetOptionCount());
  EXPECT_EQ(log.text(), "[KelvoEventMenu::OnGameModeChange] optionIndex out of index = 2 \n");
}

TEST_F(KelvoEventMenuGameTest, TheRaceHandsItsLoopsAndMutatorsToTheRowsAndTheRowsWriteTheRace) {
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  Logic()->AddUnlockedMutator("NoCollision");
  menu->InitScreen();
  ASSERT_NE(menu->m_pNoCollisionRow, nullptr) << "the logic opened the mutator";
  // Loops: -1 offers three, a maximum its own number, 0 none at all.
  struct SLoops {
    const char* race;
    int options;
    int selected;
  };
  const SLoops loops[] = {{"tropic_oval", 3, 2}, {"zambia_quarry", 5, 3}, {"tropic_meadow", 0, 1}, {"china_5", 3, 2}};
  for (const SLoops& c : loops) {
    RaceInfo* race = RaceNamed(c.race);
    ASSERT_NE(race, nullptr) << c.race;
    menu->FillLoopsOptions(race);
    EXPECT_EQ(menu->m_pLoopsRow->GetOptionCount(), c.options) << c.race;
    if (c.options > 0) {
      EXPECT_EQ(menu->m_pLoopsRow->GetSelectedIndex(), c.selected) << c.race;
    }
  }
  menu->FillLoopsOptions(RaceNamed("tropic_oval"));
  EXPECT_EQ(Texts(menu->m_pLoopsRow), (std::vector<std::wstring>{L"1", L"2", L"3"}));

  // Only the last mutator name counts: boost madness No, no collision Yes.
  menu->LoadOptionsFromRace(RaceNamed("china_5"));
  EXPECT_EQ(menu->m_pNoCollisionRow->GetSelectedIndex(), 1);

  // The rows into the race: the loops limited by the maximum, none without
  // one; the difficulty only from 0 to 2; quick events carry no "Event".
  ASSERT_NE(g_pSettings, nullptr);
  struct SWrite {
    const char* race;
    int loopsIndex;
    int difficulty;
    int loops;
    int raceDifficulty;
  };
  const SWrite writes[] = {{"zambia_quarry", 4, 2, 5, 2}, {"tropic_oval", 2, 3, 3, 0}, {"tropic_oval", 0, -1, 1, 0}};
  for (const SWrite& c : writes) {
    RaceInfo* race = RaceNamed(c.race);
    menu->FillLoopsOptions(race);
    menu->m_pLoopsRow->SelectOption(c.loopsIndex);
    menu->m_pNoCollisionRow->SelectOption(0);
    g_pSettings->m_Difficulty = c.difficulty;
    race->m_Mutators = {"BoostMadness"};
    menu->ApplyOptionsToRace(race);
    EXPECT_EQ(race->m_Loops, c.loops) << c.race;
    EXPECT_EQ(CustomTournamentState().loops, c.loopsIndex + 1);
    EXPECT_EQ(race->m_AIDifficulty, c.raceDifficulty) << c.difficulty;
    EXPECT_TRUE(race->m_Mutators.empty()) << "no row asks for one";
  }
  RaceInfo* meadow = RaceNamed("tropic_meadow");
  menu->FillLoopsOptions(RaceNamed("tropic_oval"));
  menu->m_pLoopsRow->SelectOption(2);
  menu->ApplyOptionsToRace(meadow);
  EXPECT_EQ(meadow->m_Loops, 3) << "no maximum: the selection + 1";
  g_pSettings->m_Difficulty = 1;

  // The AI field: AICount draws, each on its own; none in a time challenge.
  RaceInfo* oval = RaceNamed("tropic_oval");
  oval->m_AICount = 40;
  menu->ApplyOptionsToRace(oval);
  ASSERT_EQ(oval->m_AiCars.size(), 40u);
  std::set<CarInfo*> cars;
  for (const AiCarEntry& entry : oval->m_AiCars) {
    EXPECT_NE(entry.car, nullptr);
    EXPECT_EQ(entry.count, 1);
    cars.insert(entry.car);
  }
  EXPECT_LT(cars.size(), 40u) << "forty draws from " << Logic()->GetCarCount() << " quads repeat";
  EXPECT_GT(cars.size(), 1u);
  g_BrimelGameState.debug.UnlockAllModes = true;
  menu->InitScreen();
  SelectMode(menu, 3);
  menu->ApplyOptionsToRace(oval);
  EXPECT_TRUE(oval->m_AiCars.empty());
  EXPECT_EQ(oval->m_GameMode, 3);
}

TEST_F(KelvoEventMenuGameTest, OnlyARowsOwnPressContinuesAndAnUnknownModeIsLogged) {
  KelvoEventMenu* menu = OpenByKeys();
  ASSERT_NE(menu, nullptr);
  Logic()->AddUnlockedMutator("NoCollision");
  menu->InitScreen();
  // The quick event of the bundled game has no garage: a continue starts the
  // race, so a press that continues shows as the chosen race.
  g_KelvoLogic.currentRace = nullptr;
  for (int kind : {0, UIButton::kPressMouse}) {
    menu->OnButtonPressed(menu->m_pTracksRow, kind);
    Frames(5);
    EXPECT_EQ(g_KelvoLogic.currentRace, nullptr) << kind;
    EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr) << kind;
  }
  {
    fs::crashlog::Capture log;
    menu->m_GameModes = {77};
    menu->m_pGameModeRow->ClearOptions();
    menu->m_pGameModeRow->AddOption(L"?", new UIDataInt(77));
    menu->m_pGameModeRow->SelectOption(0);
    menu->OnGameModeChange();
    EXPECT_NE(log.text().find("[KelvoEventMenu::OnGameModeChange] unknown game mode\n"), std::string::npos);
    EXPECT_TRUE(menu->m_pOptionList->IsExcluded(menu->m_pNoCollisionRow)) << "no mutator row comes back";
    fs::crashlog::Capture nothing;
    EXPECT_FALSE(menu->ProcessMessage(nullptr));
    EXPECT_NE(nothing.text().find("[KelvoEventMenu::ProcessMessage]"), std::string::npos);
  }
  menu->InitScreen();
  menu->OnButtonPressed(menu->m_pTracksRow, UIButton::kPressGamepad);
  EXPECT_EQ(g_KelvoLogic.currentRace, RaceNamed("china_5"));
}

}  // namespace
}  // namespace kelvo_event_menu_test
