// "Save game" during a race on the bundled Oval and "load game" from the menu
// into the level loaded afresh, as the player does it: the real quads, the
// game's own race and the level's own script, no menu (as the program runs).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/engine/services/tools.h"
#include "race/Game/RaceResultsReport.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class RaceSaveLoadGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    names.names.erase("KelvoMenu");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  static GameModeKelvo* Mode() { return CurrentRaceMode(); }
  void RunSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < frames; ++i) Frames(1);
  }
  void Save(const char* name) {
    auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
    ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), name, nullptr, description, L"", nullptr),
              SgResult::kOk);
  }
  // From the main menu: the race left, then the save's level loaded afresh.
  void LoadFromMenu(const char* name) {
    g_pBrimelGame->DestroyActiveGameModule(false);
    Frames(1);
    BrimelGame::LoadLevel(name, nullptr);
    Frames(1);
    RunThroughLoadingScreen();
  }
  static std::vector<int> Laps() {
    std::vector<int> laps;
    for (IRaceModeRacer* racer : Mode()->GetRacers()) laps.push_back(Mode()->GetRacerLapCount(racer));
    return laps;
  }
  static int RaceModesInLevel() {
    return static_cast<int>(Module()->GetObjectsOfClass(&GameModeKelvo::s_RTTI).size());
  }
  // The race run on to its end: the results table, and each racer's place
  // and finish time to the bit.
  struct Outcome {
    std::string table;
    std::vector<std::pair<int, float>> racers;
    bool operator==(const Outcome&) const = default;
  };
  Outcome RunToTheEnd() {
    for (int i = 0; i < 20000 && !Mode()->IsRaceFinished(); ++i) Frames(1);
    EXPECT_TRUE(Mode()->IsRaceFinished());
    Outcome outcome{race_results::FormatResults(*Mode()), {}};
    for (IRaceModeRacer* racer : Mode()->GetRacers()) outcome.racers.emplace_back(racer->GetPlace(), racer->GetFinishTime());
    return outcome;
  }
  // The name the engine keeps of an object made to claim more bytes than
  // its record has: the last record that holds a game object (read after
  // every other one), down its nested class chunks to the innermost,
  // GameObject's 117, past the owner reference, to the name's length.
  static bool DamageNameOfLastRecord(SgMemory& image) {
    std::vector<uint8_t>& bytes = image.bytes;
    const auto u32 = [&bytes](size_t at) {
      return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
             static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    constexpr auto kChunk = static_cast<uint8_t>(ESGValue::Chunk);
    const auto isChunk = [&](size_t at) { return at + 9 <= bytes.size() && bytes[at] == kChunk; };
    std::vector<size_t> records;
    for (size_t at = 2 + 5 + 5; isChunk(at); at += 9 + u32(at + 5)) {  // past flag, magic, version
      if (u32(at + 1) == static_cast<uint32_t>(SgChunk::kObjectRecord)) records.push_back(at);
    }
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
      size_t at = *record + 9 + 5;  // past the record's id
      while (isChunk(at) && u32(at + 1) != 117) at += 9;
      if (!isChunk(at)) continue;
      at += 9;
      at += 2 + (bytes[at + 1] != 0 ? 10 : 5);
      if (at + 5 > bytes.size() || bytes[at] != static_cast<uint8_t>(ESGValue::String)) continue;
      bytes[at + 4] = 0x7f;
      return true;
    }
    return false;
  }
  // Every computer racer finished, with a time past `after`.
  static void ExpectTheFieldFinished(float after) {
    for (IRaceModeRacer* racer : Mode()->GetRacers()) {
      if (Mode()->IsPlayerVehicle(racer)) continue;
      EXPECT_TRUE(racer->HasFinished());
      EXPECT_GT(racer->GetFinishTime(), after);
    }
  }
};

