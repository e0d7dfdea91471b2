// The bundled Meadow level started from the menu: the race game's
// single-player module makes the simple race, which answers the module's
// questions (the in-game menu, the result, the player's vehicle) and runs
// from its preparation to its results; a restart brings back the grid, and a
// quick load the race as it was when saved.

#include <gtest/gtest.h>

#include <vector>

#include "SingleModuleFixture.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/input_capture.h"
#include "platform/filesystem/crash_log.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/Modules/KelvoModuleSingle.h"
#include "race/Telemetry/Instrumentation.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"
#include "tests/race/GameModes/RaceModeFixture.h"

namespace kelvo_test {
namespace {

constexpr float kLap = 100000.0f;

// The player's racer goes into saves with its level, as the race's quad does.
class TestSavedRacer : public TestRacer {
 public:
  static CRTTIGameScript<TestSavedRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override {
    TestRacer::OnCreate();
    SetMarks(SaveMarks::kSaveable);
  }
};
CRTTIGameScript<TestSavedRacer> TestSavedRacer::s_RTTI("TestSavedRacer", 0x7E10F1, &NoRTTIFields, &TestRacer::s_RTTI);

class KelvoModuleSingleRaceRunTest : public SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    RaceTestLog().clear();
    source.race.loops = 3;
    source.race.opponents = 3;
    SetModuleRaceSource(&source);
    ServeRaceNeighbours(names);
    names.names["RaceCarQuad"] = &TestSavedRacer::s_RTTI;
  }
  void TearDown() override {
    SetModuleRaceSource(nullptr);
    SingleModuleFixture::TearDown();
  }

  KelvoModuleSingle* BootMeadow() {
    CopyBundledData();
    return dynamic_cast<KelvoModuleSingle*>(BootSingle("Meadow"));
  }
  static GameModeKelvoSimpleRace* Race() { return dynamic_cast<GameModeKelvoSimpleRace*>(CurrentRaceMode()); }
  static TestRacer* Racer(IRaceModeRacer* racer) { return dynamic_cast<TestRacer*>(racer); }
  static TestRacer* Local() { return Race() ? Racer(Race()->GetLocalRacer()) : nullptr; }

  // The player's laps take 30 s, each AI's a few seconds more.
  static void SetSpeeds(GameModeKelvo* mode) {
    for (IRaceModeRacer* each : mode->GetRacers()) {
      TestRacer* racer = Racer(each);
      racer->speed = racer->ai ? kLap / (32.0f + 2.0f * static_cast<float>(racer->aiIndex)) : kLap / 30.0f;
    }
  }
  // What the level script does once the game prepared the race as the level
  // loaded: the preparation's end, countdown, the start once the final
  // countdown runs.
  void StartRace(GameModeKelvo* mode) {
    EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing) << "the race was never prepared";
    mode->NotifyOnPreparingEnd();
    for (int i = 0; i < 120 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
    mode->StartRace();
  }
  void RunToResults(GameModeKelvo* mode) {
    for (int i = 0; i < 60 * 200 && !mode->IsRaceFinished(); ++i) Frames(1);
  }
  // The save permission comes from the player's controller.
  void AddPlayer(KelvoModuleSingle* module) {
    auto* player = dynamic_cast<TestPlayerPawn*>(module->CreateObject(&TestPlayerPawn::s_RTTI, true, "Player"));
    module->TellGameModeObject(player);
  }
  void EndReload() {
    Frames(1);
    FinishFade();
    Frames(1);
  }

  TestFullRaceSource source;
};

