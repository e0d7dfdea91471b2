// The developers' cheat menu over the booted Frontier, opened as they open
// it: the developer keys on and the pad's right shoulder (the cheat
// action). Its keys and rows switch what the level's view draws, the
// waypoints' displays and the player's god mode, and what it chose comes
// back on the next visit and from the saved profile.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuCheat.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/race/Game/DeveloperMenuFixture.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

namespace frontier_cheat_menu_test {
namespace {

// Device key codes the tests inject through Press. T flips tiny objects, O god mode, E the physics
// display and H restores health, while 1 steps the waypoint display.
constexpr int kKeyT = 20, kKeyO = 24, kKeyE = 18, kKeyH = 35, kKey1 = 2;

// Tests call Boot, then Open, then read the menu's rows through Screen() and their effect through
// Level() and Player(). The helpers look these up again on each call and hold no pointers of their
// own.
class FrontierCheatMenuGameTest : public frontier_test::DeveloperMenuFixture {
 protected:
  // The weapon cheat flags are a global that outlives the fixture, so they are cleared here to
  // keep one test's choice from reaching the next.
  void TearDown() override {
    g_WeaponCheatFlags = {false, false};
    DeveloperMenuFixture::TearDown();
  }
  static MenuCheat* Screen() { return MenuScreen<MenuCheat>(g_MainMenuScreenIds.cheat); }
  // The lookup function itself is handed over, not its result, so the fixture can ask for the
  // screen again after the key press.
  void Open() { PressShoulder(&Screen, false, "the right shoulder opens the cheat menu"); }
  void Close() { CloseByEscape(&Screen); }
  // A row changed as the option widget's arrows change it.
  void Choose(const char* id, int value) {
    // Screen() is used unchecked here, so the menu must have been opened before. A failed ASSERT
    // only leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    UIOptionTextSelect* row = Screen()->GetOption(id);
    ASSERT_NE(row, nullptr) << id;
    ASSERT_TRUE(row->SelectOptionByValue(value)) << id;
    // The test reports the change to the screen itself after selecting the value, then runs one
    // frame, because the rows reach the level at the frame's end.
    Screen()->OnOptionChanged(row);
    Frames(1);
  }
  static ILevel* Level() { return engine::world::RunningLevel(); }
  // Null when the active module offers no capture view or its pawn is of another class.
  static PlayerBeingKelvo* Player() {
    auto* view = dynamic_cast<IModuleCaptureView*>(g_BrimelGameState.activeGameModule);
    return view ? dynamic_cast<PlayerBeingKelvo*>(view->GetPlayerPawn()) : nullptr;
  }
  // Needs a running level, as Level() is not checked. The cast also accepts classes derived from
  // Waypoint, and the display test below tells those apart by their exact RTTI.
  static std::vector<Waypoint*> Waypoints() {
    std::vector<Waypoint*> all;
    for (IGSObject* object : Level()->GetObjectsOfClass(&Waypoint::s_RTTI)) {
      if (auto* waypoint = dynamic_cast<Waypoint*>(object)) all.push_back(waypoint);
    }
    return all;
  }
  void Boot() {
    ASSERT_NO_FATAL_FAILURE(BootWithDeveloperKeys());
    // A race's rider has no pawn of his own: one on foot, as the network
    // races make for each player, is the module's player here.
    auto* module = dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
    ASSERT_NE(module, nullptr);
    // The pawn comes back not yet created: CompleteCreation and InitObject must both run before
    // the module takes it as its player.
    auto* pawn = dynamic_cast<PlayerBeingKelvo*>(module->CreateObjectUncreated(&PlayerBeingKelvo::s_RTTI, "CheatPlayer"));
    ASSERT_NE(pawn, nullptr);
    pawn->CompleteCreation(true);
    pawn->InitObject(nullptr);
    module->SetPlayer(pawn);
    ASSERT_EQ(Player(), pawn) << "the level module knows its player";
  }
};

TEST_F(FrontierCheatMenuGameTest, TTwiceSwitchesTinyObjectsOffAndOnAndAppliesTheOtherRowsEachTime) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  // The test relies on this reference following the level's live switches. A copy would go on
  // showing the values from before the key presses.
  const ILevel::SViewRenderSwitches& view = Level()->GetViewRenderSwitches();
  ASSERT_TRUE(view.tinyObjects);
  ASSERT_TRUE(view.grass);
  std::vector<bool> tiny;
  std::vector<bool> grass;
  for (int press = 0; press < 2; ++press) {
    // Something else changed the view and the player behind the menu's back:
    // a key puts back what the rows say.
    Level()->ViewRenderGrass(false);
    Player()->SetSurveyValue(5.0f);
    Press(kKeyT);
    tiny.push_back(view.tinyObjects);
    grass.push_back(view.grass);
    EXPECT_EQ(Player()->GetSurveyValue(), 0.0f) << "god mode is off in the menu";
  }
  // Tiny objects follow the presses, off and then on. Grass was switched off before each press yet
  // reads on after both, because the key applies the grass row as well as its own.
  EXPECT_EQ(tiny, (std::vector<bool>{false, true}));
  EXPECT_EQ(grass, (std::vector<bool>{true, true}));
  EXPECT_EQ(Screen()->GetOptionValue("ID_G_TINYOBJECTS"), 1);
}

TEST_F(FrontierCheatMenuGameTest, ToggleAllOffLeavesTheODEDisplayAndShowsEveryWaypoint) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  Press(kKeyE);
  ASSERT_TRUE(Level()->GetViewRenderSwitches().odeDebug) << "E shows the physics";
  // Passing through 1 first makes the 0 a real change from on to off, whatever the row showed at
  // the start.
  ASSERT_NO_FATAL_FAILURE(Choose("ID_G_ALL", 1));
  ASSERT_NO_FATAL_FAILURE(Choose("ID_G_ALL", 0));
  for (const char* id : {"ID_G_SIMPLEOBJECTS", "ID_G_GRASS", "ID_G_OBJECTS", "ID_G_SKY", "ID_G_POSTPROCESS", "ID_G_FXs",
                         "ID_G_TERRAIN", "ID_G_TINYOBJECTS", "ID_G_AI_NICKS"}) {
    EXPECT_EQ(Screen()->GetOptionValue(id), 0) << id;
  }
  EXPECT_EQ(Screen()->GetOptionValue("ID_G_ODE"), 1);
  // The two display rows go the other way from the switches above: all off leaves them at showing
  // everything.
  EXPECT_EQ(Screen()->GetOptionValue("ID_G_WAYPOINTS"), MenuCheat::kDisplayAll);
  EXPECT_EQ(Screen()->GetOptionValue("ID_G_FIGHT_NODES"), MenuCheat::kDisplayAll);
  // The rows reach the level at the frame's end.
  const ILevel::SViewRenderSwitches& view = Level()->GetViewRenderSwitches();
  EXPECT_FALSE(view.simpleObjects || view.grass || view.objects || view.sky || view.fx || view.terrain ||
               view.tinyObjects);
  EXPECT_TRUE(view.odeDebug);
  // Post-processing is a mode and not a flag, so its row at 0 means the simple mode, which the
  // dump below prints as postprocess=1.
  EXPECT_EQ(Level()->GetPostProcessMode(), ILevel::kPostProcessSimple);
  const std::vector<Waypoint*> waypoints = Waypoints();
  ASSERT_FALSE(waypoints.empty());
  for (Waypoint* waypoint : waypoints) EXPECT_TRUE(waypoint->IsShowingPath()) << waypoint->GetName();
  const std::string ui = engine::ui::DumpUI();
  EXPECT_NE(ui.find("view: grass=off sky=off fx=off ode=on terrain=off tiny-objects=off objects=off "
                    "simple-objects=off postprocess=1"),
            std::string::npos)
      << ui;
}

