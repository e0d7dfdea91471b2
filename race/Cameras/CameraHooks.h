#pragma once
// What the cameras need of the race's other areas. The vehicles, the race
// mode and the replay come with their own code; the cameras reach a vehicle
// through the interface it implements and find the race mode and the replay
// by class name, testing each answer for null, so the cameras run without
// them.

#include "foundation/Math/MathTypes.h"

class HUDManager;
class IGSObject;
class ILevel;

namespace camera_hooks {
inline constexpr const char* kRaceModeClassName = "GameModeKelvo";
inline constexpr const char* kReplayClassName = "Replay";
}  // namespace camera_hooks

// A point of the racing line, as the fly-by view walks it.
class ICameraPathPoint {
 public:
  virtual ~ICameraPathPoint() = default;
  virtual vec3 GetPathPosition() const = 0;
  virtual vec3 GetSideVector() const = 0;
  virtual vec3 GetPathUpVector() const = 0;
  virtual ICameraPathPoint* GetNextPathPoint() const = 0;
};

// A vehicle the cameras follow (the race car and its quad implement it). Its
// position and axes come from its engine control object.
class ICameraTarget {
 public:
  virtual ~ICameraTarget() = default;
  // 0 for a quad, -1 for other race cars.
  virtual int GetVehicleType() const = 0;
  // The chassis body's linear velocity, world frame, cm/s.
  virtual vec3 GetChassisVelocity() const = 0;
  // km/h.
  virtual float GetSpeed() const = 0;
  virtual bool IsAirborne() const = 0;
  virtual bool IsDead() const = 0;
  // 0 none; 1 to 4 are the boost states.
  virtual int GetBoostState() const = 0;
  virtual bool IsNitroActive() const = 0;
  virtual bool IsNitroEffectOn() const = 0;
  virtual bool IsNitroInputOn() const = 0;
  // 0 none, 1 back flip, 2 front flip, 3 freestyle, 4 whip.
  virtual int GetTrickState() const = 0;
  virtual float GetThrottle() const = 0;
  virtual float GetBrake() const = 0;
  virtual float GetSteering() const = 0;
  virtual float GetPressure() const = 0;
  // Recorded by replays; 0 in live play.
  virtual float GetAirValue() const = 0;
  // The value that also enlarges the boost kick.
  virtual float GetExtraKickValue() const = 0;
  virtual int GetWheelsOnGround() const = 0;
  // Surface roughness and contact of wheel 0..3; false for no such wheel.
  virtual bool GetWheelSurface(int wheel, float& roughness, bool& contact) const = 0;
  virtual bool GetWheelWorldPosition(int wheel, vec3& position) const = 0;
  virtual bool IsSlidingEnabled() const = 0;
  // The forward axis the chase looks along (the rider's while dead).
  virtual vec3 GetCameraForward() const = 0;
  // The rider's mean body position and velocity; false without a rider.
  virtual bool GetRiderMotion(vec3& position, vec3& velocity) const = 0;
  virtual bool HasRider() const = 0;
  // Asks for the first-person view under the forced first-person rule; the
  // vehicle re-seats its rider and calls back SetView(13) when it allows it.
  virtual bool SwitchToFirstPersonView() = 0;
  // The rider goes back to his seat for the chase view.
  virtual void ReseatRiderForCamera() = 0;
  virtual float GetRecordedSpeed() const = 0;
  // An object the vehicle carries that takes the chase over; none for the
  // race quads.
  virtual IGSObject* GetAttachedObject() const { return nullptr; }
  // The racing controller's last passed and next target points (null when
  // the vehicle has no controller on a racing line).
  virtual ICameraPathPoint* GetPassedPathPoint() const = 0;
  virtual ICameraPathPoint* GetTargetPathPoint() const = 0;
  // The twelve crash post-process values of the race car's parameters:
  // glow G0..G5 then motion blur M0..M5 (-1 at index 0 of a group: none).
  virtual void GetCrashPostProcess(float glow[6], float motionBlur[6]) const = 0;
};

// The race mode's side of the race camera ("GameModeKelvo").
class ICameraRaceMode {
 public:
  virtual ~ICameraRaceMode() = default;
  virtual bool IsPreparingRace() const = 0;
  virtual bool IsFirstPersonForced() const = 0;
  virtual bool IsSpectatingOthers() const = 0;
  // 7: the race is over.
  virtual int GetRaceState() const = 0;
  // 6: the flag race.
  virtual int GetGameModeType() const = 0;
  virtual void SetCinematicFlag(bool on) = 0;
  virtual void OnCameraTargetChanged(IGSObject* target) = 0;
  virtual void HideHUDInfo() = 0;
};

// The level's replay ("Replay").
class ICameraReplay {
 public:
  virtual ~ICameraReplay() = default;
  // 2 while it plays back.
  virtual int GetState() const = 0;
  virtual int GetDirectorCameraKind() const = 0;
  virtual bool IsPaused() const = 0;
  virtual float GetTimeStep() const = 0;
  virtual bool HasCameraPose() const = 0;
};

namespace camera_hooks {
ICameraRaceMode* FindRaceMode();
ICameraReplay* FindReplay();
// The HUD manager of the asker's level module; null without one.
HUDManager* FindHUD(const IGSObject* asker);
// An object kept by pointer and id that the engine may have deleted since
// (a level deletes its objects newest first): the pointer only while the id
// still names it.
bool IsLive(const IGSObject* object, int id);
// The object a level keeps a plain pointer to, or null once the engine has
// deleted it (compared with the level's live objects, never read).
IGSObject* LiveInLevel(const ILevel* level, IGSObject* object);
// A frozen level timer stops the cinematic drifts and the orbit.
bool IsLevelFrozen(const IGSObject* object);

// Vehicles whose class does not implement ICameraTarget itself are seen
// through a view object that their own area makes for them. The view is kept
// while the object lives and is made again for a new object.
using CameraTargetViewFactory = ICameraTarget* (*)(IGSObject* object);
void AddCameraTargetViewFactory(CameraTargetViewFactory factory);
// The object as a camera target: itself, or its view; null for neither.
ICameraTarget* AsCameraTarget(IGSObject* object);
}  // namespace camera_hooks

// The zoom of a being a player camera looks through (the pawn's look
// interface, IPlayerLook, gives the eye).
class IPlayerZoom {
 public:
  virtual ~IPlayerZoom() = default;
  // 0 when the field of view comes from the zoom factor.
  virtual float GetExplicitFOV() const = 0;
  virtual float GetZoomFactor() const = 0;
};

// The being query the cameras manager asks before it shows a being.
class ICameraBeing {
 public:
  virtual ~ICameraBeing() = default;
  virtual bool IsViewableBeing() const = 0;
};
