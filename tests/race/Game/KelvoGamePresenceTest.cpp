/*
 * Checks what the game reports and changes around a race: presence contexts, session telemetry,
 * save dialog texts, gates, loading pictures, movies and managers run per frame. The fixture maps
 * the class names the game looks up to small recording classes, and the tests place objects of
 * these in the global game state. A test then calls one method of the game and reads the result
 * from the engine's services or from what the recording object noted. Many of these objects are
 * locals, so the globals that point to them have to be cleared before the next test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Intro/IntroGameLink.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/ui/presentation_services.h"
#include "platform/engine/save/save_data_utility.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/KelvoPresenceHooks.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"

namespace kelvo_test {
namespace {

// An active level that notes the argument of each CreateInstrumentation call, so the vector gives
// both the number of calls and the flag passed.
class KpSingleModule : public ILevel, public IKelvoInstrumentedModule {
 public:
  static CRTTIGameScript<KpSingleModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsInstrumentationRunning() const override { return false; }
  bool GetInstrumentationMode() const override { return false; }
  bool ToggleInstrumentationMode() override { return false; }
  bool CreateInstrumentation(bool walkPoints) override {
    created.push_back(walkPoints);
    return true;
  }
  std::vector<bool> created;
};
// ILevel is given as the native class in the last argument, and the place where the other classes
// here pass GameObject's record stays null.
CRTTIGameScript<KpSingleModule> KpSingleModule::s_RTTI("KpTestSingleModule", 0x2F7F1, &NoRTTIFields, nullptr,
                                                       ILevel::GetNativeClass());

// One object carries both the logic record and the race rules. The game's list holds it as
// IKelvoLogicRecord, and the answers come from the public fields, whatever race is passed.
class KpLogic : public GameObject, public IKelvoLogicRecord, public IKelvoRaceRules {
 public:
  static CRTTIGameScript<KpLogic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetGameModeType(int) override {}
  void ReadScript(const char*) override {}
  void CreateCarSlots() override {}
  int GetCarCount() const override { return 0; }
  CarInfo* GetCar(int) const override { return nullptr; }
  int FindRaceContentIndex(const char*, int) const override { return -1; }
  bool HasRacePresenceFlag(const RaceInfo*) const override { return presenceFlag; }
  int GetRaceKind(const RaceInfo*) const override { return raceKind; }
  bool AreShortcutsOpen() const override { return shortcutsOpen; }
  bool AreGatesOpen() const override { return gatesOpen; }
  bool presenceFlag = false;
  int raceKind = 0;
  bool shortcutsOpen = false;
  bool gatesOpen = false;
};
CRTTIGameScript<KpLogic> KpLogic::s_RTTI("KpTestLogic", 0x2F7F2, &NoRTTIFields, &GameObject::s_RTTI);

class KpRaceMode : public GameObject, public IKelvoRaceMode {
 public:
  static CRTTIGameScript<KpRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  IControlObject* GetPlayerVehicle() const override { return vehicle; }
  int GetRaceState() const override { return raceState; }
  void StartPreparing() override { raceState = 1; }
  void SetNetworkErrorCode(int) override {}
  void EndNetworkRace(int) override {}
  void ClearOnlineFlag() override {}
  void ToggleVehiclesDebugDraw() override {}
  // Not owned: the vehicle is a separate object that the test creates through the game.
  IControlObject* vehicle = nullptr;
  int raceState = 0;
};
CRTTIGameScript<KpRaceMode> KpRaceMode::s_RTTI("KpTestRaceMode", 0x2F7F3, &NoRTTIFields, &GameObject::s_RTTI);

// Serves two unrelated tests: as the background-loading module, created through the game, and as a
// manager whose UpdateFrame calls are counted, placed on the stack.
class KpPictures : public GameObject, public IKelvoLoadingPictures, public IKelvoFrameManager {
 public:
  static CRTTIGameScript<KpPictures> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The slot indexes the array unchecked and must lie in 0 to kSlotCount - 1.
  bool SlotHoldsTexture(int slot) const override { return held[slot]; }
  void ReleaseSlot(int slot) override {
    released.push_back(slot);
    held[slot] = false;
  }
  void ChoosePictures(bool flag) override { chosen.push_back(flag); }
  void UpdateFrame() override { ++frames; }
  // Slots 1 and 3 start out filled, so a walk from the last slot down releases 3 and then 1.
  bool held[kSlotCount] = {false, true, false, true, false};
  std::vector<int> released;
  std::vector<bool> chosen;
  int frames = 0;
};
CRTTIGameScript<KpPictures> KpPictures::s_RTTI("KpTestPictures", 0x2F7F4, &NoRTTIFields, &GameObject::s_RTTI);

// Acts as its own level content, so a test needs just this one object for a current level. Map 3
// with sub map 2 shows up in the tests as the value 32 under context 4.
class KpInitInfo : public IGSObject, public IGameInitInfo, public IInitInfoLevelContent, public ILevelContent {
 public:
  bool IsNetGameInitInfo() const override { return false; }
  bool IsFreshStart() const override { return true; }
  void SetDifficulty(int) override {}
  ILevel* LoadLevelModule(IGSObject*) override { return nullptr; }
  bool IsRestoringFromSave() const override { return false; }
  bool IsLevelAvailable() const override { return true; }
  std::string GetRequiredMapName() const override { return {}; }
  std::string GetResourceName() const override { return {}; }
  void SetLevel(const char*, const char*) override {}
  void AddLevel(const char*) override {}
  void OnMadeCurrent() override {}
  const ILevelContent* GetLevelContent() const override { return this; }
  std::string GetLocationNameKey(int) const override { return {}; }
  std::string GetLevelTitleKey() const override { return {}; }
  int GetMapId() const override { return 3; }
  int GetSubMapId() const override { return 2; }
  int GetNetModeIndex() const override { return netMode; }
  int netMode = -1;
};

// Stands for the current race definition; the game only hands it back to
// the record that owns it.
int g_kpRaceDefinition = 0;
// Just an address that is not null, which makes a race current. An int lies behind it, so no
// RaceInfo member may be read through it.
RaceInfo* const kCurrentRace = reinterpret_cast<RaceInfo*>(&g_kpRaceDefinition);

class KelvoGamePresenceTest : public KelvoGameFixture {
 protected:
  // The game is not made here; each test calls MakeGame itself and so can change the name lookup
  // or the globals around it.
  void SetUp() override {
    KelvoGameFixture::SetUp();
    g_DeveloperOptions = DeveloperOptions{};
    g_bIntroStartScreenDone = false;
    lookup.names["KelvoModuleSingle"] = &KpSingleModule::s_RTTI;
    lookup.names["GameModeKelvo"] = &KpRaceMode::s_RTTI;
    lookup.names["BackgroundLoadingModule"] = &KpPictures::s_RTTI;
  }
  // The collector, module and init info are locals of the test body and are already destroyed
  // here, so the pointers to them are cleared before the base class takes the game down.
  void TearDown() override {
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    g_bIntroStartScreenDone = false;
    g_BrimelGameState.activeGameModule = nullptr;
    g_BrimelGameState.currentInitInfo = nullptr;
    g_KelvoLogic.currentRace = nullptr;
    engine::Network().Reset();
    KelvoGameFixture::TearDown();
  }
  // Puts the record straight into the list instead of reading scripts. A filled list and index 0
  // make it the current record, and the accessors have no reason to read the modes file.
  KpLogic* InstallLogic(KelvoGame& made) {
    auto* logic = dynamic_cast<KpLogic*>(made.CreateObject(&KpLogic::s_RTTI, true, nullptr));
    g_KelvoLogic.logic = {logic};
    g_KelvoLogic.currentLogicIndex = 0;
    return logic;
  }
  // Returns the whole map by value, so the comparisons also fail on a context that should not have
  // been published.
  static std::map<int, int> Contexts() { return engine::GetPresentationState().presenceContexts; }
};

TEST_F(KelvoGamePresenceTest, ManualFrameRateStartsOnlyForEarlySessionsOfASinglePlayerLevelWithTelemetryOn) {
  KelvoGame& made = MakeGame();
  g_pSettings = new SettingsKelvo();
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  KpSingleModule single;
  struct Case {
    bool enabled;
    int32_t counter;
    bool singleModule;
    size_t created;
  };
  // Sessions 1 and 3 start the recording but session 2 does not, so the condition is not a plain
  // upper limit. The last two cases switch off telemetry and the single-player class in turn.
  const std::vector<Case> cases = {
      {true, 1, true, 1}, {true, 3, true, 1}, {true, 2, true, 0}, {false, 1, true, 0}, {true, 1, false, 0}};
  for (const Case& c : cases) {
    single.created.clear();
    collector.sessions.clear();
    g_DeveloperOptions.VardexSpyEnable = c.enabled;
    g_pSettings->m_SessionCounter = c.counter;
    // The active module stays the same object in all cases. Mapping the name to an unrelated class
    // is what makes it stop counting as a single-player level.
    lookup.names["KelvoModuleSingle"] = c.singleModule ? static_cast<CRTTI*>(&KpSingleModule::s_RTTI) : &KpRaceMode::s_RTTI;
    g_BrimelGameState.activeGameModule = &single;
    made.ReportSessionTelemetry();
    // The expected vector holds c.created times false, which checks the number of calls and the
    // walkPoints argument at once.
    EXPECT_EQ(single.created, std::vector<bool>(c.created, false)) << c.counter << c.enabled << c.singleModule;
    // The session itself is reported whenever telemetry is on, even for session 2 or for a level
    // that is not single-player.
    EXPECT_EQ(collector.sessions.size(), c.enabled ? 1u : 0u);
  }
}

TEST_F(KelvoGamePresenceTest, MenuPresenceStopsAtModeOneOnceSignedInAfterTheStartScreen) {
  KelvoGame& made = MakeGame();
  made.UpdateRichPresence();
  EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 0}, {0x800B, 0}, {4, -1}, {6, 0}}));

  // Empties the published contexts so that the next comparison sees just what the second update
  // sets: context 0x8001 and none of the other three.
  engine::ResetPresentationServices();
  engine::Platform().SetSignedIn(0, true);
  g_bIntroStartScreenDone = true;
  made.UpdateRichPresence();
  EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 1}}));
}

TEST_F(KelvoGamePresenceTest, SinglePlayerPresenceNamesTrackAndModeByRaceKind) {
  KelvoGame& made = MakeGame();
  KpLogic* logic = InstallLogic(made);
  KpInitInfo info;
  KpSingleModule module;
  g_BrimelGameState.currentInitInfo = &info;
  g_BrimelGameState.activeGameModule = &module;
  g_KelvoLogic.currentRace = kCurrentRace;
  // Pairs of race kind and the value expected under context 6. Kinds 5 and 12 share the value 2,
  // and kind 7 gives 0.
  const std::vector<std::pair<int, int>> kinds = {{2, 1}, {3, 3}, {5, 2}, {12, 2}, {8, 4}, {7, 0}};
  for (const auto& [kind, value] : kinds) {
    logic->raceKind = kind;
    made.UpdateRichPresence();
    EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 2}, {0x800B, 0}, {4, 32}, {6, value}})) << kind;
  }
  // A race with its own presence publishes no single-player mode.
  engine::ResetPresentationServices();
  logic->presenceFlag = true;
  made.UpdateRichPresence();
  EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 4}, {0x800B, 0}, {4, 32}}));
}

TEST_F(KelvoGamePresenceTest, NetworkPresenceCarriesThePresenceValueAndHidesDetailsOfAPrivateSession) {
  KelvoGame& made = MakeGame();
  // The network and its link live on the stack, which is why the test ends with its own
  // Network().Reset(): the one in TearDown would run after both are destroyed.
  CInProcessNetwork network;
  auto link = network.Listen("presence");
  ASSERT_TRUE(engine::Network().StartServer(link.get()));
  KpInitInfo info;
  info.netMode = 3;
  KpSingleModule module;
  g_BrimelGameState.currentInitInfo = &info;
  g_BrimelGameState.activeGameModule = &module;
  made.SetPresenceValue(77);

  made.UpdateRichPresence();
  EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 3}, {0x800B, 1}, {9, 77}, {5, 2}, {4, 32}}));

  engine::ResetPresentationServices();
  engine::Platform().SetRankedGame(true);
  engine::Platform().SetPrivateSession(true);
  made.UpdateRichPresence();
  // In the private session contexts 5 and 4, which give the details, are missing, while the
  // presence value 77 is still published under 9.
  EXPECT_EQ(Contexts(), (std::map<int, int>{{0x8001, 3}, {0x800B, 2}, {9, 77}}));
  engine::Network().Reset();
}

TEST_F(KelvoGamePresenceTest, SaveDataDialogTextsFollowTheOperationKind) {
  KelvoGame& made = MakeGame();
  engine::SetSaveDirectoryPrefix("ZXTEST");
  // The name has 70 characters so that the cut to 64 shows in the subtitle expected below.
  engine::Platform().SetProfile(0, std::string(70, 'p').c_str(), 42);
  struct Case {
    int operation;
    int kindOut;
    const char* directory;
    const wchar_t* detail;
    const wchar_t* message;
    bool profileSubtitle;
  };
  // The second number is what the call leaves in context.operation: the free-space check, 6, comes
  // back as 3, and the other listed kinds stay as they are.
  const std::vector<Case> cases = {
      {0, 0, "ZXTEST-SETT-", L"&PS3_OPTIONS_DETAILS&", L"&PS3_LOADING_SAVE_DATA&", true},
      {1, 1, "ZXTEST-SETT-", L"&PS3_OPTIONS_DETAILS&", L"", true},
      {3, 3, "ZXTEST-SG-", L"&PS3_SAVE_DETAILS&", L"", true},
      {4, 4, "ZXTEST-TRP-", L"&PS3_TROPHIES_DETAILS&", L"&PS3_LOADING_TROPHIES&", false},
      {5, 5, "ZXTEST-TRP-", L"&PS3_TROPHIES_DETAILS&", L"&PS3_SAVING_TROPHIES&", false},
      {6, 3, "ZXTEST-DUMMY", L"", L"&PS3_CHECKING_FREE_SPACE&", false},
  };
  for (const Case& c : cases) {
    // A fresh context for each case, because operation is both input and output and the texts of
    // an earlier case must not linger.
    SSaveDataUtilityContext context;
    context.operation = c.operation;
    made.GetSaveDataUtilityContext(context);
    EXPECT_EQ(context.operation, c.kindOut) << c.operation;
    EXPECT_EQ(context.directoryName, c.directory) << c.operation;
    EXPECT_EQ(context.detail, c.detail) << c.operation;
    EXPECT_EQ(context.message, c.message) << c.operation;
    EXPECT_EQ(context.listParameter, "SYSTEM");
    EXPECT_EQ(context.indicatorPicture, c.operation == 0 ? "" : "SaveLoad_Indicator.png");
    // Tests c.operation, since context.operation has already been changed from 6 to 3 by the call.
    if (c.operation == 6) continue;
    EXPECT_EQ(context.subtitle, c.profileSubtitle ? std::wstring(64, L'p') : std::wstring(L"&GameName&"));
  }
  SSaveDataUtilityContext whole;
  whole.operation = 6;
  made.GetSaveDataUtilityContext(whole);
  EXPECT_EQ(whole.setDirectories, (std::array<std::string, 3>{"ZXTEST-SG-", "ZXTEST-TRP-", "ZXTEST-SETT-"}));
  // Same order as the directories: 4u << 20 is 4194304 for the SG set, and 512u << 10 is 524288
  // for each of the other two.
  EXPECT_EQ(whole.setSizes, (std::array<uint64_t, 3>{4u << 20, 512u << 10, 512u << 10}));
  EXPECT_EQ(whole.setIcons[2], "ICON0.PNG");
  EXPECT_EQ(whole.setBackgroundPictures[0], "PIC1_sg.PNG");
  // The prefix is global and TearDown does not clear it, so it is put back here.
  engine::SetSaveDirectoryPrefix("");
}

TEST_F(KelvoGamePresenceTest, LockedShortcutsLoseTheirTreeAndLockedBlueGatesDisappear) {
  KelvoGame& made = MakeGame();
  KpLogic* logic = InstallLogic(made);
  auto make = [&](CRTTI* record, const char* name) {
    return dynamic_cast<ControlObject*>(made.CreateObject(record, true, name));
  };
  // The shortcut is known by its name, spelled as it is here; its class is the same plain
  // ControlObject as the branch. The branch is left out of the list below and can be reached only
  // as a child.
  ControlObject* shortcut = make(&ControlObject::s_RTTI, "shorcut_a");
  ControlObject* branch = make(&ControlObject::s_RTTI, "branch");
  ASSERT_TRUE(shortcut->AttachChild(branch));
  auto* blueGate = dynamic_cast<ModelObject*>(make(&ModelObject::s_RTTI, "gate1"));
  auto* redGate = dynamic_cast<ModelObject*>(make(&ModelObject::s_RTTI, "gate2"));
  blueGate->SetMeshName("Gate_Dancer.msh");
  blueGate->SetSkinName("Blue");
  redGate->SetMeshName("ring_dancer.msh");
  redGate->SetSkinName("Red");
  const std::vector<IGSObject*> objects = {shortcut, blueGate, redGate};
  // Makes all four objects active again. It is needed before the last step, because the locked
  // pass leaves the branch and the blue gate inactive. The casts give the list a single element
  // type.
  auto activeAll = [&] {
    for (ControlObject* object : {shortcut, branch, static_cast<ControlObject*>(blueGate),
                                  static_cast<ControlObject*>(redGate)}) {
      object->ActivateOnModule();
    }
  };

  activeAll();
  logic->shortcutsOpen = logic->gatesOpen = true;
  made.PrepareGatesAndShortcuts(objects);
  EXPECT_TRUE(branch->IsActiveOnModule() && blueGate->IsActiveOnModule());

  logic->shortcutsOpen = logic->gatesOpen = false;
  made.PrepareGatesAndShortcuts(objects);
  EXPECT_FALSE(branch->IsActiveOnModule());
  // The shortcut object itself stays active; what is taken away is the tree below it.
  EXPECT_TRUE(shortcut->IsActiveOnModule());
  EXPECT_FALSE(blueGate->IsActiveOnModule());
  EXPECT_TRUE(redGate->IsActiveOnModule());

  // Without a current record nothing is touched.
  activeAll();
  // Both flags are still false from the step above, so the missing record is the one thing that
  // keeps the branch and the blue gate active.
  g_KelvoLogic.currentLogicIndex = -1;
  made.PrepareGatesAndShortcuts(objects);
  EXPECT_TRUE(branch->IsActiveOnModule() && blueGate->IsActiveOnModule());
}

TEST_F(KelvoGamePresenceTest, LoadingPicturesAreReleasedLastSlotFirstThenChosenWithTheSecondFlag) {
  KelvoGame& made = MakeGame();
  made.RefreshLoadingPictures(true, true);  // no background-loading module: nothing
  auto* pictures = dynamic_cast<KpPictures*>(made.CreateObject(&KpPictures::s_RTTI, true, nullptr));
  ASSERT_NE(pictures, nullptr);
  // The two flags differ so that the value noted by ChoosePictures shows which of them was passed
  // on: false, the second.
  made.RefreshLoadingPictures(true, false);
  EXPECT_EQ(pictures->released, (std::vector<int>{3, 1}));
  EXPECT_EQ(pictures->chosen, (std::vector<bool>{false}));
}

TEST_F(KelvoGamePresenceTest, MovieIsPlacedAtThePlayersVehicle) {
  KelvoGame& made = MakeGame();
  KpSingleModule level;
  g_BrimelGameState.activeGameModule = &level;
  // No race mode exists yet, so there is no player vehicle to place the movie at and the call must
  // leave the level untouched.
  made.PlaceMovieAtPlayer("finish", "cam");
  EXPECT_TRUE(level.GetMoviePlacements().empty());

  auto* mode = dynamic_cast<KpRaceMode*>(made.CreateObject(&KpRaceMode::s_RTTI, true, nullptr));
  auto* vehicle = dynamic_cast<ControlObject*>(made.CreateObject(&ControlObject::s_RTTI, true, nullptr));
  ASSERT_TRUE(mode && vehicle);
  // A position away from the origin keeps the world matrix from being the identity, which an unset
  // placement could match by chance.
  vehicle->SetWorldPosition(vec3(5.0f, 1.0f, -3.0f));
  mode->vehicle = vehicle;
  made.PlaceMovieAtPlayer("finish", "cam");
  ASSERT_EQ(level.GetMoviePlacements().size(), 1u);
  EXPECT_EQ(level.GetMoviePlacements()[0].movie, "finish");
  EXPECT_EQ(level.GetMoviePlacements()[0].node, "cam");
  EXPECT_EQ(level.GetMoviePlacements()[0].xform, vehicle->GetWorldMatrix());
}

TEST_F(KelvoGamePresenceTest, AchievementsAndLeaderboardStatisticsRunEveryFrame) {
  KelvoGame& made = MakeGame();
  game_thread::RecordMainThread();
  made.OnFrame();  // none of them: nothing to run
  KpPictures achievements;
  KpPictures statistics;
  g_KelvoManagers.achievementsManager = &achievements;
  g_KelvoManagers.leaderboardStatistics = &statistics;
  made.OnFrame();
  made.OnFrame();
  // The managers are locals of this test and TearDown does not clear these two pointers, so they
  // are reset before the objects are destroyed.
  g_KelvoManagers.achievementsManager = g_KelvoManagers.leaderboardStatistics = nullptr;
  // The first OnFrame ran before the pointers were set, so two of the three frames count.
  EXPECT_EQ(achievements.frames, 2);
  EXPECT_EQ(statistics.frames, 2);
}

}  // namespace
}  // namespace kelvo_test
