// The race game as the engine boots it: developer options, settings saves,
// profile events and level files reach the real game object and its
// settings, frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "platform/engine/net/net_session.h"
#include "race/Game/SettingsKelvo.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "platform/engine/net/net_discovery.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/KelvoGameHooks.h"
#include "tests/race/Game/KelvoGameFixture.h"

// Boots the race game through its script library and checks that options, profile events, level
// files and host answers reach the running game object and its settings. Most tests prepare class
// names or files, call Boot, run a few frames and then look at the game's globals or at the
// engine's recorded calls. Restart ends the run and boots again on the same files, which separates
// what was written to disk from what was only in memory. The test classes take the place of menus,
// levels and managers and record what they were told. The sample-run tests add the bundled data so
// that a whole level can load.
extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

// A single-player module as the save gate sees it.
class KwSaveGateLevel : public Level, public ISaveGateModule {
 public:
  static CRTTIGameScript<KwSaveGateLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool HasSavingPlayer() const override { return player; }
  bool IsInSaveBlockingState() const override { return blocking; }
  // The test changes both flags between calls to walk through the save gate's cases; with the
  // defaults the module does not hold a save back.
  bool player = false;
  bool blocking = false;
};
CRTTIGameScript<KwSaveGateLevel> KwSaveGateLevel::s_RTTI("KwSaveGateLevel", 0x2FB19, &NoRTTIFields, &Level::s_RTTI,
                                                         ILevel::GetNativeClass());

// The race being set up.
class KwRace : public GameObject, public IKelvoRaceDefinition {
 public:
  static CRTTIGameScript<KwRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetTrackId() const override { return track; }
  int GetGameModeIndex() const override { return mode; }
  // The starting track is -1, so a test that needs a track number has to set one.
  int track = -1;
  int mode = 0;
};
CRTTIGameScript<KwRace> KwRace::s_RTTI("KwTestRace", 0x2FB1A, &NoRTTIFields, &GameObject::s_RTTI);

// The race menu as the platform dialogs see it: it remembers the last dialog.
class KwMenu : public Level, public IMenuPlatformDialogs, public IMenuBlockingScreens, public IUIResourceSource {
 public:
  bool IsBlockingScreenShown() const override { return blocking; }
  void Refresh() override { ++refreshes; }
  bool ShowMenuBox(int box) override {
    boxes.push_back(box);
    return true;
  }
  std::vector<int> boxes;
  void GatherUIResources(std::vector<std::string>& list, int kind) override {
    // Adds names for whatever kind is asked, so an empty list after a call means that the game did
    // not pass the request on. The shared name lets a test see how duplicates are treated.
    list.push_back("menu_" + std::to_string(kind) + ".xui");
    list.push_back("shared.xui");
  }
  bool blocking = false;
  int refreshes = 0;
  static CRTTIGameScript<KwMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool ShowYesNoDialog(int, const std::wstring& title, const std::wstring& text, IGSObject*, const CRTTIVoidMethod*,
                       const CRTTIVoidMethod*, const CRTTIVoidMethod*) override {
    // Keeps only title and text. The methods passed along are not called, so no answer to the
    // dialog ever reaches the game.
    lastTitle = title;
    lastText = text;
    return true;
  }
  std::wstring lastTitle;
  std::wstring lastText;
  IGSObject* GetCurrentMenuScreen() const override { return current; }
  // Not owned. A test that points this at an object of its own must clear it before that object
  // goes away.
  IGSObject* current = nullptr;
};
CRTTIGameScript<KwMenu> KwMenu::s_RTTI("KwTestMenu", 0x2FB1B, &NoRTTIFields, &Level::s_RTTI, ILevel::GetNativeClass());

