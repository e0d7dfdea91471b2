/*
 * Lets a level object be picked up, carried, offered for sale, dropped, replicated and saved. The
 * holder pointer is the state that most of this turns on: a held item is not usable by others, its
 * inventory is reached by casting the holder, and the replicated owner is filled from it. Use
 * requests enter through HandleUse, which turns a use type into a take, a drop or a slot
 * assignment. Creation places the item in the world and then narrows its collision mask, while
 * destruction leaves the inventory before the holder is cleared. Save and Load share one chunk and
 * must keep the same field order.
 */
#include "games/RoriRUR/Game/Inventory/InvObject.h"

#include <cstdlib>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIInterface IRespawnableObject::s_RTTI("IRespawnableObject");
CRTTIInterface ISpawnableEquipment::s_RTTI("ISpawnableEquipment");

CRTTIAbstract<InvObject> InvObject::s_RTTI("InvObject", InvObject::kClassId, &InvObject::RegisterFields,
                                           &BrimelASP::s_RTTI);

const CRTTIVoidMethod g_InvObjectAnihilateMethod(&InvObject::s_RTTI, "Anihilate",
                                                 &ScriptMethod<InvObject, &InvObject::Anihilate>);
// Binds the same method as "Anihilate", so a change to Anihilate changes what both script names
// do.
const CRTTIVoidMethod g_InvObjectAnihilateAfterThrowMethod(&InvObject::s_RTTI, "AnihilateAfterThrow",
                                                           &ScriptMethod<InvObject, &InvObject::Anihilate>);
const CRTTIVoidMethod g_InvObjectUnregisterInInteractionMapMethod(
    &InvObject::s_RTTI, "UnregisterInInteractionMap",
    &ScriptMethod<InvObject, &InvObject::ScriptUnregisterInInteractionMap>);
const CRTTIVoidMethod g_InvObjectThrowAwayCheckMethod(
    &InvObject::s_RTTI, "AnihilateAfterThrowAwayCheck",
    &ScriptMethod<InvObject, &InvObject::AnihilateAfterThrowAwayCheck>);

namespace {
constexpr const char* kInvObjectDroppedScript = "Data/Physics/Single/DroppedInventory.scr";
constexpr float kInvObjectDroppedMass = 3.0f;
constexpr uint32_t kInvObjectCreateFlagsSet = 0x102029;
constexpr uint32_t kInvObjectCreateFlagsClear = 0x40000000u | 64u;
// Bits 4, 6, 9 and 10, which OnCreate takes out of the collision mask.
constexpr uint32_t kInvObjectMaskDropped = 0x650;
// Must stay equal to kUseBuy, because GetUseType hands this value out and HandleUse has to
// recognise it when it comes back.
constexpr int kInvObjectUseTypeForSale = 44;
constexpr int kInvObjectPawnUseTypeNone = 1;
}  // namespace

