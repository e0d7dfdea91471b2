// The single-player module's rules on a level loaded from the menu: its
// name, the in-game menu action, the editor's start script, precaching,
// queued explosions, duel states, the lasso hint, health and the aim
// binders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <limits>
#include <vector>

#include "SingleModuleFixture.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingleAutoAiming.h"
#include "platform/engine/media/game_requests.h"

namespace kelvo_test {
namespace {

// A spawn point or dialog of a later part of the game: it counts the level
// starts that put it back.
class TestLevelStartObject : public GameObject, public IModuleLevelStartReset {
 public:
  static CRTTIGameScript<TestLevelStartObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts the calls and changes nothing else, so a test can tell a missing reset (0) from a
  // doubled one (2).
  void ResetAtLevelStart() override { ++resets; }
  int resets = 0;
};
CRTTIGameScript<TestLevelStartObject> TestLevelStartObject::s_RTTI("TestLevelStartObject", 0x7E10F7, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);
// Adds no behaviour, only a class of its own. The counter stays in the shared base, through which
// the test reads spawn points and dialogs alike.
class TestSpawnPoint : public TestLevelStartObject {
 public:
  static CRTTIGameScript<TestSpawnPoint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
// Its parent is the shared test base and not the dialog class. The two are siblings, so a search
// for one class does not find objects of the other.
CRTTIGameScript<TestSpawnPoint> TestSpawnPoint::s_RTTI("TestSpawnPoint", 0x7E10F8, &NoRTTIFields,
                                                       &TestLevelStartObject::s_RTTI);
class TestDialog : public TestLevelStartObject {
 public:
  static CRTTIGameScript<TestDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<TestDialog> TestDialog::s_RTTI("TestDialog", 0x7E10F9, &NoRTTIFields, &TestLevelStartObject::s_RTTI);

// Unlike the save tests' fixture, this one writes its level in Boot and not in SetUp, because the
// tests need different module fields and objects.
class BrimelModuleSingleTest : public SingleModuleFixture {
 protected:
  // The fields go into the module's own block in the level file and the objects are added to the
  // level, both as script text. Both may be left out for a plain level.
  BrimelModuleSingle* Boot(const std::string& moduleFields = "", const std::string& objects = "") {
    WriteSingleLevel("Solo", "BrimelModuleSingle", moduleFields, objects);
    return BootSingle("Solo");
  }
  // The editor flag is static and would outlast the test. Clearing it here covers a test that
  // leaves early on a failed assertion as well.
  void TearDown() override {
    IGame::SetGameInEditor(false);
    SingleModuleFixture::TearDown();
  }
};

// A duel's starter whose parameters may ask for a save before the duel.
class TestDuelStarter : public GameObject, public IModuleDuelStarter {
 public:
  static CRTTIGameScript<TestDuelStarter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Answers with the field as it stands when asked, so a test has to set it before the duel is
  // prepared.
  bool SavesBeforeDuel() const override { return saves; }
  bool saves = false;
};
CRTTIGameScript<TestDuelStarter> TestDuelStarter::s_RTTI("TestDuelStarter", 0x7E10FA, &NoRTTIFields, &GameObject::s_RTTI);

TEST_F(BrimelModuleSingleTest, PreparingADuelSavesTheRestartPointATenthOfASecondLaterWhenItsStarterAsks) {
  for (const bool saves : {false, true}) {
    SCOPED_TRACE(saves);
    BrimelModuleSingle* module = Boot();
    ASSERT_NE(module, nullptr);
    // Gives the level start time to finish its own save, so the bytes copied next are a settled
    // starting point for the comparison.
    Seconds(1.0);
    const std::vector<uint8_t> levelStart = module->GetStartSaveMemory()->bytes;
    ASSERT_FALSE(levelStart.empty());
    auto* starter = dynamic_cast<TestDuelStarter*>(module->CreateObject(&TestDuelStarter::s_RTTI, true, "Starter"));
    // Set before the starter is handed over, since the module may ask for it at any time from then
    // on.
    starter->saves = saves;
    module->StartDuelWith(starter);
    module->PrepareDuel();
    // The save is due 0.1 s after preparing. The first look is at 0.05 s, where nothing may have
    // changed, and the second at 0.15 s, where it must have happened if the starter asked for it.
    Seconds(0.05);
    EXPECT_EQ(module->GetStartSaveMemory()->bytes, levelStart) << "not yet";
    Seconds(0.1);
    // A single comparison covers both rows: the bytes differ exactly when the starter wanted a
    // save.
    EXPECT_EQ(module->GetStartSaveMemory()->bytes != levelStart, saves);
    TearDown();
    SetUp();
  }
}

TEST_F(BrimelModuleSingleTest, TheLevelStartPutsBackItsSpawnPointsAndDialogs) {
  // Registered before Boot under the class names the module searches for, since the resets run
  // while the level starts.
  names.names["SpawnPoint"] = &TestSpawnPoint::s_RTTI;
  names.names["Dialog"] = &TestDialog::s_RTTI;
  BrimelModuleSingle* module =
      Boot("", "object(\"TestSpawnPoint\", \"Spawn1\") {\n}\nobject(\"TestDialog\", \"Talk\") {\n}\n");
  ASSERT_NE(module, nullptr);
  for (const char* name : {"Spawn1", "Talk"}) {
    auto* object = dynamic_cast<TestLevelStartObject*>(module->GetObjectByName(name));
    ASSERT_NE(object, nullptr) << name;
    // Each class's objects once: a spawn point is not also reset as a dialog.
    EXPECT_EQ(object->resets, 1) << name;
  }
}

// The level list's entry names the daytime: the level is put there as it
// is made and once more as it starts, whatever happened in between.
TEST_F(BrimelModuleSingleTest, TheLevelEntrysDaytimeIsAppliedAgainAsTheLevelStarts) {
  // Without this entry the module would not find the sky object as its time and weather
  // controller, and nothing would be logged.
  names.names["CTimeAndWeatherController"] = &TestTimeAndWeather::s_RTTI;
  WriteLevel("Solo", "", "object(\"TestPlayerPawn\", \"Player\") {\n}\nobject(\"TestTimeAndWeather\", \"Sky\") {\n}\n",
             "  !StartDaytime(f)\n  StartDaytime(1.0)\n", "BrimelModuleSingle");
  BrimelModuleSingle* module = BootSingle("Solo");
  ASSERT_NE(module, nullptr);
  const std::string toDaytime = "weather to 0.62500 1.000 over 0.0";
  // One line from making the level and one from starting it. Both have a duration of 0.0, so the
  // change is immediate.
  EXPECT_EQ(ModuleTestLog(), (std::vector<std::string>{toDaytime, toDaytime}));

  // An entry without a daytime leaves the level's time as it is.
  TearDown();
  SetUp();
  // Entered again because SetUp has prepared the fixture anew. Without it the empty log below
  // would prove nothing.
  names.names["CTimeAndWeatherController"] = &TestTimeAndWeather::s_RTTI;
  WriteLevel("Solo", "", "object(\"TestPlayerPawn\", \"Player\") {\n}\nobject(\"TestTimeAndWeather\", \"Sky\") {\n}\n",
             "", "BrimelModuleSingle");
  module = BootSingle("Solo");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(ModuleTestLog().empty());
  // Without an entry the module keeps its own initial time of 0.33, and the controller is not
  // called at all.
  EXPECT_FLOAT_EQ(module->m_InitialTime, 0.33f);
}

TEST_F(BrimelModuleSingleTest, ALevelWithoutANameTakesItsClassName) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(module->sLevelName.c_str(), "BrimelModuleSingle");
  // A level that does not set the limit gets 8, the number the test of queued explosions counts
  // on.
  EXPECT_EQ(module->nMaxDestroyableExplosionsPerFrame, 8);
  TearDown();
  SetUp();
  module = Boot("  text(\"sLevelName\", \"Bridge\")\n  int(\"nMaxDestroyableExplosionsPerFrame\", 3)\n");
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(module->sLevelName.c_str(), "Bridge");
  EXPECT_EQ(module->nMaxDestroyableExplosionsPerFrame, 3);
}

TEST_F(BrimelModuleSingleTest, TheMenuActionOpensTheInGameMenuOnlyWithARaceModeThatAllowsIt) {
  // A missing mode that allows the menu is left out of the table, because there would be no object
  // to carry the permission.
  const struct {
    bool mode;
    bool allows;
    bool opens;
  } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + std::to_string(c.allows));
    // Without a mode the name stays unserved, though the real simple race is registered.
    names.names["GameModeKelvoSimpleRace"] = c.mode ? &TestKelvoMode::s_RTTI : nullptr;
    BrimelModuleSingle* module = Boot();
    ASSERT_NE(module, nullptr);
    // In the row without a mode the cast gives null and the permission is skipped; the assertion
    // after it makes sure the level really is in the state the row describes.
    if (auto* mode = dynamic_cast<TestKelvoMode*>(module->GetCurrentGameMode())) mode->menuMayOpen = c.allows;
    ASSERT_EQ(module->GetCurrentGameMode() != nullptr, c.mode);
    // Both actions, 17 and 20, lead to the in-game menu and must obey the same rule.
    for (const int action : {17, 20}) {
      module->HandleInputAction(action, 1.0f);
      Frames(1);
      EXPECT_EQ(module->GetMenuReason() == 1, c.opens) << "the level breaks to the menu";
      EXPECT_EQ(module->IsActive(), !c.opens);
      // Opening the menu leaves the module inactive. It is woken again so that the second action
      // starts from the same state as the first.
      module->Activate(true);
    }
    TearDown();
    SetUp();
  }
}

// A single-player game mode placed in the level ends it through the module:
// a failure fades the scene as after a death and shows the mission end, and
// later outcomes are ignored.
TEST_F(BrimelModuleSingleTest, TheLevelsGameModeEndsTheLevelThroughTheModule) {
  // The race mode is taken out of the way, so the mode placed in the level is the one the module
  // ends up with.
  names.names["GameModeKelvoSimpleRace"] = nullptr;
  BrimelModuleSingle* module = Boot("", "object(\"GameModeSingle\", \"Mode\") {\n}\n");
  ASSERT_NE(module, nullptr);
  auto* mode = dynamic_cast<GameModeSingle*>(module->GetObjectByName("Mode"));
  ASSERT_NE(mode, nullptr);
  // Called by hand; the check after it shows the module holding this mode as its own.
  mode->InitGameMode();
  EXPECT_EQ(module->GetGameMode(), mode);

  // With a delay of 0 the failure takes effect within the call, so the state can be checked
  // without running a frame.
  mode->FailLevel(L"&MF_Test&", 0.0f);
  EXPECT_TRUE(mode->IsLevelOver());
  EXPECT_FALSE(mode->IsLevelCompleted());
  EXPECT_EQ(module->GetLevelState(), BrimelModuleSingle::kStateFadeSceneAfterDeath);
  ASSERT_FALSE(Menu()->reasons.empty());
  EXPECT_EQ(Menu()->reasons.back(), -1) << "the mission-end screen";
  // The first outcome stands. A level that has failed cannot be turned into a completed one, even
  // by the same mode.
  mode->CompleteLevel(L"&MS_Test&", 0.0f);
  EXPECT_FALSE(mode->IsLevelCompleted()) << "the level stays failed";
}

TEST_F(BrimelModuleSingleTest, TheEditorScriptPlacesThePlayerAndSetsImmunityOnlyInTheEditor) {
  // The position has only two parameters here.
  WriteDataFile("GameInEditor.scr", "!GodMode()\n!PlacePlayerAtCameraPos()\n!PlayerPos(f, f)\n!PlayerFwd(f, f, f)\n"
                                    "PlayerPos(1, 2)\nPlacePlayerAtCameraPos()\nPlayerFwd(0, 0, 1)\n");
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  TestPlayerPawn* player = Player(module);
  ASSERT_NE(player, nullptr);
  // Read once while the editor flag is still off, with the same script in place. The flag alone
  // makes the difference to the second read.
  module->ReadGameInEditorScript();
  EXPECT_EQ(player->placements, 0) << "outside the editor the script is not read";

  IGame::SetGameInEditor(true);
  // A value other than 0, so that the reset done by the script shows.
  player->immunity = 5.0f;
  module->ReadGameInEditorScript();
  EXPECT_EQ(player->placements, 1);
  EXPECT_EQ(player->placedAt, vec3(1.0f, 2.0f, 0.0f)) << "a missing parameter counts as 0";
  EXPECT_FLOAT_EQ(player->immunity, 0.0f) << "without GodMode the immunity goes back to 0";

  WriteDataFile("GameInEditor.scr", "!GodMode()\n!PlayerPos(f, f, f)\nGodMode()\nPlayerPos(7, 8, 9)\n");
  // The file was rewritten under the same name. Without dropping the cached script the next read
  // could still see the first text.
  ClearScriptCache();
  module->ReadGameInEditorScript();
  // The count stays at the one placement from before: the new script gives a position but does not
  // call PlacePlayerAtCameraPos.
  EXPECT_EQ(player->placements, 1) << "a position alone does not place the player";
  // GodMode is expressed as the largest float, an immunity that does not run out in play.
  EXPECT_EQ(player->immunity, std::numeric_limits<float>::max());
}

TEST_F(BrimelModuleSingleTest, SkippingAMovieFastForwardsItBehindTheFadeModulesMovieWindowUnlessItMayNotBeSkipped) {
  // The fade window gets its real layout from the repository's data, copied into the test's data
  // folder before Boot so that the fade module finds it when it is made.
  std::ifstream bundled(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/menu/scr/FadeOutWindow.xui", std::ios::binary);
  std::stringstream layout;
  layout << bundled.rdbuf();
  WriteDataFile("Data/menu/scr/FadeOutWindow.xui", layout.str());
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  auto* fade = dynamic_cast<FadeOutModule*>(g_GameMenuModules.fadeOutModule);
  ASSERT_NE(fade, nullptr);
  // Window 2 is the one used for skipped movies; the fade states and the opacity checked below are
  // read from it.
  FadeOutWindow* window = fade->GetFadeWindow(2);
  ASSERT_NE(window, nullptr);
  auto* movie = dynamic_cast<TestSkipMovie*>(module->CreateObject(&TestSkipMovie::s_RTTI, true, "intro"));

  // A movie that may not be skipped ends at once, without a fade.
  movie->skippable = false;
  // A movie has to be under way before a skip can be asked for, so the two calls come in this
  // order throughout the test.
  module->BeginSkippableMovie(movie);
  module->RequestMovieSkip();
  EXPECT_FALSE(module->IsSkippableMoviePlaying());
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);

  // Factor 20: the movie window covers the picture over 0.5 s, then the
  // movie runs fast with nothing rendered; its actions run once it ends and
  // the picture comes back.
  movie->skippable = true;
  module->BeginSkippableMovie(movie);
  module->RequestMovieSkip();
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kFadingOut);
  EXPECT_FALSE(module->SetTimeSpeedUp(2.0f)) << "no other speed-up while a skip is asked for";
  // After 0.4 s the fade of 0.5 s is still running and the speed is 1. Another 0.2 s makes 0.6 s:
  // the picture is covered and the speed goes to 20.
  Seconds(0.4);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f) << "the skip waits for the end of the fade";
  Seconds(0.2);
  EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 20.0f);
  // The view's effects are off while the movie runs fast behind the covered picture, and they must
  // come on again when it ends.
  EXPECT_FALSE(module->GetViewRenderSwitches().fx);
  // Emptied right before the end of the movie, so the one line expected afterwards shows that the
  // skip actions ran then, and ran once.
  SingleTestLog().clear();
  module->EndSkippableMovie();
  EXPECT_EQ(SingleTestLog(), std::vector<std::string>{"movie: skip actions"});
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 1.0f);
  EXPECT_TRUE(module->GetViewRenderSwitches().fx);
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kFadingIn) << "the picture fades back in";
  // Half of the 0.5 s fade, so the opacity should be near 0.5. The tolerance of 0.05 allows for
  // time moving on in whole frames.
  Seconds(0.25);
  EXPECT_NEAR(window->GetOpacity(), 0.5f, 0.05f);
  Seconds(0.35);
  EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f) << "back over 0.5 s";
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);

  // With the no-fade bit the skip starts at the frame's end and rendering stays on.
  module->SetNoFadeOnSkip(true);
  module->BeginSkippableMovie(movie);
  module->RequestMovieSkip();
  EXPECT_EQ(window->GetFadeState(), FadeOutWindow::kInvisible);
  // There is no fade to wait for, but the speed-up still does not start inside the request: it
  // takes until the end of this frame.
  Frames(1);
  EXPECT_FLOAT_EQ(module->GetTimerSpeedUp(), 20.0f);
  EXPECT_TRUE(module->GetViewRenderSwitches().fx);
}