// The menu's 3D background level.
class KwScene : public Level {
 public:
  static CRTTIGameScript<KwScene> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<KwScene> KwScene::s_RTTI("KwTestScene", 0x2FB1C, &NoRTTIFields, &Level::s_RTTI, ILevel::GetNativeClass());

// The menu screen shown, as the platform events reach it.
class KwScreen : public GameObject, public IMenuScreenPlatform {
 public:
  void OnProfileChanged(bool changed) override { told.push_back(changed); }
  std::vector<bool> told;
};

// The achievements, as the profile change reaches them.
class KwAchievements : public GameObject, public IProfileRefreshedManager {
 public:
  static CRTTIGameScript<KwAchievements> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RefreshForProfile() override { ++refreshes; }
  int refreshes = 0;
};
CRTTIGameScript<KwAchievements> KwAchievements::s_RTTI("KwTestAchievements", 0x2FB1D, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

bool HostWasAsked(const std::string& entry) {
  // An entry must match in full, and it counts no matter when it was logged. A check that
  // something was not asked therefore has to come before the step that does ask for it.
  const std::vector<std::string>& entries = engine::HostCallLog().Entries();
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

class KelvoGameWiringTest : public KelvoGameFixture {
 protected:
  void TearDown() override {
    // EndProcess has already unbound the library and cleared the flag, so a test that ends its run
    // itself does not unbind twice.
    if (booted) UninitializeGameScript();
    KelvoGameFixture::TearDown();
  }
  IGame* Boot(const std::string& commandLine = "--wd", const std::string& productFolder = "") {
    // The library is bound once per run; the flag is set even if binding failed, so that TearDown
    // still unbinds.
    if (!booted) {
      EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    }
    booted = true;
    BindServices();
    IGame* created = CreateGame("KelvoGame", nullptr, 1, productFolder.c_str());
    EXPECT_NE(created, nullptr);
    if (created) {
      EXPECT_EQ(created->Initialize(commandLine.c_str(), 1, nullptr, 0, 0), 0);
    }
    return created;
  }
  // The process ends and starts again on the same files.
  IGame* Restart() {
    // Pointers into the old run, including copies of the settings, garage and game pointers, are
    // dead after this and must be fetched again. The new run uses Boot's default command line, so
    // options of the first run do not carry over.
    EndProcess();
    return Boot();
  }
  void EndProcess() {
    // The script library is released before the engine it ran on is reset, and the process-wide
    // state is cleared last. The data files are left alone.
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
    booted = false;
  }
  bool booted = false;
};

TEST_F(KelvoGameWiringTest, ForcedControlsPresetOfTheDeveloperFileIsWhatTheBindingsResetTo) {
  struct Case {
    const char* file;
    int keyboard;
    int pad;
  };
  // Preset 2 ends as keyboard 1 and pad 5, and preset 1 as 1 and 1, so the pad value tells the two
  // forced presets apart. The empty file gives the unforced result of 0 and 0.
  const Case cases[] = {
      {"", 0, 0},
      {"!UseDeveloperKeys()\n!ForceControlsPreset(i)\nUseDeveloperKeys()\nForceControlsPreset(2)\n", 1, 5},
      {"!UseDeveloperKeys()\n!ForceControlsPreset(i)\nUseDeveloperKeys()\nForceControlsPreset(1)\n", 1, 1},
      // Without the developer keys the file is not read at all.
      {"!ForceControlsPreset(i)\nForceControlsPreset(2)\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteDataFile("debugconf.scr", c.file);
    // The developer file is written before the game starts, so later cases need a whole restart
    // for their text to count.
    IGame* created = booted ? Restart() : Boot();
    ASSERT_NE(created, nullptr);
    engine::FrameLoop().RunFrames(2, created);
    ASSERT_NE(g_pSettings, nullptr);
    InputSettings* input = g_pSettings->GetInputSettings();
    ASSERT_NE(input, nullptr);
    // The forced preset is looked for in what a reset produces, not in the bindings as they stand
    // after start-up.
    input->ResetToDefaults();
    EXPECT_EQ(input->GetKeyboardPreset(), c.keyboard);
    EXPECT_EQ(input->GetPadPreset(), c.pad);
  }
}

TEST_F(KelvoGameWiringTest, ASettingsChangeInTheMenuIsSavedByTheGameWithinAFewFrames) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(5, created);
  ASSERT_NE(g_pSettings, nullptr);
  g_pSettings->m_Volumes[SoundGroups::kMaster] = 7;
  g_pSettings->MarkDirty();
  // Nobody calls SaveSettings here; marking the settings dirty has to be enough for the game's own
  // frames to write them.
  engine::FrameLoop().RunFrames(3, created);
  EXPECT_EQ(g_pSettings->m_Dirty, 0) << "the game's frame saved the change";

  // A new run holds nothing in memory, so the 7 below can only come from the file.
  ASSERT_NE(Restart(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_EQ(g_pSettings->m_Volumes[SoundGroups::kMaster], 7) << "the change reached the profile file";
}

TEST_F(KelvoGameWiringTest, NoSettingsAreWrittenWhileAnotherProfileIsSignedIn) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(5, created);
  ASSERT_NE(g_pSettings, nullptr);
  const int before = g_pSettings->m_Volumes[SoundGroups::kMaster];
  engine::Platform().SetProfile(engine::Platform().GetCurrentUser(), "SomebodyElse", 77);
  // Picks a value that differs from the stored one: 4 if the stored volume is 3, otherwise 3.
  // Equal values would let a wrongly written profile pass unnoticed.
  g_pSettings->m_Volumes[SoundGroups::kMaster] = before == 3 ? 4 : 3;
  g_pSettings->MarkDirty();
  engine::FrameLoop().RunFrames(3, created);
  // The mark stays set after three frames, where the previous test saw it cleared, so the change
  // is held back and not dropped.
  EXPECT_EQ(g_pSettings->m_Dirty, 1) << "the change waits for its own profile";

  ASSERT_NE(Restart(), nullptr);
  ASSERT_NE(g_pSettings, nullptr);
  EXPECT_EQ(g_pSettings->m_Volumes[SoundGroups::kMaster], before);
}

TEST_F(KelvoGameWiringTest, ALevelFileCannotMakeASecondGame) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame* running = g_pKelvoGame;
  ASSERT_NE(running, nullptr);
  // The harmless object comes first in the file, so it could already exist when the first game
  // class is met; the loop at the end checks that the refusal leaves none of the three behind.
  WriteDataFile("Levels/usurper.lvl",
                "!object(s, s)\nobject(\"GameObject\", \"Harmless\")\nobject(\"KelvoGame\", \"Usurper\")\n"
                "object(\"BrimelGame\", \"Usurper2\")\n");

  // The capture has to exist before the load, since it is the load that writes the line searched
  // for.
  fs::crashlog::Capture log;
  EXPECT_EQ(engine::LoadLevel("Level", (dir_ / "data" / "Levels" / "usurper.lvl").string().c_str()), nullptr);
  EXPECT_NE(log.text().find("class KelvoGame is a game and cannot be placed in a level"), std::string::npos)
      << log.text();
  EXPECT_EQ(g_pKelvoGame, running);
  // Both sides are cast to the common base so that the addresses are compared as the same type.
  EXPECT_EQ(static_cast<Game*>(g_pBrimelGame), static_cast<Game*>(running));
  EXPECT_EQ(g_pCurrentGame, static_cast<Game*>(running));
  engine::FrameLoop().RunFrames(2, created);
  EXPECT_EQ(g_pKelvoGame, running);
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    const std::string name = object->GetName();
    EXPECT_TRUE(name != "Harmless" && name != "Usurper" && name != "Usurper2") << "the refused level left " << name;
  }
}

TEST_F(KelvoGameWiringTest, FullSettingsLoadWaitsForTheFrameWhileTheLogoPlays) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  ASSERT_NE(g_pSettings, nullptr);
  ASSERT_NE(g_pKelvoGame, nullptr);
  // The settings ask the game to take the load; the game's next frame runs it.
  ASSERT_TRUE(static_cast<ISettingsKelvoGame*>(g_pKelvoGame)->DeferFullSettingsLoad());
  g_pSettings->m_Volumes[SoundGroups::kMaster] = 39;  // not stored: a full load puts it back
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_NE(g_pSettings->m_Volumes[SoundGroups::kMaster], 39);
}

TEST_F(KelvoGameWiringTest, GarageProgressSurvivesAProfileSaveAndARestart) {
  // The list follows the file, so index 1 is "won" and index 2 is "later". One vehicle starts
  // unlocked and two start locked, which leaves two for the test to unlock.
  WriteDataFile(GarageDataManager::kVehiclesPath,
                "!Vehicle(s)\n!IsUnlocked(i)\nVehicle(\"open\") {\n IsUnlocked(1)\n}\nVehicle(\"won\")\n"
                "Vehicle(\"later\")\n");
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  ASSERT_NE(g_pSettings, nullptr);
  GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_EQ(garage->m_Vehicles.size(), 3u);
  garage->UnlockVehicle("won");
  // The save stores the garage along with the settings. It falls between the two unlocks, so the
  // restarted game must know the first and not the second.
  g_pSettings->SaveSettings(std::string());
  // Won after the save: it never reaches the profile.
  garage->UnlockVehicle("later");

  created = Restart();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_EQ(garage->m_Vehicles.size(), 3u);
  EXPECT_EQ(garage->m_Vehicles[1].flags[0], 1);
  // The place in the unlocking order is stored as well as the flag; the first vehicle won gets 1.
  EXPECT_EQ(garage->m_Vehicles[1].unlockOrder, 1);
  EXPECT_EQ(garage->m_Vehicles[2].flags[0], 0);
}

TEST_F(KelvoGameWiringTest, TheProfilesMultiplayerChoicesSurviveAProfileSaveAndARestart) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  ASSERT_NE(g_pSettings, nullptr);
  MultiplayerSettings* choices = g_pSettings->GetMultiplayerSettings();
  ASSERT_NE(choices, nullptr);
  ASSERT_NE(choices->GetMapSelection(), nullptr) << "the map selection is made by its class name";
  EXPECT_STREQ(choices->GetGameTypeSettings()->GetRTTI()->GetClassNameA(), "MultiplayerGameTypeSettings");
  MultiplayerServerSettings* server = choices->GetServerSettings();
  ASSERT_NE(server, nullptr);
  // The untouched count is 1, so the 4 read after the restart is the stored choice and not the
  // default.
  EXPECT_EQ(server->GetPlayersToStart(false), 1);
  server->SetPlayersToStart(4);
  server->SetTimeLimit(3, true, 600);
  choices->GetCustomMatchSettings()->SetMap(7);
  g_pSettings->SaveSettings(std::string());
  // Changed after the save: it never reaches the profile.
  server->SetPlayersToStart(9);

