// The custom tournament's map chooser on the booted game, reached as a player
// reaches it: the hub's tournament set-up opens the event set-up, whose
// Continue opens the chooser over the bundled races and the career's
// tournament data. Keys open an area, add, remove and add races again and
// the pad's start button hands the list to the garage; then the rules of
// locks, the ten slots, removals, tilts and the other race kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/FrontEnd/KelvoChooseMapsMenu.h"
#include "race/Menus/FrontEnd/KelvoEventMenu.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "tests/race/Menus/FrontEnd/FrontEndFixture.h"
#include "tests/support/ui/UIDriver.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/UIMenuBase.h"

namespace kelvo_choose_maps_menu_test {
namespace {

using namespace front_end_test;

constexpr int kLeft = 203, kRight = 205, kPadStart = 0xF07;

// The garage of later work: it keeps the value the switch handed it.
class ChooserGarageProbe : public UIMainMenuScreen {
 public:
  static CRTTIGameScript<ChooserGarageProbe> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Show(void* data) override {
    auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
    received.push_back(value ? value->m_Value : -1);
    UIMainMenuScreen::Show(data);
  }
  std::vector<int> received;
};
CRTTIGameScript<ChooserGarageProbe> ChooserGarageProbe::s_RTTI("ChooserGarageProbe", 0x30460, &NoRTTIFields,
                                                               &UIMainMenuScreen::s_RTTI);

constexpr const char* kGarageProbeLayout =
    "screen(\"ChooserGarageProbe\")\n"
    "element(\"UIButton\", \"B_Back\") {\n  size(200.0, 40.0)\n  focus()\n}\n";

// The bundled races under the region names the set-up's region row knows.
std::string RegionNamedRaces() {
  std::ifstream in(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Logic/Modes/SimpleRace/races.scr");
  std::stringstream text;
  text << in.rdbuf();
  std::string races = text.str();
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"Race(\"Oval\")", "Race(\"tropic_oval\")"},
                                 {"Race(\"Meadow\")", "Race(\"tropic_meadow\")"},
                                 {"Race(\"Quarry\")", "Race(\"zambia_quarry\")"}}) {
    const size_t at = races.find(from);
    if (at != std::string::npos) races.replace(at, from.size(), to);
  }
  return races;
}

// Two open tournaments: the oval's and the quarry's; the meadow is in none.
constexpr const char* kOpenCareer =
    "!Tournament(s, s, s, f, f, f, f)\n!RequiredPoints(i)\n!Event(s, s, s, i)\n"
    "Tournament(\"Rookie\", \"&T_Rookie&\", \"card\", 0.3, 0.7, 0.3, 1.0) {\n"
    " RequiredPoints(0)\n Event(\"Rookie Oval\", \"&Race_Oval&\", \"SimpleRace\", 0)\n}\n"
    "Tournament(\"Open\", \"&T_Open&\", \"card\", 0.3, 0.7, 0.3, 1.0) {\n"
    " RequiredPoints(0)\n Event(\"open_quarry\", \"&Race_Quarry&\", \"SimpleRace\", 0)\n}\n";

class KelvoChooseMapsMenuGameTest : public FrontEndFixture {
 protected:
  void TearDown() override {
    g_KelvoLogic.currentRace = nullptr;
    CustomTournamentState() = CustomTournamentRecord{};
    FrontEndFixture::TearDown();
  }

