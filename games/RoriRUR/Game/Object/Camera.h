#pragma once
// Cameras. Camera saves where an engine camera looks from; SimpleCamera adds
// what every game camera needs: pitch and yaw driven by rates, looking along
// a direction, an object that follows the camera, and a full-screen overlay
// for flashes and fades.

#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "platform/engine/level/base_camera.h"

class ControlObject;
class IUIImage;

// The turning every pitch-and-yaw camera shares: forward and up rotated about
// the x axis by the pitch and about the y axis by the yaw, and the angles and
// axes of a camera looking along a direction.
namespace camera_turn {
void PitchAxes(float pitch, vec3& forward, vec3& up);
void YawAxes(float yaw, vec3& forward, vec3& up);
// Pitch and yaw are never negative before the yaw's sign for a direction
// pointing to +x; looking straight up or down any horizontal right will do.
void LookAlongAxes(const vec3& direction, float& pitch, float& yaw, vec3& forward, vec3& up);
}  // namespace camera_turn

class Camera : public IBaseCamera, public GameObject {
 public:
  static constexpr int kClassId = 0x2000b;
  static constexpr int kSaveChunkId = 123;

  static CRTTIGameScript<Camera> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Takes over another camera's pose, so a camera put into a view starts
  // where the one it replaces stood.
  virtual void CopyFromCamera(IBaseCamera* camera);

  // Chunk 123: GameObject's chunk, then up, forward and position.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
};

class SimpleCamera : public Camera {
 public:
  static constexpr int kClassId = 0x20083;
  static constexpr int kOverlayTextureCount = 4;
  // The overlay texture fades use.
  static constexpr int kFadeTexture = 2;

  static CRTTIGameScript<SimpleCamera> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetFieldOfViewValue(float degrees) { fieldOfView = degrees; }
  virtual float GetFieldOfViewValue() const { return fieldOfView; }
  // Turns by the rate times the input; pitch stays inside its limits.
  virtual void Pitch(float input);
  virtual void Yaw(float input);
  virtual void LookAlong(const vec3& position, const vec3& direction);
  // The attached object goes where the camera is.
  virtual void UpdateAttachedObject();
  virtual void Flash(int textureIndex, float decayTime, float amount, float maximum);
  virtual void HideFlash();
  virtual void StartFade(float time, bool fromOpaque, bool hideWhenFaded);
  virtual void EndFade();
  // The per-frame camera work a cameras manager runs once the level module's
  // post-update is done; nothing in a plain camera.
  virtual void LateUpdate() {}
  // The HUD's requests that a cameras manager forwards to its active camera;
  // only cameras that drive a HUD answer them.
  virtual void HUDHook1() {}
  virtual void HUDHook2(int value) { (void)value; }
  virtual void HUDHook3(int value) { (void)value; }
  virtual void HUDHook4(int value) { (void)value; }
  virtual void HUDHook5() {}
  virtual void HUDHook6() {}
  virtual void HUDHook7() {}
  virtual void HUDHook8() {}
  // Whether a cut-scene's end may blend into this camera, and the blend.
  virtual bool IsBlendReady() const { return false; }
  virtual void StartBlendFrom(IBaseCamera* camera) { (void)camera; }

  void OnActivate() override { active = true; }
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  // Flashes and fades do not outlive a load.
  void PostLoad() override;

  vec3 upVector{0.0f, 1.0f, 0.0f};
  vec3 forwardVector{0.0f, 0.0f, 1.0f};
  float pitchRate = 0.0f;
  float yawRate = 0.0f;
  float pitch = 0.3f;
  float yaw = 0.0f;
  float pitchMax = 1.3f;
  float pitchMin = -0.5f;
  // Owned, yet the level may delete either before the camera.
  LiveObjectRef<ControlObject> attachedObject;
  bool active = false;
  LiveObjectRef<IUIImage> overlay;
  std::string overlayTextures[kOverlayTextureCount];
  float flashLevel = 0.0f;
  float flashTime = 0.0f;
  float flashDecayRate = 0.2f;
  float fieldOfView = 60.0f;
  float fadeOpacity = 0.0f;
  float fadeTarget = 0.0f;
  float fadeStartTime = 0.0f;
  float fadeRate = 0.0f;
  bool hideWhenFaded = true;

 private:
  void RunFlash(IUIImage* image, float now);
  void RunFade(IUIImage* image, float now);
};

// A level's cameras manager, for code that cannot know the race's class:
// the camera it shows now, or null.
class IActiveCameraSource {
 public:
  virtual ~IActiveCameraSource() = default;
  virtual IBaseCamera* GetActiveBaseCamera() const = 0;
};

// The same manager asked to show one of its cameras, by number, on a being.
class ICameraActivation {
 public:
  virtual ~ICameraActivation() = default;
  virtual void ActivateCamera(int number, IGSObject* being) = 0;
};

// A camera that chases one object (the race's vehicle camera), for code
// that cannot know its class: a boat hands it the hull to follow.
class IChaseCamera {
 public:
  virtual ~IChaseCamera() = default;
  virtual void SetChaseTarget(IGSObject* target) = 0;
};

// The developer's free camera as a level's tools see it: the laser pointer
// the level asks for, the level it belongs to, and the models it picked,
// which a level that goes takes with it.
class ILaserPointerCamera {
 public:
  virtual ~ILaserPointerCamera() = default;
  virtual void SetLaserOwner(IGSObject* owner) = 0;
  virtual IGSObject* GetLaserOwner() const = 0;
  virtual bool HasLaser() const = 0;
  virtual void ForgetPickedModels() = 0;
};
