/*
 * Drives the race game object through its start-up, menu, profile and shutdown steps and checks
 * which modules and managers it makes and calls. The test classes append a line to a shared event
 * list when the game calls them, so a test can check the order of calls as well as their
 * arguments. Tests enter these classes in the fixture's lookup under the names the game asks for,
 * then call the steps by hand. The restart test instead boots through the script library twice
 * over the same files, so values can pass from one run to the next through the profile.
 */
#include "race/Game/KelvoGame.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "race/Game/SettingsKelvo.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

// Shared by the test classes below and outlives a single test, so SetUp empties it and tests empty
// it again before the calls they want to see alone.
std::vector<std::string> g_kgEvents;

class KgIntro : public ILevel, public IIntroLogoGate {
 public:
  static CRTTIGameScript<KgIntro> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::mutex& FlagLock() override { return lock; }
  void BeginKeyWaitLocked() override {}
  // With no logo reported and waits that return at once, nothing the game asks of this gate can
  // block a test.
  bool IsLogoPlayingLocked() const override { return false; }
  void RequestSkipLocked() override {}
  void WaitForLogoEnd() override {}
  void ContinueAfterStartUp() override {}
  void Start() override { g_kgEvents.push_back("intro start"); }
  std::mutex lock;
};
CRTTIGameScript<KgIntro> KgIntro::s_RTTI("KgTestIntro", 0x2F7A1, &NoRTTIFields, nullptr, ILevel::GetNativeClass());

class KgMenu : public ILevel, public IMenuStartAction, public IMenuQuitQuestion {
 public:
  static CRTTIGameScript<KgMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The action number goes into the text, so action 10 is recorded as "menu action 10".
  void SetStartAction(int action) override { g_kgEvents.push_back("menu action " + std::to_string(action)); }
  void AskToQuit() override { g_kgEvents.push_back("menu quit question"); }
};
CRTTIGameScript<KgMenu> KgMenu::s_RTTI("KgTestMenu", 0x2F7A2, &NoRTTIFields, nullptr, ILevel::GetNativeClass());

class KgAlwaysOn : public ILevel {
 public:
  static CRTTIGameScript<KgAlwaysOn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<KgAlwaysOn> KgAlwaysOn::s_RTTI("KgTestAlwaysOn", 0x2F7A3, &NoRTTIFields, nullptr,
                                               ILevel::GetNativeClass());

// A manager with profile data; N tells the registered copies apart.
template <int N>
class KgManager : public GameObject, public IKelvoProfileData {
 public:
  static CRTTIGameScript<KgManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void LoadProfileData(bool hadProfile) override {
    // For N = 4 without a stored profile this records "load 4 fresh"; with one it records "load 4
    // stored".
    g_kgEvents.push_back("load " + std::to_string(N) + (hadProfile ? " stored" : " fresh"));
  }
  void SaveProfileData() override { g_kgEvents.push_back("save " + std::to_string(N)); }
};
// Name and class id both follow from N, which keeps the copies distinct: N = 3 gives
// "KgTestManager3" and 0x2F7C3.
template <int N>
CRTTIGameScript<KgManager<N>> KgManager<N>::s_RTTI(("KgTestManager" + std::to_string(N)).c_str(), 0x2F7C0 + N,
                                                   &NoRTTIFields, &GameObject::s_RTTI);

// Statistics 1, leaderboard helper 2, leaderboard statistics 3, tournaments 4,
// pick-lock 5, garage 6, experience 7.
void ServeManagers(KelvoClassLookup& lookup) {
  // The keys are the class names the game looks up, so this must run before the game creates its
  // managers. The numbers link the expected event texts to the managers: "save 4" is the
  // tournament manager.
  lookup.names["KelvoStatisticsManager"] = &KgManager<1>::s_RTTI;
  lookup.names["LeaderboardHelper"] = &KgManager<2>::s_RTTI;
  lookup.names["LeaderboardStatistics"] = &KgManager<3>::s_RTTI;
  lookup.names["TournamentManager"] = &KgManager<4>::s_RTTI;
  lookup.names["PickLockManager"] = &KgManager<5>::s_RTTI;
  lookup.names["GarageDataManager"] = &KgManager<6>::s_RTTI;
  lookup.names["ExperienceManager"] = &KgManager<7>::s_RTTI;
}

class KelvoGameTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    g_kgEvents.clear();
    // Names a test does not enter are then not found, which is how the start without optional
    // classes ends with null managers.
    lookup.hideUnserved = true;
  }
};

