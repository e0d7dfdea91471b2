#pragma once
// A butterfly: it flutters round the place the nature spawned it, lands now
// and then on a level surface below it or on the barrel of a weapon the
// player holds, takes off when a noise startles it or its perch moves, dies
// at once in fire and is gone when the camera leaves it far behind.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"

class Weapon;

class FlyingBug : public Destroyable, public INatureFlyingBug {
 public:
  static constexpr int kClassId = 0x225AE;
  static constexpr int kSaveChunkId = 1071;
  static constexpr const char* kMeshName = "Butterfly.msh";
  static constexpr int kFireDamage = 11;
  static constexpr float kHearing = 500.0f;
  static constexpr float kFarAway = 2500.0f;
  static constexpr float kWeaponReach = 1000.0f;
  static constexpr float kPerchSlip = 15.0f;
  static CRTTIGameScript<FlyingBug> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum Mode { kFlying = 0, kPerched = 1, kToWeapon = 2, kOnWeapon = 3 };

  FlyingBug();

  // INatureFlyingBug.
  bool IsActive() const override { return m_Active; }
  int GetMode() const override { return m_Mode; }
  void Spawn(const vec3& position, IGSObject* owner) override;
  void Vanish() override;
  void HearNoise(IGSObject* source, const vec3& position) override;

  virtual void Land();
  virtual void ChooseAction();
  virtual bool IsTooFar() const;

  void TakeOff(int batches, float speedFactor, float timeFactor);
  vec3 PickDirection(bool afterTakeOff);
  bool TryLand();
  bool TryLandOnWeapon();
  bool WeaponStillThere(float tolerance);
  void FlyToWeapon();
  void SitOnWeapon();
  void Move(float dt);

  void Die() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnCreate() override;
  void RegisterWithLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Destroyable::RegisterWithLevel();
  }
  void UnregisterFromLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Destroyable::UnregisterFromLevel();
  }
  void OnDestroy() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  const vec3& GetHome() const { return m_Home; }
  const vec3& GetLandingPoint() const { return m_LandingPoint; }
  float GetSpeed() const { return m_Speed; }
  float GetActionTimer() const { return m_ActionTimer; }
  float GetDistanceLeft() const { return m_DistanceLeft; }
  Weapon* GetPerchWeapon() const;

 private:
  float Draw(float low, float high) { return m_Random.FloatInRange(low, high); }
  // The landing point on a weapon's barrel; false without a barrel.
  static bool WeaponLandingPoint(Weapon* weapon, vec3& point, vec3* direction);
  // The player's weapons in both hands (null where a hand is empty).
  bool PlayerWeapons(Weapon*& first, Weapon*& second) const;
  bool Blocked(const vec3& from, const vec3& to) const;
  // A step of a free flight neither ends under the water nor crosses a wall.
  bool StepClear(const vec3& from, const vec3& to) const;
  void AimAt(const vec3& point);

  vec3 m_Home;
  int m_Mode = kFlying;
  vec3 m_Desired, m_Current;
  float m_BlendTime = 0.0f;
  float m_SpeedChange = 0.0f;
  float m_SpeedChangeTime = 0.0f;
  float m_Speed = 30.0f;
  float m_DistanceLeft = 0.0f;
  float m_ActionTimer = -1.0f;
  bool m_Active = false;
  int m_OwnerId = 0;
  vec3 m_LandingPoint;
  int m_WeaponId = 0;
  RandomStream m_Random{0x5EEDB0F1ull};
};