TEST_F(BrimelModuleSingleTest, ThePlayerStepsOutOfAMovieAndIsToldWhetherItSpeaksTheSubtitle) {
  // Registered before Boot, so that the module accepts this class as its movie class.
  names.names["Movie"] = &TestMovie::s_RTTI;
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  TestPlayerPawn* player = Player(module);
  ASSERT_NE(player, nullptr);
  auto* movie = dynamic_cast<TestMovie*>(module->CreateObject(&TestMovie::s_RTTI, true, "Scene"));
  module->PlayMovie(movie);
  ASSERT_TRUE(module->MovieIsPlaying());
  EXPECT_TRUE(player->hiddenForMovie);

  // The pawn records what it is told about the speaker: 1 when the player speaks the line, 0 when
  // somebody else does, and -1 when there is no line to attribute.
  module->OnShowSubtitle("&LINE&", 4, player);
  EXPECT_EQ(player->subtitleSaidByPlayer, 1);
  module->OnShowSubtitle("&LINE&", 5, movie);
  EXPECT_EQ(player->subtitleSaidByPlayer, 0);
  module->OnHideSubtitle(5);
  EXPECT_EQ(player->subtitleSaidByPlayer, -1);
  // A plain text line has no speaker: the player hears nothing of it.
  module->ShowTextLine("Later that day");
  EXPECT_EQ(player->subtitleSaidByPlayer, -1);

  // Stopping the movie has to undo the hiding, or the player would stay out of the level after the
  // scene.
  module->StopMovie();
  EXPECT_FALSE(player->hiddenForMovie);
}

