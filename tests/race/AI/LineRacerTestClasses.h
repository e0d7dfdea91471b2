/*
 * Joins the race mode and the racing controller through one plain object whose fields tests can
 * set and read. The race sets up and starts the racer and writes its place, finish time and flags.
 * The controller writes throttle, brake and steering through the vehicle interface and reads speed
 * and position back. Most setters just store their value, so a test can see what was asked for.
 * The race info class feeds the AI its preset, level and reference times from fields in the same
 * way.
 */
#pragma once
// Test doubles for the racers of an AI race on a level's racing line until
// the race quad exists: each one carries the real racing controller the quad
// will create (the AI's for AI racers) and moves with simple kinematics from
// the controls that controller gives it. The local player's racer follows
// its own controller's target point at a set speed. A recording race mode
// notes the laps it is told of and otherwise is the simple race.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/GameModes/GameModeKelvoSimpleRace.h"
#include "race/GameModes/RaceModeFaces.h"

class TarskVehicleController;

namespace ai_test {

// All four bases work on the same fields, so what the race sets, such as controlsFrozen or
// finishTime, takes effect in the next Drive. SetUpRacer has to run before the racer can move,
// because OnPostUpdate does nothing without a live controller.
class TestLineRacer : public ControlObject, public IRaceModeRacer, public ITarskDrivenVehicle, public ITarskAIRacer {
 public:
  static CRTTIGameScript<TestLineRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;

  // IRaceModeRacer
  IGSObject* GetRacerObject() override { return this; }
  IControlObject* GetRacerBody() override { return this; }
  float GetFinishTime() const override { return finishTime; }
  void SetFinishTime(float seconds) override { finishTime = seconds; }
  bool IsFinishedMarked() const override { return finishedMark; }
  void SetFinishedMark(bool on) override { finishedMark = on; }
  bool IsTimeSimulated() const override { return simulated; }
  void SetTimeSimulated(bool on) override { simulated = on; }
  int GetPlace() const override { return place; }
  void SetPlace(int value) override { place = value; }
  // Only the reason is noted; the racer stays where it is and keeps its speed.
  void Respawn(int reason, bool, bool) override {
    respawns.push_back(reason);
  }
  void SetRespawnAllowed(bool allowed) override { respawnAllowed = allowed; }
  bool IsRespawnAllowed() const override { return respawnAllowed; }
  float GetGridValue() const override { return 0.0f; }
  void SetControlsFrozen(bool frozen) override { controlsFrozen = frozen; }
  // Ignored; of the two control switches only SetControlsFrozen holds the racer still.
  void SetControlsEnabled(bool) override {}
  float GetScore() const override { return score; }
  void SetScore(float value) override { score = value; }
  std::wstring GetRacerName() const override { return name; }
  void SetRacerName(const std::wstring& value) override { name = value; }
  bool IsAIRacer() const override { return ai; }
  IRaceModeController* GetController() override;
  void SetRacerCollisions(bool) override {}
  void SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) override;
  void OnRaceStart() override;

  // ITarskDrivenVehicle
  void Accelerate(float amount, bool releaseBrake) override;
  void Brake(float amount, bool releaseThrottle) override;
  void SetHandbrake(bool on) override { handbrake = on; }
  // Steering is one signed value, left negative and right positive, and the later call replaces
  // the earlier. Both return the signed value, so SteerLeft(0.5) gives -0.5.
  float SteerLeft(float amount) override { return steer = -amount; }
  float SteerRight(float amount) override { return steer = amount; }
  // Each release clears only its own side: with steer at -0.5, ReleaseRight leaves it and
  // ReleaseLeft sets it to 0.
  void ReleaseLeft() override { steer = steer < 0.0f ? 0.0f : steer; }
  void ReleaseRight() override { steer = steer > 0.0f ? 0.0f : steer; }
  void SetNitroInput(bool on) override { nitroInput = on; }
  void StartBackFlip() override { trickState = 1; }
  // Stays 1 after a back flip is asked for, until the field is written directly.
  int GetTrickState() const override { return trickState; }
  void SetPressure(float value) override { pressure = value; }
  // Converts cm/s to km/h: 1000 cm/s gives 36.
  float GetSpeed() const override { return speed * 0.036f; }
  bool IsAirborne() const override { return airborne; }
  float GetNitro() const override { return nitro; }
  // Stays false even while nitroInput is set, so nitro never changes how the racer moves.
  bool IsNitroActive() const override { return false; }
  void SetEngineMaxRPM(float limit) override { maxRPM = limit; }
  vec3 GetLinearVelocity() const override { return GetForwardVector() * speed; }
  vec3 GetRespawnPosition() const override { return GetWorldPosition(); }
  void SetPhysicsEnabled(bool enabled) override { physicsEnabled = enabled; }
  bool IsShown() const override { return shown; }
  void SetShown(bool value) override { shown = value; }
  // The velocity is kept whole for checking, but only its length drives the racer, along its own
  // heading: (300, 0, 400) gives a speed of 500.
  void RestorePhysics(int type, const vec3& velocity) override {
    restoredType = type;
    restoredVelocity = velocity;
    speed = velocity.Length();
  }