TEST_F(RaceSaveLoadGameTest, ARaceSavedUnderWayGoesOnFromItsClockAndLapsInTheLevelLoadedAgain) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  ASSERT_TRUE(Mode()->IsRacing());
  RunSeconds(15.0f);
  Save("midrace");
  const float savedTime = Mode()->GetRaceTime();
  const std::vector<int> savedLaps = Laps();
  ASSERT_GT(savedLaps.size(), 2u);

  const uint64_t streamAtSave = rnd::GetState();
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("midrace", nullptr);
  Frames(1);
  ASSERT_NE(Mode(), nullptr);
  // Loading the level afresh drew from the game's stream; the load puts it
  // back where the saved game stood.
  EXPECT_EQ(rnd::GetState(), streamAtSave);
  RunThroughLoadingScreen();
  Frames(1);
  EXPECT_FALSE(BrimelGame::GetLevelLoadState().lastLoadFailed);
  EXPECT_EQ(RaceModesInLevel(), 1) << "the load left no second race mode behind";
  EXPECT_EQ(Mode()->GetRaceState(), race_mode::kRunning);
  EXPECT_NEAR(Mode()->GetRaceTime(), savedTime, 0.1f);
  EXPECT_EQ(Laps(), savedLaps);
  RunRace(Mode(), 200.0f);
  EXPECT_TRUE(Mode()->IsRaceFinished());
  ExpectTheFieldFinished(savedTime);
}

// The save carries everything the race goes on from: the bodies to the bit,
// what cars, wheels and AI carry between steps, the clocks, the pending calls
// and the generators, so the loaded race is the saved one, not a near copy.
TEST_F(RaceSaveLoadGameTest, ARaceLoadedUnderWayFinishesAsTheRaceThatWasNeverSaved) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  RunSeconds(15.0f);
  Save("midrace");
  const Outcome unsaved = RunToTheEnd();
  ASSERT_EQ(unsaved.racers.size(), 9u);

  LoadFromMenu("midrace");
  ASSERT_NE(Mode(), nullptr);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kRunning);
  const Outcome loaded = RunToTheEnd();
  EXPECT_EQ(loaded.table, unsaved.table);
  EXPECT_EQ(loaded.racers, unsaved.racers);
}

// One damaged record in a quick-load: the engine's own part of one object
// (its name) claims more bytes than its record holds. The level must not be
// left half-restored: it goes back to how it stood before the load, not to
// the damaged save's moment, and the race goes on to its finish.
TEST_F(RaceSaveLoadGameTest, AQuickLoadWithOneDamagedRecordFailsAndLeavesTheRaceAsItStood) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  RunSeconds(5.0f);
  SgMemory damaged;
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &damaged, description, L"", nullptr), SgResult::kOk);
  ASSERT_TRUE(DamageNameOfLastRecord(damaged));

  RunSeconds(10.0f);
  const float raceTime = Mode()->GetRaceTime();
  struct Standing {
    std::wstring name;
    float progress;
    vec3 position;
  };
  const auto standings = [] {
    std::vector<Standing> all;
    for (IRaceModeRacer* racer : Mode()->GetRacers()) {
      IControlObject* body = racer->GetRacerBody();
      all.push_back({racer->GetRacerName(), Mode()->GetRacerProgress(racer),
                     body ? body->GetWorldPosition() : vec3()});
    }
    return all;
  };
  const std::vector<Standing> before = standings();
  ASSERT_EQ(before.size(), 9u);
  // In the level played on, as the game's quick-load restores into it.
  EXPECT_EQ(SgController::GetInstance().LoadGame("", &damaged, Module(), false, true), SgResult::kBrokenChunks);
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(RaceModesInLevel(), 1);
  EXPECT_FLOAT_EQ(Mode()->GetRaceTime(), raceTime);
  const std::vector<Standing> after = standings();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(i));
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_FLOAT_EQ(after[i].progress, before[i].progress);
    EXPECT_NEAR(after[i].position.x, before[i].position.x, 0.01f);
    EXPECT_NEAR(after[i].position.z, before[i].position.z, 0.01f);
  }
  RunRace(Mode(), 200.0f);
  EXPECT_TRUE(Mode()->IsRaceFinished());
  ExpectTheFieldFinished(raceTime);
}