TEST_F(FrontierCheatMenuGameTest, EachWaypointDisplayChoiceShowsItsClassesAndOneStepsBackToNone) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::vector<Waypoint*> waypoints = Waypoints();
  ASSERT_FALSE(waypoints.empty());
  int exact = 0;
  // Comparing RTTI pointers counts only plain waypoints. With 10 waypoints of which 7 are plain,
  // the four presses below must show 10, 7, 3 and 0.
  for (Waypoint* waypoint : waypoints) exact += waypoint->GetRTTI() == &Waypoint::s_RTTI ? 1 : 0;
  const int derived = static_cast<int>(waypoints.size()) - exact;
  struct Case {
    int choice;
    int shown;
  };
  // Key 1 steps None -> All -> Non-coop -> Coop -> None.
  for (const Case& c : {Case{MenuCheat::kDisplayAll, exact + derived}, Case{MenuCheat::kDisplayNonCoop, exact},
                        Case{MenuCheat::kDisplayCoop, derived}, Case{MenuCheat::kDisplayNone, 0}}) {
    Press(kKey1);
    EXPECT_EQ(Screen()->GetOptionValue("ID_G_WAYPOINTS"), c.choice);
    int shown = 0;
    for (Waypoint* waypoint : waypoints) {
      shown += waypoint->IsShowingPath() ? 1 : 0;
      if (c.choice == MenuCheat::kDisplayCoop) {
        // The count alone could agree by chance when there are as many plain waypoints as derived
        // ones, so each plain one is also checked to be hidden.
        EXPECT_FALSE(waypoint->IsShowingPath() && waypoint->GetRTTI() == &Waypoint::s_RTTI) << waypoint->GetName();
      }
    }
    EXPECT_EQ(shown, c.shown) << "choice " << c.choice;
  }
  // The rule on its own, without a level: a class other than the base given shows under Coop, the
  // base itself does not.
  EXPECT_TRUE(MenuCheat::DisplayShows(MenuCheat::kDisplayCoop, &PlayerBeingKelvo::s_RTTI, &Waypoint::s_RTTI));
  EXPECT_FALSE(MenuCheat::DisplayShows(MenuCheat::kDisplayCoop, &Waypoint::s_RTTI, &Waypoint::s_RTTI));
}