TEST_F(BrimelModuleSingleTest, MissionSuccessEndsTheLevelAfterItsFadeUnlessItIsTheFinalLevel) {
  const struct {
    bool editor;
    bool finalLevel;
    bool endsAtOnce;
    const char* text;
  } cases[] = {{false, false, false, "&WELL_DONE&"}, {false, true, true, "&WELL_DONE&"}, {true, true, false, ""}};
  // A final level outside the editor stops the timer within the call. In the editor the same level
  // waits for its fade like an ordinary one, and its mission end text is not set.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.editor) + std::to_string(c.finalLevel));
    BrimelModuleSingle* module = Boot(c.finalLevel ? "  bool(\"bFinalLevel\", 1)\n" : "");
    ASSERT_NE(module, nullptr);
    // Switched after Boot, so the level itself is loaded in the ordinary way and only the
    // mission's success sees the editor.
    IGame::SetGameInEditor(c.editor);
    ASSERT_FALSE(module->IsTimerStopped());
    module->OnMissionSuccess("&WELL_DONE&", 2.0f);
    EXPECT_EQ(module->GetMissionEndText(), c.text);
    EXPECT_EQ(module->IsTimerStopped(), c.endsAtOnce);
    // Just past the 2.0 s given to OnMissionSuccess. By then the level must have ended in all
    // three rows, whether at once or after the fade.
    Seconds(2.1);
    EXPECT_TRUE(module->IsTimerStopped()) << "the level has ended";
    IGame::SetGameInEditor(false);
    TearDown();
    SetUp();
  }
}