void InvObject::RegisterFields() {
  RTTIFields<InvObject> fields(s_RTTI);
  fields.Interface(IRespawnableObject::s_RTTI);
  fields.Interface(ISpawnableEquipment::s_RTTI);
  fields.Interface(iact_PlatformMountedObject::s_RTTI);
  constexpr const char* kDroppable = "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:Can object be dropped out of inventory;";
  fields.Value<CRTTIFieldBool>(&InvObject::bLocked, "bLocked", kDroppable).Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&InvObject::bInborn, "bInborn", kDroppable).Compress<bool>(4, false, true, 2, "bool");
  fields
      .Value<CRTTIFieldBool>(&InvObject::bDisableAutoUse, "bDisableAutoUse",
                             "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:Can object be autmatically used(taken) when "
                             "player collides with object;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields
      .Value<CRTTIFieldBool>(&InvObject::bPhysicsDisableUntilTake, "bPhysicsDisableUntilTake",
                             "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:If set physics will be disabled until first add "
                             "to inventory;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldInt>(&InvObject::nRespawnOnUseCnt, "nRespawnOnUseCnt",
                              "f:EDIT;e:EDIT;d: number of objects (copies) to respawn after use, 0 -> no respawn "
                              "objects, -1 -> no limit;c:NET;");
  fields.Value<CRTTIFieldFloat>(&InvObject::fRespawnOnUseDelay, "fRespawnOnUseDelay",
                                "f:EDIT;e:EDIT;d: time to respawn object after use;c:NET;");
  // The owner field is typed by a class looked up by name, so this code needs no PawnInventory
  // header; when the lookup finds nothing, the wider ModelObject type is used.
  CRTTI* pawnInventory = engine::rtti::FindClassByName("PawnInventory");
  fields
      .Pointer<ModelObject>(&InvObject::repl_cOwner, pawnInventory ? *pawnInventory : ModelObject::s_RTTI,
                            "repl_cOwner", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldChar>(&InvObject::repl_nSlot, "repl_nSlot", "f:S_REPLICATE;")
      .Compress<char>(2, static_cast<char>(255), static_cast<char>(25), 0, "char");
  fields
      .Value<CRTTIFieldBool>(&InvObject::m_ForSale, "m_ForSale",
                             "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:True if this object can be purchased;")
      .Compress<bool>(4, false, true, 2, "bool");
}

InvObject::InvObject() {
  bActiveTrigger = true;
  m_fFlammability = 0.0f;
  bBurnWithFireFX = false;
  m_sPhysicsScript = kInvObjectDroppedScript;
  m_eVolumeType = EODESingleVolume::FROM_MESH_HELPERS;
  m_fMass = kInvObjectDroppedMass;
}

// The item owns its respawn record; deleting a null record does nothing.
InvObject::~InvObject() { delete respawnRecord; }

IGSObject* InvObject::GetHolder() const { return holder; }

// Null both when nobody holds the item and when the holder is not an inventory pawn, so callers
// have to test the result even if HasHolder is true.
IInventoryHolder* InvObject::GetInventoryHolder() const { return dynamic_cast<IInventoryHolder*>(holder); }

// -1 covers two cases: no inventory holder, or a holder whose slot table does not list the item.
int InvObject::GetInventorySlot() const {
  IInventoryHolder* inventory = GetInventoryHolder();
  return inventory ? inventory->GetSlotIndexOf(this) : -1;
}

// ---- use protocol ---------------------------------------------------------

int InvObject::GetUseType(IUsingActor* player) {
  (void)player;
  return m_ForSale ? kInvObjectUseTypeForSale : kUseTake;
}

int InvObject::GetPawnUseType(IGSObject* user) {
  auto* inventory = dynamic_cast<IInventoryHolder*>(user);
  return inventory ? inventory->GetItemUseType(this) : kInvObjectPawnUseTypeNone;
}

// The pawn is null when the player is no ModelObject; the drop and slot helpers reject that
// themselves, so it is not tested here.
bool InvObject::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  auto* pawn = dynamic_cast<ModelObject*>(player);
  bool taken = false;
  switch (type) {
    case kUseTake:
    case kUseTakeSpecial:
    case kUseBuy:
      taken = TakeBy(player, kNoSlot, queryOnly);
      // The special take is a fallback after an ordinary take was refused. The base TakeSpecial
      // returns false, so for a class that does not override it this type ends like kUseTake.
      if (!taken && type == kUseTakeSpecial) taken = TakeSpecial(player, queryOnly);
      break;
    case kUseDrop:
      return DropByHolder(pawn, queryOnly);
    case kUseTakeHand0:
      taken = TakeBy(player, 0, queryOnly);
      break;
    case kUseTakeHand1:
      taken = TakeBy(player, 1, queryOnly);
      break;
    case kUseAssignSlot11:
      return AssignToSlot11(pawn, queryOnly);
    case kUseAssignSlot12:
      return AssignToSlot12(pawn, queryOnly);
    default:
      return BrimelASP::HandleUse(player, type, queryOnly);
  }
  if (taken) ReleaseFromSpawner();
  return taken;
}

bool InvObject::IsUsableBy(IUsingActor* player) {
  (void)player;
  return bActiveTrigger && !holder;
}

// A held item counts as out of reach at any distance, even for the pawn carrying it.
bool InvObject::IsWithinDistance(IUsingActor* player, float distance) const {
  return BrimelASP::IsWithinDistance(player, distance) && !holder;
}

void InvObject::TakeFireDamage(float amount, int damageType) {
  if (m_ForSale) return;
  BrimelASP::TakeFireDamage(amount, damageType);
}

void InvObject::Heat(float amount, int value, bool force, IGSObject* source) {
  if (m_ForSale) return;
  BrimelASP::Heat(amount, value, force, source);
}

// Goods for sale get 1.0 whatever chunkInfo holds; other items get 0.5 with chunk entries and 0
// without.
float InvObject::GetChunkDelay() const {
  if (m_ForSale) return 1.0f;
  return chunkInfo.empty() ? 0.0f : 0.5f;
}

