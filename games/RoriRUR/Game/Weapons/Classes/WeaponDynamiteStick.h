#pragma once
// A stick of dynamite as a weapon: made by the name its weapon definition
// carries, so the data's fuse, fuse noise and blast are its own. Lit, its
// fuse burns down whether it lies in a hand, on the ground or flies; the
// burning fuse tells nearby AI there is danger, and at its end the stick
// goes off with its definition's blast and leaves the level.

#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"

class WpnAttackExplode;

class WeaponDynamiteStick : public WeaponExplosive {
 public:
  static constexpr int kClassId = 0x22484;
  static constexpr int kSaveChunkId = 1262;
  // The blast's attack among the definition's: the alternative throw.
  static constexpr int kBlastAttackIndex = 17;
  // Seconds an exploded stick lingers, hidden, before it is deleted.
  static constexpr float kDeleteAfterBlast = 5.0f;
  static constexpr const char* kStickMesh = "Dynamite.msh";
  static constexpr float kFlightGrowth[3] = {24.0f, 12.0f, 24.0f};
  static CRTTIGameScript<WeaponDynamiteStick> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using WeaponExplosive::Ignite;
  void Ignite() override;
  // Script method "UpdateFuseFire": one step of the burning fuse.
  void UpdateFuseFire();
  virtual void Explode();
  // A burning stick that is shot or blasted goes off where it is.
  void Die() override;
  bool HasExploded() const { return m_ReplFuseState == kFuseBurnt; }

  // Without its definition (a level without a weapons table) the stick
  // takes the level's own explosive logic and blast.
  CRTTI* GetDefaultLogicClass() const override;
  CRTTI* GetDefaultVisualClass() const override;
  CRTTI* GetDefaultAttackClass(int kind, int index) const override;
  // Its look's mesh, else the plain stick's: without a mesh it has no body
  // to land on anything with.
  qrv::string GetMeshFileName() const override;

  // Sent off with its box grown on every side, so that a stick this thin,
  // this fast, never passes through the ground between two steps.
  void Launch(float speed, const vec3& position, const vec3& direction, double time) override;

  void PostLoad() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

 private:
  WpnAttackExplode* GetBlastAttack() const;
  float FuseStep() const;
  void ScheduleFuse();

  // Game time of the fuse's last step; not saved: a loaded fuse steps from
  // the time it was loaded.
  double m_LastFuseUpdate = 0.0;
  double m_NextFuseNoise = 0.0;
};