TEST_F(FrontierCheatMenuGameTest, GodModeKeepsThePlayerWholeAndReadsOnAgainAfterReopeningAndFromTheProfile) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_NO_FATAL_FAILURE(Open());
  PlayerBeingKelvo* player = Player();
  Press(kKeyO);
  EXPECT_EQ(Screen()->GetOptionValue("ID_P_GODMODE"), 1);
  EXPECT_TRUE(player->IsInvulnerable());
  std::string line;
  player->DescribeState(line);
  EXPECT_NE(line.find(" invulnerability=max"), std::string::npos) << line;
  const float health = player->fHealth;
  player->ApplyDamage(50.0f, 0, 0, nullptr);
  EXPECT_EQ(player->fHealth, health) << "damage passes an invulnerable player by";

  // Health is written directly because damage no longer lowers it in god mode, and H needs
  // something to restore.
  player->fHealth = player->fMaxHealth * 0.25f;
  Press(kKeyH);
  EXPECT_EQ(player->fHealth, player->fMaxHealth) << "Restore Health";

  // Conc.Mode stays on Auto however the player tries.
  UIOptionTextSelect* concentration = Screen()->GetOption("ID_CONCENTRATION_MODES");
  ASSERT_NE(concentration, nullptr);
  EXPECT_FALSE(concentration->IsEnabled());
  EXPECT_EQ(Screen()->GetOptionValue("ID_CONCENTRATION_MODES"), -1);

  ASSERT_NO_FATAL_FAILURE(Close());
  // The settings keep god mode under pawnSurveyValue, the same survey value that the reopened row
  // is checked against below.
  EXPECT_TRUE(g_pSettings->m_CheatMenu.pawnSurveyValue);
  EXPECT_TRUE(player->IsInvulnerable()) << "closing the menu keeps god mode";
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(Screen()->GetOptionValue("ID_P_GODMODE"), 1);
  EXPECT_GE(player->GetSurveyValue(), MenuCheat::kGodModeReadsOnFrom);
  // Tiny objects go off so that the profile has to carry one value that is on and one that is off.
  Press(kKeyT);
  ASSERT_NO_FATAL_FAILURE(Close());

  const CheatMenuParams stored = g_pSettings->m_CheatMenu;
  EXPECT_TRUE(stored.pawnSurveyValue);
  EXPECT_FALSE(stored.renderTinyObjects);
  // The settings in memory are reset first, so the god mode found afterwards can only have come
  // from the saved profile.
  g_pSettings->m_CheatMenu = CheatMenuParams{};
  g_pSettings->LoadSettings(true);
  EXPECT_TRUE(g_pSettings->m_CheatMenu.pawnSurveyValue) << "the saved profile holds god mode";
  EXPECT_FALSE(g_pSettings->m_CheatMenu.renderTinyObjects);
}

