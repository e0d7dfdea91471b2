#pragma once
// The pawn that carries items: typed slots for inventory objects, a table of
// ammunition counts by type and a carrying capacity. It also brings the two
// interfaces weapons talk to their holder through, with neutral answers
// that the armed pawn replaces.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"

class InvObject;
class Weapon;

class PawnInventory : public Pawn, public IWeaponController, public IInventoryHolder {
 public:
  static constexpr int kClassId = 0x22148;
  static constexpr int kSaveChunkId = 1026;
  static constexpr int kAmmoTypes = 4;
  static constexpr int kDefaultAmmoMaximum = 100;
  static constexpr int kDefaultAmmoFourth = 20;
  static constexpr float kUnregisterDelay = 5.0f;
  static constexpr const char* kPickupAmmoSound = "Data/Sounds/PickupAmmo.wav";

  struct SSlot {
    int type = -1;
    InvObject* item = nullptr;
  };
  struct SAmmo {
    int type = 5;
    int count = 0;
    int maximum = 0;
    int fourth = 0;
  };

  static CRTTIGameScript<PawnInventory> s_RTTI;

  PawnInventory() = default;
  ~PawnInventory() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int SetCapacity(int value);
  virtual void InventoryReservedHook(int value) { (void)value; }
  virtual vec3 GetDropPosition() const;
  virtual vec3 GetHoldPosition() const;
  virtual vec3 GetThrowVelocity() const;
  virtual void InitAmmo();
  virtual SSlot* FindFreeSlotFor(InvObject* item);
  virtual void InitSlots();
  bool AddItem(InvObject* item, int slot, bool checkOnly) override;
  bool RemoveItem(InvObject* item) override;
  // 1: no slot takes it, 5: too big for the capacity left, 4: it can be taken.
  virtual int CanTakeItem(InvObject* item) const;
  virtual void FillAllAmmo();
  virtual void RemoveAllAmmo();
  virtual void AddAmmo(int type, int amount);
  virtual bool TakeAmmoFromItem(InvObject* item, bool checkOnly);
  virtual bool PickUpAmmoItem(InvObject* pickup, bool checkOnly);
  virtual void OnAmmoChanged(int type, int amount) { (void)type, (void)amount; }
  virtual bool GiveAmmoToItem(InvObject* item, bool all);
  // A pawn put into the game again starts with nothing: every item leaves
  // its slot and the ammunition is back at none of each type.
  void ResetInventory();

  bool HasInventory() const override { return true; }
  int SetSlotMode(int mode) override;
  int GetSlotMode() const override { return m_SlotMode; }
  void OnCreate() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& out) override;
  // A carried item was deleted: its slot (and hand) forget it.
  void OnGuardedObjectDestroy(IGSObject* object) override;
  // Chunk 1026 around Pawn's chunk 1006.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // IWeaponController.
  bool IsNetOwner() const override;
  vec3 GetAimTarget(InvObject* item, const vec3& wanted) override;
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override;
  void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) override;
  void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) override;
  vec3 GetCarrierVelocity() const override { return vec3(); }
  Pawn* GetHolderPawn() override { return this; }

  // IInventoryHolder: what an item asks of the pawn that takes or holds it.
  // The current slot is the hand that takes the next item.
  int GetCurrentSlot() const override { return m_ActiveHand; }
  void SetCurrentSlot(int slot) override { m_ActiveHand = slot; }
  int GetSlotIndexOf(const InvObject* item) const override;
  // The slot id is a slot type: the item changes places with what that slot holds.
  bool MoveItemToSlotId(InvObject* item, int slotId) override;
  // The item keeps its entry but no longer names a slot type.
  void ClearItemSlot(InvObject* item) override;
  bool AcceptsItems() const override { return true; }
  int GetItemUseType(InvObject* item) override { return CanTakeItem(item); }
  int GetAmmoAmount(int kind) const override;
  int GetAmmoMaximum(int kind) const override;
  bool TakeAmmoFrom(Ammo* ammo) override;
  // Nothing in the pawn chain holds money.
  int GetMoney() const override { return 0; }
  bool ItemSoundsAllowed() const override { return true; }
  vec3 GetThrowVelocity(int holsterKind) override { return (void)holsterKind, GetThrowVelocity(); }
  vec3 GetThrowStartPosition() const override { return GetHoldPosition(); }
  // The removal that follows empties the hands (OnInvObjectRemoved).
  void OnWeaponLost(Weapon* weapon) override { (void)weapon; }
  int GetHandState(int hand) const override { return (void)hand, -1; }

  const qrv::vector<SSlot>& GetSlots() const { return m_Slots; }
  const qrv::vector<SAmmo>& GetAmmo() const { return m_Ammo; }
  int GetCapacity() const { return m_Capacity; }
  // The hand that takes the next weapon (0 right, 1 left, -1 both); returns
  // the one it replaced.
  int SetActiveHand(int hand) {
    const int previous = m_ActiveHand;
    m_ActiveHand = hand;
    return previous;
  }
  int GetActiveHand() const { return m_ActiveHand; }

 protected:
  SAmmo* FindAmmo(int type);
  const SAmmo* FindAmmo(int type) const;
  // The item's own placed part, for the engine calls on it.
  static IControlObject* Placed(InvObject* item);
  static void ScheduleOn(InvObject* item, const char* method, float seconds);
  // The pawn watches what it carries, so a deleted item leaves no pointer behind.
  void WatchItem(InvObject* item, bool watch);

  qrv::vector<SSlot> m_Slots;
  qrv::vector<SAmmo> m_Ammo;
  int m_Capacity = 0;
  int m_SlotMode = -1;
  int m_ActiveHand = 0;
};