// The results table's respawns go with the save: a racer put back before it
// keeps its count in the race loaded again.
TEST_F(RaceSaveLoadGameTest, TheRespawnsCountedBeforeTheSaveStayWithTheLoadedRace) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  RunSeconds(3.0f);
  IRaceModeRacer* putBack = Mode()->GetRacerInAddOrder(3);
  ASSERT_NE(putBack, nullptr);
  putBack->Respawn(race_mode::kRespawnOutOfTrack, false, false);
  for (int i = 0; i < 500 && putBack->GetRespawnCount() == 0; ++i) Frames(1);
  ASSERT_EQ(putBack->GetRespawnCount(), 1);
  std::map<std::wstring, int> saved;
  for (IRaceModeRacer* racer : Mode()->GetRacers()) saved[racer->GetRacerName()] = racer->GetRespawnCount();
  Save("respawned");

  LoadFromMenu("respawned");
  ASSERT_NE(Mode(), nullptr);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kRunning);
  std::map<std::wstring, int> loaded;
  for (IRaceModeRacer* racer : Mode()->GetRacers()) loaded[racer->GetRacerName()] = racer->GetRespawnCount();
  EXPECT_EQ(loaded, saved);
}

// The countdown goes on where it was saved: the load's end does not prepare
// the race a second time (its racers put back on the grid), and the level's
// start, saved halfway, still takes it on to the race.
TEST_F(RaceSaveLoadGameTest, ARaceSavedInItsCountdownGoesOnCountingDownAndOneSavedFinishedStaysFinished) {
  ASSERT_NE(BootGameOval(1), nullptr);
  for (int i = 0; i < 600 && Mode()->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kFinalCountdown);
  Save("countdown");
  {
    fs::crashlog::Capture log;
    LoadFromMenu("countdown");
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(Mode()->GetRaceState(), race_mode::kFinalCountdown) << "the load's end left the countdown alone";
    EXPECT_FLOAT_EQ(Mode()->GetRaceTime(), 0.0f);
    // The level script's start, saved halfway, carries it on to the race.
    RunToStart(Mode());
    ASSERT_TRUE(Mode()->IsRacing());
    std::vector<std::string> states;
    for (const std::string& line : log.lines()) {
      if (line.rfind("Race state ", 0) == 0) states.push_back(line.substr(0, line.find(" at ")));
    }
    EXPECT_EQ(states, std::vector<std::string>{"Race state FINAL COUNTDOWN -> RUNNING"});
  }
  RunRace(Mode(), 200.0f);
  for (int i = 0; i < 6000 && !Mode()->IsRaceFinished(); ++i) Frames(1);
  ASSERT_TRUE(Mode()->IsRaceFinished());
  ExpectTheFieldFinished(0.0f);
  const std::string results = race_results::FormatResults(*Mode());

  Save("finished");
  LoadFromMenu("finished");
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(Mode()->GetRaceState(), race_mode::kFinished);
  EXPECT_EQ(race_results::FormatResults(*Mode()), results);
  Frames(50);
  EXPECT_EQ(race_results::FormatResults(*Mode()), results) << "nothing races on after the finish";
}

