#pragma once
// Close combat: a swing of a melee attack becomes short line traces laid
// around the holder's attack origin; what the blade or club touches nearest
// along them is pushed and damaged once per swing. Every firearm derives
// from it, so a rifle can club as well. A continuous attack traces nothing:
// it keeps the hit shape's place in the holder's hand up to date while it
// runs and leaves the damage to the hit shape's own collisions.

#include <set>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"

class WpnAttackMelee;

class WeaponMelee : public WeaponThrow {
 public:
  static constexpr int kClassId = 0x223F1;
  static constexpr int kSaveChunkId = 1249;
  // The share of the last record's highest fraction within which later
  // records still count as touched by the same swing.
  static constexpr float kHitWindow = 1.1f;
  static constexpr float kRandomTraceOffset = 5.0f;

  static CRTTIAbstract<WeaponMelee> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One merged hit of a swing.
  struct SMeleeHit {
    IControlObject* object = nullptr;
    int element = -1;
    int material = -1;
    int extra = 0;
    vec3 point;
    vec3 normal;
    vec3 segment;
    float weight = 1.0f;
    int count = 0;
    float lowest = 1.0f;
    float highest = 0.0f;
  };

  virtual void TraceAttack(WpnAttackMelee* attack, const vec3& origin, const vec3& direction, bool silent);
  virtual void StrikeOnce(WpnAttackMelee* attack, bool silent);
  virtual void OnContinuousFrame() {}
  virtual void OnMeleeNotice(int value) { (void)value; }
  virtual void OnContinuousStart() {}
  virtual void OnNearestHit(WpnAttackMelee* attack, IControlObject* object) { (void)attack, (void)object; }
  virtual void BuildHitShape();
  virtual void StartContinuous(bool alternative, int index, bool silent);
  virtual bool AllowSelfDamage(bool first, IControlObject* object) { return (void)object, first; }

  void OnAttackStart(bool alternative, int index, bool silent) override;
  void PerformAttack(bool alternative, int index, bool silent) override;
  // The end of a continuous attack; the firearms' reloads end it too.
  virtual void OnAttackEnd(bool alternative, int index, bool silent);
  virtual void SetCanStick(bool stick);
  bool CanStick() const { return canStick; }
  virtual void ResetAttack();
  void OnFrame() override;
  void OnActivateOnModule() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  // The target an attack limited to it may hurt (an AI's foe).
  void SetWantedTarget(IGSObject* target) { wantedTarget = target; }
  IGSObject* GetWantedTarget() const { return wantedTarget; }

  bool IsContinuousActive() const { return continuousActive; }
  const mtx43& GetHandTransform() const { return handTransform; }
  int GetLastSwingIndex() const { return lastSwingIndex; }
  int GetLastSwingHits() const { return lastSwingHits; }

  // The records of one swing in the order they are taken, and how far
  // along the swing they reach: those beyond the window are left out.
  static std::vector<SMeleeHit*> TakeWithinWindow(std::vector<SMeleeHit>& records);

 protected:
  bool hitShapeSphere = false;
  int hitShapeElement = -1;
  bool continuousActive = false;
  bool continuousFirst = true;
  bool continuousAlternative = false;
  bool continuousSilent = false;
  int continuousIndex = -1;
  std::set<IControlObject*> objectsHit;
  mtx43 handTransform;
  bool handTransformFlag = true;
  bool attackContinuous = false;
  bool useRightHand = false;
  bool canStick = false;
  IGSObject* wantedTarget = nullptr;
  int lastSwingIndex = -1;
  int lastSwingHits = 0;

 private:
  void CopyAttackFlags(const WpnAttackMelee* attack);
};
