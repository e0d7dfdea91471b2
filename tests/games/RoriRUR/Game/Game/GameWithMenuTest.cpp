#include "games/RoriRUR/Game/Game/GameWithMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "tests/support/StandInClassLookup.h"

// Declared by hand with C linkage to match their definitions; the last test hands both to
// InitializeGameScriptFn.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

// What the front-end stand-ins and the game were asked, in order.
std::vector<std::string> g_gwmEvents;

// A front-end module that reports its activation changes.
class GwmModule : public ILevel {
 public:
  // Keeps the pointer and not a copy, so the tag must outlive the module; the subclasses pass
  // string literals.
  explicit GwmModule(const char* tag) : tag_(tag) {}
  // Creation puts the tag last ("create:fade") while activation puts it first ("fade:on"), so the
  // two kinds of entry can't be confused.
  void OnCreate() override { g_gwmEvents.push_back(std::string("create:") + tag_); }
  void OnActivate() override { g_gwmEvents.push_back(std::string(tag_) + ":on"); }
  void OnDeactivate() override { g_gwmEvents.push_back(std::string(tag_) + ":off"); }

 private:
  const char* tag_;
};

// Adds nothing but a class record, which lets the game create it by name and lets a test tell it
// from the other modules with dynamic_cast.
class GwmFadeOut : public GwmModule {
 public:
  static CRTTIGameScript<GwmFadeOut> s_RTTI;
  GwmFadeOut() : GwmModule("fade") {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// Stands in for the menu and for the dashboard's owner at once. Calls made to it as owner go into
// its own fields and not into the event list, so they don't disturb the order checks.
class GwmMenu : public GwmModule, public IDashboardOwner {
 public:
  static CRTTIGameScript<GwmMenu> s_RTTI;
  GwmMenu() : GwmModule("menu") {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnLoadingProgress(float value) override { progress.push_back(value); }
  // The comma stores the user index first and then returns true. The true answer differs from the
  // false that the host gives when there is no menu.
  bool OnSystemUiOpened(int userIndex) override { return openedUser = userIndex, true; }
  void OnSystemUiClosed() override { ++closed; }

  std::vector<float> progress;
  int openedUser = -1;
  int closed = 0;
};

// Logs the pause screen call made straight on the module, as "loading:pause 12", which sets it
// apart from the game's queued "queue-show 12".
class GwmLoading : public GwmModule, public IPauseScreenModule {
 public:
  static CRTTIGameScript<GwmLoading> s_RTTI;
  GwmLoading() : GwmModule("loading") {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowPauseScreen(int reason) override { g_gwmEvents.push_back("loading:pause " + std::to_string(reason)); }
};

// CreateMenuModules doesn't build this one; a test that wants an intro running has to create it
// itself.
class GwmIntro : public GwmModule, public IIntroEnd {
 public:
  static CRTTIGameScript<GwmIntro> s_RTTI;
  GwmIntro() : GwmModule("intro") {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void EndIntro() override { g_gwmEvents.push_back("intro:end"); }
};

// Offers the external view only, so the internal, full internal and save notification pointers
// must stay null when this is the dashboard.
class GwmExternalDashboard : public IGSObject, public IDashboard, public IExternalDashboard {
 public:
  static CRTTIGameScript<GwmExternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override { g_gwmEvents.push_back("create:dashboard"); }
  void SetOwner(IDashboardOwner* value) override { owner = value; }
  void OnSystemUiOpened() override { g_gwmEvents.push_back("system-ui:opened"); }
  void OnSystemUiClosed() override { g_gwmEvents.push_back("system-ui:closed"); }
  IDashboardOwner* owner = nullptr;
};

class GwmInternalDashboard : public IGSObject,
                             public IDashboard,
                             public IInternalDashboard,
                             public IFullInternalDashboard,
                             public ISaveNotificationDashboard {
 public:
  static CRTTIGameScript<GwmInternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetOwner(IDashboardOwner* value) override { owner = value; }
  void RequestReactivate() override { ++reactivations; }
  IDashboardOwner* owner = nullptr;
  int reactivations = 0;
};

// An object of the dashboard's name that is no dashboard.
class GwmNotADashboard : public IGSObject {
 public:
  static CRTTIGameScript<GwmNotADashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// The records carry GwmTest names, not the names the game looks up; SetUp ties the two together.
// The class ids must differ from one another, since the registry also finds classes by id. The
// four modules name ILevel as their parent, while the dashboards pass no parent.
CRTTIGameScript<GwmFadeOut> GwmFadeOut::s_RTTI("GwmTestFadeOut", 0x2F5A1, &NoRTTIFields, nullptr,
                                               ILevel::GetNativeClass());
CRTTIGameScript<GwmMenu> GwmMenu::s_RTTI("GwmTestMenu", 0x2F5A2, &NoRTTIFields, nullptr, ILevel::GetNativeClass());
CRTTIGameScript<GwmLoading> GwmLoading::s_RTTI("GwmTestLoading", 0x2F5A3, &NoRTTIFields, nullptr,
                                               ILevel::GetNativeClass());
CRTTIGameScript<GwmIntro> GwmIntro::s_RTTI("GwmTestIntro", 0x2F5A4, &NoRTTIFields, nullptr, ILevel::GetNativeClass());
CRTTIGameScript<GwmExternalDashboard> GwmExternalDashboard::s_RTTI("GwmTestExternalDashboard", 0x2F5A5,
                                                                   &NoRTTIFields, nullptr);
CRTTIGameScript<GwmInternalDashboard> GwmInternalDashboard::s_RTTI("GwmTestInternalDashboard", 0x2F5A6,
                                                                   &NoRTTIFields, nullptr);
CRTTIGameScript<GwmNotADashboard> GwmNotADashboard::s_RTTI("GwmTestNotADashboard", 0x2F5A7, &NoRTTIFields, nullptr);

using GwmClassLookup = StandInClassLookup;

// The game with the action layer's overlay operations recorded.
class GwmGame : public GameWithMenu {
 public:
  // Returns a plain field so that a test can change the menu's class name on a live game before
  // the modules are created.
  const char* GetMenuModuleClassName() const override { return menuClassName; }
  const char* menuClassName = "MainMenuModule";

 protected:
  // These overrides replace the base behaviour and only log. "hide" and "queue-hide" are kept
  // apart because the choice between them shows which thread the game believed it was on.
  void MarkLoadingFromMenu() override { g_gwmEvents.push_back("mark-loading-from-menu"); }
  void QueueShowPauseScreen(int reason) override { g_gwmEvents.push_back("queue-show " + std::to_string(reason)); }
  void HidePauseScreen() override { g_gwmEvents.push_back("hide"); }
  void QueueHidePauseScreen() override { g_gwmEvents.push_back("queue-hide"); }
};

class GameWithMenuTest : public ::testing::Test {
 protected:
  // Rebuilds the global state before each test. The engine is reset first, and then the global
  // pointers are set to its tools and object manager and to this fixture's lookup.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup;
    g_GameMenuModules = GameMenuModules{};
    g_GameDeveloperState = GameDeveloperState{};
    g_bNoMenu = false;
    g_gwmEvents.clear();
    game_thread::ForgetMainThread();
    // Only the PC dashboard name is listed, so the tests that expect a dashboard count on the
    // platform queries naming DashboardPc after a reset.
    lookup.names = {{"FadeOutModule", &GwmFadeOut::s_RTTI},
                    {"MainMenuModule", &GwmMenu::s_RTTI},
                    {"BackgroundLoadingModule", &GwmLoading::s_RTTI},
                    {"IntroModule", &GwmIntro::s_RTTI},
                    {"DashboardPc", &GwmExternalDashboard::s_RTTI}};
  }
  // The game is destroyed first, while the engine and the global pointers are still in place. The
  // lookup pointer must be cleared because it points into this fixture, which is about to go away.
  void TearDown() override {
    game.reset();
    engine::ResetEngine();
    g_GameMenuModules = GameMenuModules{};
    game_thread::ForgetMainThread();
    g_pTools = nullptr;
    g_pObjectManager = nullptr;
    g_pClassLookup = nullptr;
  }

  // The fixture owns the game; the reference holds until game.reset(), a second MakeGame or
  // TearDown.
  GwmGame& MakeGame() {
    game = std::make_unique<GwmGame>();
    return *game;
  }
  // The game with every module in place, the menu and fade-out modules idle
  // as they wait before the first menu, and the creation log cleared.
  GwmGame& MakeGameWithModules() {
    // Changes to the lookup must be made before this call, since the classes are looked up here.
    MakeGame().CreateMenuModules();
    for (ILevel* module : {g_GameMenuModules.fadeOutModule, g_GameMenuModules.mainMenuModule}) {
      // Without this a later "menu:on" or "fade:on" could be missing, because a module that is
      // already active reports no change.
      if (module) module->Activate(false);
    }
    g_gwmEvents.clear();
    engine::HostCallLog().Clear();
    return *game;
  }
  // Counts the objects the engine holds, so an unchanged count shows that a call created none.
  static size_t ObjectCount() { return engine::ObjectManager().GetObjects().size(); }

  GwmClassLookup lookup;
  std::unique_ptr<GwmGame> game;
};

// Looks the class up by name and by id and expects the same record from both, then creates an
// instance through it. The instance belongs to the caller, hence the unique_ptr.
TEST(GameWithMenuRegistrationTest, RegisteredUnderGameAndCreatableByName) {
  CRTTI* record = engine::rtti::FindClassByName("GameWithMenu");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetClassId(), 0x22129);
  EXPECT_EQ(engine::rtti::FindClassById(0x22129), record);
  EXPECT_EQ(record, &GameWithMenu::s_RTTI);
  EXPECT_TRUE(record->FromClass("Game"));
  EXPECT_TRUE(record->FromClass(IGame::GetNativeClass()));
  EXPECT_TRUE(engine::rtti::ValidateRegistry());

  std::unique_ptr<CRTTIObject> created(record->CreateInstance());
  auto* game = dynamic_cast<GameWithMenu*>(created.get());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetRTTI(), record);
  EXPECT_STREQ(game->GetMenuModuleClassName(), "MainMenuModule");
  EXPECT_NE(dynamic_cast<IDashboardOwner*>(created.get()), nullptr);
}

TEST_F(GameWithMenuTest, DashboardClassFollowsThePlatformQueries) {
  struct Case {
    bool console, xbox, ps3;
    const char* expected;
  };
  // Off a console the answer is DashboardPc even when both other queries say yes. On a console
  // xbox is checked ahead of ps3, so true, true, true gives DashboardXbox, and a console that is
  // neither falls back to DashboardPc.
  const Case cases[] = {
      {false, false, false, "DashboardPc"}, {false, true, true, "DashboardPc"},
      {true, true, false, "DashboardXbox"}, {true, true, true, "DashboardXbox"},
      {true, false, true, "DashboardPs3"},  {true, false, false, "DashboardPc"},
  };
  // One game answers all the cases, so the name has to be worked out on each call and not stored
  // at creation.
  GwmGame& created = MakeGame();
  for (const Case& c : cases) {
    engine::Tools().SetPlatformQueries(c.console, c.xbox, c.ps3);
    EXPECT_STREQ(created.GetDashboardClassName(), c.expected) << c.console << c.xbox << c.ps3;
  }
}

TEST_F(GameWithMenuTest, CreateMenuModulesBuildsEachModuleOnce) {
  GwmGame& created = MakeGame();
  created.CreateMenuModules();
  // The order is part of the check: fade-out, menu, dashboard, then loading. The intro is in the
  // lookup too but is not created.
  EXPECT_EQ(g_gwmEvents,
            (std::vector<std::string>{"create:fade", "create:menu", "create:dashboard", "create:loading"}));
  const GameMenuModules& modules = g_GameMenuModules;
  EXPECT_NE(dynamic_cast<GwmFadeOut*>(modules.fadeOutModule), nullptr);
  EXPECT_NE(dynamic_cast<GwmMenu*>(modules.mainMenuModule), nullptr);
  EXPECT_NE(dynamic_cast<GwmLoading*>(modules.backgroundLoadingModule), nullptr);
  auto* dashboard = dynamic_cast<GwmExternalDashboard*>(modules.dashboard);
  ASSERT_NE(dashboard, nullptr);
  // The casts matter because each interface is a different base of the object and may have its own
  // address.
  EXPECT_EQ(dashboard->owner, static_cast<IDashboardOwner*>(&created));
  EXPECT_EQ(modules.externalDashboard, static_cast<IExternalDashboard*>(dashboard));
  EXPECT_EQ(modules.internalDashboard, nullptr);
  EXPECT_EQ(modules.fullInternalDashboard, nullptr);
  EXPECT_EQ(modules.saveNotificationDashboard, nullptr);

  const size_t objects = ObjectCount();
  // `modules` is a reference to the global set, so a copy is needed to compare the pointers from
  // before and after the second call.
  const GameMenuModules before = modules;
  created.CreateMenuModules();
  EXPECT_EQ(ObjectCount(), objects);
  EXPECT_EQ(modules.mainMenuModule, before.mainMenuModule);
  EXPECT_EQ(modules.backgroundLoadingModule, before.backgroundLoadingModule);
  EXPECT_EQ(g_gwmEvents.size(), 4u);
}

TEST_F(GameWithMenuTest, MenuModuleComesFromTheVirtualClassName) {
  lookup.names["RaceMenu"] = &GwmMenu::s_RTTI;
  // With the default name gone, a game that ignored its virtual method would end up with no menu
  // at all.
  lookup.names.erase("MainMenuModule");
  GwmGame& created = MakeGame();
  created.menuClassName = "RaceMenu";
  created.CreateMenuModules();
  EXPECT_NE(dynamic_cast<GwmMenu*>(g_GameMenuModules.mainMenuModule), nullptr);
}

TEST_F(GameWithMenuTest, MissingFrontEndClassesLeaveTheirModulesOut) {
  lookup.names.clear();
  GwmGame& created = MakeGame();
  const size_t objects = ObjectCount();
  created.CreateMenuModules();
  EXPECT_EQ(ObjectCount(), objects);
  const GameMenuModules& modules = g_GameMenuModules;
  EXPECT_EQ(modules.fadeOutModule, nullptr);
  EXPECT_EQ(modules.mainMenuModule, nullptr);
  EXPECT_EQ(modules.dashboard, nullptr);
  EXPECT_EQ(modules.backgroundLoadingModule, nullptr);

  // Without any module the way back to the menu still hides the overlay, and
  // the dashboard and progress notices are dropped.
  game_thread::RecordMainThread();
  created.ActivateMenu();
  // The direct "hide" and not "queue-hide" appears because the main thread was recorded just
  // before. No show is logged, as there is no loading module to show it.
  EXPECT_EQ(g_gwmEvents, (std::vector<std::string>{"hide"}));
  created.OnLoadingProgress(0.5f);
  // The two names differ in more than the capital letters: OnSystemUIOpened notifies an external
  // dashboard, while OnSystemUiOpened and OnSystemUiClosed are passed to the menu module.
  created.OnSystemUIOpened();
  created.OnSystemUiClosed();
  EXPECT_EQ(g_gwmEvents.size(), 1u);
}

TEST_F(GameWithMenuTest, InternalDashboardGetsItsViewsAndNoSystemUINotice) {
  lookup.names["DashboardPc"] = &GwmInternalDashboard::s_RTTI;
  GwmGame& created = MakeGameWithModules();
  auto* dashboard = dynamic_cast<GwmInternalDashboard*>(g_GameMenuModules.dashboard);
  ASSERT_NE(dashboard, nullptr);
  EXPECT_EQ(dashboard->owner, static_cast<IDashboardOwner*>(&created));
  EXPECT_EQ(g_GameMenuModules.externalDashboard, nullptr);
  EXPECT_EQ(g_GameMenuModules.internalDashboard, static_cast<IInternalDashboard*>(dashboard));
  EXPECT_EQ(g_GameMenuModules.fullInternalDashboard, static_cast<IFullInternalDashboard*>(dashboard));
  EXPECT_EQ(g_GameMenuModules.saveNotificationDashboard, static_cast<ISaveNotificationDashboard*>(dashboard));
  created.OnSystemUIOpened();
  created.OnSystemUIClosed();
  EXPECT_TRUE(g_gwmEvents.empty());
}

TEST_F(GameWithMenuTest, ExternalDashboardHearsTheSystemUI) {
  GwmGame& created = MakeGameWithModules();
  created.OnSystemUIOpened();
  created.OnSystemUIClosed();
  EXPECT_EQ(g_gwmEvents, (std::vector<std::string>{"system-ui:opened", "system-ui:closed"}));
}

TEST_F(GameWithMenuTest, ObjectOfTheDashboardNameThatIsNoDashboardIsNotHeld) {
  // The lookup succeeds here, but the object has no IDashboard base, so every dashboard pointer
  // checked below stays null.
  lookup.names["DashboardPc"] = &GwmNotADashboard::s_RTTI;
  MakeGameWithModules();
  EXPECT_EQ(g_GameMenuModules.dashboard, nullptr);
  EXPECT_EQ(g_GameMenuModules.externalDashboard, nullptr);
  EXPECT_EQ(g_GameMenuModules.internalDashboard, nullptr);
}

TEST_F(GameWithMenuTest, ActivateMenuOnTheMainThreadShowsTheMenuLoadingScreen) {
  GwmGame& created = MakeGameWithModules();
  auto* intro = dynamic_cast<GwmIntro*>(created.CreateObject(&GwmIntro::s_RTTI, true, nullptr));
  ASSERT_NE(intro, nullptr);
  // The loading module must be active beforehand for "loading:off" to be logged; the clear then
  // drops the entries made by this setup.
  g_GameMenuModules.backgroundLoadingModule->Activate(true);
  g_gwmEvents.clear();
  game_thread::RecordMainThread();

  created.ActivateMenu();
  // The old loading screen goes off and comes back as the pause screen before the intro ends and
  // the menu starts. The idle fade-out module is switched on and off again, and the overlay is
  // hidden last.
  EXPECT_EQ(g_gwmEvents, (std::vector<std::string>{"loading:off", "mark-loading-from-menu", "loading:pause 12",
                                                   "intro:end", "menu:on", "fade:on", "fade:off", "hide"}));
  EXPECT_EQ(engine::GetEngineVariable("i_out_buffer_on").intValue, 1);
  EXPECT_EQ(engine::Tools().GetDisplayedModule(), g_GameMenuModules.backgroundLoadingModule);
  EXPECT_EQ(engine::Tools().GetDisplayedModuleKind(), 1);
  const std::vector<std::string>& calls = engine::HostCallLog().Entries();
  // rfind with position 0 can only match at the start, so this finds the first entry that begins
  // with the prefix.
  const auto shown = std::find_if(calls.begin(), calls.end(), [](const std::string& entry) {
    return entry.rfind("SwitchModuleDisplay 1 ", 0) == 0;
  });
  ASSERT_NE(shown, calls.end());
  // The middle of the entry is skipped, and only its last nine characters, the trailing arguments,
  // are compared.
  EXPECT_EQ(shown->substr(shown->size() - 9), " 1 0 0 30");
}

TEST_F(GameWithMenuTest, ActivateMenuOffTheMainThreadQueuesTheOverlayRequests) {
  GwmGame& created = MakeGameWithModules();
  // The main thread is recorded here; the worker is another thread.
  game_thread::RecordMainThread();
  std::thread worker([&created] { created.ActivateMenu(); });
  // The event list has no lock, so the worker must be finished before the list is read.
  worker.join();
  // Off the main thread both overlay steps are queued, and the loading module is neither shown nor
  // marked. The menu and fade-out modules are still switched directly.
  EXPECT_EQ(g_gwmEvents,
            (std::vector<std::string>{"queue-show 12", "menu:on", "fade:on", "fade:off", "queue-hide"}));
  EXPECT_EQ(engine::Tools().GetDisplayedModule(), nullptr);
  EXPECT_EQ(engine::GetEngineVariable("i_out_buffer_on").kind, EngineVariable::Kind::None);
}

TEST_F(GameWithMenuTest, ActivateMenuBeforeTheLoadingModuleShowsNoOverlay) {
  lookup.names.erase("BackgroundLoadingModule");
  GwmGame& created = MakeGameWithModules();
  // An active fade-out module is left as it is.
  g_GameMenuModules.fadeOutModule->Activate(true);
  g_gwmEvents.clear();
  game_thread::RecordMainThread();
  created.ActivateMenu();
  // The fade-out module was already active, so it logs nothing, and without a loading module no
  // show request is made on the main thread.
  EXPECT_EQ(g_gwmEvents, (std::vector<std::string>{"menu:on", "hide"}));
  EXPECT_EQ(engine::Tools().GetDisplayedModule(), nullptr);
  EXPECT_EQ(engine::GetEngineVariable("i_out_buffer_on").kind, EngineVariable::Kind::None);

  // Until the game records its main thread no thread may switch the overlay.
  game_thread::ForgetMainThread();
  g_gwmEvents.clear();
  created.ActivateMenu();
  // The menu is active from the first call and so stays silent. The show request is queued even
  // though there is no loading module, unlike on the main thread.
  EXPECT_EQ(g_gwmEvents, (std::vector<std::string>{"queue-show 12", "queue-hide"}));
}

TEST_F(GameWithMenuTest, MenuModuleAnswersForTheDashboardAndLoadingProgress) {
  GwmGame& created = MakeGameWithModules();
  auto* menu = dynamic_cast<GwmMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  // The answer is the menu's own, and the user index reaches it unchanged.
  EXPECT_TRUE(created.OnSystemUiOpened(2));
  EXPECT_EQ(menu->openedUser, 2);
  created.OnSystemUiClosed();
  EXPECT_EQ(menu->closed, 1);
  created.OnLoadingProgress(0.25f);
  created.OnLoadingProgress(1.0f);
  EXPECT_EQ(menu->progress, (std::vector<float>{0.25f, 1.0f}));
}

TEST_F(GameWithMenuTest, WithoutMenuModuleTheHostAnswersForTheDashboard) {
  lookup.names.erase("MainMenuModule");
  GwmGame& created = MakeGameWithModules();
  EXPECT_FALSE(created.OnSystemUiOpened(3));
  // The host is asked with the same user index, and its false is returned. The call log was
  // cleared after module creation, so this is its only entry.
  EXPECT_EQ(engine::HostCallLog().Entries(), (std::vector<std::string>{"GetDashboardOpenedDefault 3"}));
}

TEST_F(GameWithMenuTest, NoMenuOptionIsReadAndOtherKeysGoToTheGame) {
  GwmGame& created = MakeGame();
  const std::wstring text = L"!noMENU()\n!UseDeveloperKeys()\n!Unheard()\nnoMENU()\nUseDeveloperKeys()\nUnheard()\n";
  // The tree owns the keywords that the loop walks through, so it has to outlive the loop.
  std::unique_ptr<CWVPARSE_KEYWORD> tree(ParseScriptBuffer(text.c_str(), text.size(), "gwm_test"));
  ASSERT_NE(tree, nullptr);
  std::map<std::string, bool> handled;
  for (ScriptRef keyword(tree.get()); keyword; keyword = keyword.Next()) {
    // Results are stored by name, so if a name comes up twice the later result stands. The
    // expected names are in lower case although the text mixes cases.
    handled[keyword.Get()->name] = created.ReadDebugConfig(keyword);
  }
  EXPECT_EQ(handled, (std::map<std::string, bool>{{"nomenu", true}, {"usedeveloperkeys", true}, {"unheard", false}}));
  EXPECT_TRUE(g_bNoMenu);
  EXPECT_TRUE(g_DeveloperOptions.UseDeveloperKeys);
  // SetUp doesn't reset these options, so the test puts them back itself.
  g_DeveloperOptions = DeveloperOptions{};
}

TEST_F(GameWithMenuTest, DestroyDeletesTheLoadingModuleAndKeepsTheOthers) {
  GwmGame& created = MakeGameWithModules();
  ILevel* loading = g_GameMenuModules.backgroundLoadingModule;
  // The id is taken now because the module is deleted by OnDestroy and its pointer can't be
  // followed afterwards.
  const int loadingId = loading->GetID();
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  created.OnDestroy();
  EXPECT_EQ(g_GameMenuModules.backgroundLoadingModule, nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(loadingId), nullptr);
  EXPECT_EQ(g_GameMenuModules.mainMenuModule, menu);
  EXPECT_NE(engine::ObjectManager().FindObjectByID(menu->GetID()), nullptr);
  // A second destroy has nothing left to delete.
  created.OnDestroy();
  // The module set goes with the game.
  game.reset();
  EXPECT_EQ(g_GameMenuModules.mainMenuModule, nullptr);
  EXPECT_EQ(g_GameMenuModules.dashboard, nullptr);
}

// Takes the engine's whole path: start the script library, create the game by name, initialize it,
// paint until the quit message, then shut down.
TEST(GameWithMenuEngineTest, EngineCreatesAndDrivesTheGameWithoutFrontEnd) {
  engine::ResetEngine();
  ASSERT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
  IGame* created = CreateGame("GameWithMenu", nullptr, 1, "");
  ASSERT_NE(created, nullptr);
  auto* game = dynamic_cast<GameWithMenu*>(created);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(created->GetRTTI()->GetClassId(), 0x22129);
  ASSERT_EQ(created->Initialize("--wd -frames 2 -nologos", 1, nullptr, 0, 0), 0);
  EXPECT_EQ(engine::GameRequests().fonts.size(), 2u);

  // The front-end classes are not part of this program: the game runs bare.
  const size_t objects = engine::ObjectManager().GetObjects().size();
  game->CreateMenuModules();
  EXPECT_EQ(engine::ObjectManager().GetObjects().size(), objects);
  // With no modules at all the call must still return normally.
  game->ActivateMenu();

  EngineMessage message;
  int frames = 0;
  // Each pass looks for a message before it paints, so "-frames 2" gives two paints and then the
  // quit message. The limit of 10 keeps a missing quit from hanging the test.
  while (!engine::GetEngineMessage(message) && frames < 10) {
    created->OnPaint();
    ++frames;
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(message.id, kEngineMessageQuit);
  EXPECT_TRUE(created->TryQuit());
  UninitializeGameScript();
  // The two fonts requested at Initialize must be gone after shutdown.
  EXPECT_TRUE(engine::GameRequests().fonts.empty());
  engine::ResetEngine();
}

}  // namespace