  created = Restart();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  choices = g_pSettings->GetMultiplayerSettings();
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(choices->GetServerSettings()->GetPlayersToStart(false), 4);
  // Read back with the same pair of arguments it was set with, since the limit belongs to that
  // combination.
  EXPECT_EQ(choices->GetServerSettings()->GetTimeLimit(3, true), 600);
  EXPECT_EQ(choices->GetCustomMatchSettings()->GetMap(), 7);
  EXPECT_EQ(choices->GetCustomMatchSettings()->GetGameType(), -1) << "a search for any game type";

  // A hosted server aims for its players as the profile's input option says.
  InputSettings* input = g_pSettings->GetInputSettings();
  ASSERT_NE(input, nullptr);
  for (const uint8_t option : {uint8_t{0}, uint8_t{1}}) {
    input->m_AutoAiming = option;
    // Built inside the loop, after the option is set, because a new settings object takes its
    // aiming value from the profile's input option.
    MultiplayerServerSettings fresh;
    EXPECT_EQ(fresh.GetAutoAiming(), option == 1) << int(option);
  }
}

// Hosting publishes the player's region, read again from the local region
// file, under the title's two session contexts before the session opens.
TEST_F(KelvoGameWiringTest, AHostedSessionPublishesThePlayersRegion) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  // Clears cached scripts first, so that hosting reads the region file written next and not a copy
  // from start-up.
  ClearScriptCache();
  WriteDataFile(SettingsKelvo::kLocalRegionPath, "!MacroregionIdent(i)\n!MicroregionIdent(i)\n"
                                                 "MacroregionIdent(3)\nMicroregionIdent(12)\n");
  CNetHost& host = engine::Network().Host();
  // Start-up calls are dropped here, so the positions compared below belong to this hosting alone.
  host.ClearCalls();
  hosting::HostNetGame(std::string(), false, false, 0, std::string());
  int32_t macro = 0;
  int32_t micro = 0;
  ASSERT_TRUE(host.GetSessionContext(0x10000018, macro));
  ASSERT_TRUE(host.GetSessionContext(0x10000019, micro));
  EXPECT_EQ(macro, 3);
  EXPECT_EQ(micro, 12);
  const std::vector<std::string>& calls = host.GetCalls();
  // Gives the position of a call, or the list's size if it is missing. Reset, macro and micro each
  // stand on the left of a comparison below, so a missing one yields the largest number and fails
  // its check.
  const auto at = [&calls](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  EXPECT_LT(at("ResetSessionContexts"), at("SessionContext 0x10000018 0 3"));
  EXPECT_LT(at("SessionContext 0x10000018 0 3"), at("SessionContext 0x10000019 1 12"));
  // Matched by its beginning because the session's name and number follow in the same entry.
  const auto open = std::find_if(calls.begin(), calls.end(),
                                 [](const std::string& call) { return call.rfind("OpenSession ", 0) == 0; });
  ASSERT_NE(open, calls.end());
  EXPECT_LT(at("SessionContext 0x10000019 1 12"), open - calls.begin());
  hosting::DestroyNetGameInitInfo();
}

// The name the admin gives the server in its settings is the one its
// session opens under and the one a search of this machine hears.
TEST_F(KelvoGameWiringTest, AHostedServerGoesByTheNameInItsSettings) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  NetServerSettings settings;
  settings.SetServerName("Gravel Pit");
  // The name goes through the settings file: HostNetGame is not handed this object, so the server
  // can only learn the name from disk.
  ASSERT_TRUE(settings.Save("Out/Profiles/ServerSettings.scr"));
  CNetHost& host = engine::Network().Host();
  host.ClearCalls();
  hosting::HostNetGame(std::string(), false, false, 0, std::string());
  const std::vector<std::string>& calls = host.GetCalls();
  // The whole entry is compared, so the session must open under the full name, with its space
  // kept.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "OpenSession Gravel Pit 10001"), calls.end());
  INetServerRunningInfo* info = GetRunningServerInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetServerName(), "Gravel Pit");
  net::discovery::Record record{};
  hosting::FillQueryRecord(record, *info);
  // Reads the name back out of the fixed-size field of the record that answers a search, so the
  // packed form is checked as well as the string.
  EXPECT_EQ(net::discovery::GetText(record, net::discovery::kNameOffset, net::discovery::kNameSize), "Gravel Pit");
  hosting::DestroyNetGameInitInfo();
}

void RaisePlatformEvent(engine::platform::EventKind kind) {
  engine::platform::Event event;
  event.kind = kind;
  // The assertion ends this helper alone, not the calling test. The callers run a frame after
  // raising an event and before looking for its effect.
  ASSERT_TRUE(engine::Platform().Raise(event));
}

