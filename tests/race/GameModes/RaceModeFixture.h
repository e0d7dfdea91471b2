#pragma once
// The race game booted through the engine with a race level: ten start
// spawners, a selected race definition, and the race's neighbours served by
// test doubles under the class names the race mode asks for.

#include <string>

#include "RaceModeTestClasses.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace kelvo_test {

// The race's neighbours, served by test doubles under the class names the
// race mode asks for.
inline void ServeRaceNeighbours(RecordingLookup& names) {
  const std::pair<const char*, CRTTI*> served[] = {
      {"RaceCarQuad", &TestRacer::s_RTTI},          {"TarskAI", &TestRacer::s_RTTI},
      {"TarskPathManager", &TestPathManager::s_RTTI}, {"TarskAIManager", &TestAIManager::s_RTTI},
      {"KelvoStatisticsManager", &TestStatistics::s_RTTI}, {"BoostFeatManager", &TestFeatManager::s_RTTI},
      {"TournamentManager", &TestTournament::s_RTTI}, {"RaceSeriesMemory", &TestSeriesMemory::s_RTTI},
      {"CarInfo", &TestModuleChild::s_RTTI},       {"ParkingSpot", &TestParkingSpot::s_RTTI},
      {"Replay", &TestReplay::s_RTTI}};
  for (const auto& [name, record] : served) names.names[name] = record;
}

class RaceModeFixture : public LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    RaceTestLog().clear();
    SetModuleRaceSource(&source);
    ServeRaceNeighbours(names);
  }
  void TearDown() override {
    SetModuleRaceSource(nullptr);
    LevelModuleFixture::TearDown();
  }

  // Spawners numbered 0 .. count-1, ten units apart along x.
  static std::string Spawners(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " +
              std::to_string(i) + ")\n  position([" + std::to_string(1000 + i * 10) + ", 0, 1000])\n}\n";
    }
    return text;
  }

  // Boots the level; the module makes the race mode and its racers.
  GameModeKelvoSimpleRace* BootRace(int spawners = 10, const std::string& extra = "",
                                    const std::string& switches = "") {
    WriteLevel("Track", "", Spawners(spawners) + extra, "", levelModuleClass);
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    g_pClassLookup = &names;
    booted = CreateGame("KelvoGame", nullptr, 1, "");
    if (!booted) return nullptr;
    EXPECT_EQ(booted->Initialize(("--wd -level Track" + switches).c_str(), 1, nullptr, 0, 0), 0);
    Frames(1);
    RunThroughLoadingScreen();
    return dynamic_cast<GameModeKelvoSimpleRace*>(CurrentRaceMode());
  }
  // A flat terrain from (0, 0) to (size, size) at height 0.
  static std::string FlatTerrain(float size) {
    return "!terrain(v3, f, f, i, i)\n!row(s)\nterrain([0, 0, 0], " + std::to_string(size) + ", " +
           std::to_string(size) + ", 2, 2) {\n  row(\"0 0\")\n  row(\"0 0\")\n}\n";
  }

  template <typename T>
  static T* Make(BrimelModule* module) {
    return dynamic_cast<T*>(module->CreateObject(&T::s_RTTI, true, nullptr));
  }
  static TestRacer* Racer(IRaceModeRacer* racer) { return dynamic_cast<TestRacer*>(racer); }
  static TestRacer* AI(GameModeKelvo* mode, int index) {
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (Racer(racer)->aiIndex == index) return Racer(racer);
    }
    return nullptr;
  }

  // The level script's part once the race prepares (the game prepares it as
  // the level loads, a restart has to prepare it again): the preparation's
  // end, the countdown, and the start once the final countdown runs.
  void RunToStart(GameModeKelvo* mode) {
    EXPECT_EQ(mode->GetRaceState(), race_mode::kPreparing) << "the race was never prepared";
    mode->NotifyOnPreparingEnd();
    for (int i = 0; i < 120 && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) Frames(1);
    mode->StartRace();
  }

  TestFullRaceSource source;
  // The level's module class; the race game's own single-player module
  // where a test needs what it keeps (push points, wind areas).
  std::string levelModuleClass = "BrimelModule";
};

}  // namespace kelvo_test