  // Main menu → hub → custom tournament set-up → Continue: the chooser
  // standing on its area row. `career` replaces the bundled tournaments.
  KelvoChooseMapsMenu* OpenChooser(const std::string& career = "") {
    WriteDataFile("Data/menu/scr/GameGarageMenu.xui", kGarageProbeLayout);
    if (!career.empty()) WriteDataFile("Tournament.scr", career);
    WriteDataFile("Data/Logic/Modes/SimpleRace/races.scr", RegionNamedRaces());
    if (!BootToMainMenu()) {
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
    if (!kelvara) return nullptr;
    // Down to the hub's tournament set-up and Enter.
    for (int i = 0; i < 7 && FocusName(kelvara) != "ID_TOURNAMENT_SETUP"; ++i) PressKey(kDown);
    if (FocusName(kelvara) != "ID_TOURNAMENT_SETUP") {
      ADD_FAILURE() << "the set-up button never takes the focus: " << FocusName(kelvara);
      return nullptr;
    }
    Frames(30);
    PressKey(kEnter);
    const int event = g_KelvoMenuScreenIds._UI_EVENT_MENU;
    if (!StepUntil([event] { return IsUIScreenVisibleAndIdle(event); })) {
      ADD_FAILURE() << "no event set-up";
      return nullptr;
    }
    Frames(30);
    // Down past the rows to Continue, as a player goes.
    auto* setUp = dynamic_cast<KelvoEventMenu*>(Menu()->GetUIScreen(event, false));
    for (int i = 0; setUp && i < 6 && FocusName(setUp) != "ID_CONTINUE"; ++i) {
      PressKey(kDown);
      Frames(20);
    }
    if (!setUp || FocusName(setUp) != "ID_CONTINUE") {
      ADD_FAILURE() << "Continue never takes the focus: " << (setUp ? FocusName(setUp) : "no set-up");
      return nullptr;
    }
    PressKey(kEnter);
    return StepUntilChooserStands();
  }
  KelvoChooseMapsMenu* StepUntilChooserStands() {
    const int id = g_KelvoMenuScreenIds._UI_CHOOSE_MAP_MENU;
    auto chooser = [id] { return dynamic_cast<KelvoChooseMapsMenu*>(Menu()->GetUIScreen(id, false)); };
    if (!StepUntil([&] { return IsUIScreenVisibleAndIdle(id) && chooser() && chooser()->m_nScrollDirection == 0; })) {
      ADD_FAILURE() << "no map chooser; the menu shows screen " << Menu()->GetCurrentScreenId() << " chooser " << id
                    << (chooser() ? " state " + std::to_string(chooser()->m_nState) : std::string(" none")) << "\n"
                    << engine::ui::DumpUI();
      return nullptr;
    }
    return chooser();
  }
  // Keys a player presses once the row has come to rest.
  void Press(KelvoChooseMapsMenu* menu, int key) {
    PressKey(key);
    StepUntil([menu] { return menu->m_nScrollDirection == 0 && (menu->m_nState == 0 || menu->m_nState == 1); });
    Frames(20);
  }
  static std::vector<std::string> UpperNames(const KelvoChooseMapsMenu* menu) {
    std::vector<std::string> names;
    for (const ChooserItem& item : menu->m_UpperList) names.push_back(item.showName);
    return names;
  }
  static std::vector<std::string> ChosenNames(const KelvoChooseMapsMenu* menu) {
    std::vector<std::string> names;
    for (const ChooserItem& item : menu->m_ChosenRaces) names.push_back(item.showName);
    return names;
  }
  static std::string ContinueText(const KelvoChooseMapsMenu* menu) {
    IUIText* label = menu->m_pContinueButton ? menu->m_pContinueButton->FindTextPresenter(0, true) : nullptr;
    const std::wstring shown = label ? label->GetShownText() : L"";
    return std::string(shown.begin(), shown.end());
  }
  static KelvoLogic* Logic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }
};

