#pragma once
// Shaded places a level designer marks: invisible fields that say whether a
// point lies inside them and how strong the shadow is there (a signed value,
// -0.3 by default; a sphere fades from its centre value to its rim value),
// and an invisible barrier for the same dressing that scripts switch.

#include <string>

#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class ShadowFieldObject : public ModelObject {
 public:
  static constexpr int kClassId = 0x22151;
  static constexpr uint32_t kCreateSetFlags = 0x40;
  static constexpr uint32_t kCreateClearedFlags = 0xB9001;
  static constexpr uint32_t kEditorClearedFlags = 0xB9029;
  static CRTTIGameScript<ShadowFieldObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The base field has no volume: it holds no point, yet answers its value.
  virtual bool IsInside(const vec3& point) const { return (void)point, false; }
  virtual float GetShadowValue(const vec3& point) const { return (void)point, fShadowInfluence; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void DescribeState(std::string& out) override;

  float fShadowInfluence = -0.3f;
};

class ShadowFieldSphere : public ShadowFieldObject {
 public:
  static constexpr int kClassId = 0x22152;
  static CRTTIGameScript<ShadowFieldSphere> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsInside(const vec3& point) const override;
  // Linear in the squared distance, and applied past the rim as well.
  float GetShadowValue(const vec3& point) const override;
  void OnCreate() override;

  float fShadowInfluenceMin = 0.0f;
  // Taken once at creation; before it no point is inside.
  vec3 m_Centre;
  float m_RadiusSquared = -1.0f;
};

// An upright box: its outline in the ground plane and its height, reaching
// 100 units below its floor.
class ShadowFieldBox : public ShadowFieldObject {
 public:
  static constexpr int kClassId = 0x22150;
  static constexpr float kReachBelowFloor = 100.0f;
  static CRTTIGameScript<ShadowFieldBox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsInside(const vec3& point) const override;
  // The outline and height from the object's place and scale as they are now.
  virtual void UpdateCorners();
  void OnCreate() override;

  vec3 m_Corners[4];
  float m_Height = 0.0f;
};

class ShadowBarrier : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 140482;
  static constexpr int kSaveChunkId = 1169;
  static constexpr uint32_t kCreateSetFlags = 0x10000D;
  static constexpr uint32_t kCreateClearedFlags = 0xBB020;
  static constexpr uint32_t kCreateCollFlags = 0x10002000;
  static CRTTIGameScript<ShadowBarrier> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }

  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  bool bEnabledOnStart = true;

 private:
  bool m_Enabled = false;
};
