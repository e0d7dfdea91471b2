#pragma once
// The racer both race-frame benchmarks drive: it creeps along at its own
// speed once the race runs, so the places keep changing, and answers the
// race mode's questions with fixed values.

#include <string>

#include "games/RoriRUR/Game/ControlObject.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceModeFaces.h"

namespace bench {

// Progress is distance over `raceLength`; laps count every `lapLength` (none when 0).
class BenchController : public IRaceModeController {
 public:
  BenchController(float raceLength, float lapLength) : raceLength_(raceLength), lapLength_(lapLength) {}
  float GetRaceProgress() const override { return distance / raceLength_; }
  int GetLapCount() const override { return lapLength_ > 0.0f ? static_cast<int>(distance / lapLength_) : 0; }
  void FinishRace() override {}
  void ResetController() override { distance = 0.0f; }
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
  void OnFrame() override {
    GameModeKelvo* mode = CurrentRaceMode();
    if (mode && mode->IsRacing()) controller.distance += speed * GetTimeDelta();
  }
  IGSObject* GetRacerObject() override { return this; }
  IControlObject* GetRacerBody() override { return this; }
  float GetFinishTime() const override { return 0.0f; }
  void SetFinishTime(float) override {}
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
  IRaceModeController* GetController() override { return &controller; }
  void SetRacerCollisions(bool) override {}
  void SetUpRacer(IGSObject*, int, int, int) override {}
  BenchController controller;
  int place = -1;
  float speed = 60.0f;
};

}  // namespace bench