TEST_F(KelvoChooseMapsMenuGameTest, KeysOpenAnAreaAddRemoveAndAddAgainAndStartGoesToTheGarage) {
  KelvoChooseMapsMenu* menu = OpenChooser(kOpenCareer);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetChooserKind(), 0);
  EXPECT_EQ(menu->m_nRaceKind, KelvoChooseMapsMenu::kNormalRaces);
  EXPECT_EQ(menu->m_nState, KelvoChooseMapsMenu::kAreaRow);
  EXPECT_EQ(UpperNames(menu), (std::vector<std::string>{"&Realm_Lowlands&", "&Realm_Highlands&"}));
  ASSERT_NE(menu->CentredItem(), nullptr);
  EXPECT_EQ(menu->CentredItem()->showName, "&Realm_Lowlands&");
  EXPECT_EQ(ContinueText(menu), "Open area");
  std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("class KelvoChooseMapsMenu \"GameChooseMapsMenu\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("IUIImage \"PIC1\" visible=1 texture=\"menu_realm_lowlands.tga\" material=\"sprite.mat\""),
            std::string::npos)
      << "the area is open: one of its races is";
  EXPECT_FALSE(menu->m_pStartButton->IsEnabled()) << "nothing chosen yet";

  // Into the lowlands: the oval is an open event of the career, the meadow
  // and the frontier in none.
  Press(menu, kEnter);
  ASSERT_EQ(menu->m_nState, KelvoChooseMapsMenu::kRacePad);
  EXPECT_EQ(UpperNames(menu), (std::vector<std::string>{"&Race_Oval&", "&Race_Meadow&", "&Race_Frontier&"}));
  EXPECT_TRUE(menu->m_UpperList[0].unlocked);
  EXPECT_FALSE(menu->m_UpperList[1].unlocked) << "no tournament knows it";
  EXPECT_FALSE(menu->m_UpperList[2].unlocked) << "no tournament knows it";
  EXPECT_EQ(menu->m_UpperList[0].picture, "icon_rookie_oval") << "the event's name, lower case, blanks as _";
  EXPECT_EQ(menu->m_UpperList[1].picture, "menu_race_meadow.tga") << "the race's own picture";
  EXPECT_EQ(menu->m_UpperList[2].picture, "menu_race_frontier.tga") << "the race's own picture";
  EXPECT_EQ(menu->GetFocusElement(), menu->m_PadIcons[0]);
  EXPECT_EQ(ContinueText(menu), "Add race");
  Press(menu, kEnter);
  EXPECT_EQ(ChosenNames(menu), (std::vector<std::string>{"&Race_Oval&"}));
  EXPECT_TRUE(menu->m_pStartButton->IsEnabled());

  // The meadow is locked: its hint is disabled and Enter adds nothing.
  Press(menu, kRight);
  EXPECT_EQ(menu->m_nFocusedPadIcon, 1);
  EXPECT_FALSE(menu->m_pContinueButton->IsEnabled());
  Press(menu, kEnter);
  EXPECT_EQ(ChosenNames(menu), (std::vector<std::string>{"&Race_Oval&"}));

  // Back to the areas, right to the highlands, and its quarry in.
  Press(menu, kEscape);
  ASSERT_EQ(menu->m_nState, KelvoChooseMapsMenu::kAreaRow);
  EXPECT_EQ(menu->CentredItem()->showName, "&Realm_Lowlands&") << "the area opened last is centred again";
  Press(menu, kRight);
  ASSERT_NE(menu->CentredItem(), nullptr);
  EXPECT_EQ(menu->CentredItem()->showName, "&Realm_Highlands&");
  Press(menu, kRight);
  EXPECT_EQ(menu->CentredItem()->showName, "&Realm_Highlands&") << "no area after the last";
  Press(menu, kEnter);
  ASSERT_EQ(menu->m_nState, KelvoChooseMapsMenu::kRacePad);
  EXPECT_EQ(UpperNames(menu), (std::vector<std::string>{"&Race_Quarry&"}));
  Press(menu, kEnter);
  EXPECT_EQ(ChosenNames(menu), (std::vector<std::string>{"&Race_Oval&", "&Race_Quarry&"}));
  Frames(60);
  dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("IUIGroup \"LowerMap_1\" visible=1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("keys=x,y,width,height"), std::string::npos) << "the picture flew in from the pad";
  EXPECT_NE(menu->m_ChosenRaces[1].tilt, 0.0f) << "the slot tilts";

  // Down to the chosen races: the last one; Enter takes it out and the focus
  // goes to the one before.
  Press(menu, kDown);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_FocusLayers[1]) << FocusName(menu) << " holds the focus";
  EXPECT_EQ(ContinueText(menu), "Remove race");
  EXPECT_EQ(menu->m_pContinueButton->GetPressKey(), KelvoChooseMapsMenu::kPadRemove);
  Press(menu, kEnter);
  StepUntil([menu] { return menu->m_nRemovalIndex == -1; });
  EXPECT_EQ(ChosenNames(menu), (std::vector<std::string>{"&Race_Oval&"}));
  EXPECT_EQ(menu->GetFocusElement(), menu->m_FocusLayers[0]);

  // Up to the pad, the quarry again, and the pad's start button.
  Press(menu, kUp);
  ASSERT_TRUE(menu->GetFocusElement() == menu->m_PadIcons[0]) << "the pad has the focus again";
  Press(menu, kEnter);
  ASSERT_EQ(ChosenNames(menu), (std::vector<std::string>{"&Race_Oval&", "&Race_Quarry&"}));
  ui_driver::UIDriver driver([this](int frames) { Frames(frames); });
  driver.Pad(kPadStart);
  const int garage = g_KelvoMenuScreenIds._UI_GARAGE_MENU;
  ASSERT_TRUE(StepUntil([garage] { return IsUIScreenVisibleAndIdle(garage); }));
  auto* probe = dynamic_cast<ChooserGarageProbe*>(Menu()->GetUIScreen(garage, false));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->received, (std::vector<int>{1}));

  const CustomTournamentRecord& tournament = CustomTournamentState();
  EXPECT_TRUE(tournament.active);
  EXPECT_EQ(tournament.currentRace, 0);
  ASSERT_EQ(tournament.races.size(), 2u);
  EXPECT_EQ(tournament.races[0].startScript, "Data/Maps/Oval/Oval_StartProp.scr");
  EXPECT_EQ(tournament.races[1].startScript, "Data/Maps/Quarry/Quarry_race_00.scr");
  RaceInfo* first = g_KelvoLogic.currentRace;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_StartScript, tournament.races[0].startScript);
  EXPECT_EQ(first->m_TrackNum, tournament.races[0].track);
  EXPECT_EQ(first->m_Mutators, (std::vector<std::string>{"Event"})) << "the set-up's mutators";
  EXPECT_EQ(first->m_AiCars.size(), 9u);
}