TEST_F(FrontierCheatMenuGameTest, ALayoutWithoutTheAIListMakesNoneOfItsRowsAndItsKeysDoNothing) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  // The screen loads with its first showing; then its list goes.
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(Close());
  IUIElement* aiList = Screen()->FindElement("AiList", true);
  ASSERT_NE(aiList, nullptr);
  // Renaming the list makes a search for its old id find nothing. OnInit then has to run again
  // before the menu opens, so that the rows are made from the changed layout.
  aiList->SetId("AiListLeftOut");
  Screen()->OnInit();
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const char* id : {"ID_AI_RAGDOLL", "ID_AI_KILL_ENEMIES_ALL", "ID_AI_KILL_ENEMIES_ACTIVE"}) {
    EXPECT_EQ(Screen()->GetRowIndex(id), MenuCheat::kRowNotMade) << id;
  }
  EXPECT_EQ(Screen()->GetRowIndex("ID_G_VARDEX_SPY"), 0);
  // Rows count from 0, so the graphic list takes 0 to 20 and the player list begins at 21.
  EXPECT_EQ(Screen()->GetRowIndex("ID_P_GODMODE"), 21) << "the player list follows the graphic list's 21 rows";
  EXPECT_EQ(Screen()->GetRowIndex("ID_P_CHARGE_FULL"), 25) << "the AI list's three rows are passed by";
  // A row that was not made reads -1, which the concentration row also answers while it exists, so
  // GetRowIndex is what tells a missing row.
  EXPECT_EQ(Screen()->GetOptionValue("ID_AI_RAGDOLL"), -1);
  int alive = 0;
  for (IGSObject* object : Level()->GetObjectsOfClass(engine::rtti::FindClassByName("NewAI"))) {
    alive += dynamic_cast<Actor*>(object) && !dynamic_cast<Actor*>(object)->IsDead() ? 1 : 0;
  }
  constexpr int kKeyK = 37;
  Press(kKeyK);
  int aliveAfter = 0;
  for (IGSObject* object : Level()->GetObjectsOfClass(engine::rtti::FindClassByName("NewAI"))) {
    aliveAfter += dynamic_cast<Actor*>(object) && !dynamic_cast<Actor*>(object)->IsDead() ? 1 : 0;
  }
  EXPECT_EQ(aliveAfter, alive) << "K has no row to press";
  // T still working shows that the screen is taking keys, so K's lack of effect comes from its
  // missing row.
  Press(kKeyT);
  EXPECT_FALSE(Level()->GetViewRenderSwitches().tinyObjects) << "the other lists' keys still work";
}

}  // namespace
}  // namespace frontier_cheat_menu_test