// Saved while the Oval's intro film stands the game still, the race loaded
// afresh stands still behind its loading screen, film and all, then stands
// still again for the rest of the film, and only then counts down and races.
TEST_F(RaceSaveLoadGameTest, ARaceSavedDuringTheIntroFilmStandsStillAgainUntilTheFilmEnds) {
  ASSERT_NE(BootGameOval(1), nullptr);
  for (int i = 0; i < 600 && !engine::FrameLoop().IsLogicHeld(); ++i) Frames(1);
  ASSERT_TRUE(engine::FrameLoop().IsLogicHeld()) << "the intro film stops the game";
  Frames(50);
  const double levelClock = Module()->GetLevelTime();
  Save("intro");
  const int unsavedRest = RunThroughIntroFilm();
  ASSERT_GT(unsavedRest, 50);
  const Outcome unsaved = RunToTheEnd();

  LoadFromMenu("intro");
  ASSERT_NE(Mode(), nullptr);
  EXPECT_TRUE(engine::FrameLoop().IsLogicHeld()) << "the loaded film holds the game again";
  EXPECT_TRUE(engine::FrameLoop().IsHoldInForce()) << "once the loading screen has let the level run";
  EXPECT_EQ(Module()->GetLevelTime(), levelClock);
  EXPECT_LT(Mode()->GetRaceState(), race_mode::kFinalCountdown);
  const double clock = engine::Tools().GetTime();
  const int loadedRest = RunThroughIntroFilm();
  EXPECT_EQ(loadedRest, unsavedRest) << "the film goes on for all that was left of it, none of it behind the screen";
  EXPECT_EQ(engine::Tools().GetTime(), clock) << "and the clock stood through it";
  EXPECT_EQ(Module()->GetLevelTime(), levelClock);
  EXPECT_FALSE(engine::FrameLoop().IsLogicHeld());
  const Outcome loaded = RunToTheEnd();
  EXPECT_EQ(loaded.table, unsaved.table);
  EXPECT_EQ(loaded.racers, unsaved.racers);
}

// A quad saved with its burn under way comes back cold, and the level's
// effects start over where the loaded racers stand.
TEST_F(RaceSaveLoadGameTest, AQuadSavedBurningIsLoadedColdAndTheEffectsStartOver) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  RunSeconds(2.0f);
  auto* burning = dynamic_cast<Actor*>(Mode()->GetRacers().front());
  ASSERT_NE(burning, nullptr);
  const std::wstring name = Mode()->GetRacers().front()->GetRacerName();
  burning->InitBurnAmount(40.0f);
  Save("burning");

  LoadFromMenu("burning");
  ASSERT_NE(Mode(), nullptr);
  Actor* loaded = nullptr;
  for (IRaceModeRacer* racer : Mode()->GetRacers()) {
    if (racer->GetRacerName() == name) loaded = dynamic_cast<Actor*>(racer);
  }
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetBurnRemaining(), -1.0f);
  EXPECT_EQ(loaded->GetBurnTotal(), -1.0f);
  EXPECT_GE(engine::FXManager().GetRefreshCount(), static_cast<int>(Mode()->GetRacers().size()));
}

}  // namespace
}  // namespace ai_test