TEST_F(KelvoGameWiringTest, ProfileEventsReloadTheSettingsOfTheProfile) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  ASSERT_NE(g_pSettings, nullptr);
  // A reference into the live settings object. It stays usable through the test because the
  // profile changes refill that object and do not replace it.
  int& volume = g_pSettings->m_Volumes[SoundGroups::kMaster];
  volume = 11;
  g_pSettings->SaveSettings(std::string());
  // The folder is cut off because SetProfileFileName is given a bare file name, as with
  // "second.pro" below.
  const std::string first = std::filesystem::path(engine::Tools().GetCurrentProfilePath().c_str()).filename().string();

  // The profile changed under the game: its stored settings come back.
  volume = 3;
  RaisePlatformEvent(engine::platform::EventKind::kProfileChangedReload);
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_EQ(volume, 11);

  // Another profile holds its own volume; the first one signs in again.
  engine::Tools().SetProfileFileName("second.pro");
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  // The second profile is saved with 29, and that value is still in memory when the first one is
  // selected again. Reading 11 at the end thus needs the first profile's own file.
  volume = 29;
  g_pSettings->SaveSettings(std::string());
  engine::Tools().SetProfileFileName(first.c_str());
  ASSERT_TRUE(engine::Tools().LoadProfile(0));
  RaisePlatformEvent(engine::platform::EventKind::kProfileSignedIn);
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_EQ(volume, 11) << "the signed-in profile's settings were read";
}

TEST_F(KelvoGameWiringTest, AnotherProfileKeepsItsSavesInItsOwnFolderAndTellsTheScreenAndTheAchievements) {
  // Both classes must be in the lookup before Boot, because the game makes its menu and its
  // achievements while starting.
  lookup.names["KelvoMenu"] = &KwMenu::s_RTTI;
  lookup.names["CAchievementsManager"] = &KwAchievements::s_RTTI;
  IGame* created = Boot("--wd -nologos");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(3, created);
  auto* menu = dynamic_cast<KwMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  auto* achievements = dynamic_cast<KwAchievements*>(g_KelvoManagers.achievementsManager);
  ASSERT_NE(achievements, nullptr) << "the game made its achievements under their class name";
  KwScreen screen;
  // The screen lives on the test's stack and the menu only borrows it, so the pointer is cleared
  // at the end, before the screen goes.
  menu->current = &screen;
  // The player's own name names one folder below the saves, whatever it holds.
  const struct {
    const wchar_t* gamerName;
    const char* folder;
  } cases[] = {{L"Rider", "out/saves/Rider"}, {L"../../etc", "out/saves/.._.._etc"}, {L"a\\b:c", "out/saves/a_b_c"}};
  int refreshes = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ASSERT_NE(g_pSettings, nullptr);
    g_pSettings->m_GamerName = c.gamerName;
    g_pSettings->SaveSettings(std::string());
    RaisePlatformEvent(engine::platform::EventKind::kProfileChangedReload);
    engine::FrameLoop().RunFrames(1, created);
    EXPECT_EQ(engine::SaveManager().GetSaveFolder(), c.folder);
    EXPECT_TRUE(std::filesystem::is_directory(fs::full_path(c.folder))) << "the profile's first look finds its folder";
    const uint8_t image[] = {1, 2, 3, 4};
    // Written through the game's save manager, so the file's place shows that real saves follow
    // the folder and not just the reported name.
    ASSERT_TRUE(created->GetSaveManager()->WriteSave("slot", L"", image, sizeof(image)));
    EXPECT_TRUE(fs::exists(std::string(c.folder) + "/slot.sav"));
    // The expected count rises by one per case, so a profile change that refreshed twice or not at
    // all fails in its own case.
    EXPECT_EQ(achievements->refreshes, ++refreshes);
  }
  // One true per case, so three in all: the screen is told once for each profile change.
  EXPECT_EQ(screen.told, std::vector<bool>(std::size(cases), true));
  menu->current = nullptr;
}

TEST_F(KelvoGameWiringTest, MultiplayerFromSinglePlayerStartsOnceTheSessionIsOpen) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  auto* game = dynamic_cast<IGSObject*>(created);
  ASSERT_NE(game, nullptr);
  // The method is found by name in the class record and queued for the frame end, the same route a
  // caller without the game's type would take.
  const CRTTIVoidMethod* start = game->GetRTTI()->FindMethod("StartMpFromSpGame");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(game->GetRTTI()->FindMethod("StartMpFromSpGameAfterParamsModified"), nullptr);

  engine::Platform().SetMpFromSpSessionAnswer(false);
  created->CallOnFrameEnd(CRTTIVoidFunctor(game, start));
  // Two frames, because the accepted request further down shows its effect only in the second; one
  // frame would prove nothing about the refusal.
  engine::FrameLoop().RunFrames(2, created);
  EXPECT_FALSE(HostWasAsked("platform: start mp-from-sp session"));

  engine::Platform().SetMpFromSpSessionAnswer(true);
  created->CallOnFrameEnd(CRTTIVoidFunctor(game, start));
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_FALSE(HostWasAsked("platform: start mp-from-sp session")) << "it waits for the frame end";
  // The first frame runs the queued method, which in turn waits for a later frame end before the
  // session is started.
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_TRUE(HostWasAsked("platform: start mp-from-sp session"));
}