  // ITarskAIRacer
  float GetDifficulty() const override { return difficulty; }
  // Clamped to 0..1, so 1.5 is stored as 1.
  void SetDifficulty(float value) override { difficulty = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
  void ApplyPreset(const std::string& preset) override;
  bool IsVanished() const override { return false; }
  void SetForwardLean(bool on) override { forwardLean = on; }

  // Hands out the stored pointer without the liveness check GetController makes, so it is only for
  // use while the controller exists.
  TarskVehicleController* Tarsk() const { return controller; }

  TarskVehicleController* controller = nullptr;
  // Kept beside the id to be compared with the live object; it must not be followed before that
  // check.
  IGSObject* controllerObject = nullptr;
  int controllerId = 0;
  bool ai = false;
  int aiIndex = -1;
  // cm/s along the forward vector; the player's racer keeps `cruise`.
  float speed = 0.0f;
  float cruise = 0.0f;
  float throttle = 0.0f, brake = 0.0f, steer = 0.0f, pressure = 0.0f, nitro = 0.0f, maxRPM = 0.0f;
  bool handbrake = false, nitroInput = false, airborne = false, forwardLean = false;
  bool physicsEnabled = true, shown = true;
  // -1 until RestorePhysics is called, which tells "never restored" from a restore of type 0.
  int restoredType = -1;
  int trickState = 0;
  vec3 restoredVelocity{0.0f, 0.0f, 0.0f};
  float difficulty = 1.0f;
  std::string presetName;
  float finishTime = 0.0f;
  bool finishedMark = false, simulated = false, respawnAllowed = false, controlsFrozen = false;
  int place = -1;
  float score = 0.0f;
  std::wstring name;
  // The reasons passed to Respawn, in call order.
  std::vector<int> respawns;
  // How far it drove off the line at most (cm), measured from its foot point.
  float widest = 0.0f;
  // Starts true and, once lost, is not regained.
  bool upright = true;

 private:
  void Drive(float dt);
};

// Lap, finish and respawn events are noted and then handled by the simple race; movie events are
// only noted and do not reach the base class.
class TestRecordingRace : public GameModeKelvoSimpleRace {
 public:
  static CRTTIGameScript<TestRecordingRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnRacerLap(IRaceModeRacer* racer) override;
  void OnRacerFinished(IRaceModeRacer* racer, float time) override;
  void OnRacerRespawnRequest(IRaceModeRacer* racer, int reason) override;
  void OnModuleMovieStarted(IGSObject* movie) override { events.push_back(std::string("movie start ") + movie->GetName()); }
  void OnModuleMovieEnded(IGSObject* movie) override { events.push_back(std::string("movie end ") + movie->GetName()); }
  // One line per event in order of arrival, such as "lap ai" or "respawn request player 2". AI
  // racers are not told apart.
  std::vector<std::string> events;
};

// A race definition with the AI's reference time, placed in the level.
class TestAIRaceInfo : public GameObject, public ITarskAIRaceInfo {
 public:
  static CRTTIGameScript<TestAIRaceInfo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  std::string GetAIPresetName() const override { return preset; }
  int GetDifficultyLevel() const override { return level; }
  float GetBaseReferenceTime() const override { return baseTime; }
  // The fixed time belongs to this race's own level: with level 1 and fixedTime 90, index 1 gives
  // 90 and index 0 gives 0.
  float GetFixedReferenceTime(int index) const override { return index == level ? fixedTime : 0.0f; }
  float GetReferenceTimeFactor() const override { return factor; }
  int GetStuntPoints() const override { return stuntPoints; }
  // Points into this object, so it is valid only as long as the race info lives; null stands for
  // no record.
  const Record* GetAIRecord() const override { return hasRecord ? &record : nullptr; }
  std::string preset;
  int level = 0;
  int stuntPoints = -1;
  float baseTime = 0.0f, fixedTime = 0.0f, factor = 1.0f;
  bool hasRecord = false;
  Record record;
};

}  // namespace ai_test
