#pragma once
// Test doubles for the race's parts the track sensors talk to before those
// parts are in the game: a level module that reports the local racer as the
// player, a race mode, racers that move and keep their pending sensors as
// the race car will, a replay, path checkpoints and two actions (one that
// notes its runs, one that stands in for the appear action).

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "scripting/LevelScript/Action.h"

namespace track_test {

// Every event the doubles see, in order ("enter Box by Player", ...).
std::vector<std::string>& TrackLog();
size_t CountLogged(const std::string& entry);

class TrackTestModule : public BrimelModule {
 public:
  static CRTTIGameScript<TrackTestModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  vec3 GetPlayerPosition() override;
  IGSObject* GetPlayerVehicleObject() override;
};

class TrackTestRacer;

class TrackTestRaceMode : public GameObject,
                          public ITrackRaceMode,
                          public ITrackGateChallenge,
                          public ITrackBoostFeatManager,
                          public ITrackPathManager {
 public:
  static CRTTIGameScript<TrackTestRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  void OnDestroy() override;

  bool IsRacing() const override { return racing; }
  IGSObject* GetLocalRacer() const override;
  int GetRacerCount() const override { return static_cast<int>(Racers().size()); }
  IGSObject* GetRacerInAddOrder(int index) const override;
  bool HasLocalPlayerFinished() const override { return playerFinished; }
  int GetGameModeType() const override { return modeType; }
  bool IsGhostRacer(const IGSObject* racer) const override;
  void OnArenaGatePassed(IGSObject* racer, sensor_ArenaGate* gate) override;
  void OnRacerBadgeEvent(IGSObject* racer, int sensorType) override;
  IGSObject* GetBoostFeatManager() const override { return const_cast<TrackTestRaceMode*>(this); }
  IGSObject* CreatePathManager() override { return this; }
  void OnGateCollected(sensor_Gate* gate) override;
  void InvokeFeat(IGSObject* client, int featId, float duration) override;
  int GetPathPointCount() const override { return static_cast<int>(PathPoints().size()); }
  IGSObject* GetPathPoint(int index) const override { return PathPoints()[index]; }

  // The racers of the level in file order; the one named "Player" is local.
  std::vector<IGSObject*> Racers() const;
  std::vector<IGSObject*> PathPoints() const;

  bool racing = true;
  bool playerFinished = false;
  int modeType = 0;
  std::string ghostName;
};

class TrackTestRacer : public ControlObject, public ITrackRacer {
 public:
  static CRTTIGameScript<TrackTestRacer> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
  // Moves by its velocity; the post-update then runs the pending sensors'
  // hooks and remembers where the racer stood, as the race car does.
  void OnFrame() override;
  void OnPostUpdate() override;

  bool IsAI() const override { return bAI; }
  bool IsAirborne() const override { return airborne; }
  void CountAirborneGate() override { ++airborneGates; }
  void AddPendingSensor(sensor_Track* sensor) override;
  void RemovePendingSensor(sensor_Track* sensor) override;
  void SetCurrentSensor(sensor_Track* sensor) override { current = sensor; }
  sensor_Track* GetCurrentSensor() const override { return current; }
  vec3 GetPreviousPosition() const override { return previous; }
  float GetSensorCooldown(const sensor_Track* sensor) const override;
  void SetSensorCooldown(sensor_Track* sensor, float time) override;
  void AddForcedBoostTime(float seconds) override { forcedBoost += seconds; }
  void AddPowerPlayLevel(int amount, bool set) override { powerPlay = set ? amount : powerPlay + amount; }
  void UnlinkPowerPlaySensor(IGSObject*) override {}
  bool IsSkillAvailable(int skill) const override { return skill == skillHeld; }
  bool IsBoostFeatAvailable(int feat) const override { return feat != featRefused; }
  IGSObject* GetBoostFeatClient() const override { return const_cast<TrackTestRacer*>(this); }

  int PendingCount() const;

  bool bAI = false;
  vec3 vVelocity;
  bool airborne = false;
  int airborneGates = 0;
  float forcedBoost = 0.0f;
  int powerPlay = 0;
  int skillHeld = -1;
  int featRefused = -1;
  vec3 previous;
  sensor_Track* pending[4] = {};
  sensor_Track* current = nullptr;
  struct Cooldown {
    const sensor_Track* sensor = nullptr;
    float time = 0.0f;
  };
  Cooldown cooldowns[4];
  int nextCooldown = 0;
};

// Notes "<name> by <instigator>" at each run; with cSwitchOff set it
// switches that sensor off as it runs.
class TrackTestAction : public Action {
 public:
  static CRTTIGameScript<TrackTestAction> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  ControlObject* cSwitchOff = nullptr;
};

// Stands in for the level-script action that hides and shows objects.
class TrackTestAppear : public Action {
 public:
  static CRTTIGameScript<TrackTestAppear> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  ControlObject* cTarget = nullptr;
  int cType = 2;
};

class TrackTestReplay : public GameObject, public ITrackReplay {
 public:
  static CRTTIGameScript<TrackTestReplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayingBack() const override { return playing; }
  void RegisterArenaGate(sensor_ArenaGate* gate) override { gates.push_back(gate); }
  bool IsRecording() const override { return recording; }
  float GetCurrentTime() const override { return time; }
  struct Movement {
    IGSObject* object;
    vec3 position;
    vec3 velocity;
    float start;
    float factor;
  };
  void RecordSimpleMovement(IGSObject* object, const vec3& position, const vec3& velocity, float start,
                            float factor) override {
    movements.push_back({object, position, velocity, start, factor});
  }
  void RecordAnimationBlend(const STrackAnimationBlend& blend) override { blends.push_back(blend); }
  void RecordRiderImpulse(const vec3&, IGSObject*) override {}
  bool playing = false;
  bool recording = false;
  float time = 0.0f;
  std::vector<sensor_ArenaGate*> gates;
  std::vector<Movement> movements;
  std::vector<STrackAnimationBlend> blends;
};

class TrackTestCheckPoint : public ControlObject, public ITrackCheckPoint {
 public:
  static CRTTIGameScript<TrackTestCheckPoint> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsArenaGate() const override { return m_ArenaGate; }
  void SetSensor(IGSObject* sensor) override { linked = sensor; }
  bool m_ArenaGate = false;
  IGSObject* linked = nullptr;
};

}  // namespace track_test