// The bundled recording on the bundled data, as a player plays it: the
// hub's tournament set-up, Continue, the oval's area, the oval twice, the
// last one out and in again, start, and the garage's Continue into the
// tournament's first race.
TEST_F(KelvoChooseMapsMenuGameTest, TheBundledRecordingBuildsATournamentOfTwoOvalsAndRacesTheFirstThroughTheGarage) {
  ASSERT_NE(BootToMainMenu("-nologos -input=Data/Recordings/CustomTournament.rec -play"), nullptr);
  const int chooserId = g_KelvoMenuScreenIds._UI_CHOOSE_MAP_MENU;
  ASSERT_TRUE(StepUntil([chooserId] { return IsUIScreenVisibleAndIdle(chooserId); }, 60 * 20))
      << "the recording never reached the chooser; the menu shows screen " << Menu()->GetCurrentScreenId();
  auto* setUp = dynamic_cast<KelvoEventMenu*>(Menu()->GetUIScreen(g_KelvoMenuScreenIds._UI_EVENT_MENU, false));
  ASSERT_NE(setUp, nullptr);
  EXPECT_EQ(setUp->m_nScreenMode, KelvoEventMenu::kModeCustomTournament);
  GameModeKelvo* mode = nullptr;
  ASSERT_TRUE(StepUntil([&mode] { return (mode = CurrentRaceMode()) != nullptr; }, 60 * 60))
      << "no race; the menu shows screen " << Menu()->GetCurrentScreenId();
  const CustomTournamentRecord& tournament = CustomTournamentState();
  EXPECT_TRUE(tournament.active);
  EXPECT_EQ(tournament.currentRace, 0);
  ASSERT_EQ(tournament.races.size(), 2u);
  for (const auto& race : tournament.races) EXPECT_EQ(race.startScript, "Data/Maps/Oval/Oval_StartProp.scr");
  RaceInfo* first = g_KelvoLogic.currentRace;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_StartScript, tournament.races[0].startScript);
  EXPECT_EQ(first->m_Mutators, (std::vector<std::string>{"Event"})) << "the set-up's mutators";
  EXPECT_EQ(first->m_AiCars.size(), 9u);
  ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_NE(std::string(g_BrimelGameState.activeGameModule->GetLevelFileName()).find("Data/Maps/Oval/Oval.exp"),
            std::string::npos);
}