TEST_F(KelvoModuleSingleRaceRunTest, TheRaceRunsInTheModuleFromItsPreparationToItsResults) {
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr);
  GameModeKelvoSimpleRace* mode = Race();
  ASSERT_NE(mode, nullptr) << "Meadow's module makes the simple race";
  EXPECT_EQ(module->GetCurrentGameMode(), mode);
  ASSERT_EQ(mode->GetRacerCount(), 4) << "the player and three AI racers on Meadow's grid";
  TestRacer* player = Local();
  ASSERT_NE(player, nullptr);

  // The module reports the local racer as the player, for sensors and the game.
  EXPECT_EQ(module->GetPlayerVehicleObject(), player);
  EXPECT_EQ(module->GetPlayerPosition(), player->GetWorldPosition());
  EXPECT_GT(module->GetPlayerPosition().x, 40.0f) << "the player starts on spawner 9";
  player->SetWorldPosition(vec3(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(module->GetPlayerPosition(), vec3(3.0f, 4.0f, 5.0f));

  SetSpeeds(mode);
  StartRace(mode);
  EXPECT_EQ(mode->GetRaceState(), race_mode::kRunning);
  EXPECT_FALSE(module->HasGameModeResult());
  RunToResults(mode);
  ASSERT_TRUE(mode->IsRaceFinished());
  EXPECT_TRUE(module->HasGameModeResult()) << "the finished race is the level's result";
  EXPECT_FALSE(module->IsGameplayBlocked());
  EXPECT_NEAR(player->finishTime, 90.0f, 0.1f);
  EXPECT_EQ(player->GetPlace(), 0);
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    if (Racer(racer)->ai) {
      EXPECT_EQ(racer->GetPlace(), Racer(racer)->aiIndex + 1);
    }
  }

  // A level outcome pauses the race: game play is blocked until a load clears it.
  mode->FailLevel(0, 0.0f);
  EXPECT_TRUE(module->IsGameplayBlocked());
  module->ClearGameModeEndState();
  EXPECT_FALSE(module->IsGameplayBlocked());

  // The race lets the in-game menu open: the level breaks to the menu.
  module->HandleInputAction(17, 1.0f);
  Frames(1);
  EXPECT_EQ(module->GetMenuReason(), 1);
  EXPECT_FALSE(module->IsActive());
}

TEST_F(KelvoModuleSingleRaceRunTest, TheModulesFramesCarryTheGameFromItsPreIntervalIntoTheGame) {
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr);
  GameModeKelvoSimpleRace* mode = Race();
  ASSERT_NE(mode, nullptr);
  // Frames alone: nothing but the module's own frame moves the game on.
  ASSERT_EQ(mode->m_State, game_mode::kPre) << "the loading frames stay inside the pre-game interval";
  const double start = module->GetLevelTime();
  while (module->GetLevelTime() - start < 0.5 * mode->m_GamePreInterval) Frames(1);
  EXPECT_EQ(mode->m_State, game_mode::kPre);
  while (module->GetLevelTime() - start < mode->m_GamePreInterval + 0.1) Frames(1);
  EXPECT_EQ(mode->m_State, game_mode::kInProgress);
  EXPECT_GT(mode->m_GameStartTime, 0.0f);
  // Both times go to the host each frame.
  EXPECT_DOUBLE_EQ(engine::Profiler().GetPublishedValue("GameMode::LevelTime"), module->GetLevelTime());
  EXPECT_DOUBLE_EQ(engine::Profiler().GetPublishedValue("GameMode::GameTime"), module->GetTime());
  // While the platform's screens hold the game, the flow stands still.
  mode->m_State = game_mode::kPost;
  engine::Network().Host().SetGameRunning(false);
  Seconds(2.0 * mode->m_GamePostInterval);
  EXPECT_EQ(mode->m_State, game_mode::kPost);
  engine::Network().Host().SetGameRunning(true);
  Seconds(mode->m_GamePostInterval + 0.5);
  EXPECT_EQ(mode->m_State, game_mode::kFinished);
}

