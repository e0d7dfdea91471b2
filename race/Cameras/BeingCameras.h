#pragma once
// Cameras that follow a being rather than a vehicle: through its eyes, over
// its shoulder, or in its scripted death view, and the framework's vehicle
// camera with its link to the HUD. The race shows no being through them; the
// cameras manager keeps them ready.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "race/Cameras/CameraHooks.h"
#include "race/Cameras/CarCamera.h"

class HUDManager;
class CameraShakeList;

// The player interface of a being, which the pawn hands out through its
// player-interface query: what its effect state gives the first-person camera.
class IPlayer {
 public:
  virtual ~IPlayer() = default;
  // False when the state has no value for the name.
  virtual bool GetEffectValue(const char* name, float& value) const = 0;
  virtual vec4 GetHighlightColour() const = 0;
  virtual bool WantsSplatReset() const = 0;
  virtual CameraShakeList* GetShakeList() = 0;
};

class BeingCamera : public SimpleCamera {
 public:
  static constexpr int kClassId = 0x222A9;
  static constexpr float kBlendDuration = 0.5f;
  static CRTTIGameScript<BeingCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnPostCreate() override { Update(); }
  void OnFrame() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetFieldOfViewValue(float degrees) override;
  void LateUpdate() override { Update(); }
  bool IsBlendReady() const override { return true; }
  void StartBlendFrom(IBaseCamera* camera) override;

  virtual void SetBeing(IGSObject* being, IGSObject* module);
  virtual IGSObject* GetBeing() const { return m_Being; }
  virtual bool IsPlayerCamera() const { return false; }
  virtual void Update();
  virtual void GetEyePosition(vec3& out) const;
  virtual void GetLookDirection(vec3& out) const;
  virtual void GetUpVector(vec3& out) const;
  virtual void UpdateFOV();
  void UpdateBlend();
  void StopBlend();

  IGSObject* m_Being = nullptr;
  IPlayerLook* m_Look = nullptr;
  float m_TanHalfFOV = 0.0f;
  vec3 m_BlendPosition, m_BlendForward{0, 0, 1}, m_BlendUp{0, 1, 0};
  float m_BlendFOV = 1.0f, m_BlendStart = 0.0f, m_BlendDuration = 0.0f;
};

struct PostEffectParameter {
  std::string name;
  float defaultValue = 0.0f, minimum = 0.0f, maximum = 1.0f;
  std::vector<std::string> furtherNames;
};

class FPPCamera : public BeingCamera {
 public:
  static constexpr int kClassId = 0x222AA;
  static CRTTIGameScript<FPPCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FPPCamera();
  void OnCreate() override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void SetBeing(IGSObject* being, IGSObject* module) override;
  bool IsPlayerCamera() const override { return true; }
  void Update() override;
  void HUDHook1() override;
  void HUDHook2(int value) override;
  void HUDHook3(int value) override;
  void HUDHook4(int value) override;
  void HUDHook5() override;
  void HUDHook6() override;
  void HUDHook7() override;
  void HUDHook8() override;

  virtual void RegisterAsMovieCamera() { SetMovieReferenceCamera(); }
  virtual void SetMovieReferenceCamera();
  virtual void ClearMovieReferenceCamera();
  virtual void Shutdown();
  virtual void NotifyHUD(IGSObject* being, IGSObject* previous, IGSObject* module);
  virtual void AddShake(float duration, float amplitude, float rumbleStrength);
  virtual void AddShakeEx(float duration, float amplitude, float rumbleStrength, int kind, bool withRumble,
                          float noiseInterval);
  virtual void AddLoopedShake(float amplitude, float noiseInterval, bool flag);
  virtual void StopLoopedShakes();
  virtual void HideHUDForCamera();
  virtual void RestoreHUD();
  virtual bool IsHUDShown() const;
  virtual void UpdatePostEffects();
  virtual void ResetPostEffects(bool clearSplat);

  // The shared splat-clear countdown and the effect state it serves.
  static void ResetSharedPostEffectState();
  static int GetClearCountdown();

