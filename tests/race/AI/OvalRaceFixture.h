#pragma once
// The bundled Oval booted through the game on the race game's single-player
// module, with a simple race of the given laps and opponents. The racers are
// line-following doubles carrying the real racing controllers; the racing
// line, the path manager and the AI manager are the game's own.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LineRacerTestClasses.h"
#include "foundation/Random.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskPathManager.h"
#include "race/AI/TarskPathPoint.h"
#include "race/Vehicle/CurveManager.h"
#include "race/Vehicle/Engine.h"
#include "race/Vehicle/Gearbox.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/GameModes/RaceModeTestClasses.h"
#include "tests/race/Modules/SingleModuleFixture.h"
#include "tests/support/IntroFilm.h"
#include "tests/support/RaceStart.h"

namespace ai_test {

class OvalRaceFixture : public kelvo_test::SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    TarskAIManager::ResetPresets();
    const std::pair<const char*, CRTTI*> served[] = {
        {"RaceCarQuad", &TestLineRacer::s_RTTI},
        {"TarskAI", &TestLineRacer::s_RTTI},
        {"GameModeKelvoSimpleRace", &TestRecordingRace::s_RTTI},
        {"KelvoStatisticsManager", &kelvo_test::TestStatistics::s_RTTI},
        {"BoostFeatManager", &kelvo_test::TestFeatManager::s_RTTI},
        {"TournamentManager", &kelvo_test::TestTournament::s_RTTI},
        {"RaceSeriesMemory", &kelvo_test::TestSeriesMemory::s_RTTI},
        {"CarInfo", &kelvo_test::TestModuleChild::s_RTTI},
        {"ParkingSpot", &kelvo_test::TestParkingSpot::s_RTTI},
        {"Replay", &kelvo_test::TestReplay::s_RTTI}};
    for (const auto& [name, record] : served) names.names[name] = record;
  }
  void TearDown() override {
    SetModuleRaceSource(nullptr);
    TarskAIManager::ResetPresets();
    SingleModuleFixture::TearDown();
    if (realQuads) ResetQuadTables();
  }

  // Races on the game's own quads: the player's race car and the AI racer
  // are the real classes, on the test meshes, with physics at 0.02 s.
  void UseRealQuads() {
    names.names.erase("RaceCarQuad");
    names.names.erase("TarskAI");
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ResetQuadTables();
    engine::FrameLoop().SetStep(0.02);
    realQuads = true;
  }
  // The game's own race: real quads, the game's vehicle entries and its
  // simple race, no doubles for the race itself.
  void UseGameRace() {
    UseRealQuads();
    names.names.erase("CarInfo");
    names.names.erase("GameModeKelvoSimpleRace");
  }
  // Boots the Oval on the game's own race source with the shared generator
  // at `seed`.
  GameModeKelvo* BootGameOval(int64_t seed) {
    RandomSetSeed(seed);
    CopyBundledData();
    WriteOwnDataFiles();
    BootSingle("Oval");
    return CurrentRaceMode();
  }
  // The vehicles' shared tables outlive a level; each race starts them anew.
  static void ResetQuadTables() {
    CurveManager::ResetForTests();
    Gearbox::ResetSharedTables();
    Engine::ResetSharedThrottle();
  }

  // Nothing stands in for the game, not even the test meshes, and frames are
  // the program's 1/60 s: the race is the very race the program runs.
  void UseTheProgramsGame() {
    names.names.clear();
    ResetQuadTables();
    realQuads = true;
    engine::FrameLoop().SetStep(1.0 / 60.0);
  }
  // Boots the Oval as the program does: through the game's own loading
  // screen, with no switching the level off and on.
  void BootAsTheProgram() {
    BootWithLevel("Oval");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  // Boots the Oval with a race of `laps` laps against `opponents` AI racers;
  // the race's mode stays as the source has it. Null when that mode is not
  // the recording simple race.
  TestRecordingRace* BootOval(int laps, int opponents) {
    CopyBundledData();
    WriteOwnDataFiles();
    source.race.loops = laps;
    source.race.opponents = opponents;
    SetModuleRaceSource(&source);
    BootSingle("Oval");
    return dynamic_cast<TestRecordingRace*>(CurrentRaceMode());
  }
  // The Oval opens with a film that stops the game; a test of something
  // else goes on from its end, on a clock that stood still through it.
  int RunThroughIntroFilm() {
    return test_support::RunThroughIntroFilm([this](int frames) { Frames(frames); });
  }
  static TarskPathManager* Path(GameModeKelvo* mode) {
    return mode ? dynamic_cast<TarskPathManager*>(mode->GetPathManager()) : nullptr;
  }
  static TestLineRacer* Racer(IRaceModeRacer* racer) { return dynamic_cast<TestLineRacer*>(racer); }
  static TestLineRacer* AI(GameModeKelvo* mode, int index) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (Racer(racer) && Racer(racer)->aiIndex == index) return Racer(racer);
    }
    return nullptr;
  }
  // The game began the preparation as the level finished loading; the
  // Oval's level script ends it and starts the countdown, whose "GO" starts
  // the race.
  void RunToStart(GameModeKelvo* mode) {
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
  }
  // Steps the race at 0.02 s until every racer finished or `seconds` passed.
  void RunRace(GameModeKelvo* mode, float seconds) {
    const int frames = static_cast<int>(seconds / 0.02f);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      const auto& racers = mode->GetRacers();
      if (std::all_of(racers.begin(), racers.end(), [](IRaceModeRacer* r) { return r->HasFinished(); })) return;
    }
  }

  // Steps the race until every racer finished or `seconds` passed, the
  // player's quad ridden from the keyboard along the racing line.
  void RunRaceDriven(GameModeKelvo* mode, float seconds) {
    test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
    auto* player = dynamic_cast<RaceCar*>(mode->GetLocalRacer());
    ASSERT_TRUE(pilot.HasLine());
    ASSERT_NE(player, nullptr);
    const int frames = static_cast<int>(seconds / engine::FrameLoop().GetStep());
    const auto& racers = mode->GetRacers();
    for (int i = 0; i < frames; ++i) {
      if (!player->HasFinished()) pilot.Step(*mode, *player);
      Frames(1);
      if (std::all_of(racers.begin(), racers.end(), [](IRaceModeRacer* r) { return r->HasFinished(); })) break;
    }
    pilot.Release();
  }

  // A bundled data file's text, for a test that writes it back with more.
  static std::string BundledDataText(const char* path) {
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Files a test writes over the bundled ones, once these are copied.
  void WriteOwnDataFiles() {
    for (const auto& [path, text] : ownDataFiles) WriteDataFile(path, text);
  }

  kelvo_test::TestFullRaceSource source;
  std::vector<std::pair<std::string, std::string>> ownDataFiles;
  bool realQuads = false;
};

}  // namespace ai_test