TEST_F(KelvoGameWiringTest, RandomSkinsDressTheModelsOfTheRunningLevelByMesh) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  ILevel* level = engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/moving_world.lvl");
  ASSERT_NE(level, nullptr);
  KelvoGame& made = *g_pKelvoGame;
  // Makes the loaded level the one whose models get dressed by ApplyRandomSkins.
  made.SetActiveGameModule(level);
  // The repeated "Rust" is listed once in the result. The two meadows differ only by number, which
  // is what the suffix case needs, and the quarry shows that entries of other maps are left out.
  WriteDataFile("SelectionRandomSkin.scr",
                "!Map(s)\n!Mesh(s)\n!RandomSkin(s)\n"
                "Map(\"Meadow_01\") {\n  Mesh(\"crate.msh\") {\n    RandomSkin(\"Rust\")\n    RandomSkin(\"Rust\")\n  }\n"
                "  Mesh(\"rider.msh\") {\n    RandomSkin(\"Red\")\n    RandomSkin(\"Green\")\n  }\n}\n"
                "Map(\"Meadow_02\") {\n  Mesh(\"crate.msh\") {\n    RandomSkin(\"Moss\")\n  }\n}\n"
                "Map(\"Quarry\") {\n  Mesh(\"crate.msh\") {\n    RandomSkin(\"Stone\")\n  }\n}\n");
  struct Case {
    const char* map;
    bool ignoreSuffix;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  // "meadow_01" finds "Meadow_01", so case does not count. "Meadow_07" has no entry of its own and
  // gathers the crate skins of both meadows in file order. "Desert" matches nothing and gives an
  // empty list.
  const Case cases[] = {
      {"meadow_01", false, {{"crate.msh", {"Rust"}}, {"rider.msh", {"Red", "Green"}}}},
      // Without the variant suffix both meadows match and share their entries.
      {"Meadow_07", true, {{"crate.msh", {"Rust", "Moss"}}, {"rider.msh", {"Red", "Green"}}}},
      {"Quarry", false, {{"crate.msh", {"Stone"}}}},
      {"Desert", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // Each read replaces the result of the one before; otherwise the quarry case would still list
    // the meadow skins.
    made.ReadRandomSkins("SelectionRandomSkin.scr", c.map, c.ignoreSuffix);
    std::vector<std::pair<std::string, std::vector<std::string>>> read;
    for (const auto& entry : made.GetRandomSkins()) read.emplace_back(entry.mesh, entry.skins);
    EXPECT_EQ(read, c.expected);
  }

  // Read again because the last case left the list empty.
  made.ReadRandomSkins("SelectionRandomSkin.scr", "meadow_01", false);
  made.ApplyRandomSkins();
  auto* crate = dynamic_cast<IModelObject*>(level->GetObjectByName("Crate"));
  auto* rider = dynamic_cast<IModelObject*>(level->GetObjectByName("Rider"));
  ASSERT_TRUE(crate && rider);
  EXPECT_STREQ(crate->GetSkin(), "Rust") << "a mesh with one skin always takes it";
  const std::string riderSkin = rider->GetSkin();
  // Two skins are possible for this mesh and the pick is random, so either one is accepted.
  EXPECT_TRUE(riderSkin == "Red" || riderSkin == "Green") << riderSkin;
  // The game must not keep a pointer to the level as its active module when the run is taken down.
  made.SetActiveGameModule(nullptr);
}

TEST_F(KelvoGameWiringTest, LevelsOfAFolderAndAnEditorMapBecomeTheLevelList) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame& made = *g_pKelvoGame;
  for (const char* name : {"Alpha", "Beta"}) {
    // For "Alpha" this writes Data/Custom/Alpha/Alpha_StartProp.scr, whose map is
    // Data/Custom/Alpha/Alpha.exp. The folder scan has to find one such file per subfolder.
    WriteDataFile(std::string("Data/Custom/") + name + "/" + name + "_StartProp.scr",
                  std::string("!LevelMap(s)\nLevelMap(\"Data/Custom/") + name + "/" + name + ".exp\")\n");
  }
  made.AddLevelsFromFolder("Data/Custom");
  auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  ASSERT_NE(info, nullptr) << "the race game keeps a single-player description from its start";
  EXPECT_EQ(info->GetLevelsManager()->GetCount(), 2);

  made.PrepareLevelFromMapFile("Data/Custom/Alpha/Alpha.txt");
  // Another extension is ignored altogether: the current description stays the same object.
  EXPECT_EQ(g_BrimelGameState.currentInitInfo, info) << "only a \".map\" names a level";
  made.PrepareLevelFromMapFile("Data/Custom/Beta/Beta.map");
  auto* fromMap = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
  ASSERT_NE(fromMap, nullptr);
  // From here on the earlier description is compared by address only; its contents are not read
  // after the new one has taken its place.
  EXPECT_NE(fromMap, info);
  ASSERT_EQ(fromMap->GetLevelsManager()->GetCount(), 1);
  // The map file named is Beta.map, but the level's path is the ".exp" given in the start file
  // beside it.
  EXPECT_EQ(fromMap->GetLevelsManager()->GetAt(0)->m_MapPath, "Data/Custom/Beta/Beta.exp");
}

TEST_F(KelvoGameWiringTest, SavingIsAllowedOnlyOutsideTheModulesBlockingStates) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame& made = *g_pKelvoGame;
  EXPECT_TRUE(made.IsSavingAllowed());
  // The game's own switch is tried first with no module active, so this refusal comes from the
  // switch alone.
  made.SetSavingAllowed(false);
  EXPECT_FALSE(made.IsSavingAllowed());
  made.SetSavingAllowed(true);
  ILevel* level = engine::LoadLevel("KwSaveGateLevel", ZX_TEST_DATA_DIR "/levels/world.lvl");
  ASSERT_NE(level, nullptr);
  auto* gate = dynamic_cast<KwSaveGateLevel*>(level);
  made.SetActiveGameModule(level);
  struct Case {
    bool player;
    bool blocking;
    bool gameAllows;
    bool allowed;
  };
  // A module refuses only when it has a saving player and is in a blocking state: blocking without
  // a player still allows the save. With the game's switch off the answer is false whatever the
  // module says.
  for (const Case& c : {Case{false, true, true, true}, Case{true, false, true, true}, Case{true, true, true, false},
                        Case{true, false, false, false}, Case{false, false, false, false}}) {
    gate->player = c.player;
    gate->blocking = c.blocking;
    made.SetSavingAllowed(c.gameAllows);
    EXPECT_EQ(made.IsSavingAllowed(), c.allowed) << c.player << c.blocking << c.gameAllows;
  }
  made.SetActiveGameModule(nullptr);
}

