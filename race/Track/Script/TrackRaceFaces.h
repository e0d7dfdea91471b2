#pragma once
// What the track sensors need of the race's other parts: the race mode that
// runs the level, the racers it holds, the replay, the path checkpoints and
// the boost-feat and career records. Those classes implement these
// interfaces; the sensors find them by class name or through the level's
// game mode and ask with dynamic_cast, so a level without one of them simply
// skips the step.

#include "foundation/Math/MathTypes.h"

class IGSObject;
class sensor_ArenaGate;
class sensor_Gate;
class sensor_Track;

namespace track_faces {
inline constexpr const char* kReplayClassName = "Replay";
inline constexpr const char* kAppearActionClassName = "act_Appear";
inline constexpr const char* kMarkerModelClassName = "ModelObjectKelvo";
// The race-mode types the sensors tell apart.
inline constexpr int kModeStuntChallenge = 2;
inline constexpr int kModeFreeRaceMultiplayer = 4;
inline constexpr int kModeTimeAttack = 5;
}  // namespace track_faces

// The race mode of the running level.
class ITrackRaceMode {
 public:
  virtual ~ITrackRaceMode() = default;
  // Started and not over.
  virtual bool IsRacing() const = 0;
  // The local player's racer; null when there is none.
  virtual IGSObject* GetLocalRacer() const = 0;
  virtual int GetRacerCount() const = 0;
  // Racers in the order they joined; callers keep the index below the count.
  virtual IGSObject* GetRacerInAddOrder(int index) const = 0;
  // Set when the local player finishes, cleared for a new race.
  virtual bool HasLocalPlayerFinished() const = 0;
  virtual int GetGameModeType() const = 0;
  virtual bool IsGhostRacer(const IGSObject* racer) const = 0;
  // The player drove through an arena gate.
  virtual void OnArenaGatePassed(IGSObject* racer, sensor_ArenaGate* gate) = 0;
  // A boost-feat zone rewarded the racer (the sensor's type).
  virtual void OnRacerBadgeEvent(IGSObject* racer, int sensorType) = 0;
  // The race's boost-feat manager (ITrackBoostFeatManager), or null.
  virtual IGSObject* GetBoostFeatManager() const = 0;
  // The race's path manager (ITrackPathManager), made when missing.
  virtual IGSObject* CreatePathManager() = 0;
};

// The gate-challenge mode's scoring.
class ITrackGateChallenge {
 public:
  virtual ~ITrackGateChallenge() = default;
  virtual void OnGateCollected(sensor_Gate* gate) = 0;
};

// A racer's vehicle as the sensors see it. Each post-update the racer calls
// sensor_Track::OnSensorHook on its pending sensors, then stores its world
// position as its previous position.
class ITrackRacer {
 public:
  virtual ~ITrackRacer() = default;
  virtual bool IsAI() const = 0;
  virtual bool IsAirborne() const = 0;
  // One more gate crossed during the current jump.
  virtual void CountAirborneGate() = 0;
  // Up to four; a full list takes no more.
  virtual void AddPendingSensor(sensor_Track* sensor) = 0;
  virtual void RemovePendingSensor(sensor_Track* sensor) = 0;
  // The zone the racer rides in now (null: none); a network racer's record
  // carries its index to the other machines.
  virtual void SetCurrentSensor(sensor_Track* sensor) = 0;
  virtual sensor_Track* GetCurrentSensor() const = 0;
  virtual vec3 GetPreviousPosition() const = 0;
  // The time stored for the sensor in the racer's four-entry ring, 0 when
  // it holds none; setting updates the sensor's entry or takes the next one.
  virtual float GetSensorCooldown(const sensor_Track* sensor) const = 0;
  virtual void SetSensorCooldown(sensor_Track* sensor, float time) = 0;
  virtual void AddForcedBoostTime(float seconds) = 0;
  virtual void AddPowerPlayLevel(int amount, bool set) = 0;
  // Forgets the power-play zone only when it is the one the racer is linked to.
  virtual void UnlinkPowerPlaySensor(IGSObject* sensor) = 0;
  virtual bool IsSkillAvailable(int skill) const = 0;
  virtual bool IsBoostFeatAvailable(int feat) const = 0;
  // Whom the boost-feat manager grants this racer's feats to.
  virtual IGSObject* GetBoostFeatClient() const = 0;
};

class ITrackBoostFeatManager {
 public:
  virtual ~ITrackBoostFeatManager() = default;
  // A negative duration: the feat's own.
  virtual void InvokeFeat(IGSObject* client, int featId, float duration) = 0;
};

// A two-clip blend a prop started, as the replay plays it again.
struct STrackAnimationBlend {
  int animations[2] = {-1, -1};
  int slots[2] = {-1, -1};
  int rootElement = -1;
  IGSObject* model = nullptr;
  int weights[2] = {0, 0};
  float time = 0.0f;
};

class ITrackReplay {
 public:
  virtual ~ITrackReplay() = default;
  virtual bool IsPlayingBack() const = 0;
  virtual void RegisterArenaGate(sensor_ArenaGate* gate) = 0;
  virtual bool IsRecording() const = 0;
  // Replay time now, seconds.
  virtual float GetCurrentTime() const = 0;
  // An object that drifts on by itself from the position, its velocity
  // scaled by the factor as it goes; start -1: from now.
  virtual void RecordSimpleMovement(IGSObject* object, const vec3& position, const vec3& velocity, float start,
                                    float factor) = 0;
  virtual void RecordAnimationBlend(const STrackAnimationBlend& blend) = 0;
  // A strong push a rider took from its quad's contact, to sway it again in
  // playback; kept only while recording.
  virtual void RecordRiderImpulse(const vec3& impulse, IGSObject* rider) = 0;
};

class ITrackPathManager {
 public:
  virtual ~ITrackPathManager() = default;
  virtual int GetPathPointCount() const = 0;
  virtual IGSObject* GetPathPoint(int index) const = 0;
};

// A path point that may be an arena checkpoint.
class ITrackCheckPoint {
 public:
  virtual ~ITrackCheckPoint() = default;
  virtual bool IsArenaGate() const = 0;
  virtual void SetSensor(IGSObject* sensor) = 0;
};

// The career's answers on the special races and boost feats.
class ITrackTournament {
 public:
  virtual ~ITrackTournament() = default;
  virtual bool IsListedRace(int slot) const = 0;
};
class ITrackBoostFeatUnlocks {
 public:
  virtual ~ITrackBoostFeatUnlocks() = default;
  // The stored unlock flag of the feat, whatever the game kind.
  virtual bool IsBoostFeatUnlockStored(int feat) const = 0;
};

// The race mode of the level the object stands in: the level module's game
// mode, else the running game mode; null outside a race.
ITrackRaceMode* FindTrackRaceMode(const IGSObject* object);
// The level's replay while it plays back a race.
bool IsReplayPlayingBack();
// Whether the object is the local player's racer in that race.
inline bool IsPlayerVehicle(const ITrackRaceMode* mode, const IGSObject* object) {
  return mode && object && mode->GetLocalRacer() == object;
}