TEST_F(KelvoGameTest, RegistersUnderItsNameAndIdBelowTheFrameworkGame) {
  CRTTI* record = engine::rtti::FindClassByName("KelvoGame");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetClassId(), 163856);
  EXPECT_TRUE(record->FromClass(&BrimelGame::s_RTTI));
  KelvoGame& made = MakeGame();
  EXPECT_EQ(made.GetMenuModuleClassName(), std::string("KelvoMenu"));
  EXPECT_EQ(made.GetLocalProfileSlotCount(), 8);
  // The ids sit on both sides of the edges: 131149 is foreign and 131150 own, 131191 own and
  // 131192 foreign, and likewise at 163872 and 164038.
  for (auto [id, own] : {std::pair{131149, false}, {131150, true}, {131191, true}, {131192, false}, {139266, true},
                         {139527, true}, {163871, false}, {163872, true}, {164038, true}, {164039, false}}) {
    EXPECT_EQ(made.IsOwnUIClassId(id), own) << id;
  }
}

TEST_F(KelvoGameTest, StartsWithoutAnyOptionalClassAndMakesTheRaceSettings) {
  KelvoGame& made = MakeGame();
  made.OnCreate();
  made.LoadConfiguration(nullptr, 0);
  made.OnInitialize();
  made.OnRendererInitialized();
  engine::FrameLoop().RunFrame(&made);
  EXPECT_NE(dynamic_cast<SettingsKelvo*>(g_pSettings), nullptr);
  EXPECT_EQ(g_BrimelGameState.introModule, nullptr);
  const KelvoGameManagers& m = g_KelvoManagers;
  // The cast gives the braced list one element type; the always-on module has a level type, and
  // the list could not be deduced from mixed pointers.
  for (IGSObject* manager : {m.achievementsManager, m.statisticsManager, m.tournamentManager, m.garageDataManager,
                             m.experienceManager, static_cast<IGSObject*>(m.everlastingModule)}) {
    EXPECT_EQ(manager, nullptr);
  }
  EXPECT_EQ(KelvoGame::GetKelvoLogic(), nullptr);
  EXPECT_EQ(g_KelvoLogic.currentLogicIndex, -1);
  // The engine is handed the race's settings mask once the settings stand.
  EXPECT_EQ(engine::Tools().GetGameSettingsMask(), SettingsKelvo::kGameSettingsMask);
  // Nothing to ask: the engine is never told to quit directly.
  EXPECT_FALSE(made.TryQuit());
}

TEST_F(KelvoGameTest, TheIntroRunsOnlyOutsideTheEditorAndWithoutAStartLevel) {
  lookup.names["KelvoIntroModule"] = &KgIntro::s_RTTI;
  struct Case {
    bool editor;
    const char* level;
    bool intro;
  } cases[] = {{false, "", true}, {true, "", false}, {false, "Data/Maps/Quarry/Quarry_StartProp.scr", false}};
  for (const Case& c : cases) {
    g_kgEvents.clear();
    // Cleared for each case, so an intro pointer or level name from the case before cannot decide
    // this one.
    g_BrimelGameState = BrimelGameState{};
    g_BrimelGameState.levelName = c.level;
    engine::SetGameInEditorDirect(c.editor);
    KelvoGame& made = MakeGame();
    made.OnRendererInitialized();
    auto* intro = dynamic_cast<KgIntro*>(g_BrimelGameState.introModule);
    ASSERT_EQ(intro != nullptr, c.intro) << c.editor << c.level;
    // A case without an intro is finished here; the checks below need the object.
    if (!intro) continue;
    EXPECT_TRUE(intro->IsActive());
    EXPECT_EQ(engine::Tools().GetDisplayedModule(), static_cast<IGSObject*>(intro));
    EXPECT_EQ(g_kgEvents, std::vector<std::string>{"intro start"});
    EXPECT_EQ(made.GetIntroLogoGate(), static_cast<IIntroLogoGate*>(intro));
    engine::ObjectManager().DeleteObject(intro);
    // The intro deletes itself when it is done: the settings see no logo then.
    EXPECT_EQ(made.GetIntroLogoGate(), nullptr);
  }
  engine::SetGameInEditorDirect(false);
}

