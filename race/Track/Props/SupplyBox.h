#pragma once
// A crate that takes damage in stages, breaks and throws out what it holds,
// or opens when a player uses it. Its contents are other level objects:
// models placed in the level and kept hidden until thrown out, and templates
// of which fresh copies are made.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class ModelObject;

class SupplyBox : public BrimelASP {
 public:
  static constexpr int kClassId = 0x280EA;
  static constexpr int kSaveChunkId = 1296;
  static constexpr float kLaunchTime = 0.4f;

  static CRTTIGameScript<SupplyBox> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Break();
  virtual void UpdateDamageMesh(bool force);
  virtual void HideOtherItems();
  // Script method "EjectItems".
  void EjectItems();
  vec3 GetEjectDirection(int index) const;

  int GetUseType(IUsingActor* player) override;
  int UseDefault(IUsingActor* player) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // The box's own health takes the damage: it opens, it never falls apart.
  void ApplyTakenDamage(float amount, int damageType) override { (void)amount, (void)damageType; }
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnODEPostUpdate() override;
  void OnCreate() override;
  void OnFrame() override;
  // ActorSinglePhysics's chunk inside chunk 1296, then the box's own state.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  float GetHealth() const { return m_Health; }
  float GetPendingImpactDamage() const { return m_PendingImpactDamage; }
  int GetDamageStage() const { return m_DamageStage; }
  bool IsOpened() const { return m_Opened; }
  const std::vector<ModelObject*>& GetEjected() const { return m_Ejected; }

  // Registered fields.
  float m_StartHealth = 100.0f;
  int m_NoDamagedLevels = 2;
  int m_EjectProbality = 100;
  qrv::vector<ModelObject*> m_CopyItems;
  qrv::vector<ModelObject*> m_OtherItems;
  bool m_OpenOnUse = false;

 private:
  bool Selected(const ModelObject* object, int index) const;
  void Launch(ModelObject* object, int index);

  float m_Health = 200.0f;
  int m_DamageStage = 0;
  int m_EjectionSeed = 0;
  std::string m_MeshBase;
  std::vector<ModelObject*> m_Ejected;
  bool m_HidePending = true;
  bool m_Opened = false;
  float m_LaunchTimer = 0.0f;
  // A hard impact becomes damage after the physics step, never inside its
  // contact callback; one a second at most, so a quad pushing the box along
  // does not grind it down contact by contact.
  float m_PendingImpactDamage = 0.0f;
  LiveObjectRef<GameObject> m_ImpactAttacker;
  vec3 m_ImpactPoint;
  vec3 m_ImpactDirection;
  float m_LastImpactDamage = -1.0f;
};

extern const CRTTIVoidMethod g_SupplyBoxEjectItemsMethod;
