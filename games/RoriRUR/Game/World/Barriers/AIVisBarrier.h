#pragma once
// What the AI cannot see through, though a player can: an invisible upright
// box scripts switch on and off, rising from where it stands, and the two
// corner markers by which the minimap knows the area its picture shows.

#include <string>

#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class AIVisBarrier : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 140496;
  static constexpr int kSaveChunkId = 1169;
  static constexpr float kReachBelowFloor = 100.0f;
  static constexpr float kUnitsPerScale = 100.0f;
  static constexpr uint32_t kCreateSetFlags = 0x810000D;
  static constexpr uint32_t kCreateClearedFlags = 0x400BB020;
  static constexpr uint32_t kCreateCollFlags = 0x10002000;
  static constexpr uint32_t kEditorClearedFlags = 0xB9029;
  static constexpr uint32_t kActiveFlag = 0x8;
  static constexpr const char* kMesh = "visbox.msh";
  static CRTTIGameScript<AIVisBarrier> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIVisBarrier();

  virtual bool IsInside(const vec3& point) const;
  virtual void SetActive(bool active);
  // The outline and height from the object's place and scale as they are now.
  virtual void UpdateCorners();

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // "enabled=yes active=yes".
  void DescribeState(std::string& out) override;

  const vec3& GetCorner(int index) const { return m_Corners[index & 3]; }
  float GetHeight() const { return m_Height; }

  bool bEnabledOnStart = true;

 private:
  vec3 m_Corners[4];
  float m_Height = 0.0f;
  bool m_Active = false;
  bool m_Enabled = false;
};

// Marks a corner of the area the minimap shows; nothing else.
class MinimapLocalizator : public ModelObject {
 public:
  static constexpr int kClassId = 139273;
  static CRTTIGameScript<MinimapLocalizator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
