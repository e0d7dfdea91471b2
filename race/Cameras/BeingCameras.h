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

// The death view's pose; the pawn's state machines drive it.
class ITPPDeadCameraEmulator {
 public:
  virtual ~ITPPDeadCameraEmulator() = default;
  virtual void Advance(float dt) = 0;
  virtual vec3 GetForward() const = 0;
  virtual vec3 GetUp() const = 0;
  virtual vec3 GetPosition() const = 0;
};

class TPPDeadCamera : public TPPCamera {
 public:
  static constexpr int kClassId = 0x222AD;
  static CRTTIGameScript<TPPDeadCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsPlayerCamera() const override { return false; }
  void Update() override;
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