namespace ai_test {
namespace {

// A save of the write directory, started from the command line of a new
// game ("-load NAME"), as the player quits and comes back.
class RaceLoadSwitchGameTest : public RaceSaveLoadGameTest {
 protected:
  static std::vector<uint8_t> ReadSave(const std::string& name) {
    fs::file in;
    if (!in.open("out/saves/" + name + ".sav", fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    in.read(bytes.data(), bytes.size());
    return bytes;
  }
  static void WriteSave(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::file out;
    ASSERT_TRUE(out.open("out/saves/" + name + ".sav", fs::kModeWrite));
    out.write(bytes.data(), bytes.size());
    ASSERT_TRUE(out.close());
  }
  // A new game on the same data, started from the save.
  void RestartFromSave(const std::string& name, const std::vector<uint8_t>& save, double step) {
    TearDown();
    SetUp();
    engine::FrameLoop().SetStep(step);
    CopyBundledData();
    WriteOwnDataFiles();
    WriteSave(name, save);
    levelSwitch = "-load";
    BootSingle(name);
  }
};

// At the game's own frame, saves taken through one race (three seconds in,
// early and late): taking them changes nothing of that race, and each
// loaded by a new game finishes with the table of the race never saved.
TEST_F(RaceLoadSwitchGameTest, SavesAtTheGamesFrameChangeNothingAndLoadIntoTheSameFinish) {
  constexpr double kGameStep = 1.0 / 60.0;
  engine::FrameLoop().SetStep(kGameStep);
  ASSERT_NE(BootGameOval(1), nullptr);
  const Outcome unsaved = RunToTheEnd();
  ASSERT_EQ(unsaved.racers.size(), 9u);

  TearDown();
  SetUp();
  engine::FrameLoop().SetStep(kGameStep);
  ASSERT_NE(BootGameOval(1), nullptr);
  const int start = static_cast<int>(
      std::lround((test_support::kOvalFilmSeconds + test_support::kOvalStartSeconds) / kGameStep));
  const int frames[] = {start + 180, start + 1380, start + 2580};
  std::vector<std::vector<uint8_t>> saves;
  int played = 0;
  for (int frame : frames) {
    Frames(frame - played);
    played = frame;
    ASSERT_FALSE(Mode()->IsRaceFinished()) << frame;
    Save("frame");
    saves.push_back(ReadSave("frame"));
    ASSERT_FALSE(saves.back().empty()) << frame;
  }
  const Outcome saved = RunToTheEnd();
  EXPECT_EQ(saved.table, unsaved.table) << "the saves changed the race they were taken of";
  EXPECT_EQ(saved.racers, unsaved.racers);

  for (size_t i = 0; i < saves.size(); ++i) {
    SCOPED_TRACE(frames[i]);
    RestartFromSave("frame", saves[i], kGameStep);
    ASSERT_NE(Mode(), nullptr);
    EXPECT_FALSE(BrimelGame::GetLevelLoadState().lastLoadFailed);
    const Outcome loaded = RunToTheEnd();
    EXPECT_EQ(loaded.table, unsaved.table);
    EXPECT_EQ(loaded.racers, unsaved.racers);
  }
}

// The game as the program runs it (its own menu and loading screen, the
// bundled quads, 1/60 s frames), saved under way and loaded by a new game
// from its command line ("-load NAME"): the loading screen waits for the
// player while the level stands still, and the race goes on from the moment
// it was saved, through its own preparation no second time.
class RaceLoadInTheProgramGameTest : public RaceLoadSwitchGameTest {
 protected:
  void SetUp() override {
    RaceLoadSwitchGameTest::SetUp();
    // The bundled meshes: the body of the player's quad bounces on them.
    engine::MeshLibrary().Reset();
    UseTheProgramsGame();
    levelSwitch = "-level";
  }
  // In a new game: the test tears the last one down first.
  void BootFromSave(const std::string& name, const std::vector<uint8_t>& save) {
    CopyBundledData();
    WriteSave(name, save);
    levelSwitch = "-load";
    BootWithLevel(name);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
};

TEST_F(RaceLoadInTheProgramGameTest, ASaveUnderWayLoadedFromTheCommandLineFinishesAsTheRaceNeverSaved) {
  // Seconds of racing before the save: early in the first lap, and later.
  for (const int seconds : {5, 30}) {
    SCOPED_TRACE(seconds);
    CopyBundledData();
    BootAsTheProgram();
    ASSERT_NE(Mode(), nullptr);
    RunToStart(Mode());
    Frames(seconds * 60);
    ASSERT_FALSE(Mode()->IsRaceFinished());
    Save("midrace");
    const std::vector<uint8_t> save = ReadSave("midrace");
    ASSERT_FALSE(save.empty());
    const Outcome unsaved = RunToTheEnd();

    TearDown();
    SetUp();
    fs::crashlog::Capture log;
    BootFromSave("midrace", save);
    ASSERT_NE(Mode(), nullptr);
    EXPECT_EQ(Mode()->GetRaceState(), race_mode::kRunning);
    const Outcome loaded = RunToTheEnd();
    EXPECT_EQ(loaded.table, unsaved.table);
    EXPECT_EQ(loaded.racers, unsaved.racers);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("-> PREPARING"), std::string::npos) << line;
    TearDown();
    SetUp();
  }
}

// The Frontier is raced over one lap; a new game loading its save sets the
// race up with the mode's default laps unless the save brings its own, and
// every racer's progress, a share of the whole race, would then read as a
// third of what it was: computer racers parked far from the player would
// come back at once, in another place, and the level go on differently.
TEST_F(RaceLoadInTheProgramGameTest, ASaveLoadedFromTheCommandLineRacesTheLapsOfTheSavedRace) {
  CopyBundledData();
  BootWithLevel("Frontier");
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_NE(Mode(), nullptr);
  RunToStart(Mode());
  Frames(5 * 60);
  const int laps = Mode()->GetLoopsToFinish();
  const auto progressByName = [] {
    std::map<std::wstring, float> progress;
    for (IRaceModeRacer* racer : Mode()->GetRacers()) progress[racer->GetRacerName()] = Mode()->GetRacerProgress(racer);
    return progress;
  };
  const std::map<std::wstring, float> progress = progressByName();
  ASSERT_GT(progress.size(), 2u);
  Save("frontier");
  const std::vector<uint8_t> save = ReadSave("frontier");
  ASSERT_FALSE(save.empty());

  TearDown();
  SetUp();
  BootFromSave("frontier", save);
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(Mode()->GetLoopsToFinish(), laps);
  // The level stands still behind the loading screen: the racers are where they were saved.
  const std::map<std::wstring, float> loaded = progressByName();
  ASSERT_EQ(loaded.size(), progress.size());
  for (const auto& [name, share] : progress) {
    ASSERT_EQ(loaded.count(name), 1u);
    EXPECT_NEAR(loaded.at(name), share, 0.001f);
  }
}

// Saved with the HUD's "3, 2, 1" part-way through, the race loaded from the
// command line shows its HUD again and goes on counting down where it stood:
// the countdown's "GO" starts the race at the moment it started in the race
// never saved, not the level's later start.
TEST_F(RaceLoadInTheProgramGameTest, ASaveInTheCountdownLoadedFromTheCommandLineStartsTheRaceOnTime) {
  CopyBundledData();
  BootAsTheProgram();
  ASSERT_NE(Mode(), nullptr);
  for (int i = 0; i < 3000 && Mode()->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kFinalCountdown);
  // Into the countdown's second step, its images between two frames.
  Frames(150);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kFinalCountdown);
  Save("countdown");
  const std::vector<uint8_t> save = ReadSave("countdown");
  ASSERT_FALSE(save.empty());
  const auto runToStart = [this] {
    for (int i = 0; i < 3000 && !Mode()->IsRacing(); ++i) Frames(1);
    EXPECT_TRUE(Mode()->IsRacing());
    return engine::Tools().GetTime();
  };
  const double unsavedStart = runToStart();
  const Outcome unsaved = RunToTheEnd();

  TearDown();
  SetUp();
  fs::crashlog::Capture log;
  BootFromSave("countdown", save);
  ASSERT_NE(Mode(), nullptr);
  ASSERT_EQ(Mode()->GetRaceState(), race_mode::kFinalCountdown);
  HUDManagerKelvo* hud = Mode()->GetHUDManager();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->GetTimer(), nullptr);
  EXPECT_TRUE(hud->GetTimer()->IsActuallyVisible()) << "the loaded race shows its HUD and countdown";
  EXPECT_EQ(runToStart(), unsavedStart);
  const Outcome loaded = RunToTheEnd();
  EXPECT_EQ(loaded.table, unsaved.table);
  EXPECT_EQ(loaded.racers, unsaved.racers);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("-> PREPARING"), std::string::npos) << line;
}

// A save cut short: told once, moved aside so the name is free again, and
// the game shows its menu instead of a level.
TEST_F(RaceLoadSwitchGameTest, ADamagedSaveIsToldOnceSetAsideAndNoLevelLoads) {
  fs::crashlog::Capture log;
  levelSwitch = "-load";
  CopyBundledData();
  WriteSave("broken", {'Z', 'X', 'S', 'V', 2, 0});
  BootSingle("broken");
  EXPECT_EQ(Module(), nullptr);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "[SaveManager] save \"broken\" is damaged; kept aside as out/saves/broken.sav.damaged"),
            1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("broken") != std::string::npos; }),
            1);
  EXPECT_TRUE(fs::exists("out/saves/broken.sav.damaged"));
  EXPECT_FALSE(fs::exists("out/saves/broken.sav"));
  Frames(10);
}