TEST_F(KelvoModuleSingleRaceRunTest, EachLoadOfMeadowGathersItsResourcesOnceWithItsRandomSkins) {
  fs::crashlog::Capture log;
  CopyBundledData();
  WriteDataFile("SelectionRandomSkin.scr",
                "!Level(s)\n!Mesh(s)\n!Skin(s)\nLevel(\"meadow\") {\n  Mesh(\"atv_default_shadow.msh\") {\n"
                "    Skin(\"mud\")\n  }\n}\n");
  KelvoModuleSingle* module = dynamic_cast<KelvoModuleSingle*>(BootSingle("Meadow"));
  ASSERT_NE(module, nullptr);
  const auto starts = [&] {
    const std::string& text = log.text();
    int count = 0;
    for (size_t at = text.find("RandomSkinResources START"); at != std::string::npos;
         at = text.find("RandomSkinResources START", at + 1)) {
      ++count;
    }
    return count;
  };
  EXPECT_EQ(starts(), 1);
  EXPECT_EQ(engine::LevelServices().levelPrecaches, 1);
  const std::vector<std::string>& list = engine::LevelServices().lastPrecacheResources;
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "atv_default_shadow.msh;skins=default,mud");
  for (const char* name : {"Mission_Objective.wav", "power_bell.wav", "sky_f.dds"}) {
    EXPECT_EQ(std::count(list.begin(), list.end(), name), 1) << name;
  }
  EXPECT_NE(log.text().find("NEW MESH-SKIN DEF: atv_default_shadow.msh;skins=default,mud\n"), std::string::npos);
  // Neither frames nor a restart from the level-start memory (the level is
  // not read again) gather anything more.
  Seconds(2.0);
  module->RestartLevelFromStart();
  EndReload();
  EXPECT_EQ(engine::LevelServices().levelPrecaches, 1);
  EXPECT_EQ(starts(), 1);
}

TEST_F(KelvoModuleSingleRaceRunTest, TheModulesFramesMeasureFrameRatesOnceTelemetryAsksAndTheScriptStopsIt) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr);
  // Loaded but switched off: nothing is measured.
  Frames(3);
  EXPECT_FALSE(module->IsInstrumentationActive());
  EXPECT_EQ(g_pInstrumentation, nullptr);
  g_DeveloperOptions.VardexSpyEnable = true;
  Frames(1);
  EXPECT_TRUE(module->IsInstrumentationActive());
  EXPECT_NE(dynamic_cast<InstrumentationFPSManual*>(g_pInstrumentation), nullptr) << "the player's view is measured";
  EXPECT_FALSE(module->IsInstrumentationRecording());
  // The manual measurement reports once a second from the module's frames.
  collector.sent.clear();
  Seconds(2.5);
  const std::vector<int32_t> sent = collector.Types();
  EXPECT_GE(std::count(sent.begin(), sent.end(), VardexSpy::kEventPerformance), 2);
  // What the game's debug key and session telemetry see.
  auto* instrumented = dynamic_cast<IKelvoInstrumentedModule*>(static_cast<ILevel*>(module));
  ASSERT_NE(instrumented, nullptr);
  EXPECT_TRUE(instrumented->IsInstrumentationRunning());
  ASSERT_TRUE(instrumented->CreateInstrumentation(true));
  EXPECT_NE(dynamic_cast<InstrumentationFPS*>(g_pInstrumentation), nullptr);
  EXPECT_TRUE(instrumented->GetInstrumentationMode());
  EXPECT_TRUE(module->IsInstrumentationRecording());
  // Levels stop it by the script method; the next frame asks telemetry again.
  module->FindMethod("StopInstrumentation")->Invoke(module);
  EXPECT_EQ(g_pInstrumentation, nullptr);
  EXPECT_FALSE(module->IsInstrumentationActive());
  g_DeveloperOptions.VardexSpyEnable = false;
  Frames(2);
  EXPECT_EQ(g_pInstrumentation, nullptr);
  VardexSpy::SetDataCollector(nullptr);
}

TEST_F(KelvoModuleSingleRaceRunTest, ARestartPointOfTheModuleWinsOverThePlayerStateALevelLoads) {
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(g_pLevelStartMemoryState, static_cast<ILevelStartMemoryState*>(module));
  LevelContent description;
  description.m_LevelFlags1 |= LevelContent::kLoadPlayerState;
  SgMemory* start = module->GetStartSaveMemory();
  ASSERT_NE(start, nullptr);
  ASSERT_FALSE(start->IsEmpty()) << "the level start was kept in memory";
  EXPECT_FALSE(description.ShouldLoadPlayerState());
  start->Free();
  EXPECT_TRUE(description.ShouldLoadPlayerState());
  engine::UnloadLevel(module);
  EXPECT_EQ(g_pLevelStartMemoryState, nullptr);
  EXPECT_TRUE(description.ShouldLoadPlayerState());
}