TEST_F(BrimelModuleSingleTest, AWonLevelLeadingToAContinuationLevelShowsTheFinishedScreenElseReturnsToTheMenu) {
  const struct {
    bool nextLevel;
    bool continuation;
    bool finishedScreen;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  // The finished screen needs both conditions, a next level in the list and the continuation flag.
  // Rows two and three leave out one of them in turn.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nextLevel) + std::to_string(c.continuation));
    names.names["GameModeKelvoSimpleRace"] = &TestKelvoMode::s_RTTI;
    // The next level has to exist as a file, since the init info is given the path of its script
    // further down.
    WriteLevel("Beyond", "");
    BrimelModuleSingle* module = Boot();
    ASSERT_NE(module, nullptr);
    auto* mode = dynamic_cast<TestKelvoMode*>(module->GetCurrentGameMode());
    ASSERT_NE(mode, nullptr);
    mode->result = true;
    auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
    ASSERT_NE(info, nullptr);
    if (c.nextLevel) info->AddLevel("Data/Maps/Beyond/Beyond_StartProp.scr");
    // The init info hands out its level content as const. The cast lets the test set the flag on
    // the very object the module will ask.
    auto* level = const_cast<LevelContent*>(dynamic_cast<const LevelContent*>(info->GetLevelContent()));
    ASSERT_NE(level, nullptr);
    // Added with a bitwise or, so the other flags of the level stay as they were loaded.
    if (c.continuation) level->m_LevelFlags2 |= LevelContent::kContinuationLevel;
    // Checks the decision by itself first; if it is wrong, the test stops here and not at the
    // screens that follow from it.
    ASSERT_EQ(module->LeadsToNextLevel(), c.finishedScreen);

    Menu()->reasons.clear();
    module->OnLevelFinishedHandler();
    Seconds(0.6);
    // Reason 3 stands for the finished screen. The list may be empty in the other rows, so that is
    // tested before the last entry is read.
    EXPECT_EQ(!Menu()->reasons.empty() && Menu()->reasons.back() == 3, c.finishedScreen);
    // Ending the level goes back to the menu only when no finished screen follows.
    module->Activate(true);
    module->LevelEnd();
    // With the screen to come the module stays active; without it, ending the level hands over to
    // the menu and the module goes inactive.
    EXPECT_EQ(module->IsActive(), c.finishedScreen);
    TearDown();
    SetUp();
  }
}