TEST_F(KelvoGameTest, AStartLevelGetsTheMenuWithItsEntryModeAndTheAlwaysOnModuleOnce) {
  lookup.names["KelvoMenu"] = &KgMenu::s_RTTI;
  lookup.names["EverlastingModule"] = &KgAlwaysOn::s_RTTI;
  g_BrimelGameState.levelName = "Data/Maps/Quarry/Quarry_StartProp.scr";
  KelvoGame& made = MakeGame();
  made.OnCreate();
  made.RunLevelOrMenu();
  ASSERT_NE(dynamic_cast<KgMenu*>(g_GameMenuModules.mainMenuModule), nullptr);
  ILevel* alwaysOn = g_KelvoManagers.everlastingModule;
  ASSERT_NE(dynamic_cast<KgAlwaysOn*>(alwaysOn), nullptr);
  EXPECT_TRUE(alwaysOn->IsActive());
  EXPECT_EQ(g_kgEvents, std::vector<std::string>{"menu action 10"});
  // Activating the menu marks the level started from the command line.
  EXPECT_EQ(made.GetMenuStartState(), 6);

  // A second run keeps the always-on module made by the first, but hands the menu its start action
  // again, so the event appears twice.
  made.RunLevelOrMenu();
  EXPECT_EQ(g_KelvoManagers.everlastingModule, alwaysOn);
  EXPECT_EQ(g_kgEvents, (std::vector<std::string>{"menu action 10", "menu action 10"}));
  // With a menu present the game answers false and leaves the decision to the menu's question.
  EXPECT_FALSE(made.TryQuit());
  EXPECT_EQ(g_kgEvents.back(), "menu quit question");

  // The id is taken beforehand because the pointer is dead after OnDestroy; looking up the id
  // shows that the module is gone, not just forgotten.
  const int alwaysOnId = alwaysOn->GetID();
  made.OnDestroy();
  EXPECT_EQ(g_KelvoManagers.everlastingModule, nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(alwaysOnId), nullptr);
}

TEST_F(KelvoGameTest, TheCommandLineLevelStateNeedsALevelAndNoServerAutostart) {
  lookup.names["KelvoMenu"] = &KgMenu::s_RTTI;
  // A headless run starts its level without a menu, so the menu makes no
  // difference to the state.
  struct Case {
    bool menu;
    const char* level;
    bool autostartServer;
    int state;
  } cases[] = {{true, "Quarry", false, 6}, {false, "Quarry", false, 6},
               {true, "", false, 0},       {false, "", false, 0},
               {true, "Quarry", true, 0},  {false, "Quarry", true, 0}};
  for (const Case& c : cases) {
    // Both globals are cleared because a menu created by one case would otherwise still be there
    // in a case that wants none.
    g_GameMenuModules = GameMenuModules{};
    g_BrimelGameState = BrimelGameState{};
    g_BrimelGameState.levelName = c.level;
    g_BrimelGameState.debug.AutostartServer = c.autostartServer;
    KelvoGame& made = MakeGame();
    made.OnCreate();
    if (c.menu) made.CreateMenuModules();
    made.StartCommandLineLevel();
    EXPECT_EQ(made.GetMenuStartState(), c.state) << c.menu << c.level << c.autostartServer;
  }
}

TEST_F(KelvoGameTest, TheMenuResetReturnsOnlyItsOwnEntryModesToTheMainMenu) {
  KelvoGame& made = MakeGame();
  // Runs past both ends of the listed modes. State 7 becomes 1, state 4 stays 4, and -1 and 30
  // show that values outside the list are kept.
  for (int state = -1; state <= 30; ++state) {
    made.SetMenuStartState(state);
    made.ResetMenuStartState();
    const bool resets = (state >= 0 && state <= 3) || (state >= 6 && state <= 8) || state == 10 || state == 13 ||
                        state == 18 || state == 19 || state == 26;
    EXPECT_EQ(made.GetMenuStartState(), resets ? 1 : state) << state;
  }
}