// The bundled career: its first tournament opens the oval alone, so the
// highlands are locked; the oval ten times fills the slots; Back from the
// area row takes the first race to the set-up in custom-tournament mode.
TEST_F(KelvoChooseMapsMenuGameTest, LockedAreasStayShutTenRacesAtMostAndBackReturnsToTheSetUp) {
  KelvoChooseMapsMenu* menu = OpenChooser();
  ASSERT_NE(menu, nullptr);
  {
    fs::crashlog::Capture log;
    menu->StartTournament();
    ASSERT_NE(VisibleDialog(), nullptr) << "no race chosen: the dialog";
    EXPECT_EQ(VisibleDialog()->m_nType, 65);
    CloseDialog();
  }
  EXPECT_FALSE(CustomTournamentState().active);
  Press(menu, kRight);
  ASSERT_NE(menu->CentredItem(), nullptr);
  EXPECT_EQ(menu->CentredItem()->showName, "&Realm_Highlands&");
  EXPECT_FALSE(menu->CentredItem()->unlocked);
  EXPECT_FALSE(menu->m_pContinueButton->IsEnabled());
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("texture=\"menu_realm_highlands.tga\" material=\"sprite_desat.mat\""), std::string::npos) << dump;
  Press(menu, kEnter);
  EXPECT_EQ(menu->m_nState, KelvoChooseMapsMenu::kAreaRow) << "a locked area does not open";
  menu->SelectCurrent();
  EXPECT_EQ(menu->m_nState, KelvoChooseMapsMenu::kAreaRow);

  Press(menu, kLeft);
  Press(menu, kEnter);
  ASSERT_EQ(menu->m_nState, KelvoChooseMapsMenu::kRacePad);
  for (int i = 0; i < 11; ++i) Press(menu, kEnter);
  EXPECT_EQ(menu->CountChosenRaces(), KelvoChooseMapsMenu::kMaxChosenRaces) << "the eleventh is not added";
  EXPECT_FALSE(menu->m_pContinueButton->IsEnabled()) << "no add hint at ten";
  std::vector<float> targets;
  for (const ChooserItem& race : menu->m_ChosenRaces) {
    EXPECT_GE(race.tiltTarget, -15.0f);
    EXPECT_LT(race.tiltTarget, 15.0f);
    targets.push_back(race.tiltTarget);
  }
  EXPECT_NE(targets.front(), targets.back()) << "each slot draws its own tilt";

  // The only race left is taken out: the focus goes back to the pad.
  for (int i = 0; i < 9; ++i) {
    menu->RemoveChosenRace(menu->CountChosenRaces() - 1);
    StepUntil([menu] { return menu->m_nRemovalIndex == -1; });
  }
  ASSERT_EQ(menu->CountChosenRaces(), 1);
  Press(menu, kDown);
  ASSERT_EQ(menu->GetFocusElement(), menu->m_FocusLayers[0]);
  Press(menu, kEnter);
  StepUntil([menu] { return menu->m_nRemovalIndex == -1; });
  EXPECT_EQ(menu->CountChosenRaces(), 0);
  EXPECT_EQ(menu->GetFocusElement(), menu->m_PadIcons[0]);
  EXPECT_FALSE(menu->m_pStartButton->IsEnabled());

  // Back twice: to the area row, then to the set-up with the oval prepared.
  Press(menu, kEnter);
  ASSERT_EQ(menu->CountChosenRaces(), 1);
  g_KelvoLogic.currentRace = nullptr;
  Press(menu, kEscape);
  ASSERT_EQ(menu->m_nState, KelvoChooseMapsMenu::kAreaRow);
  PressKey(kEscape);
  const int event = g_KelvoMenuScreenIds._UI_EVENT_MENU;
  ASSERT_TRUE(StepUntil([event] { return IsUIScreenVisibleAndIdle(event); }));
  auto* setUp = dynamic_cast<KelvoEventMenu*>(Menu()->GetUIScreen(event, false));
  ASSERT_NE(setUp, nullptr);
  EXPECT_EQ(setUp->m_nScreenMode, KelvoEventMenu::kModeCustomTournament);
  RaceInfo* first = g_KelvoLogic.currentRace;
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "tropic_oval");
  EXPECT_EQ(first->m_GameMode, 0) << "no race was selected before";
  EXPECT_EQ(first->m_AiCars.size(), 9u);
}