TEST_F(KelvoGameWiringTest, TheRaceBeingSetUpNamesItsTrackAndTheContentItNeeds) {
  lookup.names["RaceInfo"] = &KwRace::s_RTTI;
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame& made = *g_pKelvoGame;
  EXPECT_EQ(created->GetCurrentGameModeType(), -1) << "no race mode runs";
  auto* race = dynamic_cast<KwRace*>(made.GetCurrentRaceInfo());
  // The definition is made on the first request, from the class served under "RaceInfo", and the
  // same object is returned afterwards.
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(made.GetCurrentRaceInfo(), race) << "made once";
  race->track = 12;
  EXPECT_EQ(created->GetCurrentlyLoadingTrack(), -1) << "the scratch definition is no race chosen to run";

  struct Case {
    int mode;
    uint8_t feature;
    uint32_t required;
  };
  // A mode the base game has needs nothing; otherwise the first pack with it.
  for (const Case& c : {Case{3, 0x06, 0x02}, Case{3, 0x07, 0}, Case{3, 0, 0}, Case{12, 0x80, 0x80}, Case{13, 0x02, 0}}) {
    race->mode = c.mode;
    g_KelvoLogic = KelvoLogicState{};
    // The byte for a mode sits four places on, so mode 12 uses index 16. Mode 13 has no entry to
    // write, and the game must answer 0 for it without looking one up.
    if (c.mode < 13) g_KelvoLogic.contentFeatures[4 + c.mode] = c.feature;
    EXPECT_EQ(made.GetRequiredContentMask(), c.required) << c.mode << " " << int(c.feature);
  }
}

TEST_F(KelvoGameWiringTest, SpeechPacksOfTheLanguageReplaceThePreviousOnes) {
  // The language code completes the folder name: "En" selects SpeechEn, whose Data folder then
  // counts as a root, so hello.txt is found without a path.
  WriteDataFile("SpeechEn/Data/hello.txt", "en");
  WriteDataFile("SpeechDe/Data/hallo.txt", "de");
  // The product folder is passed so that the game looks for the speech packs under the test's
  // data.
  IGame* created = Boot("--wd", (dir_ / "data").string());
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame& made = *g_pKelvoGame;
  made.SetSpeechLanguage("En");
  EXPECT_TRUE(fs::exists("hello.txt"));
  EXPECT_FALSE(fs::exists("hallo.txt"));
  made.SetSpeechLanguage("De");
  EXPECT_FALSE(fs::exists("hello.txt")) << "the previous language's pack is gone";
  EXPECT_TRUE(fs::exists("hallo.txt"));
}

TEST_F(KelvoGameWiringTest, ParentalControlsNameTheRestrictionAndCloseOnlinePlay) {
  lookup.names["KelvoMenu"] = &KwMenu::s_RTTI;
  IGame* created = Boot("--wd -nologos");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(3, created);
  auto* menu = dynamic_cast<KwMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  KelvoGame& made = *g_pKelvoGame;
  const CRTTIVoidMethod* show = made.GetRTTI()->FindMethod("ShowParentalMessage");
  ASSERT_NE(show, nullptr);
  struct Case {
    bool rating;
    bool chat;
    const wchar_t* text;
    const wchar_t* title;
    bool online;
    bool onlineWithChat;
  };
  // The message with no restriction set is the chat one, without a title. A chat restriction
  // closes online play only where chat is part of it, while a rating restriction closes both and
  // brings its own title.
  for (const Case& c : {Case{false, false, L"&Dlg_ChatRestriction_Info&", L"", true, true},
                        Case{false, true, L"&Dlg_ChatRestriction_Info&", L"", true, false},
                        Case{true, false, L"&Dlg_RatingRestriction_Info&", L"&InviteError_Title&", false, false}}) {
    SCOPED_TRACE(c.rating);
    engine::Platform().SetRatingRestricted(c.rating);
    engine::Platform().SetChatRestricted(c.chat);
    created->CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(&made), show));
    // The method was queued for the frame end, so one frame has to pass before the menu has a
    // dialog to show.
    engine::FrameLoop().RunFrames(1, created);
    EXPECT_EQ(menu->lastText, c.text);
    EXPECT_EQ(menu->lastTitle, c.title);
    EXPECT_EQ(made.HasOnlinePermission(false), c.online);
    EXPECT_EQ(made.HasOnlinePermission(true), c.onlineWithChat);
  }
}

TEST_F(KelvoGameWiringTest, PlayerInputWaitsWhileAMenuScreenStandsOverTheLevel) {
  lookup.names["KelvoMenu"] = &KwMenu::s_RTTI;
  IGame* created = Boot("--wd -nologos");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(3, created);
  auto* menu = dynamic_cast<KwMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(g_pGameInputController, nullptr);
  EXPECT_FALSE(g_pGameInputController->IsInputAllowed()) << "no level runs";
  ILevel* level = engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/world.lvl");
  ASSERT_NE(level, nullptr);
  g_RunningLevel.level = level;  // as the level module does when it starts
  struct Case {
    bool blocking;
    bool levelTakesInput;
    bool allowed;
  };
  // Both sides must agree: a blocking screen stops input even though the level takes it, and a
  // level that does not take input stops it with no screen shown.
  for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
    menu->blocking = c.blocking;
    g_RunningLevel.acceptsPlayerInput = c.levelTakesInput;
    EXPECT_EQ(g_pGameInputController->IsInputAllowed(), c.allowed) << c.blocking << c.levelTakesInput;
  }
  // The state holds a pointer to the level, so it is cleared before the level is unloaded.
  g_RunningLevel = RunningLevelState{};
  engine::UnloadLevel(level);
}

TEST_F(KelvoGameWiringTest, TheMenuHearsAConfigurationReloadAndListsItsUIFilesOnce) {
  lookup.names["KelvoMenu"] = &KwMenu::s_RTTI;
  IGame* created = Boot("--wd -nologos");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(3, created);
  auto* menu = dynamic_cast<KwMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  // Start-up may already have refreshed the menu, so the count is compared with this starting
  // value.
  const int before = menu->refreshes;
  RaisePlatformEvent(engine::platform::EventKind::kReloadConfigurationAndNotify);
  engine::FrameLoop().RunFrames(1, created);
  EXPECT_EQ(menu->refreshes, before + 1);

  std::vector<std::string> files{"shared.xui"};
  g_pKelvoGame->GatherUIResources(files, 2);
  // The menu offers "menu_2.xui" and "shared.xui"; the second is already in the list and is not
  // added again, and the existing order is kept.
  EXPECT_EQ(files, (std::vector<std::string>{"shared.xui", "menu_2.xui"}));
  files.clear();
  g_pKelvoGame->GatherUIResources(files, 4);
  // The test menu would add names for kind 4 as well, so the empty list shows that the game turns
  // the kind away before asking the menu.
  EXPECT_TRUE(files.empty()) << "no such kind";
}