  std::vector<PostEffectParameter> m_PostEffects;
  bool m_HUDShown = true;

 protected:
  IPlayer* EffectState() const;
  void SetPostEffect(const char* name, float value) const;
  void ClearSplat();
  void HighlightOff();
  bool HeldByMovie(const std::string& name) const;
};

class FPPCameraViewNetPlayer : public FPPCamera {
 public:
  static constexpr int kClassId = 0x222AB;
  static CRTTIGameScript<FPPCameraViewNetPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FPPCameraViewNetPlayer();
  void SetMovieReferenceCamera() override {}
  void ClearMovieReferenceCamera() override {}
};

class TPPCamera : public BeingCamera {
 public:
  static constexpr int kClassId = 0x222AC;
  static CRTTIGameScript<TPPCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPlayerCamera() const override { return true; }
  void Update() override;
  void OnActivate() override;
  void OnDeactivate() override;
  bool OnInputKey(int key, bool pressed) override;
  bool OnInputMouseAxis(int axis, float value) override;

  float m_Distance = 250.0f, m_Yaw = 0.0f, m_Pitch = 0.0f;
  vec3 m_LocalOffset;
  bool m_FollowBody = false, m_ControlHeld = false;
  bool m_MoveDown = false, m_MoveUp = false, m_MoveLeft = false, m_MoveRight = false;
};

// The death view's motion: an eased move from a start pose to a middle one,
// a linear move on to an end pose whose look-at point may follow an object
// (raised by the height offset), then a hold. The dead camera holds one and
// shows its outputs; whoever sets up a death view sets the start time, the
// poses, the followed object and the clock object. Until then it stays still
// and the outputs stay as the dead camera set them.
class TPPDeadCameraEmulator : public TPPCamera {
 public:
  // Runs the phases from the clock object's game time; the outputs are left
  // as they are while it has no clock object or no start time, and when the
  // look-at point sits on the eye.
  void Update() override;

  float m_StartTime = 0.0f;
  vec3 m_StartEye, m_StartLookAt;
  float m_FirstPhase = 0.7f;
  vec3 m_MiddleEye, m_MiddleLookAt;
  float m_SecondPhase = 2.0f;
  vec3 m_EndEye, m_EndLookAt;
  float m_HeightOffset = 150.0f;
  // Object references by engine id (0 none): a followed body or a clock
  // object that goes away simply reads as none.
  int m_FollowedId = 0;
  bool m_Follow = true;
  int m_ClockId = 0;
  vec3 m_OutputEye, m_OutputUp{0, 1, 0}, m_OutputFacing{0, 0, 1};
  // Carried for the death views' set-up; nothing reads them yet.
  float m_BackDistance = -200.0f;
  vec3 m_SideOffset{300.0f, 150.0f, -150.0f};
  float m_LowLimit = -1000.0f;

 private:
  // Whether the followed object lets the view follow it: a being the
  // cameras may show.
  bool FollowedPosition(vec3& position);
  int m_FollowCastId = 0;
  const IControlObject* m_FollowPlaced = nullptr;
  const ICameraBeing* m_FollowCast = nullptr;
};

class TPPDeadCamera : public TPPCamera {
 public:
  static constexpr int kClassId = 0x222AD;
  static CRTTIGameScript<TPPDeadCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool IsPlayerCamera() const override { return false; }
  void Update() override;
  TPPDeadCameraEmulator& GetEmulator() { return m_Emulator; }

 private:
  TPPDeadCameraEmulator m_Emulator;
};

class CarCameraMercenary : public CarCamera {
 public:
  static constexpr int kClassId = 0x222F6;
  static CRTTIGameScript<CarCameraMercenary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void LateUpdate() override { UpdateHUDVisibility(); }
  virtual void SetHUDManager(HUDManager* manager) { m_HUDManager = manager; }
  virtual void UpdateHUDVisibility();
  virtual void AttachHUD(IGSObject* being, IGSObject* module);

  HUDManager* m_HUDManager = nullptr;
};