TEST_F(RaceLoadSwitchGameTest, ASaveThatIsNotThereIsToldAndNoLevelLoads) {
  fs::crashlog::Capture log;
  levelSwitch = "-load";
  CopyBundledData();
  BootSingle("nosuch");
  EXPECT_EQ(Module(), nullptr);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "BrimelGame: there is no save \"nosuch\" to load"), 1);
}

}  // namespace
}  // namespace ai_test

namespace ai_test {
namespace {

constexpr int kKeyF5 = 63, kKeyF6 = 64, kKeyF7 = 65, kKeyThrottle = 29;

class RaceQuickSaveGameTest : public RaceSaveLoadGameTest {
 protected:
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
};

// The keys of the keyboard's own preset, as the player presses them: F5
// takes a quick save under way, F6 puts the race back where it stood.
TEST_F(RaceQuickSaveGameTest, FFiveSavesTheRaceUnderWayAndFSixPutsItBack) {
  ASSERT_NE(BootGameOval(1), nullptr);
  RunToStart(Mode());
  RunSeconds(5.0f);
  ASSERT_FALSE(SgQuerySave("quicksave_story1"));
  Press(kKeyF5);
  ASSERT_TRUE(SgQuerySave("quicksave_story1")) << "the quick save's file";
  const float savedTime = Mode()->GetRaceTime();
  const std::vector<int> savedLaps = Laps();
  RunSeconds(10.0f);
  ASSERT_GT(Mode()->GetRaceTime(), savedTime + 9.0f);
  Press(kKeyF6);
  Frames(2);
  ASSERT_NE(Mode(), nullptr);
  EXPECT_EQ(RaceModesInLevel(), 1);
  EXPECT_EQ(Mode()->GetRaceState(), race_mode::kRunning);
  EXPECT_NEAR(Mode()->GetRaceTime(), savedTime, 0.1f);
  EXPECT_EQ(Laps(), savedLaps);
}

// A quick save taken while the player holds the throttle leaves the ride as
// it was: the quad goes on exactly as when an unbound key (F7) is pressed
// in its place, the held key still driving it.
TEST_F(RaceQuickSaveGameTest, AQuickSaveWhileThePlayerHoldsTheThrottleLeavesTheRideAsItWas) {
  std::vector<vec3> rides;
  for (const int key : {kKeyF7, kKeyF5}) {
    SCOPED_TRACE(key);
    ASSERT_NE(BootGameOval(1), nullptr);
    RunToStart(Mode());
    IControlObject* quad = Mode()->GetLocalRacer() ? Mode()->GetLocalRacer()->GetRacerBody() : nullptr;
    ASSERT_NE(quad, nullptr);
    const vec3 start = quad->GetWorldPosition();
    engine::Devices().InjectKey(kKeyThrottle, true);
    RunSeconds(2.0f);
    Press(key);
    EXPECT_EQ(SgQuerySave("quicksave_story1"), key == kKeyF5);
    RunSeconds(3.0f);
    rides.push_back(quad->GetWorldPosition());
    EXPECT_GT((rides.back() - start).Length(), 500.0f) << "the held throttle drove the quad off";
    engine::Devices().InjectKey(kKeyThrottle, false);
    TearDown();
    SetUp();
  }
  EXPECT_EQ(rides[1].x, rides[0].x);
  EXPECT_EQ(rides[1].z, rides[0].z);
}

}  // namespace
}  // namespace ai_test