TEST_F(KelvoGameWiringTest, SafeModeStartsTheEngineFromItsPlainestSettings) {
  IGame* created = Boot("--wd -safemode");
  ASSERT_NE(created, nullptr);
  const std::vector<int>& pushed = engine::GameRequests().defaultConfiguration;
  // The values are told apart by position alone, so the length is asserted before single places
  // are read.
  ASSERT_EQ(pushed.size(), 27u);
  EXPECT_EQ(pushed[0], 1024);
  EXPECT_EQ(pushed[1], 768);
  EXPECT_EQ(pushed[18], 44100);
  // Restart boots without the option, and the request list must then be empty, not filled with
  // ordinary values.
  ASSERT_NE(Restart(), nullptr);
  EXPECT_TRUE(engine::GameRequests().defaultConfiguration.empty()) << "a normal start keeps the player's settings";
}

TEST_F(KelvoGameWiringTest, TheProfileSaveFitsOnlyForASignedInPlayerWithRoom) {
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  engine::Platform().SetSignedIn(0, false);
  // The answer has more than two values: -1 when nobody is signed in, 1 when the save fits.
  EXPECT_EQ(g_pKelvoGame->ProfileSpaceCheck(false), -1);
  engine::Platform().SetSignedIn(0, true);
  EXPECT_EQ(g_pKelvoGame->ProfileSpaceCheck(false), 1);
}

TEST_F(KelvoGameWiringTest, AProfileChangeDuringALevelIsExplainedByTheMenusPrompt) {
  lookup.names["KelvoMenu"] = &KwMenu::s_RTTI;
  IGame* created = Boot("--wd -nologos");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(3, created);
  auto* menu = dynamic_cast<KwMenu*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  ILevel* level = engine::LoadLevel("Level", ZX_TEST_DATA_DIR "/levels/world.lvl");
  ASSERT_NE(level, nullptr);
  KelvoGame& made = *g_pKelvoGame;
  made.SetActiveGameModule(level);
  // The level is the active module in both calls, so the argument alone decides whether the menu's
  // box is asked for.
  made.HandleProfileChange(false);
  EXPECT_TRUE(menu->boxes.empty()) << "without the dialog the in-game menu takes over";
  made.HandleProfileChange(true);
  EXPECT_EQ(menu->boxes, std::vector<int>{48});
  made.SetActiveGameModule(nullptr);
}

TEST_F(KelvoGameWiringTest, TheMenuSceneLoadsOnDemandAndNeverOverAStartUpLevel) {
  lookup.names["KelvoMenuScene3DModule"] = &KwScene::s_RTTI;
  // No menu module: its front-end pack would load the scene at start-up.
  lookup.names["KelvoMenu"] = nullptr;
  // The map file names the module class by its registered name, so loading the scene produces the
  // test's KwScene.
  WriteDataFile("Kelvo/Data/Maps/menu_scene_level/menu_scene_level.map", "!module(s)\nmodule(\"KwTestScene\")\n");
  IGame* created = Boot();
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(2, created);
  KelvoGame& made = *g_pKelvoGame;
  g_BrimelGameState.levelName = "Data/Maps/Meadow/Meadow_StartProp.scr";
  // A start-up level is named, so the request is declined and nothing is loaded; clearing the name
  // is all it takes for the next call to load the scene.
  EXPECT_EQ(made.EnsureMenuSceneModule(), nullptr);
  g_BrimelGameState.levelName.clear();
  ILevel* scene = made.EnsureMenuSceneModule();
  ASSERT_NE(dynamic_cast<KwScene*>(scene), nullptr);
  EXPECT_EQ(made.EnsureMenuSceneModule(), scene) << "loaded once";
  EXPECT_FALSE(BrimelGame::IsPauseScreenShown()) << "the wait overlay went with the load";
  engine::UnloadLevel(scene);
  // The scene was unloaded directly, so the game's global still points to it and has to be cleared
  // by hand.
  g_BrimelGameState.menuScene3DModule = nullptr;
}

// The bundled data, as "make run" starts it.
class KelvoGameSampleRunTest : public KelvoGameWiringTest {
 protected:
  void SetUp() override {
    KelvoGameWiringTest::SetUp();
    // Added before a test boots the game, so the bundled maps are there when the command line
    // names a level.
    ASSERT_TRUE(fs::add_source(ZX_TEST_DATA_DIR "/../../data/Zephyrix", 2));
  }
};

TEST_F(KelvoGameSampleRunTest, AMissingCommandLineLevelNamesItsMapAndStaysInTheMenu) {
  fs::crashlog::Capture log;
  IGame* created = Boot("--wd -level NoSuch");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(10, created);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
  bool shown = false;
  for (const auto& box : engine::Platform().GetMessageBoxes()) {
    // The box text is searched for the file name only, so its wording and language may change
    // without breaking the test.
    if (box.text.find(L"NoSuch.exp") != std::wstring::npos) shown = true;
  }
  EXPECT_TRUE(shown) << "the required-map box names the map";
  EXPECT_NE(log.text().find("NoSuch.exp"), std::string::npos) << log.text();
}

TEST_F(KelvoGameWiringTest, StartUpMarksTheGermanRegionalEditionAndHandsTheGameToTheHost) {
  // Both conditions are needed, the German code in either case and the regional edition; the
  // remaining rows break one of them at a time or leave the code empty.
  const struct {
    const char* code;
    bool regional;
    bool marked;
  } cases[] = {{"de", true, true}, {"DE", true, true}, {"de", false, false}, {"en", true, false}, {"", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.code + "'" + (c.regional ? " regional" : ""));
    // Language and edition are set before Boot, because the mark is made during start-up, and set
    // again in each case, because EndProcess resets the engine.
    engine::Tools().SetLanguageCode(c.code);
    engine::Tools().SetRegionalEdition(c.regional);
    IGame* created = Boot();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(g_BrimelGameState.germanRegionalEdition, c.marked);
    EXPECT_EQ(engine::Tools().GetRegisteredGameObject(), static_cast<IGSObject*>(g_pBrimelGame));
    EXPECT_TRUE(HostWasAsked("RegisterGameObject"));
    EndProcess();
  }
}

// The bundled oval under another name ("Evil" unless told), its files placed
// below folder.
void PlaceEvilLevel(const std::filesystem::path& folder, const std::string& name = "Evil") {
  const std::filesystem::path oval = ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Maps/Oval";
  const std::filesystem::path evil = folder / "Data" / "Maps" / name;
  std::filesystem::create_directories(evil);
  // Without an overwrite option copy_file throws if the target exists, so callers that place a
  // level more than once remove its folder in between.
  std::filesystem::copy_file(oval / "Oval.exp", evil / (name + ".exp"));
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // is complete when the game starts.
  std::ofstream(evil / (name + "_StartProp.scr"), std::ios::binary)
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"" << name << "\")\nIndex(3)\n"
      << "LevelMap(\"Data/Maps/" << name << "/" << name << ".exp\") {\n  MapId(3)\n  SubmapId(0)\n}\n";
}

