#pragma once
// Dynamic lights placed in a level. Level scripts switch them on and off and
// fade their colour and size over time; both fades run on periodic timers.

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "platform/engine/level/light_object.h"

class LightObject : public ILightObject, public EditorRenderableObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2000c;
  static constexpr int kSaveChunkId = 147;

  static CRTTIGameScript<LightObject> s_RTTI;
  static void RegisterFields();

  LightObject();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Fades the colour to the target over `time` seconds; at once when the time is not above 0.
  virtual void SetColorFade(const vec3& target, float time);
  // Script method "SetColorExe": one tick of the colour fade.
  virtual void SetColorExe();
  // Fades the scale on every axis to the target over `time` seconds.
  virtual void SetScaleFade(float target, float time);
  // Script method "SetScaleExe": one tick of the scale fade.
  virtual void SetScaleExe();
  // What level objects ask of a light they drive: a fade over `seconds`, or
  // the target at once when that is not above 0.
  void FadeToColor(const vec3& colour, float seconds) { SetColorFade(colour, seconds); }
  void FadeToScale(float scale, float seconds);

  bool IsLightObject() const override { return true; }
  void Enable() override { EnableDynLight(true); }
  void Disable() override { EnableDynLight(false); }
  bool IsEnabled() const override { return IsDynLightEnabled(); }

  // Chunk 147: ControlObject's chunk, then both fades and the switch.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  float GetMaxDistanceField() const { return m_MaxDistance; }
  void SetMaxDistanceField(float distance);

  vec3 colorStep;
  float colorFadeTime = 1.0f;
  float colorProgress = 1.0f;
  vec3 scaleStep;
  vec3 scaleVector;
  float scaleFadeTime = 1.0f;
  float scaleProgress = 1.0f;
  float tickPeriod = 0.05f;
  float lastColorTickTime = 0.0f;
  vec3 targetColor;

 private:
  float m_MaxDistance = 650000.0f;
};

extern const CRTTIVoidMethod g_LightObjectSetColorExeMethod;
extern const CRTTIVoidMethod g_LightObjectSetScaleExeMethod;
