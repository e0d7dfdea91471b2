/*
 * Declares the two exploding props and the method objects through which their calls are delayed.
 * Both override the same base hooks for damage, death, effects and saving, and both wait between
 * Die and Blast for a time drawn between their two delay fields. The keg can also name the pawn
 * that last hit it, while the mine adds being shown, used and clicked.
 */
#pragma once
// Kegs and mines: single-body props that blow up when they die. The blast
// itself is the effects' blast object's work; whatever it kills in range
// dies in turn, so barrels and mines set each other off (a mine only sets
// off another mine that allows it).

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

// What the barrel keeps of damage it was to pass on later. Nothing fills it;
// saves carry it all the same.
struct STNTDelayedDamage {
  // Saved as an object reference; Load leaves it null if the reference leads to something other
  // than an ActorSinglePhysics.
  ActorSinglePhysics* actor = nullptr;
  float values[3] = {0.0f, 0.0f, 0.0f};
  vec3 first;
  vec3 second;
};

class TNTBarrel : public BrimelASP, public IDetonationSource {
 public:
  static constexpr int kClassId = 0x22426;
  // Save tags the chunk with this number and Load refuses any other, so a changed number makes
  // existing saves skip the keg's data.
  static constexpr int kSaveChunkId = 145;

  static CRTTIGameScript<TNTBarrel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TNTBarrel();

  virtual void Blast();

  bool IsTNTBarrel() const override { return true; }
  // Names the last Pawn that hit the keg, which need not be the cause of the final damage.
  IGSObject* GetDetonatedBy() const override { return m_pLastAttacker.Get(); }
  void ApplyTakenDamage(float amount, int damageType) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Die() override;
  void LoadSequenceFx() override;
  void UnloadSequenceFx() override;
  void StopSequenceFx() override;
  void StartSequenceFx() override;
  void OnCreate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool HasExploded() const { return m_bExploded; }
  double GetBlastDueTime() const { return m_BlastDue; }
  const std::vector<STNTDelayedDamage>& GetDelayedDamages() const { return m_aDelayedDamages; }

  // Registered fields.
  float fExplosionDamage = 500.0f;
  float fExplosionRange = 700.0f;
  float fExplosionPhysicsEffectRatio = 1.0f;
  // Bounds of the wait between Die and Blast, before the single-player timer factor is applied.
  float fMinExplosionDelay = 0.1f;
  float fMaxExplosionDelay = 0.2f;
  float m_PlayerVisualEffectPower = 1.0f;
  // The stem of the effect's file name; "_sequence.fx" is appended on loading. An empty stem means
  // no effect.
  qrv::string sFXExplSquence{"Keg_Explosion"};

 private:
  void TellPlayerOfBlast();

  LiveObjectRef<Pawn> m_pLastAttacker;
  // Handle of the loaded template, kept apart from the playing effect below. In both, 0 means
  // none.
  int m_ExplosionDef = 0;
  int m_ExplosionFx = 0;
  std::vector<STNTDelayedDamage> m_aDelayedDamages;
  bool m_bExploded = false;
  // The GetTime value at which the scheduled blast is due, or -1 while none is pending.
  double m_BlastDue = -1.0;
};

class LandMine : public BrimelASP {
 public:
  static constexpr int kClassId = 0x22428;  // 0x22427 is the one-clip model's
  static constexpr int kSaveChunkId = 1235;
  // GetUseType hands this number out and HandleUse accepts no other, so both must go on using the
  // one constant.
  static constexpr int kUseType = 31;
  static constexpr int kInteractionTip = 17;
  // Runs from the first touch to Die; the delay drawn in Die comes on top of it.
  static constexpr float kClickToDeath = 0.25f;
  // Counted from the latest Show, not from the first.
  static constexpr float kShownFor = 3.0f;

  static CRTTIGameScript<LandMine> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  LandMine();

  virtual void Blast();
  virtual void PlayClick();
  virtual void Show();
  virtual void Hidden();

  void ApplyTakenDamage(float amount, int damageType) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void Die() override;
  void LoadSequenceFx() override;
  void UnloadSequenceFx() override;
  void StopSequenceFx() override;
  void StartSequenceFx() override;
  void OnCreate() override;
  // The comma expression discards the unused parameter and yields the constant.
  int GetUseType(IUsingActor* player) override { return (void)player, kUseType; }
  int GetIconUse(IUsingActor* player) override { return (void)player, kInteractionTip; }
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  bool HandleDefaultUse(IUsingActor* player, bool queryOnly) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  bool IsShown() const { return m_bShown; }
  bool IsClicked() const { return m_bClicked; }
  bool HasExploded() const { return m_bExploded; }
  bool IsDisarmed() const { return m_bDisarmed; }
  double GetBlastDueTime() const { return m_BlastDue; }

  // Registered fields.
  float fExplosionDamage = 1200.0f;
  float fExplosionRange = 700.0f;
  float fExplosionPhysicsEffectRatio = 0.3f;
  float fMinExplosionDelay = 0.01f;
  float fMaxExplosionDelay = 0.05f;
  ActionList aOnShow;
  // Asked of the mine that is hit, so two neighbouring mines may behave differently towards each
  // other.
  bool bCanExplodeWhenInBlastRange = false;

 private:
  // Only the name is given in the table below; the three handles keep their 0, which the effect
  // hooks read as not loaded or not running.
  struct SEffect {
    const char* name;
    int emitter = 0;
    int particle = 0;
    int instance = 0;
  };
  void ActivateNatureAround();

  SEffect m_Effects[4] = {{"TNTBarrelExplosionFire"},
                          {"TNTBarrelExplosionSmoke"},
                          {"TNTBarrelExplosionDirt"},
                          {"TNTBarrelExplosionGround"}};
  bool m_bShown = false;
  // Set by PlayClick and saved, so a mine touched before saving does not click again after
  // loading.
  bool m_bClicked = false;
  bool m_bExploded = false;
  bool m_bDisarmed = false;
  double m_BlastDue = -1.0;
};

extern const CRTTIVoidMethod g_TNTBarrelBlastMethod;
extern const CRTTIVoidMethod g_LandMineBlastMethod;
extern const CRTTIVoidMethod g_LandMineDieMethod;
extern const CRTTIVoidMethod g_LandMineHiddenMethod;