TEST_F(BrimelModuleSingleTest, ALevelEndedWithoutAResultReturnsToTheMainMenuAfterItsFadeThoughTheTimerStopped) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  Menu()->reasons.clear();
  module->LevelEnd();
  // Right after the call the timer stands still but the module is still active. The way back to
  // the menu therefore cannot depend on the level's timer.
  EXPECT_TRUE(module->IsTimerStopped());
  EXPECT_TRUE(module->IsActive());
  // The closing fade takes 1 s, so after 1.1 s the menu has been asked for with reason 0 and the
  // module has let go.
  Seconds(1.1);
  ASSERT_FALSE(Menu()->reasons.empty());
  EXPECT_EQ(Menu()->reasons.back(), 0);
  EXPECT_FALSE(module->IsActive());
}

// With the HUD manager in the level, the end of a mission goes through its
// layers: each way out fades, hides or closes them and goes on when the
// fade is done; a won level back to the menu has the fade module play
// its success fade.
TEST_F(BrimelModuleSingleTest, TheWaysOutOfALevelGoThroughTheHudLayersAndTheFadeModule) {
  // The log is shared by several test objects. Only lines that begin with one of the two prefixes
  // are kept, in their order, so unrelated entries cannot upset the comparisons.
  const auto hudLines = [] {
    std::vector<std::string> lines;
    for (const std::string& line : SingleTestLog()) {
      if (line.rfind("hud: ", 0) == 0 || line.rfind("fade module: ", 0) == 0) lines.push_back(line);
    }
    return lines;
  };
  const auto boot = [&](bool result) {
    names.names["HUDManager"] = &TestHudLayers::s_RTTI;
    names.names["FadeOutModule"] = &TestFadeModule::s_RTTI;
    names.names["GameModeKelvoSimpleRace"] = &TestKelvoMode::s_RTTI;
    BrimelModuleSingle* module = Boot();
    if (auto* mode = module ? dynamic_cast<TestKelvoMode*>(module->GetCurrentGameMode()) : nullptr) {
      mode->result = result;
    }
    // Starting the level may have logged lines and menu reasons of its own; they are dropped so
    // that the test sees just the way out.
    SingleTestLog().clear();
    Menu()->reasons.clear();
    return module;
  };

  BrimelModuleSingle* module = boot(false);
  ASSERT_NE(module, nullptr);
  ASSERT_NE(dynamic_cast<TestFadeModule*>(g_GameMenuModules.fadeOutModule), nullptr);
  // A failure takes away both HUD layers at once, without a fade.
  module->OnMissionFailed("&MF_Late&");
  EXPECT_EQ(hudLines(), (std::vector<std::string>{"hud: hide 0", "hud: hide 1"}));

  SingleTestLog().clear();
  module->OnMissionSuccess("&WELL_DONE&", 2.0f);
  EXPECT_EQ(hudLines(), (std::vector<std::string>{"hud: fade 0 2.00 \"\""}));
  // The fade was asked for with 2.00 s: at 1.9 s the level still runs, and at 2.1 s it has ended.
  Seconds(1.9);
  EXPECT_FALSE(module->IsTimerStopped()) << "the level ends when the fade is done";
  Seconds(0.2);
  EXPECT_TRUE(module->IsTimerStopped());
  // Without a result the level end fades once more, then the menu comes
  // back with the HUD reset.
  EXPECT_EQ(hudLines().back(), "hud: fade 0 1.00 \"\"");
  Seconds(1.1);
  // Checked 1.1 s after the second fade of 1.00 s began. The reset comes when that fade is done
  // and goes together with menu reason 0.
  EXPECT_EQ(hudLines().back(), "hud: reset 0");
  ASSERT_FALSE(Menu()->reasons.empty());
  EXPECT_EQ(Menu()->reasons.back(), 0);

  TearDown();
  SetUp();
  module = boot(true);
  ASSERT_NE(module, nullptr);
  // With a result the order is fixed: layer 1 is hidden, layer 0 closed, then the success fade
  // handed to the fade module. The module goes inactive within the call, with no time passing.
  module->LevelEnd();
  EXPECT_EQ(hudLines(), (std::vector<std::string>{"hud: hide 1", "hud: close 0", "fade module: miss_succ5"}));
  EXPECT_FALSE(module->IsActive());
}