TEST_F(KelvoGameTest, ProfileDataGoesToEachManagerInOrderAndAFreshProfileKeepsTheStatistics) {
  ServeManagers(lookup);
  KelvoGame& made = MakeGame();
  made.OnCreate();
  made.OnInitialize();
  // Drops whatever start-up recorded, so the list holds the profile calls alone.
  g_kgEvents.clear();
  made.OnProfileLoaded(false);
  // Without a stored profile, statistics 1 and leaderboard statistics 3 get no load call. The
  // leaderboard helper 2 comes last here and in the stored case.
  EXPECT_EQ(g_kgEvents, (std::vector<std::string>{"load 4 fresh", "load 5 fresh", "load 6 fresh", "load 7 fresh",
                                                   "load 2 fresh"}));
  g_kgEvents.clear();
  made.OnProfileLoaded(true);
  EXPECT_EQ(g_kgEvents, (std::vector<std::string>{"load 4 stored", "load 5 stored", "load 6 stored", "load 7 stored",
                                                   "load 1 stored", "load 3 stored", "load 2 stored"}));
  g_kgEvents.clear();
  made.SaveProfileData();
  // The leaderboard helper 2 takes part in loading but not in saving.
  EXPECT_EQ(g_kgEvents, (std::vector<std::string>{"save 4", "save 5", "save 6", "save 7", "save 1", "save 3"}));

  // Destruction takes every manager it owns; garage and pick-lock data stay.
  made.OnDestroy();
  // A reference, so the loop reads the pointers as OnDestroy left them.
  const KelvoGameManagers& m = g_KelvoManagers;
  for (IGSObject* gone : {m.statisticsManager, m.leaderboardHelper, m.leaderboardStatistics, m.tournamentManager,
                          m.experienceManager, m.achievementsManager}) {
    EXPECT_EQ(gone, nullptr);
  }
  EXPECT_NE(m.garageDataManager, nullptr);
  EXPECT_EQ(g_pSettings, nullptr);
  EXPECT_TRUE(g_KelvoLogic.logic.empty());
  EXPECT_TRUE(g_KelvoLogic.multiplayerLogic.empty());
}

// The launcher's way in: the engine binds the library, creates the game by
// name and runs its start-up, which signs the profile in.
class KelvoGameRestartTest : public KelvoGameFixture {
 protected:
  IGame* Boot() {
    // EXPECT is used because gtest's ASSERT macros need a function that returns void, and this one
    // returns the game. Callers assert on the result instead.
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
    EXPECT_NE(created, nullptr);
    if (created) {
      EXPECT_EQ(created->Initialize("--wd -frames 2", 1, nullptr, 0, 0), 0);
    }
    return created;
  }
  void ShutDown() {
    // Ends one run while leaving the files in place, so the next Boot can take its state from disk
    // and not from memory.
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
  }
};

TEST_F(KelvoGameRestartTest, SettingsAndBindingsSurviveARestartThroughTheProfileFile) {
  // The file sets the master volume to 40, so finding 12 after the restart cannot be the default.
  WriteDataFile("Data/Logic/DefaultSettings.scr", "!MasterVolume(i)\nMasterVolume(40)\n");
  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  ASSERT_NE(g_pSettings->GetInputSettings(), nullptr);
  auto* own = new InputSettingDigital;
  own->m_Device = InputDevices::kKeyboard;
  own->m_Code = 44;
  g_pSettings->GetInputSettings()->SetCustomBinding(3, own);
  g_pSettings->m_Volumes[SoundGroups::kMaster] = 12;
  g_pSettings->SaveSettings(std::string());
  ShutDown();

  ASSERT_NE(Boot(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  // Read through the new settings object; pointers from the first run died with it.
  const InputSetting* binding = g_pSettings->GetInputSettings()->GetCustomBinding(3);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->GetCode(), 44);
  EXPECT_EQ(g_pSettings->m_Volumes[SoundGroups::kMaster], 12);
  // The sound system started before the settings, so it kept their volume.
  EXPECT_EQ(SoundGetSettingsVolume(SoundGroups::kMaster), 12);
  ShutDown();
}

}  // namespace
}  // namespace kelvo_test
