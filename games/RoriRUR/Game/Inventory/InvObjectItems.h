#pragma once
// The creatable inventory item and the ammunition pick-up. An ammunition
// pick-up carries an amount of one kind, hands it to the pawn that takes it,
// shows an "open" skin while it is not full and tells clients when it is
// used up.

#include "games/RoriRUR/Game/Inventory/InvObject.h"

class InvObjectInst : public InvObject {
 public:
  static constexpr int kClassId = 0x221B9;
  static CRTTIGameScript<InvObjectInst> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class Ammo : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x223B7;
  static constexpr int kSaveChunkId = 1029;
  static constexpr int kMessageAmmoGone = 50;
  static constexpr int kMessageAmmoCount = 51;
  static constexpr int kPickupKindAmmo = 1;

  static CRTTIGameScript<Ammo> s_RTTI;
  static void RegisterFields();

  Ammo();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SendAmmoGone();
  virtual void OnAmmoGone();
  virtual void SendAmmoCount();
  virtual void OnAmmoCount();
  virtual void WriteAmmoCount();
  virtual void ReadAmmoCount();

  // Clamps to 0..capacity (below 1 gives 0) and shows the matching skin.
  void SetAmmo(int amount);
  int GetAmount() const { return m_Count; }
  int GetAmmoType() const { return ammoKind; }
  void SetAmmoType(int kind) { ammoKind = kind; }

  void OnCreate() override;
  void OnMessage() override;
  void ShowAfterRespawn() override;
  void DescribeState(std::string& out) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Die() override;
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  int GetPawnUseType(IGSObject* user) override;
  bool IsWithinDistance(IUsingActor* player, float distance) const override;
  bool IsAmmo() const override { return true; }
  bool IsTakeUseType(int useType) const override { return useType == 8 || useType == kUseTake; }
  bool TakeSpecial(IUsingActor* user, bool flag) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  int GetPickupKind() const override { return kPickupKindAmmo; }
  int GetAmmoKindCount() const override { return 1; }
  int GetAmmoKindType(int index) const override { return index == 0 ? ammoKind : -1; }
  int GetAmmoKindAmount(int index) const override { return index == 0 ? m_Count : 0; }
  int GetAmmoKindMaximum(int index) const override { return index == 0 ? m_Capacity : 0; }
  void SetAmmoKindAmount(int index, int amount) override {
    if (index == 0) SetAmmo(amount);
  }

  // Registered fields.
  int m_Capacity = 100;
  int m_Count = 100;

 protected:
  int ammoKind = 2;
  // What the box held when the level placed it: a respawned box is full again.
  int startCount = 100;
};