TEST_F(BrimelModuleSingleTest, ThePlayersDeathShowsTheMissionEndScreen) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  // Gives the menu a number for this screen. The same 12 turns up in the log line below, which
  // shows that the module looked the screen up by its file name.
  Menu()->screens["MenuMissionEnd.xui"] = 12;
  module->OnPlayerDied();
  EXPECT_EQ(module->GetLevelState(), BrimelModuleSingle::kStateFadeSceneAfterDeath);
  EXPECT_TRUE(module->IsFading());
  const std::vector<std::string>& log = SingleTestLog();
  // Searched for anywhere in the log, because other lines may come before or after it. Title and
  // comment are joined by a line break.
  EXPECT_NE(std::find(log.begin(), log.end(), "menu: mission end 12 &MissionEnd_FailureTitle&\n&MissionEnd_PlayerDeadComment&"),
            log.end());
  ASSERT_FALSE(Menu()->reasons.empty());
  EXPECT_EQ(Menu()->reasons.back(), -1);
}

TEST_F(BrimelModuleSingleTest, CommonEffectsArePrecachedOnce) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  // The counts are taken after Boot, which has already precached the common effects. The call that
  // follows is thus a repeat and must add nothing.
  const PrecacheCounts first = GetPrecacheCounts();
  EXPECT_GE(first.emitterNames, 7);
  EXPECT_GE(first.particleNames, 7);
  module->PrecacheCommonEffects();
  const PrecacheCounts again = GetPrecacheCounts();
  EXPECT_EQ(again.emitterNames, first.emitterNames);
  EXPECT_EQ(again.particleNames, first.particleNames);
  EXPECT_EQ(again.meshNames, first.meshNames);
}

// The generator's own steps: the index of a removal is bits 17..47 of the
// new state, modulo the queue's length.
std::vector<int> RemovedIndices(uint64_t state, int count, int keep) {
  std::vector<int> removed;
  // Runs once for every explosion over the limit, with the length shrinking as it goes: from 10
  // down to 8 it divides by 10 and then by 9. With 8 queued it does not run at all.
  for (; count > keep; --count) {
    // The state is kept to its lowest 48 bits. The product may overflow 64 bits, but unsigned
    // arithmetic wraps and the low bits stay right.
    state = (state * 0x5DEECE66DULL + 11) & ((1ULL << 48) - 1);
    // The shift by 17 leaves 31 bits of the state, and the remainder is below the current length,
    // so the index is valid for the list at that step.
    removed.push_back(static_cast<int>((state >> 17) % static_cast<uint64_t>(count)));
  }
  return removed;
}

