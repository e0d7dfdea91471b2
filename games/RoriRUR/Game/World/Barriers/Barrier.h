#pragma once
// An invisible wall that decides what gets through: by default it blocks
// only the objects it lists, or everything but the objects it lets pass;
// level scripts switch it on and off (a gate closed until a lap, a road
// opened by a mission).

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class Barrier : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2249A;
  static constexpr int kSaveChunkId = 1169;
  static constexpr uint32_t kSetupSetFlags = 0x100005;
  static constexpr uint32_t kSetupClearedFlags = 0x400BB008;
  static constexpr uint32_t kBlockTraceFlag = 0x8;
  static constexpr uint32_t kEnabledFlags = 0x20 | 0x1;
  static constexpr uint32_t kRampCollFlag = 0x4000000;
  static constexpr uint32_t kRagdollCollFlag = 0x20000000;
  static constexpr uint32_t kAllHorsesCollFlag = 0x400000;
  static constexpr uint32_t kPhysicsSetting = 0x400;
  static constexpr uint32_t kEditorClearedFlags = 0x29;
  static CRTTIGameScript<Barrier> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Makes the lists the barrier's exceptions again, as they now read.
  virtual void ApplyBlockLists();
  virtual void SetupCollision();
  // One more object treated the other way from the rest.
  virtual void AddException(IControlObject* object);

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // "on blocks=all except=1" / "off blocks=2".
  void DescribeState(std::string& out) override;

  qrv::vector<ModelObject*> aBlockedObjects;
  qrv::vector<ModelObject*> aPassedObjects;
  bool bBlockAllByDefault = false;
  bool bEnabledOnStart = true;
  bool bBlockTrace = false;
  bool bRamp = false;
  bool bCollideWithAllHorses = true;
  bool m_DoNotCollideWithRagdolls = true;

 private:
  bool m_Enabled = false;
};
