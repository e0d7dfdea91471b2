#pragma once
// Short-lived and living lights: a flash that rises from black to its
// colour and sinks back before it switches off (the storm's lightning, a
// blast, a muzzle), and a placed flame's light that flickers every frame.
// The flash's settings stay open: whoever fires the light sets its reach,
// colour and fade times just before.

#include <string>

#include "games/RoriRUR/Game/Object/LightObject.h"

class DynamicLight : public LightObject {
 public:
  static constexpr int kClassId = 0x223EE;
  static CRTTIGameScript<DynamicLight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetColorExe() override;
  // Places the light at the world position, under the parent (null: none),
  // and starts the flash from black.
  virtual void Flash(const vec3& position, IControlObject* parent);
  virtual void SwitchOff();
  // Changes the reach, rescaling the light's size with it.
  void SetRange(float range);

  void OnCreate() override;
  void OnDestroy() override;
  // Chunk 147: the light's own chunk, then the flash's two switches.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsOn() const { return m_On; }
  bool IsFadingIn() const { return m_FadingIn; }

  float m_Range = 100.0f;
  vec3 m_Colour{1.0f, 1.0f, 1.0f};
  float m_FadeInTime = 0.1f;
  float m_FadeOutTime = 0.1f;

 private:
  bool m_On = false;
  bool m_FadingIn = false;
};

class FireLightObject : public LightObject {
 public:
  static constexpr int kClassId = 0x20081;
  static constexpr int kSaveChunkId = 153;
  static CRTTIGameScript<FireLightObject> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A new flame colour every 0.02 to 0.04 s of game time.
  virtual void Flicker();

  void OnActivateOnModule() override;
  void OnFrame() override { Flicker(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

 private:
  float m_LastFlickerTime = -1.0f;
  float m_FlickerInterval = 0.0f;
};

// What a light says of itself in the world dump.
void DescribeLight(const ILightObject& light, std::string& out);