TEST_F(BrimelModuleSingleTest, AtMostTheLimitOfQueuedExplosionsGoOffAndTheGeneratorPicksTheRest) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  // With 10 queued, two have to be dropped; with 8 the limit is just met and all go off.
  for (const int queued : {10, 8}) {
    SCOPED_TRACE(queued);
    std::vector<std::string> expected;
    for (int i = 0; i < queued; ++i) {
      const std::string name = "crate" + std::to_string(i);
      module->QueueDestroyableExplosion(module->CreateObject(&TestDestroyable::s_RTTI, true, name.c_str()));
      expected.push_back("explode " + name);
    }
    const uint64_t state = 0x1234567ULL;
    // Set right before the run, so whatever drew from the generator while the objects were made
    // has no influence on the picks.
    rnd::SetState(state);
    // Erased one at a time and in this order, since each index counts within the list already
    // shortened by the one before. The survivors keep the order in which they were queued.
    for (int index : RemovedIndices(state, queued, 8)) expected.erase(expected.begin() + index);
    SingleTestLog().clear();
    module->RunQueuedExplosions();
    EXPECT_EQ(SingleTestLog(), expected);
    SingleTestLog().clear();
    // A second run must find nothing: the dropped explosions are gone for good and are not kept
    // for a later frame.
    module->RunQueuedExplosions();
    EXPECT_TRUE(SingleTestLog().empty()) << "the queue is empty afterwards";
  }
}

TEST_F(BrimelModuleSingleTest, TheDuelMovesThroughItsStates) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(module->IsNoDuel());
  module->OnDuelTimer();
  EXPECT_TRUE(module->IsNoDuel()) << "no duel: the timer does nothing";
  // A duel may be started without a starter object; the states move on just the same.
  module->StartDuelWith(nullptr);
  EXPECT_EQ(module->GetDuelState(), BrimelModuleSingle::kDuelStarted);
  EXPECT_TRUE(module->IsDuelActive());
  EXPECT_FALSE(module->IsDuelPreparing());
  module->OnDuelFadeOutEnd();
  EXPECT_EQ(module->GetDuelState(), BrimelModuleSingle::kDuelPreparing);
  module->OnDuelTimer();
  EXPECT_EQ(module->GetDuelState(), BrimelModuleSingle::kDuelPreparing) << "a timer call while preparing does nothing";
  // The time has to be set before the fade is started. With 0.5 s the wait of 0.6 s below is
  // enough to reach the ready state.
  module->SetDuelFadeTime(0.5f);
  module->OnDuelPrepareFade();
  Seconds(0.6);
  EXPECT_TRUE(module->IsDuelReady()) << "the fade in ends in the ready state";
  // The same timer call that did nothing before the duel and while preparing now takes it from
  // ready to fired.
  module->OnDuelTimer();
  EXPECT_TRUE(module->IsDuelFired());
  module->StartDuelWith(nullptr);
  EXPECT_TRUE(module->IsDuelFired()) << "no second duel while one is active";
  // Ends the duel from the fired state, and the time left goes back to 0 with it.
  module->EndDuel();
  EXPECT_TRUE(module->IsNoDuel());
  EXPECT_FLOAT_EQ(module->GetDuelTimeLeft(), 0.0f);
}

TEST_F(BrimelModuleSingleTest, TheLassoTargetChangesAtMostOnceInTwoSeconds) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  IGSObject* first = module->CreateObject(&TestDestroyable::s_RTTI, true, "first");
  IGSObject* second = module->CreateObject(&TestDestroyable::s_RTTI, true, "second");
  module->SetLassoTarget(first);
  EXPECT_EQ(module->GetLassoTarget(), nullptr) << "the first change only starts the clock";
  // A little over the 2 s, so the second try with the same object is accepted.
  Seconds(2.1);
  module->SetLassoTarget(first);
  EXPECT_EQ(module->GetLassoTarget(), first);
  // One second after the accepted change, so a different target is still refused and the first one
  // stays.
  Seconds(1.0);
  module->SetLassoTarget(second);
  EXPECT_EQ(module->GetLassoTarget(), first) << "a second change within 2 s is ignored";
  module->SetLassoTarget(nullptr);
  EXPECT_EQ(module->GetLassoTarget(), nullptr) << "letting go is always allowed";
  // Waits out the full 2 s after letting go, so the next target is accepted whether or not letting
  // go restarted the clock.
  Seconds(2.1);
  module->SetLassoTarget(second);
  EXPECT_EQ(module->GetLassoTarget(), second);
}