// The other race kinds skip the area row: the arena's races, or the time
// challenge's tracks of the realm file; the tilt steps toward its target.
TEST_F(KelvoChooseMapsMenuGameTest, ArenaAndTimeChallengeKindsOfferTheirRacesStraightAway) {
  WriteDataFile("Data/Logic/TimeChallengeMaps.scr",
                "!Realm(s)\n!Track(i)\nRealm(\"Highlands\")\n{\n  Track(2)\n}\nRealm(\"Lowlands\")\n{\n  Track(1)\n"
                "  Track(7)\n}\n");
  WriteDataFile("Data/Logic/Modes/SimpleRace/realms.scr",
                "!Realm(s)\n!ShowName(s)\n!MenuTexture(s)\nRealm(\"Lowlands\")\n{\n  ShowName(\"&Realm_Lowlands&\")\n"
                "  MenuTexture(\"menu_realm_lowlands.tga\")\n}\nRealm(\"Highlands\")\n{\n  ShowName(\"&Realm_Arena&\")\n"
                "  MenuTexture(\"menu_realm_arena.tga\")\n}\n");
  KelvoChooseMapsMenu* menu = OpenChooser(kOpenCareer);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->m_nArenaArea, 1);
  EXPECT_EQ(UpperNames(menu), (std::vector<std::string>{"&Realm_Lowlands&"})) << "the arena is never in the row";
  ASSERT_EQ(menu->m_TimeChallengeTracks.size(), 3u);
  EXPECT_EQ(menu->m_TimeChallengeTracks[0], (std::pair<std::string, int>{"highlands", 2}));

  struct Kind {
    const char* text;
    std::vector<std::string> races;
  };
  // Lowlands track 1 is the meadow; no track 2 lies in an area named after
  // the highlands (its show name is the arena's).
  const Kind kinds[] = {{"0_1", {"&Race_Quarry&"}}, {"0_2", {"&Race_Meadow&"}}};
  const int id = g_KelvoMenuScreenIds._UI_CHOOSE_MAP_MENU;
  for (const Kind& kind : kinds) {
    // The entry the set-up's switch makes for these modes: an IUIData the
    // sender keeps, on the standing screen.
    UIDataString data(kind.text);
    menu->Show(static_cast<IUIData*>(&data));
    StepUntil([menu] { return menu->m_nState == KelvoChooseMapsMenu::kRacePad; });
    EXPECT_TRUE(IsUIScreenVisibleAndIdle(id));
    EXPECT_EQ(menu->m_nState, KelvoChooseMapsMenu::kRacePad) << kind.text;
    EXPECT_EQ(UpperNames(menu), kind.races) << kind.text;
    EXPECT_TRUE(menu->m_ChosenRaces.empty());
  }
  // Back leaves at once: there is no area row.
  Frames(20);
  PressKey(kEscape);
  const int event = g_KelvoMenuScreenIds._UI_EVENT_MENU;
  EXPECT_TRUE(StepUntil([event] { return IsUIScreenVisibleAndIdle(event); }));

  struct Step {
    float tilt, target, seconds, expected;
  };
  const Step steps[] = {{0.0f, 10.0f, 0.1f, 2.5f},   // 2 x 10 x 0.1 + 5 x 0.1
                        {0.0f, -10.0f, 0.1f, -2.5f}, {9.0f, 10.0f, 0.5f, 10.0f},  // would overshoot
                        {3.0f, 3.00001f, 0.1f, 3.0f}};
  for (const Step& step : steps) {
    EXPECT_NEAR(KelvoChooseMapsMenu::ApproachAngle(step.tilt, step.target, step.seconds), step.expected, 1e-4)
        << step.tilt << " to " << step.target;
  }
  // The draws come from the C library's generator: the shared one's
  // sequence (the AI's draws) is untouched.
  RandomSetSeed(7);
  const int32_t expected = RandomInt(1000000);
  RandomSetSeed(7);
  std::srand(7);
  for (int i = 0; i < 50; ++i) {
    const float target = KelvoChooseMapsMenu::RandomTiltTarget(0.0f);
    EXPECT_GE(std::abs(target), 5.0f);
    EXPECT_LT(target, 15.0f);
  }
  EXPECT_EQ(RandomInt(1000000), expected);
}

}  // namespace
}  // namespace kelvo_choose_maps_menu_test
