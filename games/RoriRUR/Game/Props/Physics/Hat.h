#pragma once
// The hat a character wears on its head element "CapHolder". Worn, it has no
// body of its own and rides on the head; a shot that reaches it goes on to
// the head underneath and knocks it off, and then it falls as a light prop,
// thrown the way the shot went.

#include <string>

#include "foundation/Random.h"

#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class BrimelActor;

class Hat : public BrimelASP {
 public:
  static constexpr int kClassId = 0x2242C;
  static constexpr int kHatChunkId = 1004;
  static constexpr const char* kDefaultMesh = "data/characters/man/cowboys/caps/Cowboy_Cap_M3.msh";
  static constexpr const char* kPhysicsScriptName = "Data/Physics/Single/Hat.scr";
  static constexpr const char* kHolderElement = "CapHolder";
  static constexpr float kHatMass = 0.5f;
  static constexpr int kHatTraceCollType = 5;
  // How far past the hat a shot is followed to find the head under it.
  static constexpr float kShotProbeLength = 100.0f;
  static constexpr float kFlingMin = 1000.0f;
  static constexpr float kFlingMax = 100000.0f;

  static CRTTIGameScript<Hat> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Hat();

  virtual void Fling();
  virtual void RandomizeDirection(vec3& out, const vec3& v);
  // A vector of v's length in a random direction drawn from `stream`; v
  // itself when the drawn direction is too short to scale.
  static vec3 RandomDirectionOfLength(RandomStream& stream, const vec3& v);
  virtual void PushBody(const vec3& v);
  virtual void TwistBody(const vec3& v);
  virtual void KnockOff();
  virtual void PutOn(IModelObject* model);
  virtual bool IsFree() const { return GetWearer() == nullptr; }

  bool IsHat() const override { return true; }
  void OnCreate() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // Worn, it is part of the head: fire reaches the wearer, not the hat.
  void Heat(float amount, int value, bool force, IGSObject* source) override;
  // Worn, nothing pushes or carries it: it moves with the head.
  bool CanBeCarriedBy(IGSObject* carrier) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  IModelObject* GetWearer() const;
  float m_fShotImpulseFactor = 3000.0f;

 private:
  // The shot's own push factor: the current attack's, 1 outside a weapon's hit.
  static float ShotImpulseRatio();
  void KnockOffByShot(float amount, float ratio, const vec3& direction);

  LiveObjectRef<IGSObject> m_pWearer;
  // The wearer as a model; read only while m_pWearer still lives.
  IModelObject* m_WearerModel = nullptr;
  bool m_KnockedOff = false;
};