// Only the current holder may assign a slot. The null test comes first because a null pawn would
// otherwise equal the null holder of a loose item.
bool InvObject::AssignToSlotId(ModelObject* pawn, int slotId, bool flag) {
  (void)flag;
  if (!pawn || pawn != holder) return false;
  IInventoryHolder* inventory = GetInventoryHolder();
  return inventory && inventory->MoveItemToSlotId(this, slotId);
}

bool InvObject::DropByHolder(ModelObject* pawn, bool flag) {
  if (!pawn || pawn != holder) return false;
  // With the flag set the call only answers whether the pawn could drop the item, and nothing
  // changes.
  if (!flag) Drop(true);
  return true;
}

// The pointer is cleared before the callback, so a nested call finds no spawner and cannot report
// the same take twice, and a spawner set during the callback is not wiped afterwards.
void InvObject::ReleaseFromSpawner() {
  IEquipmentSpawner* spawner = equipmentSpawner;
  equipmentSpawner = nullptr;
  if (spawner) spawner->OnEquipmentTaken(this);
}

// ---- platform riding ------------------------------------------------------

IGSObject* InvObject::GetPlatformObject() const { return dynamic_cast<IGSObject*>(platformMount.platform); }

void InvObject::MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                                bool setPositionAndDirection) {
  platform_mount::Mount(platformMount, *this, *this, platform, element, updateFromPlatform, setPositionAndDirection);
}

void InvObject::AttachToPlatform(const vec3& localPosition, const vec3& localForward, const vec3& localUp,
                                 iact_Platform* platform, ModelObject* platformModel, int element) {
  platformMount = SPlatformMount{platform, platformModel, element, localPosition, localForward, localUp};
  // A null platform still overwrites the mount data, but there is nobody to register with.
  if (platform) platform->SetMounted(this, true, true);
}

// ---- creation and destruction ---------------------------------------------

void InvObject::OnCreate() {
  // Stays set during base creation, placement and respawn setup, and is cleared near the end; an
  // early return added in between would leave it set.
  keepAttachment = true;
  // Calls ActorSinglePhysics directly, past the immediate base BrimelASP, so work added to a
  // BrimelASP override of OnCreate would not run for items.
  ActorSinglePhysics::OnCreate();
  SetFlag(kInvObjectCreateFlagsSet);
  ClearFlag(kInvObjectCreateFlagsClear);
  SetTraceCollType(3);
  if (m_ForSale || bPhysicsDisableUntilTake) {
    m_bWakeUpEnabled = false;
    ApplyWakeUpEnabled();
  }
  PlaceInWorld(m_bEnableOnStart);
  SetupPickupEllipsoid();
  SetupRespawn();
  // Must come before the mask is handed to the physics bind below, which would otherwise get the
  // unreduced value. For example, 0xFFF becomes 0x9AF.
  collideMask &= ~kInvObjectMaskDropped;
  keepAttachment = false;
  OdePhysicsBind()->SetCollisionMask(collideMask);
}

void InvObject::OnCreateEditor() {
  BrimelASP::OnCreateEditor();
  PlayGroundPose();
}

// Half the horizontal diagonal reaches the corners of a mesh box centred on the origin, whichever
// way the item is turned. With dx 0.6, dz 0.8 and y from 0 to 0.2, the values passed are 0.5, a
// height of 0.2 and a middle height of 0.1.
void InvObject::SetupPickupEllipsoid() {
  vec3 minimum, maximum;
  GetMeshExtentsLocal(minimum, maximum);
  const float dx = maximum.x - minimum.x;
  const float dz = maximum.z - minimum.z;
  const vec3 diagonal(dx, 0.0f, dz);
  SetEllipsoidNoExtents(diagonal.Length() * 0.5f, maximum.y - minimum.y, (minimum.y + maximum.y) * 0.5f);
}

void InvObject::OnDestroy() {
  // Has to run while holder is still set, since the inventory is found through it; after
  // SetHolder(nullptr) the pawn could no longer be reached to remove its entry.
  if (IInventoryHolder* inventory = GetInventoryHolder()) inventory->RemoveItem(this);
  platformMount = SPlatformMount();
  SetHolder(nullptr);
  DeleteAttachedFXes();
  repl_cOwner = nullptr;
  NotifyHolder();
  StopPushSound();
  ActorSinglePhysics::OnDestroy();
}

void InvObject::OnGuardedObjectDestroy(IGSObject* object) {
  // Without the null test, a null object would match the null holder of a loose item. If either
  // pointer names the dying object both are cleared, so neither is left dangling; they are reset
  // directly, without a drop.
  if (object && (object == static_cast<IGSObject*>(holder) || object == static_cast<IGSObject*>(repl_cOwner))) {
    holder = nullptr;
    repl_cOwner = nullptr;
  }
  BrimelASP::OnGuardedObjectDestroy(object);
}

void InvObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  BrimelASP::GetResourcesUsed(resources);
  // The sound is stored without its extension, so the default is listed as
  // "Data/Sounds/PickupWeapon.wav".
  if (!pickupSound.empty()) resources.push_back(pickupSound + ".wav");
}

// ---- replication ----------------------------------------------------------

void InvObject::OnReplicatePrepare() {
  repl_cOwner = holder;
  const int slot = GetInventorySlot();
  // No slot (-1) travels as 255, while slot 3 stays 3. Where char is signed, 255 reads back as -1,
  // so the receiving side casts to unsigned char before comparing with kNoSlot.
  repl_nSlot = static_cast<char>(slot < 0 ? kNoSlot : slot);
}

void InvObject::OnReplicateResolve() {
  // While the item is in use and still has a replicated owner, the local state is left alone. Once
  // the owner is gone, the in-use mark ends and the holder comparison below runs.
  if (inUse) {
    if (repl_cOwner) return;
    inUse = false;
  }
  if (repl_cOwner != holder) {
    if (repl_cOwner) {
      // The replicated slot is passed as the hint, not as the slot, which stays -1.
      TakeInto(repl_cOwner, -1, static_cast<unsigned char>(repl_nSlot), false, false);
    } else {
      Drop(true);
    }
  }
  const int serverSlot = static_cast<unsigned char>(repl_nSlot);
  // Read after the possible take or drop above, so it reflects the new holder. Only a slot the
  // server has emptied is acted on: 2 here against 255 there clears the slot, while 2 against 4 is
  // left as it is.
  const int slot = GetInventorySlot();
  IInventoryHolder* inventory = GetInventoryHolder();
  if (inventory && slot >= 0 && slot != serverSlot && serverSlot == kNoSlot) inventory->ClearItemSlot(this);
}

// ---- save -----------------------------------------------------------------

void InvObject::Save(ISaveFile* file) {
  // Each write below is matched by position with a read in Load, so a field added or moved here
  // needs the same change there.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  ActorSinglePhysics::Save(&chunk);
  SgSaveObjectRef(&chunk, holder);
  SgSaveObjectRef(&chunk, previousHolder);
  out->WriteInt(holsterKind);
  out->WriteBool(bDisableAutoUse);
  out->WriteBool(m_ForSale);
  out->WriteInt(cost);
  // The spawner and platform interfaces are cast to ISaveGame for saving; an object that does not
  // implement it is passed on as null.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(equipmentSpawner));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(platformMount.platform));
  SgSaveObjectRef(&chunk, platformMount.model);
  out->WriteInt(platformMount.element);
  out->WriteVec3(platformMount.position);
  out->WriteVec3(platformMount.forward);
  out->WriteVec3(platformMount.up);
  out->WriteBool(bPhysicsDisableUntilTake);
}

void InvObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the item keeps the values it had.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  ActorSinglePhysics::Load(&chunk);
  // Kept in a local so that holder still names the old pawn until its guarded pair is removed
  // below.
  auto* loadedHolder = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  previousHolder = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  holsterKind = in->ReadInt();
  bDisableAutoUse = in->ReadBool();
  m_ForSale = in->ReadBool();
  cost = in->ReadInt();
  equipmentSpawner = dynamic_cast<IEquipmentSpawner*>(SgLoadObjectRef(&chunk));
  platformMount.platform = dynamic_cast<iact_Platform*>(SgLoadObjectRef(&chunk));
  platformMount.model = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  platformMount.element = in->ReadInt();
  platformMount.position = in->ReadVec3();
  platformMount.forward = in->ReadVec3();
  platformMount.up = in->ReadVec3();
  bPhysicsDisableUntilTake = in->ReadBool();
  // The guarded pair must follow the holder: the old pair is removed before the pointer changes
  // and the new one added after. Otherwise the item could miss the destruction of its new holder
  // and keep a stale pointer.
  if (holder && GetScriptManager()) GetScriptManager()->RemoveGuardedPair(holder, this);
  holder = loadedHolder;
  if (holder && GetScriptManager()) GetScriptManager()->AddGuardedPair(holder, this);
}

void InvObject::PostLoad() {
  ActorSinglePhysics::PostLoad();
  ResetImpactTimes(0.0f);
  // Save does not write the respawn record, so it is set up again after loading.
  SetupRespawn();
}
