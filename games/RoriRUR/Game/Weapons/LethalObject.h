#pragma once
// A volume that hurts what touches it: a saw, a fall zone, a hazard. It
// only sets up its collision and its switch; whatever collides with it looks
// it up and takes its damage.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class LethalObject : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x22137;
  static constexpr int kSaveChunkId = 1174;
  static CRTTIGameScript<LethalObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetupCollision();
  bool IsLethal() const override { return true; }
  // Whether the object is one of those it never hurts.
  bool IsRejected(const IGSObject* object) const;

  void OnCreate() override;
  void OnCreateEditor() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  void Enable() override;
  void Disable() override;
  bool IsEnabled() const override { return m_Enabled; }

  bool bHide = false;
  float fDamage = 100000.0f;
  qrv::vector<ControlObject*> m_RejectedObjects;
  EDamageType cDamageType = EDamageType::COLLISION_FROM_GAME_SCRIPT;
  bool bEnabledOnStart = true;

 private:
  bool m_Enabled = false;
};

// What a collision with `other` does to `victim`: the damage of an enabled
// lethal object that does not spare the victim; false for anything else.
bool TakeLethalDamage(IControlObject* victim, IControlObject* other);
