#pragma once
// The pawn that holds weapons in two hands: it puts weapons into and out of
// the hands, remembers each hand's previous weapon, counts ammunition for a
// weapon, takes the last picked-up weapon into the first hand and answers
// the weapon's questions about bones, aim and sounds.

#include "games/RoriRUR/Game/Actors/PawnInventory.h"

class Weapon;

class PawnArmed : public PawnInventory {
 public:
  static constexpr int kClassId = 0x22147;
  static constexpr int kSaveChunkId = 1027;
  static constexpr int kHands = 2;
  static constexpr int kWeaponBone = 2;
  static constexpr int kHeavyWeaponBone = 17;
  static constexpr int kHeavyWeaponType = 4;

  static CRTTIGameScript<PawnArmed> s_RTTI;

  PawnArmed() = default;
  ~PawnArmed() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ArmedReservedHook1() {}
  virtual int GetHandOfWeapon(const Weapon* weapon) const;
  virtual void PutWeaponInHand(Weapon* weapon, int hand);
  // Whether the weapon in the pawn's hands may jam now: a pawn of ours
  // never holds it back; the weapon's own chance decides.
  virtual bool MayWeaponJam() const { return true; }
  virtual void AttachWeaponToHand(int hand, Weapon* weapon);
  virtual void ArmedReservedHook2(int value) { (void)value; }
  virtual int GetAmmoCount(int type) const;
  virtual int CountAmmoForWeapon(const Weapon* weapon) const;
  virtual int GetAmmoMax(int type) const;
  virtual int GetAmmoFourth(int type) const;
  virtual int GetTotalAmmoForWeapon(const Weapon* weapon) const;
  virtual int GetAmmoIncludingItems(int type) const;
  virtual void PutWeaponInFirstHand(Weapon* weapon) { PutWeaponInHand(weapon, 0); }
  virtual void SetLastAddedWeapon(Weapon* weapon);
  // Script method "PutLastAddedWeaponInHands".
  virtual void PutLastAddedWeaponInHands();
  virtual float GetArmedReservedValue() const { return 1.0f; }
  virtual void ArmedReservedHook3() {}
  virtual vec3 GetHandWeaponPosition() const;
  virtual float GetWeaponSoundHeight(const Weapon* weapon) const;
  virtual IGSObject* GetArmedReservedObject() const { return nullptr; }
  virtual void ArmedReservedHook4(int value) { (void)value; }
  virtual bool IsArmedReservedQuery() const { return false; }
  virtual void ArmedReservedHook5() {}
  virtual void ArmedReservedHook6(int value) { (void)value; }

  bool IsArmed() const override { return true; }
  IGSObject* OnInvObjectRemoved(IGSObject* object) override;
  bool CanUseHand(int hand) const override;
  int GetHandState(int hand) const override { return hand >= 0 && hand < kHands ? m_HandState[hand] : -1; }
  vec3 GetWeaponBonePosition(InvObject* weapon) override;
  vec3 GetAimDirection() override { return GetForwardVector(); }
  vec3 GetAimDirection2() override { return GetForwardVector(); }
  vec3 GetMuzzlePosition(InvObject* weapon) override { return GetWeaponBonePosition(weapon); }
  vec3 GetMuzzleDirection() override { return GetForwardVector(); }
  vec3 GetMuzzleDirection2() override { return GetForwardVector(); }
  vec3 GetWeaponReferencePosition() override { return ControlObject::GetReferencePosition(true); }
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override;
  // Chunk 1027 around PawnInventory's chunk 1026.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  Weapon* GetHandWeapon(int hand) const { return hand >= 0 && hand < kHands ? m_Hands[hand] : nullptr; }
  Weapon* GetPreviousWeapon(int hand) const { return hand >= 0 && hand < kHands ? m_PreviousWeapon[hand] : nullptr; }

  Weapon* m_Hands[kHands] = {};
  int m_HandState[kHands] = {-1, -1};
  bool m_bArmedFlagA = false;
  bool m_bArmedFlagB = false;
  Weapon* m_PreviousWeapon[kHands] = {};
  Weapon* m_LastAddedWeapon = nullptr;
  int m_ArmedInt = 0;
};

extern const CRTTIVoidMethod g_PawnArmedPutLastAddedWeaponInHandsMethod;
