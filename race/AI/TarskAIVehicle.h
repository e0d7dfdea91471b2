#pragma once
// What the AI's controllers and manager ask of an AI racer's quad: its
// controls and driving state, and the AI racer's own skill and preset.
// The race quad answers both.

#include <string>

#include "foundation/Math/MathTypes.h"

class ITarskDrivenVehicle {
 public:
  virtual ~ITarskDrivenVehicle() = default;
  virtual void Accelerate(float amount, bool releaseBrake) = 0;
  virtual void Brake(float amount, bool releaseThrottle) = 0;
  virtual void SetHandbrake(bool on) = 0;
  // Both answer the steering input the vehicle took.
  virtual float SteerLeft(float amount) = 0;
  virtual float SteerRight(float amount) = 0;
  virtual void ReleaseLeft() = 0;
  virtual void ReleaseRight() = 0;
  virtual void SetNitroInput(bool on) = 0;
  // Starts a back flip; the trick state reads 1 while one runs.
  virtual void StartBackFlip() = 0;
  virtual int GetTrickState() const = 0;
  // Pitch input: -1 full pull back, 1 full push forward.
  virtual void SetPressure(float value) = 0;
  // km/h.
  virtual float GetSpeed() const = 0;
  virtual bool IsAirborne() const = 0;
  // Nitro left; 0 when empty.
  virtual float GetNitro() const = 0;
  virtual bool IsNitroActive() const = 0;
  // The engine's revolution limit.
  virtual void SetEngineMaxRPM(float limit) = 0;
  // cm/s.
  virtual vec3 GetLinearVelocity() const = 0;
  // Where the racer would be put back on the track.
  virtual vec3 GetRespawnPosition() const = 0;
  // Parking outside the physics: the rigid bodies stop or run again.
  virtual void SetPhysicsEnabled(bool enabled) = 0;
  // Whether the quad and its rider are drawn; changing it refreshes them.
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;
  // Restores the quad's physics of that type and sets the chassis moving.
  virtual void RestorePhysics(int physicsType, const vec3& chassisVelocity) = 0;
};

class ITarskAIRacer {
 public:
  virtual ~ITarskAIRacer() = default;
  // Skill in [0, 1].
  virtual float GetDifficulty() const = 0;
  virtual void SetDifficulty(float difficulty) = 0;
  virtual void ApplyPreset(const std::string& name) = 0;
  // Hidden while it waits for its respawn.
  virtual bool IsVanished() const = 0;
  virtual void SetForwardLean(bool on) = 0;
  // The mode rules' skills, 0 .. 1: how soon it pulls a boost feat with the
  // detonator, how soon it earns stunt points in the stunt challenge.
  virtual float GetBoostFeatSkill() const { return 1.0f; }
  virtual float GetStuntSkill() const { return 1.0f; }
};
