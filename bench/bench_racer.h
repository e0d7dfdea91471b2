/*
 * Stands in for the racers and the race that a race mode works with, so a benchmark can run the
 * mode without real vehicles or menus. While the current mode says it is racing, a racer adds
 * speed times frame time to its controller's distance, and progress and laps are worked out from
 * that one number on request. Places come back through SetPlace and are kept; other setters
 * discard their argument. The race source owns a single race description and returns it from both
 * of its race getters.
 */
#pragma once
// The racer both race-frame benchmarks drive: it creeps along at its own
// speed once the race runs, so the places keep changing, and answers the
// race mode's questions with fixed values.

#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceModeFaces.h"

namespace bench {

// Progress is distance over `raceLength`; laps count every `lapLength` (none when 0).
class BenchController : public IRaceModeController {
 public:
  // raceLength must not be zero, since progress divides by it; lapLength may be.
  BenchController(float raceLength, float lapLength) : raceLength_(raceLength), lapLength_(lapLength) {}
  // Not clamped: a distance of 1500 over a race length of 1000 gives 1.5.
  float GetRaceProgress() const override { return distance / raceLength_; }
  // Counts whole laps by truncation: 250 over laps of 100 gives 2.
  int GetLapCount() const override { return lapLength_ > 0.0f ? static_cast<int>(distance / lapLength_) : 0; }
  void FinishRace() override {}
  void ResetController() override { distance = 0.0f; }
  // Public because the racer's OnFrame adds to it directly.
  float distance = 0.0f;

 private:
  float raceLength_;
  float lapLength_;
};

class CreepingRacer : public ControlObject, public IRaceModeRacer {
 public:
  CreepingRacer(float raceLength, float lapLength) : controller(raceLength, lapLength) {}
  void OnCreate() override {
    ControlObject::OnCreate();
    RegisterFrameHandler(0x2000000);
  }
  // With no current mode, or one that isn't racing, the racer stands still. At the default speed a
  // frame delta of 0.02 adds 1.2 to the distance.
  void OnFrame() override {
    GameModeKelvo* mode = CurrentRaceMode();
    if (mode && mode->IsRacing()) controller.distance += speed * GetTimeDelta();
  }
  IGSObject* GetRacerObject() override { return this; }
  IControlObject* GetRacerBody() override { return this; }
  float GetFinishTime() const override { return 0.0f; }
  void SetFinishTime(float) override {}
  // Stays false whatever SetFinishedMark is given, and FinishRace does nothing, so the racer
  // creeps on past the race length while the mode is racing.
  bool IsFinishedMarked() const override { return false; }
  void SetFinishedMark(bool) override {}
  bool IsTimeSimulated() const override { return false; }
  void SetTimeSimulated(bool) override {}
  int GetPlace() const override { return place; }
  void SetPlace(int value) override { place = value; }
  void Respawn(int, bool, bool) override {}
  void SetRespawnAllowed(bool) override {}
  bool IsRespawnAllowed() const override { return false; }
  float GetGridValue() const override { return 0.0f; }
  void SetControlsFrozen(bool) override {}
  void SetControlsEnabled(bool) override {}
  float GetScore() const override { return 0.0f; }
  void SetScore(float) override {}
  std::wstring GetRacerName() const override { return L"bench"; }
  void SetRacerName(const std::wstring&) override {}
  bool IsAIRacer() const override { return false; }
  // The controller is a member, so the pointer lasts only as long as the racer and must not be
  // deleted.
  IRaceModeController* GetController() override { return &controller; }
  void SetRacerCollisions(bool) override {}
  void SetUpRacer(IGSObject*, int, int, int) override {}
  BenchController controller;
  // Holds -1 until SetPlace is first called.
  int place = -1;
  // Public so that each racer can be given its own pace; racers level with each other at equal
  // speeds would stay level.
  float speed = 60.0f;
};

// The race a bench runs: `loops` laps against `opponents` AI racers.
class BenchRaceInfo : public IModuleRaceInfo, public IRaceModeRaceInfo {
 public:
  BenchRaceInfo(std::string name, int loops, int opponents)
      : name_(std::move(name)), loops_(loops), opponents_(opponents) {}
  int GetGameMode() const override { return 0; }
  void SetGameMode(int) override {}
  // Both mutator getters return the same empty list, by reference into this object.
  const std::vector<std::string>& GetMutators() const override { return none_; }
  const std::vector<std::string>& GetCandidateMutators() const override { return none_; }
  int GetLoops() const override { return loops_; }
  void SetLoops(int) override {}
  int GetLoopsMax() const override { return loops_; }
  void SetLoopsMax(int) override {}
  int GetFlagHoldTime() const override { return 0; }
  const IModuleTournamentRace* GetTournamentRace() const override { return nullptr; }
  std::string GetRaceName() const override { return name_; }
  int GetOpponentCount() const override { return opponents_; }
  bool IsTournamentEvent() const override { return false; }

 private:
  std::string name_;
  int loops_;
  int opponents_;
  std::vector<std::string> none_;
};

// Hands the module the bench's race; `netMode` is the network game-mode
// number (-1 outside a network game).
class BenchRaceSource : public IModuleRaceSource {
 public:
  BenchRaceSource(std::string name, int loops, int opponents, int netMode = -1)
      : race(std::move(name), loops, opponents), netMode_(netMode) {}
  IModuleRaceInfo* GetRaceInfo() override { return &race; }
  IModuleRaceInfo* GetCurrentRaceInfo() override { return &race; }
  const IModuleTournamentRace* FindTournamentRace(const std::string&) override { return nullptr; }
  int GetNetGameModeNumber() override { return netMode_; }
  void SelectStartupArenaRace() override {}
  // Returns false and leaves both output arguments as they were.
  bool GetNetLevelRace(std::string&, int&) override { return false; }
  // Callers receive pointers to this member, so the source must outlive their use of it.
  BenchRaceInfo race;

 private:
  int netMode_;
};

}  // namespace bench