TEST_F(KelvoGameSampleRunTest, ALevelPlacedOnlyInTheWriteDirectoryIsRefusedAsAMissingMap) {
  const struct {
    const char* where;
    std::filesystem::path folder;
    // The same files are placed in both cases; only the folder differs. Below the installed data
    // the level loads, and in the write directory it is treated like a map that is not there.
    bool loads;
  } cases[] = {{"installed", dir_ / "data", true}, {"write directory", dir_, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    PlaceEvilLevel(c.folder);
    fs::crashlog::Capture log;
    IGame* created = Boot("--wd -level Evil");
    ASSERT_NE(created, nullptr);
    engine::FrameLoop().RunFrames(10, created);
    EXPECT_EQ(g_BrimelGameState.activeGameModule != nullptr, c.loads);
    bool shown = false;
    for (const auto& box : engine::Platform().GetMessageBoxes()) {
      if (box.text.find(L"Evil.exp") != std::wstring::npos) shown = true;
    }
    EXPECT_EQ(shown, !c.loads) << "the required-map box names the map";
    // The loaded level names its file too (its precache's random skins), so
    // the refusal is told by the required-map line.
    EXPECT_EQ(log.text().find("This game needs a track you do not have: Evil.exp") != std::string::npos, !c.loads) << log.text();
    EndProcess();
    // The installed copy must go before the second case, which would otherwise find it there and
    // load the level.
    std::filesystem::remove_all(c.folder / "Data" / "Maps" / "Evil");
  }
}

TEST_F(KelvoGameSampleRunTest, ASinglePlayerLevelOfTheStoryMovesTheStoryProgressOnOnlyForward) {
  // The oval under story level names: its place in the story is the
  // progress the profile reaches; a level earlier in the story than the
  // profile got, or one the story does not play, leaves it where it was.
  const struct {
    const char* name;
    int before;
    int progress;
  } cases[] = {{"Battle", 0, 1}, {"dungeons", 3, 16}, {"Battle", 5, 5}, {"IntroDungeons", 0, 0}, {"Evil", 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.before));
    PlaceEvilLevel(dir_ / "data", c.name);
    IGame* created = Boot(std::string("--wd -level ") + c.name);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(g_pSettings, nullptr);
    // The level loads at the end of the first frame.
    g_pSettings->m_StoryProgress = g_pSettings->m_StoryProgressCopy = c.before;
    engine::FrameLoop().RunFrames(10, created);
    ASSERT_NE(g_BrimelGameState.activeGameModule, nullptr) << "the level runs";
    ASSERT_NE(g_pSettings, nullptr);
    EXPECT_EQ(g_pSettings->m_StoryProgress, c.progress);
    EXPECT_EQ(g_pSettings->m_StoryProgressCopy, c.progress);
    EndProcess();
    std::filesystem::remove_all(dir_ / "data" / "Data" / "Maps" / c.name);
  }
}

TEST_F(KelvoGameSampleRunTest, ASaveOfTheLevelPlayedTellsTheKindOfThatLevel) {
  // With the developer keys on, a story level's save is a story save and
  // any other level's a developer save; without them every level's save is
  // a story save.
  const struct {
    const char* level;
    bool developerKeys;
    int kind;
  } cases[] = {{"Battle", true, 1}, {"Evil", true, 3}, {"Evil", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + (c.developerKeys ? " with" : " without") + " developer keys");
    PlaceEvilLevel(dir_ / "data", c.level);
    IGame* created = Boot(std::string("--wd -level ") + c.level);
    ASSERT_NE(created, nullptr);
    engine::FrameLoop().RunFrames(10, created);
    ILevel* level = g_BrimelGameState.activeGameModule;
    ASSERT_NE(level, nullptr);
    // Set directly on the running game, ahead of the save whose kind depends on it.
    g_DeveloperOptions.UseDeveloperKeys = c.developerKeys;
    EXPECT_EQ(GetSaveKind("slot"), 0) << "no such save yet";
    ASSERT_EQ(SgController::GetInstance().SaveGame(level, "slot", nullptr, nullptr, L"slot", nullptr), SgResult::kOk);
    EXPECT_EQ(GetSaveKind("slot"), c.kind);
    // The cases share one slot name, and the check for no such save would fail in the next case if
    // this one stayed.
    created->GetSaveManager()->DeleteSave("slot");
    EndProcess();
    std::filesystem::remove_all(dir_ / "data" / "Data" / "Maps" / c.level);
  }
}

TEST_F(KelvoGameSampleRunTest, ASaveWithoutALevelRecordHasNoKind) {
  IGame* created = Boot("--wd -level Oval");
  ASSERT_NE(created, nullptr);
  engine::FrameLoop().RunFrames(10, created);
  ILevel* level = g_BrimelGameState.activeGameModule;
  ASSERT_NE(level, nullptr);
  ISaveManager* saves = created->GetSaveManager();
  ASSERT_NE(saves, nullptr);
  // Written with the game's record left out, as saves made before the record
  // existed read back.
  saves->RegisterDescriptionGenerator(nullptr);
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "plain", nullptr, nullptr, L"plain", nullptr), SgResult::kOk);
  EXPECT_EQ(GetSaveKind("plain"), 0);
  // Marked by the game as no save of a level.
  class ProfileRecord final : public ISaveDescriptionGenerator {
    bool DescribeSave(const char*, SaveDescriptionRecord& record) override {
      // The path is that of a real level, so the result 0 below comes from the mark and not from
      // an unknown map.
      record = {"Data/Maps/Oval/Oval.exp", true};
      return true;
    }
  } profileRecord;
  saves->RegisterDescriptionGenerator(&profileRecord);
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "profile", nullptr, nullptr, L"", nullptr), SgResult::kOk);
  EXPECT_EQ(GetSaveKind("profile"), 0);
  // The generator is a local object, so the save manager must let go of it before the test
  // returns.
  saves->RegisterDescriptionGenerator(nullptr);
}

}  // namespace
}  // namespace kelvo_test
