#pragma once
// Test stand-ins for what the cameras reach of the race's other areas: a
// quad the test drives frame by frame, a race mode and a replay. They are
// placed in real level files and found by the class names the cameras ask.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "race/Cameras/BeingCameras.h"
#include "race/Cameras/CameraHooks.h"

namespace camera_test {

// A straight racing line of points 2000 cm apart along +z, its side vector
// the line's direction x up as the path manager gives it.
class TestPathPoint : public ICameraPathPoint {
 public:
  vec3 GetPathPosition() const override { return position; }
  vec3 GetSideVector() const override { return vec3(-1, 0, 0); }
  vec3 GetPathUpVector() const override { return vec3(0, 1, 0); }
  ICameraPathPoint* GetNextPathPoint() const override { return next; }
  vec3 position;
  TestPathPoint* next = nullptr;
};

class TestCameraQuad : public ModelObject, public ICameraTarget {
 public:
  static CRTTIGameScript<TestCameraQuad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetVehicleType() const override { return vehicleType; }
  vec3 GetChassisVelocity() const override { return velocity; }
  float GetSpeed() const override { return velocity.Length() * 0.036f; }
  bool IsAirborne() const override { return airborne; }
  bool IsDead() const override { return dead; }
  int GetBoostState() const override { return boostState; }
  bool IsNitroActive() const override { return nitro; }
  bool IsNitroEffectOn() const override { return false; }
  bool IsNitroInputOn() const override { return false; }
  int GetTrickState() const override { return 0; }
  float GetThrottle() const override { return throttle; }
  float GetBrake() const override { return 0.0f; }
  float GetSteering() const override { return steering; }
  float GetPressure() const override { return 0.0f; }
  float GetAirValue() const override { return 0.0f; }
  float GetExtraKickValue() const override { return 0.0f; }
  int GetWheelsOnGround() const override { return airborne ? 0 : 4; }
  bool GetWheelSurface(int wheel, float& roughness, bool& contact) const override {
    roughness = 0.1f, contact = !airborne;
    return wheel >= 0 && wheel < 4;
  }
  bool GetWheelWorldPosition(int, vec3&) const override { return false; }
  bool IsSlidingEnabled() const override { return false; }
  vec3 GetCameraForward() const override { return GetForwardVector(); }
  bool GetRiderMotion(vec3& position, vec3& motion) const override {
    position = GetWorldPosition(), motion = velocity;
    return rider;
  }
  bool HasRider() const override { return rider; }
  bool SwitchToFirstPersonView() override;
  void ReseatRiderForCamera() override { ++reseats; }
  float GetRecordedSpeed() const override { return 0.0f; }
  ICameraPathPoint* GetPassedPathPoint() const override { return passed; }
  ICameraPathPoint* GetTargetPathPoint() const override { return target; }
  void GetCrashPostProcess(float glow[6], float motionBlur[6]) const override;

  // Places the quad and gives it the velocity of the move.
  void DriveTo(const vec3& position, const vec3& forward, float dt);

  int vehicleType = 0;
  vec3 velocity;
  bool airborne = false, dead = false, nitro = false, rider = true;
  int boostState = 0;
  float throttle = 0.0f, steering = 0.0f;
  bool allowFirstPerson = true;
  int reseats = 0;
  ICameraPathPoint* passed = nullptr;
  ICameraPathPoint* target = nullptr;
  float crash[12] = {-1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0};
};

// A pawn the player cameras can show: it looks from its eye along its
// direction, zooms, and (unlike every being of the game so far) lets the
// cameras manager show it.
class TestCameraPawn : public ModelObject, public IPlayerLook, public IPlayerZoom, public ICameraBeing {
 public:
  static CRTTIGameScript<TestCameraPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  vec3 GetLookDirection() const override { return look; }
  vec3 GetEyePosition() const override { return GetWorldPosition() + vec3(0, 170, 0); }
  vec3 GetLookUpVector() const override { return vec3(0, 1, 0); }
  float GetExplicitFOV() const override { return explicitFov; }
  float GetZoomFactor() const override { return zoom; }
  bool IsViewableBeing() const override { return viewable; }

  vec3 look{0, 0, 1};
  float explicitFov = 0.0f, zoom = 1.0f;
  bool viewable = true;
};

// A pawn that, unlike every pawn of the game so far, hands out a player
// interface: its effect state drives the first-person post effects.
class CameraPlayerPawn : public Pawn, public IPlayerLook, public IPlayerZoom, public ICameraBeing, public IPlayer {
 public:
  static CRTTIGameScript<CameraPlayerPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  IGSObject* GetPlayerInterface() const override { return const_cast<CameraPlayerPawn*>(this); }
  vec3 GetLookDirection() const override { return vec3(0, 0, 1); }
  vec3 GetEyePosition() const override { return GetWorldPosition() + vec3(0, 170, 0); }
  vec3 GetLookUpVector() const override { return vec3(0, 1, 0); }
  float GetExplicitFOV() const override { return 0.0f; }
  float GetZoomFactor() const override { return 1.0f; }
  bool IsViewableBeing() const override { return true; }
  bool GetEffectValue(const char* name, float& value) const override {
    const auto found = effects.find(name);
    if (found == effects.end()) return false;
    value = found->second;
    return true;
  }
  vec4 GetHighlightColour() const override { return highlight; }
  bool WantsSplatReset() const override { return false; }
  CameraShakeList* GetShakeList() override { return nullptr; }

  std::map<std::string, float> effects;
  vec4 highlight;
};

class TestCameraRaceMode : public GameObject, public ICameraRaceMode {
 public:
  static CRTTIGameScript<TestCameraRaceMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPreparingRace() const override { return preparing; }
  bool IsFirstPersonForced() const override { return forceFirstPerson; }
  bool IsSpectatingOthers() const override { return false; }
  int GetRaceState() const override { return raceState; }
  int GetGameModeType() const override { return modeType; }
  void SetCinematicFlag(bool on) override { cinematic = on; }
  void OnCameraTargetChanged(IGSObject* target) override { lastTarget = target; }
  void HideHUDInfo() override { ++hudInfoHidden; }

  bool preparing = false, forceFirstPerson = false, cinematic = false;
  int raceState = 5, modeType = 0, hudInfoHidden = 0;
  IGSObject* lastTarget = nullptr;
};

class TestCameraReplay : public GameObject, public ICameraReplay {
 public:
  static CRTTIGameScript<TestCameraReplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetState() const override { return state; }
  int GetDirectorCameraKind() const override { return kind; }
  bool IsPaused() const override { return paused; }
  float GetTimeStep() const override { return 0.02f; }
  bool HasCameraPose() const override { return false; }

  int state = 0, kind = 0;
  bool paused = false;
};

}  // namespace camera_test
