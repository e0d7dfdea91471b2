#pragma once
// What a pawn of the action framework can carry: weapons, ammunition,
// first-aid kits, keys, explosives. An item lies in the level as a pick-up;
// once taken it belongs to a holder pawn and is hidden, hung on a holster
// bone or held in a hand; dropped or thrown it becomes a loose physics object
// again. In multiplayer the holder and the slot are replicated and items can
// respawn after use; items can ride on a moving platform.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Inventory/PlatformMount.h"

class InvObject;
class Ammo;
class Weapon;
class IModelObject;
class RespawnObjectCopyInfo;

// The pawn side of an inventory: what an item asks of the pawn that holds
// it or that wants to take it. The inventory pawn implements it; an item
// reaches its holder only through it.
class IInventoryHolder {
 public:
  virtual ~IInventoryHolder() = default;
  // The slot table: the current slot, the item's index (-1 when absent).
  virtual int GetCurrentSlot() const = 0;
  virtual void SetCurrentSlot(int slot) = 0;
  virtual int GetSlotIndexOf(const InvObject* item) const = 0;
  // Offers the item; the pawn puts it into the hinted slot or a free one.
  // False when refused; with checkOnly nothing changes.
  virtual bool AddItem(InvObject* item, int slotHint, bool checkOnly) = 0;
  // False when the pawn did not hold the item.
  virtual bool RemoveItem(InvObject* item) = 0;
  // Moves the item's entry to the slot with that id, swapping entries.
  virtual bool MoveItemToSlotId(InvObject* item, int slotId) = 0;
  // Takes the item out of its slot (it stays in the inventory).
  virtual void ClearItemSlot(InvObject* item) = 0;
  virtual bool AcceptsItems() const = 0;
  // The pawn's use type of an item (the pawn-specific use type).
  virtual int GetItemUseType(InvObject* item) = 0;
  // Ammunition: what the pawn carries of a kind, its maximum, and taking
  // from a pick-up (the pawn decides how much and changes the pick-up's amount).
  virtual int GetAmmoAmount(int kind) const = 0;
  virtual int GetAmmoMaximum(int kind) const = 0;
  virtual bool TakeAmmoFrom(Ammo* ammo) = 0;
  virtual int GetMoney() const = 0;
  // Whether the pawn's item sounds are on.
  virtual bool ItemSoundsAllowed() const = 0;
  // Throwing: the velocity for a holster kind and where a throw starts.
  virtual vec3 GetThrowVelocity(int holsterKind) = 0;
  virtual vec3 GetThrowStartPosition() const = 0;
  // An armed pawn loses a weapon it held.
  virtual void OnWeaponLost(Weapon* weapon) = 0;
  // The state of a hand (0 or 1) of a weapon controller, -1 without one.
  virtual int GetHandState(int hand) const = 0;
};

// Objects that respawn after use in multiplayer.
class IRespawnableObject {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IRespawnableObject() = default;
  virtual IControlObject* GetRespawnControlObject() = 0;
  // Brings the object back at the record's place; the record passes to it.
  virtual bool Respawn(RespawnObjectCopyInfo* record) = 0;
};

// The spawner an item came from; told when the item is taken.
class IEquipmentSpawner {
 public:
  virtual ~IEquipmentSpawner() = default;
  virtual void OnEquipmentTaken(InvObject* item) = 0;
};

class ISpawnableEquipment {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ISpawnableEquipment() = default;
  // Tells the spawner the item was taken, then forgets it.
  virtual void ReleaseFromSpawner() = 0;
  virtual void SetSpawner(IEquipmentSpawner* spawner) = 0;
  // What an item of this class loads.
  virtual void GetSpawnResources(qrv::vector<qrv::string>& resources) const = 0;
};