TEST_F(KelvoModuleSingleRaceRunTest, AQuickLoadBringsBackTheRaceAsSavedAndARestartTheGrid) {
  KelvoModuleSingle* module = BootMeadow();
  ASSERT_NE(module, nullptr);
  ASSERT_NE(Race(), nullptr);
  const vec3 grid = module->GetPlayerPosition();
  AddPlayer(module);
  SetSpeeds(Race());
  StartRace(Race());
  Seconds(20.0);
  // Mid-race the player has left the grid; the quick save keeps it there.
  Local()->SetWorldPosition(vec3(0.0f, 0.0f, 120.0f));
  module->HandleInputAction(37, 1.0f);
  Frames(1);
  ASSERT_EQ(module->GetQuickRequest(), 0);
  const double savedAt = module->GetLevelTime();
  const float raceTimeAtSave = Race()->GetRaceTime();

  // Quick load: the state the player saved mid-race, the race going on from
  // where it was.
  Local()->SetWorldPosition(vec3(0.0f, 0.0f, 200.0f));
  Seconds(1.0);
  module->HandleInputAction(36, 1.0f);
  Frames(1);
  EndReload();
  ASSERT_EQ(Single(), module) << "the level is loaded again in place";
  ASSERT_NE(Race(), nullptr);
  EXPECT_EQ(module->GetCurrentGameMode(), Race()) << "the module speaks to the loaded race";
  EXPECT_EQ(module->GetObjectsOfClass(&GameModeKelvo::s_RTTI).size(), 1u) << "the load's copy is gone";
  EXPECT_EQ(Race()->GetRacerCount(), 4);
  EXPECT_EQ(Race()->GetRaceState(), race_mode::kRunning);
  EXPECT_NEAR(Race()->GetRaceTime(), raceTimeAtSave, 0.1f);
  EXPECT_EQ(module->GetPlayerVehicleObject(), Local());
  EXPECT_EQ(module->GetPlayerPosition(), vec3(0.0f, 0.0f, 120.0f));
  EXPECT_NEAR(module->GetLevelTime(), savedAt, 0.1);
  for (IRaceModeRacer* racer : Race()->GetRacers()) EXPECT_GE(Racer(racer)->afterLoads, 1);

  // The loaded race runs on to its results inside the module.
  SetSpeeds(Race());
  RunToResults(Race());
  EXPECT_TRUE(Race()->IsRaceFinished());
  EXPECT_TRUE(module->HasGameModeResult());

  // Restart: the level start, with the player back on the grid.
  module->RestartLevelFromStart();
  EndReload();
  ASSERT_EQ(Single(), module);
  ASSERT_NE(Race(), nullptr);
  EXPECT_EQ(module->GetCurrentGameMode(), Race());
  // Back at the level's start: prepared again, and Meadow's script may
  // already have begun its countdown, but the race has not run.
  EXPECT_GE(Race()->GetRaceState(), race_mode::kPreparing);
  EXPECT_LT(Race()->GetRaceState(), race_mode::kRunning);
  EXPECT_FALSE(module->HasGameModeResult());
  EXPECT_EQ(module->GetPlayerPosition(), grid);
  EXPECT_LT(module->GetLevelTime(), 1.0);
}

TEST_F(KelvoModuleSingleRaceRunTest, ARecordedRunCapturesInputAndSoundFromTheLevelsStart) {
  const struct {
    const char* switches;
    engine::capture::Mode mode;
    bool sound;
  } cases[] = {{"-level", engine::capture::Mode::kNone, false},
               {"-record", engine::capture::Mode::kRecording, false},
               {"-recsound -record", engine::capture::Mode::kRecording, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches);
    levelSwitch = c.switches;
    ASSERT_NE(BootMeadow(), nullptr);
    const engine::capture::CaptureState& capture = engine::capture::Capture();
    EXPECT_EQ(capture.mode, c.mode);
    EXPECT_EQ(capture.soundRecording, c.sound);
    if (c.mode == engine::capture::Mode::kRecording) {
      EXPECT_EQ(capture.levelName, "Data/Maps/Meadow/Meadow_StartProp.scr") << "the file names its level";
      const int before = capture.frames;
      Frames(3);
      EXPECT_EQ(capture.frames, before + 3) << "every frame of the level is recorded";
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace kelvo_test
