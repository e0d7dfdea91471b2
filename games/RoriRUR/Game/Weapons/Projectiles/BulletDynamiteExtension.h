#pragma once
// A wider, unseen shape riding on a thrown dynamite stick: the stick itself
// is a few centimetres across and hard to hit, so what strikes its extension
// sets the stick off. All extensions are shown or hidden together through
// one shared flag.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class BulletDynamiteStick;

class BulletDynamiteExtension : public ModelObject {
 public:
  static constexpr int kClassId = 0x22455;
  static constexpr int kSaveChunkId = 1191;
  static CRTTIGameScript<BulletDynamiteExtension> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  BulletDynamiteExtension();

  // Rides on the stick (null: on nothing), as its child at its origin.
  virtual void SetStick(BulletDynamiteStick* stick);
  // Leaves the module and sets the stick it rides on off.
  virtual void Detonate();
  // Hidden, or riding on nothing, it is off its module; else on it. The
  // flag is every extension's.
  virtual void SetHidden(bool hidden);
  virtual void RefreshVisibility();
  // Its stick is going off: it leaves its module and no line meets it any
  // more, so the blast's own rays pass it.
  void Retire();

  void OnCreate() override;
  void OnDestroy() override;
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  BulletDynamiteStick* GetStick() const { return m_Stick; }
  const vec3& GetScale() const { return m_LocalScale; }
  static bool IsHiddenForAll() { return s_Hidden; }

 private:
  void GuardStick(bool guard);

  BulletDynamiteStick* m_Stick = nullptr;
  vec3 m_LocalScale{1.0f, 1.0f, 1.0f};
  static bool s_Hidden;
};
