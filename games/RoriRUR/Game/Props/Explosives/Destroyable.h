#pragma once
// A demolishable prop: a crate or keg that swaps to its demolished mesh as
// damage carries its health past a threshold and, when a heavy hit or a
// chain kills it, plays its destruction, kills its destroyable children and
// after a short random delay blasts what stands around it. Without an
// effect of its own it picks effect, sound and health by its size.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class Destroyable : public BrimelActor, public IModuleDestroyable, public IResourceUser {
 public:
  static constexpr int kClassId = 139549;
  static constexpr int kSaveChunkId = 1003;
  static constexpr int kIgnoredDamageKind = 7;

  static CRTTIGameScript<Destroyable> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Destroyable();

  virtual void LoadBlowFX();
  virtual void UnloadBlowFX();
  virtual void StopBlowFX();
  virtual std::string GetDemolishedMeshName() const;
  virtual void Demolish(bool quiet);
  virtual void DieAllDestroyableChildren();
  virtual void DelayedBlow();
  virtual void PlayDestruction();
  virtual void PlayBlowEffects();
  virtual void Blast();
  // Script method "DeleteAttachedFXes".
  void DeleteAttachedFXesNow() { DeleteAttachedFXes(); }

  void TakeFireDamage(float amount, int damageType) override;
  void Die() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void ExplodeQueued() override { PlayBlowEffects(); }
  void DescribeState(std::string& out) override;

  bool IsDemolished() const { return m_bDemolished; }
  bool IsBlown() const { return m_bBlown; }
  bool HasBlasted() const { return m_bBlasted; }
  int GetBlowEffect() const { return m_BlowInstance; }
  float GetSoundRange() const { return m_SoundRange; }

  // Registered fields.
  bool bDeleteAfterDestroy = false;
  float fBlastRange = 0.0f;
  float fBlastDamage = 0.0f;
  qrv::string sBlowFX;
  qrv::string sBlowSound{"Data/Sounds/Demolish/Demolish"};
  float fBlowUpShakeStrength = 0.0f;
  float fBlowUpShakeDistMin = 0.0f;
  float fBlowUpShakeDistMax = 0.0f;
  float fDelayTime = 0.5f;
  float fBlowThreshold = 50.0f;
  float fDemolishThreshold = 50.0f;
  bool bInvisible = false;
  float m_fDestroyableHealth = -1.0f;

 private:
  // The size table: effect, sound, health and sound range by mesh size.
  void ApplySizeDefaults();
  float MeshSize() const;

  float m_SoundRange = -1.0f;
  int m_BlowEmitter = 0;
  int m_BlowParticle = 0;
  int m_BlowInstance = 0;
  bool m_bBlown = false;
  bool m_bIgnoreDamage = false;
  bool m_bDemolished = false;
  bool m_bBlasted = false;
  IGSObject* m_Instigator = nullptr;
  double m_BlastDue = -1.0;
};

extern const CRTTIVoidMethod g_DestroyableDelayedBlowMethod;
extern const CRTTIVoidMethod g_DestroyableDieChildrenMethod;
extern const CRTTIVoidMethod g_DestroyableDeleteFXesMethod;
