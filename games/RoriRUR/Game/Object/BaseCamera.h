#pragma once
// A placeable camera of the action levels: turned by pitch and yaw inputs
// inside its pitch limits, pointed along a direction, with its own field of
// view, a marker object that can follow it, and the state of a screen overlay
// (a damage splash that decays and a full-screen fade).

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/Camera.h"

class BrimelModule;

class BaseCamera : public Camera {
 public:
  static constexpr int kClassId = 0x222A8;
  // The overlay texture a fade shows.
  static constexpr size_t kFadeTexture = 6;
  static CRTTIGameScript<BaseCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnActivate() override { m_Active = true; }
  void OnDeactivate() override;

  virtual void SetFOVValue(float degrees) { m_FOV = degrees; }
  virtual float GetFOVValue() const { return m_FOV; }
  // Turns from the rest pose: pitch by its input, then yaw by its.
  virtual void Rotate(float yawInput, float pitchInput);
  // A pitch that would leave the open range between the limits stays.
  virtual void Pitch(float input);
  virtual void Yaw(float input);
  virtual void LookAlong(const vec3& position, const vec3& direction);
  virtual void UpdateMarker();
  virtual void CreateMarker(IGSObject* levelModule);
  // The overlay calls do nothing while inactive or without an overlay view.
  virtual void ShowOverlay(int textureIndex, float duration, float amount, float maximum);
  virtual void HideOverlay();
  virtual void StartFade(float seconds, bool fromBlack, bool hideAtEnd);
  virtual void ResetFade();

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  // What attaches the overlay: the view and its textures.
  void SetOverlay(IUIImage* view, std::vector<std::string> textures);
  ControlObject* GetMarker() const { return m_Marker.Get(); }

  vec3 m_Up{0.0f, 1.0f, 0.0f};
  vec3 m_Forward{0.0f, 0.0f, 1.0f};
  float m_PitchSpeed = 0.0f;
  float m_YawSpeed = 0.0f;
  float m_Pitch = 0.3f;
  float m_Yaw = 0.0f;
  float m_PitchMax = 1.3f;
  float m_PitchMin = -0.5f;
  bool m_Active = false;
  float m_OverlayStrength = 0.0f;
  float m_OverlayTime = 0.0f;
  float m_OverlayDecayRate = 0.2f;
  float m_FOV = 60.0f;
  float m_FadeAlpha = 0.0f;
  float m_FadeTarget = 0.0f;
  float m_FadeTime = 0.0f;
  float m_FadeRate = 0.0f;
  bool m_HideAtFadeEnd = true;

 private:
  IUIImage* ActiveOverlay() const;
  void RunOverlayDecay(IUIImage* view, float now);
  void RunFade(IUIImage* view, float now);

  LiveObjectRef<ControlObject> m_Marker;
  LiveObjectRef<IUIImage> m_OverlayView;
  std::vector<std::string> m_OverlayTextures;
};