class InvObject : public BrimelASP,
                  public IRespawnableObject,
                  public ISpawnableEquipment,
                  public iact_PlatformMountedObject {
 public:
  static constexpr int kClassId = 0x22131;
  static constexpr int kSaveChunkId = 1028;
  static constexpr int kNoSlot = 255;
  // Holster kinds.
  static constexpr int kHolsterRight = 1;
  static constexpr int kHolsterLeft = 2;
  static constexpr int kHolsterEither = 10;
  // Use types of the level's use protocol.
  static constexpr int kUseTake = 10;
  static constexpr int kUseBuy = 44;
  static constexpr int kUseDrop = 36;
  static constexpr int kUseTakeSpecial = 37;
  static constexpr int kUseTakeHand0 = 38;
  static constexpr int kUseTakeHand1 = 39;
  static constexpr int kUseAssignSlot11 = 40;
  static constexpr int kUseAssignSlot12 = 41;
  // The server's news of an item used up that will come back, and of its return.
  static constexpr int kMessageHiddenForRespawn = 52;
  static constexpr int kMessageShownAfterRespawn = 53;

  static CRTTIAbstract<InvObject> s_RTTI;
  static void RegisterFields();

  InvObject();
  ~InvObject() override;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetQualityIcon() const { return qualityValue != 0 ? 4 : 1; }
  virtual qrv::string GetItemName() const { return itemName; }
  virtual qrv::string GetHudIconName() const { return GetItemName(); }
  virtual qrv::string GetItemDisplayName() const { return displayName; }
  virtual void SetupPickupEllipsoid();
  IGSObject* GetHolder() const override;
  virtual void HideForRespawn();
  virtual void ShowAfterRespawn();
  bool IsInvObject() const override { return true; }
  virtual bool IsWeapon() const { return false; }
  virtual bool IsAmmo() const { return false; }
  virtual void SetHolder(ModelObject* pawn);
  bool HasHolder() const override { return holder != nullptr; }
  virtual bool IsTakeUseType(int useType) const { return useType == kUseTake; }
  virtual void AttachToHolderElement(int ownElement, int holderElement);
  virtual void PlayGroundPose();
  virtual void PlayHandPose(int hand);
  virtual void Stow();
  virtual int GetWeaponType() const { return -1; }
  virtual bool IsAnimated() const { return false; }
  virtual bool AttachesByRoot() const { return false; }
  virtual int FindHolsterElement(IModelObject* holderModel, int side) const;
  virtual void PutIntoWorld(bool enablePhysics);
  virtual void SetDropPhysics(bool enable);
  virtual void PlaceInWorld(bool enablePhysics);
  virtual int FindHandElement(int hand) const;
  virtual int GetOwnHolsterElement() const;
  // The item's own element that goes into a hand of the side (0 right, 1 left).
  int GetOwnHolderElement(int side) const;
  // Side -1: the item's holster kind decides.
  virtual void PutAway(int side);
  virtual void PullOut();
  virtual void AttachToRightHand();
  virtual void AttachToLeftHand();
  virtual bool TakeBy(IUsingActor* user, int slot, bool flag);
  virtual bool TakeSpecial(IUsingActor* user, bool flag) { return (void)user, (void)flag, false; }
  virtual bool DropByHolder(ModelObject* pawn, bool flag);
  virtual bool AssignToSlot11(ModelObject* pawn, bool flag) { return AssignToSlotId(pawn, 11, flag); }
  virtual bool AssignToSlot12(ModelObject* pawn, bool flag) { return AssignToSlotId(pawn, 12, flag); }
  virtual bool TakeInto(ModelObject* pawn, int slot, int slotHint, bool playSound, bool noAttach);
  virtual bool TakeIntoDefault(ModelObject* pawn) { return TakeInto(pawn, -1, -1, false, false); }
  virtual void Throw(ModelObject* formerHolder, int holsterKind, int handState);
  virtual bool TryAutoUse(ModelObject* pawn, int hand);
  virtual void OnPutIntoWorld() {}
  virtual void DeleteItemFXes() { DeleteAttachedFXes(); }
  virtual void DropOnDeath(bool throwIt) { Drop(throwIt); }
  virtual void Drop(bool throwIt);
  virtual float GetTimeToAnihilateThrownObjects() const;
  virtual void Anihilate();
  virtual void OnTaken() {}
  virtual int GetHolsterKind() const { return holsterKind; }
  virtual int GetInventorySlot() const;
  virtual void SetHolsterKind(int kind) { holsterKind = kind; }
  virtual int GetCost() const { return cost; }
  virtual void SetInUse() { inUse = true; }
  virtual void ClearInUse() { inUse = false; }
  virtual bool IsInUse() const { return inUse; }
  // Server of a network game only: the record of the copies still to come
  // after use; false (and nothing kept) elsewhere or without copies.
  virtual bool SetupRespawn();
  virtual bool SetRespawnRecord(RespawnObjectCopyInfo* record);
  const RespawnObjectCopyInfo* GetRespawnRecord() const { return respawnRecord; }
  // Script method "ReturnAfterUse": the used item comes back at its place.
  void ReturnAfterUse();

  // What the inventory asks of every item. The kind is 1 for an
  // ammunition pick-up, 0 otherwise.
  virtual int GetPickupKind() const { return 0; }
  // Whether the item takes room in a capacity-limited inventory, and how much.
  virtual bool UsesCapacity() const { return false; }
  virtual int GetCapacitySize() const { return 0; }
  virtual void OnCapacityTaken() {}
  // The inventory let the item go for good.
  virtual void OnRemovedFromInventory() {}
  // Ammunition the item carries, by index below the count.
  virtual int GetAmmoKindCount() const { return 0; }
  virtual int GetAmmoKindType(int index) const { return (void)index, -1; }
  virtual int GetAmmoKindAmount(int index) const { return (void)index, 0; }
  virtual int GetAmmoKindMaximum(int index) const { return (void)index, 0; }
  virtual void SetAmmoKindAmount(int index, int amount) { (void)index, (void)amount; }

  // Script method "AnihilateAfterThrowAwayCheck": removes a thrown-away
  // item nobody sees or is near.
  void AnihilateAfterThrowAwayCheck();
  // Starts the two throw-away timers (the AI drops its items at death).
  void StartThrowAwayTimers();
  void StopThrowAwayTimers();
  void ScriptUnregisterInInteractionMap() { UnregisterInInteractionMap(); }

  // TriggerObject use protocol.
  int GetUseType(IUsingActor* player) override;
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  bool IsUsableBy(IUsingActor* player) override;
  bool IsWithinDistance(IUsingActor* player, float distance) const override;
  virtual int GetSecondaryUseType() const { return m_ForSale ? 35 : 1; }
  virtual int GetPawnUseType(IGSObject* user);
  // Actor damage and fire, ignored while for sale.
  void TakeFireDamage(float amount, int damageType) override;
  void Heat(float amount, int value, bool force, IGSObject* source) override;
  float GetChunkDelay() const override;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnDestroy() override;
  virtual void OnReplicatePrepare();
  virtual void OnReplicateResolve();
  void OnGuardedObjectDestroy(IGSObject* object) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  IControlObject* GetRespawnControlObject() override { return this; }
  bool Respawn(RespawnObjectCopyInfo* record) override;
  void OnMessage() override;
  void DescribeState(std::string& out) override;
  // ISpawnableEquipment.
  void ReleaseFromSpawner() override;
  void SetSpawner(IEquipmentSpawner* spawner) override { equipmentSpawner = spawner; }
  void GetSpawnResources(qrv::vector<qrv::string>& resources) const override { GetResourcesUsed(resources); }
  // Set on every item a spawner puts out.
  void SetSpawnedMark(bool spawned) { spawnedMark = spawned; }
  bool HasSpawnedMark() const { return spawnedMark; }

  // iact_PlatformMountedObject.
  IGSObject* GetPlatformObject() const override;
  void MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                       bool setPositionAndDirection) override;
  void UpdateOnPlatform() override { platform_mount::Follow(platformMount, *this); }
  iact_Platform* GetPlatform() const override { return platformMount.platform; }
  IGSObject* GetMountedObject() override { return this; }
  // Rides the platform at a place already given in the element's frame.
  void AttachToPlatform(const vec3& localPosition, const vec3& localForward, const vec3& localUp,
                        iact_Platform* platform, ModelObject* platformModel, int element);

  ModelObject* GetHolderModel() const { return holder; }
  ModelObject* GetPreviousHolder() const { return previousHolder; }
  IInventoryHolder* GetInventoryHolder() const;
  const qrv::string& GetPickupSound() const { return pickupSound; }

  // Registered fields.
  bool bLocked = false;
  bool bInborn = false;
  bool bDisableAutoUse = false;
  bool bPhysicsDisableUntilTake = false;
  int nRespawnOnUseCnt = 0;
  float fRespawnOnUseDelay = 30.0f;
  ModelObject* repl_cOwner = nullptr;
  char repl_nSlot = static_cast<char>(kNoSlot);
  bool m_ForSale = false;

 protected:
  bool AssignToSlotId(ModelObject* pawn, int slotId, bool flag);
  // Hides the used item until its record's delay has passed (server).
  bool HideUntilRespawn();
  void SendRespawnNews(int type);
  void DetachUnlessKept();
  // Shows frame 0 of the first animation that exists, else sets flag 4.
  void PlayPose(const char* name);

  ModelObject* holder = nullptr;
  ModelObject* previousHolder = nullptr;
  qrv::string pickupSound{"Data/Sounds/PickupWeapon"};
  int qualityValue = -1;
  int holsterKind = -1;
  qrv::string itemName;
  qrv::string displayName;
  int cost = 0;
  IEquipmentSpawner* equipmentSpawner = nullptr;
  bool spawnedMark = false;
  // Platform riding is saved with the item.
  SPlatformMount platformMount;
  bool keepAttachment = false;
  bool inUse = false;
  RespawnObjectCopyInfo* respawnRecord = nullptr;
};

extern const CRTTIVoidMethod g_InvObjectAnihilateMethod;
extern const CRTTIVoidMethod g_InvObjectAnihilateAfterThrowMethod;
extern const CRTTIVoidMethod g_InvObjectUnregisterInInteractionMapMethod;
extern const CRTTIVoidMethod g_InvObjectThrowAwayCheckMethod;
extern const CRTTIVoidMethod g_InvObjectReturnAfterUseMethod;
