/*
 * Joins a pawn to the weapons in its hands: a weapon calls its holder through IWeaponController,
 * and PawnInventory is the Pawn that answers. The six calls the two interfaces leave pure (the
 * holder pawn, net ownership, the aim target and the three sounds) are all overridden here, so the
 * class adds no unanswered weapon call of its own. Items and ammunition are kept apart, in m_Slots
 * and m_Ammo, and the slots refer to their items by raw pointer.
 */
#pragma once
// The pawn that carries items: typed slots for inventory objects, a table of
// ammunition counts by type and a carrying capacity. It also brings the two
// interfaces weapons talk to their holder through, with neutral answers
// that the armed pawn replaces.

#include <cstdint>

#include "foundation/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Pawn.h"

class InvObject;
class Weapon;

// How a weapon handles in its holder's hands.
struct SWeaponHandling {
  // The entry at index 2 is 0 while the others are 1, so filling the array with a single number
  // does not restore the defaults.
  float values[6] = {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  int mode = 1;
};

class IWeaponHolder {
 public:
  // Virtual, so that deleting through an interface pointer runs the whole object's destructor.
  virtual ~IWeaponHolder() = default;
  virtual vec3 GetHolderReservedVector() const { return vec3(); }
  virtual Pawn* GetHolderPawn() = 0;
};

class IWeaponController : public IWeaponHolder {
 public:
  virtual IGSObject* GetControllerReservedObject() const { return nullptr; }
  virtual float ScaleDamage(float amount) const { return amount; }
  // The cast to void marks the argument as used and the comma then yields the answer; other stubs
  // here that ignore an argument take the same form.
  virtual bool IsControllerReservedQuery1(int value) const { return (void)value, false; }
  virtual bool IsControllerReservedQuery2() const { return false; }
  virtual float GetControllerReservedValue1() const { return 0.0f; }
  virtual void ControllerReservedHook1(int value) { (void)value; }
  virtual void ControllerReservedHook2(int a, int b) { (void)a, (void)b; }
  // The default differs from call to call: 0 for the first reserved value, -1 for this one and 1
  // for the next, so a caller cannot take 0 to mean "not overridden" for all three.
  virtual float GetControllerReservedValue2() const { return -1.0f; }
  virtual float GetControllerReservedValue3() const { return 1.0f; }
  // Overwrites the whole struct, so whatever the caller had put in `out` is lost. An override that
  // changes only a few values can call this first and adjust the result.
  virtual void GetHandlingParams(SWeaponHandling& out) const { out = SWeaponHandling{}; }
  virtual bool IsNetOwner() const = 0;
  virtual vec3 GetWeaponBonePosition(InvObject* weapon) { return (void)weapon, vec3(); }
  virtual vec3 GetAimDirection() { return vec3(); }
  virtual vec3 GetAimDirection2() { return vec3(); }
  virtual vec3 GetMuzzlePosition(InvObject* weapon) { return (void)weapon, vec3(); }
  virtual vec3 GetMuzzleDirection() { return vec3(); }
  virtual vec3 GetMuzzleDirection2() { return vec3(); }
  virtual vec3 GetWeaponReferencePosition() { return vec3(); }
  virtual vec3 GetAimTarget(InvObject* item, const vec3& wanted) = 0;
  virtual void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) = 0;
  virtual void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) = 0;
  virtual void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) = 0;
  virtual int GetControllerReservedInt() const { return 0; }
  virtual bool IsControllerReservedQuery3(int value) const { return (void)value, false; }
};

// With two bases, the Pawn part and the IWeaponController part lie at different addresses in one
// object. Go from the interface to the pawn through GetHolderPawn or a typed cast, not through a
// void pointer.
class PawnInventory : public Pawn, public IWeaponController {
 public:
  static constexpr int kClassId = 0x22148;
  static constexpr int kSaveChunkId = 1026;
  static constexpr int kAmmoTypes = 4;
  static constexpr int kDefaultAmmoMaximum = 100;
  static constexpr int kDefaultAmmoFourth = 20;
  static constexpr float kUnregisterDelay = 5.0f;
  static constexpr const char* kPickupAmmoSound = "Data/Sounds/PickupAmmo.wav";

  // A fresh slot has type -1 and no item. Copying a slot copies only the pointer, which does not
  // keep the item alive.
  struct SSlot {
    int type = -1;
    InvObject* item = nullptr;
  };
  // The type starts at 5 rather than 0, so an entry not yet filled in does not pass for one of
  // type 0.
  struct SAmmo {
    int type = 5;
    int count = 0;
    int maximum = 0;
    int fourth = 0;
  };

  static CRTTIGameScript<PawnInventory> s_RTTI;

  PawnInventory() = default;
  // Frees the two tables, but does not delete the items the slots point to.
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
  virtual bool AddItem(InvObject* item, int slot, bool checkOnly);
  virtual bool RemoveItem(InvObject* item);
  // 1: no slot takes it, 5: too big for the capacity left, 4: it can be taken.
  virtual int CanTakeItem(InvObject* item) const;
  virtual void FillAllAmmo();
  virtual void EmptyAllAmmo();
  virtual void AddAmmo(int type, int amount);
  virtual bool TakeAmmoFromItem(InvObject* item, bool checkOnly);
  virtual bool PickUpAmmoItem(InvObject* pickup, bool checkOnly);
  // Empty at this level, so an override loses nothing by not calling it.
  virtual void OnAmmoChanged(int type, int amount) { (void)type, (void)amount; }
  virtual bool GiveAmmoToItem(InvObject* item, bool all);

  bool HasInventory() const override { return true; }
  int SetSlotMode(int mode) override;
  // Answers -1 on a newly made pawn, until a mode has been stored.
  int GetSlotMode() const override { return m_SlotMode; }
  void OnCreate() override;
  void OnDestroy() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& out) override;
  // Chunk 1026 around Pawn's chunk 1006.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // IWeaponController.
  bool IsNetOwner() const override;
  vec3 GetAimTarget(InvObject* item, const vec3& wanted) override;
  void PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) override;
  void PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) override;
  void PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) override;
  Pawn* GetHolderPawn() override { return this; }

  // Gives the live table, not a copy. A slot's item may be null, so test it before use, and do not
  // keep pointers to entries across calls that can change the table.
  const qrv::vector<SSlot>& GetSlots() const { return m_Slots; }
  const qrv::vector<SAmmo>& GetAmmo() const { return m_Ammo; }
  int GetCapacity() const { return m_Capacity; }

 protected:
  SAmmo* FindAmmo(int type);
  // The const overload returns a read-only entry, so const methods can look up a count but not
  // alter it.
  const SAmmo* FindAmmo(int type) const;
  // The item's own placed part, for the engine calls on it.
  static IControlObject* Placed(InvObject* item);
  static void ScheduleOn(InvObject* item, const char* method, float seconds);

  qrv::vector<SSlot> m_Slots;
  qrv::vector<SAmmo> m_Ammo;
  int m_Capacity = 0;
  int m_SlotMode = -1;
};
