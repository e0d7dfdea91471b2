#pragma once
// Damage dealt by level scripts to actors and AI groups, and the switch that
// lets the level's lights count for the player's visibility to AI.

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "scripting/LevelScript/Action.h"

class IAIGroup;
class PawnArmed;

class act_Damage : public Action {
 public:
  static constexpr int kClassId = 0x2002A;
  static CRTTIGameScript<act_Damage> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  Actor* cTarget = nullptr;
  qrv::vector<Actor*> aTargets;
  IAIGroup* cGroup = nullptr;
  float fDamage = 0.0f;
  float fPhysicsEffectRatio = 1.0f;
  EDamageType cDamageType = EDamageType::ALL;
  float fDirX = 0.0f;
  float fDirY = 0.0f;
  float fDirZ = 0.0f;

 private:
  // The hit lands at the middle of the target's mesh.
  void Damage(IControlObject* target) const;
};

class act_UseLightsForPlayerVisibility : public Action {
 public:
  static constexpr int kClassId = 0x221DB;
  static CRTTIGameScript<act_UseLightsForPlayerVisibility> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  PawnArmed* cPlayer = nullptr;
  bool bUseLights = false;
};