TEST_F(BrimelModuleSingleTest, HealthPercentIsClampedAndMinusOneWithoutHealth) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  // 150 of 100 would be 150 percent and is cut to 100; 50 of 200 gives 25. Health of 0 or below
  // gives -1 and not 0, so a caller can tell the dead from the badly hurt.
  const struct {
    float health, maxHealth, percent;
  } cases[] = {{150.0f, 100.0f, 100.0f}, {50.0f, 200.0f, 25.0f}, {0.0f, 100.0f, -1.0f}, {-5.0f, 100.0f, -1.0f}};
  for (const auto& c : cases) {
    auto* ai = dynamic_cast<TestHumanAI*>(module->CreateObject(&TestHumanAI::s_RTTI, true, nullptr));
    ai->health = c.health;
    ai->maxHealth = c.maxHealth;
    EXPECT_FLOAT_EQ(BrimelModuleSingle::GetHealthPercent(ai), c.percent) << c.health << "/" << c.maxHealth;
  }
  // Null is a valid argument and gets the same -1 as an AI without health.
  EXPECT_FLOAT_EQ(BrimelModuleSingle::GetHealthPercent(nullptr), -1.0f);
}

TEST_F(BrimelModuleSingleTest, AnAimedHumanAIStaysAimedForItsHoldTime) {
  BrimelModuleSingle* module = Boot();
  ASSERT_NE(module, nullptr);
  IGSObject* ai = module->CreateObject(&TestHumanAI::s_RTTI, true, "ai");
  IGSObject* crate = module->CreateObject(&TestDestroyable::s_RTTI, true, "crate");
  // Asked before the AI is added: an object has to be in the module's list to count as aimed at,
  // even when the crosshair is on it.
  EXPECT_EQ(module->GetAimedHumanAI(ai), nullptr) << "an empty list aims at nobody";
  module->AddHumanAI(ai);
  // Added twice on purpose: the second call is ignored, so the count stays at 1.
  module->AddHumanAI(ai);
  EXPECT_EQ(module->GetHumanAICount(), 1);
  EXPECT_EQ(module->GetAimedHumanAI(ai), ai);
  Seconds(0.5);
  EXPECT_EQ(module->GetAimedHumanAI(crate), ai) << "the crosshair left it 0.5 s ago";
  // One second after the crosshair left, the hold is over. The question asked halfway did not
  // extend it, or the AI would still be aimed at now.
  Seconds(0.5);
  EXPECT_EQ(module->GetAimedHumanAI(crate), nullptr);
}

TEST_F(BrimelModuleSingleTest, BindersWrapOnlyObjectsThatDoNotAimThemselvesAndAnswerFromTheMesh) {
  WriteSingleLevel("Solo", "BrimelModuleSingle");
  BrimelModuleSingle* module = BootSingle("Solo");
  ASSERT_NE(module, nullptr);
  auto* cube = dynamic_cast<ControlObject*>(module->CreateObject(&ControlObject::s_RTTI, true, "cube"));
  // A cube with sides of 100, centred on its own origin. Its full diagonal is 100 times the square
  // root of 3, or 173.205, the near size expected below.
  cube->SetBoxExtents(vec3(-50, -50, -50), vec3(50, 50, 50));
  cube->SetWorldPosition(vec3(10, 20, 30));
  IGSObject* aimable = module->CreateObject(&TestAimable::s_RTTI, true, "aimable");
  // Three candidates are handed in and one binder comes out: null is skipped, and the aimable
  // object needs no wrapper because it answers for itself.
  module->AddAutoAimingCandidate(nullptr);
  module->AddAutoAimingCandidate(cube);
  module->AddAutoAimingCandidate(aimable);
  // Old binders are deleted before new ones are made, so the list holds one binder per wrapped
  // object and nothing left over from the start of the level.
  module->DeleteAutoAimingBinders();
  module->CreateAutoAimingBinders();
  ASSERT_EQ(module->GetOwnedAutoAimingBinders().size(), 1u);
  const BrimelModuleSingle::AutoAimingBinder* binder = module->GetOwnedAutoAimingBinders()[0];
  EXPECT_EQ(binder->GetAimObject(), cube);
  EXPECT_NEAR(binder->GetAimSizeNear(), 173.205f, 1e-3f);
  // The far size here is the near one plus 50. The second pair of sizes shares the near value but
  // ends slightly lower, at 222.474.
  EXPECT_NEAR(binder->GetAimSizeFar(), 223.205f, 1e-3f);
  EXPECT_NEAR(binder->GetAimSizeNear2(), 173.205f, 1e-3f);
  EXPECT_NEAR(binder->GetAimSizeFar2(), 222.474f, 1e-3f);
  // The box is symmetric about the cube's origin, so its centre in the world is the position set
  // above.
  EXPECT_EQ(binder->GetAimPoint(), vec3(10, 20, 30));
  EXPECT_TRUE(binder->IsAimable());
  ASSERT_EQ(module->GetAutoAimingBinders().size(), 1u) << "the level module keeps it once";
  // The binder asks its object at the time of the call. Once the cube is inactive the strict test
  // fails, though the binder itself still exists.
  cube->DeactivateOnModule();
  EXPECT_FALSE(binder->IsAimableStrict());
}

}  // namespace
}  // namespace kelvo_test
