/*
 * Stores a pawn's items in typed slots and its ammunition in a table by type, and moves rounds
 * between the table and the items. AddItem and RemoveItem keep the slot, the item's own slot type,
 * its holder and the script manager's guarded pair in step, so that an item destroyed elsewhere
 * also leaves its slot. Loose ammunition goes into the table instead of a slot when there is room
 * for it. Subclasses hear of departing items through OnInvObjectRemoved. OnCreate or Load has to
 * fill the slots before an item can be added.
 */
#include "games/RoriRUR/Game/Actors/PawnInventory.h"

#include <algorithm>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<PawnInventory> PawnInventory::s_RTTI("PawnInventory", PawnInventory::kClassId, &NoRTTIFields,
                                                     &Pawn::s_RTTI);

namespace {

// The order is the search order of FindFreeSlotFor, which takes the first slot that fits. Type 4
// appears five times and so gives five separate slots.
constexpr int kInventorySlotTypes[] = {1, 2, 0, 4, 4, 4, 4, 4, 12, 11};
// Of the slots above, types 1 and 11 are open only in mode 0, types 2 and 12 only in mode 1, and
// types 0 and 4 in both.
constexpr int kInventoryModeZeroTypes[] = {0, 1, 3, 4, 7, 11, 5, 6, 7, 9};
constexpr int kInventoryModeOneTypes[] = {0, 2, 3, 4, 7, 12, 5, 6, 9};
constexpr uint8_t kInventoryDropTraceKind = 2;
constexpr uint8_t kInventoryAimTraceKind = 23;

template <size_t N>
bool InventoryTypeListed(const int (&types)[N], int type) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// A weapon goes into the slot type its logic names (none: any slot); other
// items fit every slot.
bool InventoryItemAcceptsSlot(const InvObject* item, int type) {
  if (!item->IsWeapon()) return true;
  const int wanted = static_cast<const Weapon*>(item)->GetInvIndex();
  return wanted < 0 || wanted == type;
}

void InventorySetSlotType(InvObject* item, int type) {
  // The type is narrowed to a char, so slot types have to stay within its range. A negative type
  // means no slot.
  item->repl_nSlot = static_cast<char>(type < 0 ? InvObject::kNoSlot : type);
}

// The inner max keeps the upper bound from falling below the lower one, which std::clamp does not
// allow. A value of 5 with a maximum of -1 gives 0.
int InventoryClampAmmo(int value, int maximum) { return std::clamp(value, 0, std::max(0, maximum)); }

}  // namespace

// Gives the conditional in PlayWeaponSound a pointer type that the item and the pawn share.
IControlObject* PawnInventory::Placed(InvObject* item) { return item; }

void PawnInventory::ScheduleOn(InvObject* item, const char* method, float seconds) {
  // The method is looked up by name in the item's own class, so an item that lacks it is silently
  // skipped.
  const CRTTIVoidMethod* found = item && item->GetRTTI() ? item->GetRTTI()->FindMethod(method) : nullptr;
  if (!found) return;
  // A call still queued is dropped first, so the latest delay is the one that counts.
  item->DisableCallMethod(found);
  item->CallMethodIn(found, seconds);
}

// While the pair is registered, the item's destruction reaches OnGuardedObjectDestroy. A null item
// is accepted, which lets Load pass empty slots.
void PawnInventory::WatchItem(InvObject* item, bool watch) {
  CKelvoScriptManager* scripts = GetScriptManager();
  if (!scripts || !item) return;
  if (watch) {
    scripts->AddGuardedPair(item, this);
  } else {
    scripts->RemoveGuardedPair(item, this);
  }
}

void PawnInventory::OnGuardedObjectDestroy(IGSObject* object) {
  Pawn::OnGuardedObjectDestroy(object);
  bool held = false;
  for (SSlot& slot : m_Slots) {
    if (slot.item && static_cast<IGSObject*>(slot.item) == object) {
      // Without this the slot would keep pointing at a destroyed item.
      slot.item = nullptr;
      held = true;
    }
  }
  if (held) OnInvObjectRemoved(object);
}

// The pointer leads into m_Ammo and is good only until InitAmmo or Load rebuilds the table. Null
// means the type is unknown.
PawnInventory::SAmmo* PawnInventory::FindAmmo(int type) {
  for (SAmmo& entry : m_Ammo) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

const PawnInventory::SAmmo* PawnInventory::FindAmmo(int type) const {
  return const_cast<PawnInventory*>(this)->FindAmmo(type);
}

int PawnInventory::SetCapacity(int value) {
  m_Capacity = std::max(0, value);
  return value;
}

// Returns the earlier mode, so a caller can put it back later.
int PawnInventory::SetSlotMode(int mode) {
  const int old = m_SlotMode;
  m_SlotMode = mode;
  return old;
}

// ---- creation ----

void PawnInventory::OnCreate() {
  Pawn::OnCreate();
  InitAmmo();
  // Existing slots are kept with their items, whereas InitAmmo has just reset the ammunition
  // counts to zero.
  if (m_Slots.empty()) InitSlots();
}

void PawnInventory::InitAmmo() {
  m_Ammo.clear();
  for (int type = 0; type < kAmmoTypes; ++type) {
    if (!FindAmmo(type)) m_Ammo.push_back(SAmmo{type, 0, kDefaultAmmoMaximum, kDefaultAmmoFourth});
  }
}

void PawnInventory::InitSlots() {
  for (int type : kInventorySlotTypes) m_Slots.push_back(SSlot{type, nullptr});
}

void PawnInventory::OnDestroy() {
  Pawn::OnDestroy();
  const bool shutdown = !GetLevel() || IsLevelShutdown();
  // The items go with the pawn only in normal play on the process with authority. They are left
  // alone during level shutdown and while the save controller is not idle.
  if (shutdown || SgController::GetInstance().GetState() != SgController::kIdle || GetRole() != kRoleAuthority) return;
  for (const SSlot& slot : m_Slots) ScheduleOn(slot.item, "Anihilate", 0.0f);
}

void PawnInventory::GetResourcesUsed(qrv::vector<qrv::string>& out) {
  Pawn::GetResourcesUsed(out);
  out.push_back(qrv::string(kPickupAmmoSound));
}

// ---- slots ----

PawnInventory::SSlot* PawnInventory::FindFreeSlotFor(InvObject* item) {
  if (!item) return nullptr;
  for (SSlot& slot : m_Slots) {
    if (slot.item) continue;
    // Modes other than 0 and 1 filter nothing. With all slots free, an item that fits anywhere
    // lands in type 1 in mode 0 and in type 2 in mode 1.
    if (m_SlotMode == 0 && !InventoryTypeListed(kInventoryModeZeroTypes, slot.type)) continue;
    if (m_SlotMode == 1 && !InventoryTypeListed(kInventoryModeOneTypes, slot.type)) continue;
    if (InventoryItemAcceptsSlot(item, slot.type)) return &slot;
  }
  return nullptr;
}

bool PawnInventory::AddItem(InvObject* item, int index, bool checkOnly) {
  if (!item) return false;
  if (ModelObject* owner = item->GetHolderModel()) {
    if (owner == static_cast<ModelObject*>(this)) return true;
    auto* other = dynamic_cast<IInventoryHolder*>(owner);
    // The former holder gives the item up before SetHolder runs below, because RemoveItem refuses
    // an item whose holder has already changed.
    if (!checkOnly && other) other->RemoveItem(item);
  }
  // False here means that no slot was taken, not that nothing happened: the rounds are in the
  // table and an emptied pickup is already on its way out.
  if (item->GetPickupKind() == 1 && item->IsAmmo() && PickUpAmmoItem(item, checkOnly)) return false;
  SSlot* slot = nullptr;
  // A negative index asks for a search that respects the slot mode. An explicit index is checked
  // against the range and the item's slot type, not the mode.
  if (index < 0) {
    slot = FindFreeSlotFor(item);
  } else if (index < static_cast<int>(m_Slots.size()) && InventoryItemAcceptsSlot(item, m_Slots[index].type)) {
    slot = &m_Slots[index];
  }
  if (!slot) return false;
  if (item->UsesCapacity() && item->GetCapacitySize() > m_Capacity) return false;
  // The tests all lie above this line, so a mere check returns before the item, the slot or the
  // capacity changes.
  if (checkOnly) return true;
  slot->item = item;
  WatchItem(item, true);
  InventorySetSlotType(item, slot->type);
  item->SetHolder(this);
  // A weapon is loaded from the pawn's table as soon as it is taken.
  if (item->IsWeapon()) GiveAmmoToItem(item, true);
  if (item->UsesCapacity()) {
    item->OnCapacityTaken();
    // The capacity field holds what is left: with 30 left, an item of size 12 leaves 18.
    SetCapacity(m_Capacity - item->GetCapacitySize());
  }
  return true;
}

bool PawnInventory::RemoveItem(InvObject* item) {
  if (!item || item->GetHolderModel() != static_cast<ModelObject*>(this)) return false;
  auto slot = std::find_if(m_Slots.begin(), m_Slots.end(), [item](const SSlot& s) { return s.item == item; });
  if (slot == m_Slots.end()) return false;
  slot->item = nullptr;
  WatchItem(item, false);
  InventorySetSlotType(item, -1);
  item->OnRemovedFromInventory();
  // Only an armed pawn's living item gets the interaction change, and it is unregistered again
  // after the delay.
  if (!item->IsDead() && IsArmed()) {
    ModifyInteraction(this, item, 1);
    ScheduleOn(item, "UnregisterInInteractionMap", kUnregisterDelay);
  }
  // The holder is cleared before the hook runs, so an override sees an item that is already free.
  // OnRemovedFromInventory above still ran with the pawn as holder.
  item->SetHolder(nullptr);
  OnInvObjectRemoved(item);
  return true;
}

int PawnInventory::GetSlotIndexOf(const InvObject* item) const {
  // Empty slots hold null, so a null item would otherwise be found in the first of them.
  if (!item) return -1;
  auto slot = std::find_if(m_Slots.begin(), m_Slots.end(), [item](const SSlot& s) { return s.item == item; });
  return slot == m_Slots.end() ? -1 : static_cast<int>(slot - m_Slots.begin());
}

bool PawnInventory::MoveItemToSlotId(InvObject* item, int slotId) {
  const int from = GetSlotIndexOf(item);
  if (from < 0) return false;
  // The id is a slot type, not an index, and the first slot of that type is used. Id 4 therefore
  // means the first of the five type 4 slots.
  auto to = std::find_if(m_Slots.begin(), m_Slots.end(), [slotId](const SSlot& s) { return s.type == slotId; });
  if (to == m_Slots.end() || !InventoryItemAcceptsSlot(item, to->type)) return false;
  SSlot& source = m_Slots[from];
  // An occupant must fit the slot it is swapped into, or nothing moves. A weapon that wants type 1
  // cannot be pushed into a type 4 slot.
  if (to->item && !InventoryItemAcceptsSlot(to->item, source.type)) return false;
  std::swap(source.item, to->item);
  InventorySetSlotType(item, to->type);
  // After the swap this is the former occupant, or null if the target was empty.
  if (source.item) InventorySetSlotType(source.item, source.type);
  return true;
}

void PawnInventory::ClearItemSlot(InvObject* item) {
  // Only the item's own slot type is reset; the item stays in m_Slots.
  if (GetSlotIndexOf(item) >= 0) InventorySetSlotType(item, -1);
}

int PawnInventory::GetAmmoAmount(int kind) const {
  const SAmmo* entry = FindAmmo(kind);
  return entry ? entry->count : 0;
}

int PawnInventory::GetAmmoMaximum(int kind) const {
  const SAmmo* entry = FindAmmo(kind);
  return entry ? entry->maximum : 0;
}

bool PawnInventory::TakeAmmoFrom(Ammo* ammo) { return PickUpAmmoItem(ammo, false); }

void PawnInventory::ResetInventory() {
  for (SSlot& slot : m_Slots) {
    // RemoveItem empties the slot itself and does not resize m_Slots, so the loop stays valid.
    // Only items it refuses get past this line.
    if (!slot.item || RemoveItem(slot.item)) continue;
    // Held by someone else already: the slot only forgets it.
    WatchItem(slot.item, false);
    slot.item = nullptr;
  }
  InitAmmo();
}

int PawnInventory::CanTakeItem(InvObject* item) const {
  if (!item) return 1;
  // Occupied slots count too and the slot mode is not asked, so an answer of 4 does not promise
  // that AddItem will find room. 1 means no slot type fits, 5 that the item is too big for the
  // capacity left.
  const bool anySlot = std::any_of(m_Slots.begin(), m_Slots.end(),
                                   [item](const SSlot& s) { return InventoryItemAcceptsSlot(item, s.type); });
  if (!anySlot) return 1;
  if (item->UsesCapacity() && item->GetCapacitySize() > m_Capacity) return 5;
  return 4;
}

// ---- ammunition ----

void PawnInventory::FillAllAmmo() {
  // An entry with a negative maximum is set to 0 rather than to that maximum.
  for (SAmmo& entry : m_Ammo) entry.count = entry.maximum < 0 ? 0 : entry.maximum;
}

void PawnInventory::RemoveAllAmmo() {
  for (SAmmo& entry : m_Ammo) entry.count = entry.maximum < 0 ? entry.maximum : 0;
}

void PawnInventory::AddAmmo(int type, int amount) {
  SAmmo* entry = FindAmmo(type);
  if (!entry) return;
  // A negative amount takes rounds away, down to 0. With 90 of 100, adding 25 stores 100, yet the
  // hook below is told the full 25.
  entry->count = InventoryClampAmmo(entry->count + amount, entry->maximum);
  OnAmmoChanged(type, amount);
}

bool PawnInventory::TakeAmmoFromItem(InvObject* item, bool checkOnly) {
  if (!item) return false;
  bool moved = false;
  for (int kind = 0; kind < item->GetAmmoKindCount(); ++kind) {
    const int amount = item->GetAmmoKindAmount(kind);
    SAmmo* entry = FindAmmo(item->GetAmmoKindType(kind));
    if (amount <= 0 || !entry || entry->maximum - entry->count < 1) continue;
    // An item with 30 rounds and a table entry at 80 of 100 moves 20 and leaves 10 in the item.
    const int taken = std::min(amount, entry->maximum - entry->count);
    // A check stops at the first kind that could move, before either side is changed.
    if (checkOnly) return true;
    item->SetAmmoKindAmount(kind, amount - taken);
    entry->count = InventoryClampAmmo(entry->count + taken, entry->maximum);
    OnAmmoChanged(entry->type, taken);
    moved = true;
  }
  return moved;
}

bool PawnInventory::PickUpAmmoItem(InvObject* pickup, bool checkOnly) {
  if (!pickup || pickup->GetAmmoKindCount() < 1) return false;
  // Only the pickup's first ammunition kind is looked at, here and in the transfer below.
  SAmmo* entry = FindAmmo(pickup->GetAmmoKindType(0));
  if (!entry || entry->maximum - entry->count <= 0) return false;
  if (pickup->UsesCapacity() && pickup->GetCapacitySize() > m_Capacity) return false;
  if (checkOnly) return true;
  const int amount = pickup->GetAmmoKindAmount(0);
  const int taken = std::min(amount, entry->maximum - entry->count);
  pickup->SetAmmoKindAmount(0, amount - taken);
  entry->count = InventoryClampAmmo(entry->count + taken, entry->maximum);
  OnAmmoChanged(entry->type, taken);
  if (pickup->UsesCapacity()) {
    pickup->OnCapacityTaken();
    SetCapacity(m_Capacity - pickup->GetCapacitySize());
  }
  // A pickup with rounds left stays in the world. An emptied one is taken out of it at once and
  // destroyed by a queued call, so the caller can still touch it on return.
  if (pickup->GetAmmoKindAmount(0) <= 0) {
    pickup->DeactivateOnModule();
    pickup->DetachFromParent();
    ScheduleOn(pickup, "Anihilate", 0.0f);
  }
  return true;
}

bool PawnInventory::GiveAmmoToItem(InvObject* item, bool all) {
  // A process that does not own the pawn moves nothing and reports success, since the owner
  // decides about ammunition.
  if (!IsNetOwner()) return true;
  if (!item) return false;
  bool moved = false;
  for (int kind = 0; kind < item->GetAmmoKindCount(); ++kind) {
    const int room = item->GetAmmoKindMaximum(kind) - item->GetAmmoKindAmount(kind);
    SAmmo* entry = FindAmmo(item->GetAmmoKindType(kind));
    if (room < 1 || !entry || entry->count < 1) continue;
    // With room for 6 and 4 in reserve, a full load gives 4. Without the flag a single round goes
    // to the first kind that can take it, and the method ends there.
    const int given = std::min(all ? room : 1, entry->count);
    item->SetAmmoKindAmount(kind, item->GetAmmoKindAmount(kind) + given);
    entry->count = InventoryClampAmmo(entry->count - given, entry->maximum);
    if (!all) return true;
    moved = true;
  }
  return moved;
}

// ---- positions ----

vec3 PawnInventory::GetDropPosition() const {
  const vec3 p = GetWorldPosition();
  const vec3 start = p + vec3(0.0f, 100.0f, 0.0f);
  vec3 ahead = start + GetForwardVector() * 50.0f;
  ILevel* level = GetLevel();
  if (!level) return ahead + vec3(0.0f, 7.5f, 0.0f);
  // Raytrace moves its end point to the hit. This trace stops the point at an obstacle ahead, and
  // the second one, down to the terrain, stops it on whatever lies between.
  level->Raytrace(kInventoryDropTraceKind, nullptr, start, ahead, kTraceControlObjects | kTraceStatic, this, 0, 0);
  vec3 ground(ahead.x, level->TerrainHeight(ahead.x, ahead.z), ahead.z);
  level->Raytrace(kInventoryDropTraceKind, nullptr, ahead, ground, kTraceControlObjects | kTraceStatic, this, 0, 0);
  // The small lift keeps the drop point above the surface that was found.
  return ground + vec3(0.0f, 7.5f, 0.0f);
}

vec3 PawnInventory::GetHoldPosition() const {
  const vec3 r = GetEllipsoid();
  // Radii of 40, 90 and 60 put the point 50 ahead, the mean of the two horizontal ones, and 67.5
  // up.
  return GetWorldPosition() + GetForwardVector() * ((r.x + r.z) * 0.5f) + GetUpVector() * (0.75f * r.y);
}

vec3 PawnInventory::GetThrowVelocity() const {
  // With the default spreads of 150 and 50, x and z fall between 60 and 120 and y between 55 and
  // 75.
  const float x = RandomFloatInRange(0.4f, 0.8f) * m_fThrowSpread;
  const float y = RandomFloatInRange(1.1f, 1.5f) * m_fDropSpread;
  const float z = RandomFloatInRange(0.4f, 0.8f) * m_fThrowSpread;
  return vec3(x, y, z);
}

// ---- weapon controller ----

// The process that owns the pawn decides its aim and ammunition: a client's
// own pawn is owned there although the server holds the authority over it.
bool PawnInventory::IsNetOwner() const { return GetNetIsOwner(); }

vec3 PawnInventory::GetAimTarget(InvObject* item, const vec3& wanted) {
  if (!IsNetOwner()) return wanted;
  const vec3 r = GetEllipsoid();
  // The start is the higher of half the vertical radius and that radius less the horizontal one:
  // 90 and 40 give 50, 90 and 60 give 45.
  const vec3 start = GetWorldPosition() + GetUpVector() * std::max(0.5f * r.y, r.y - r.x);
  const bool itemTraced = item && item->IsFlagSet(kControlFlagCollision);
  // The item would otherwise block its own aim trace. The flag is restored before any return
  // below, and only if it was set.
  if (itemTraced) item->ClearFlag(kControlFlagCollision);
  vec3 end = wanted;
  ILevel* level = GetLevel();
  const bool hit = level && level->Raytrace(kInventoryAimTraceKind, nullptr, start, end,
                                            kTraceControlObjects | kTraceStatic, this, 0, 0);
  if (itemTraced) item->SetFlag(kControlFlagCollision);
  if (!hit) return wanted;
  const vec3 back = start - end;
  const float distance = back.Length();
  // Closer hits return the start, which also keeps the division below away from zero.
  if (distance <= 10.0f) return start;
  // Pulls the target 10 units back from the surface: at a distance of 200 the factor is 0.05.
  return end + back * (10.0f / distance);
}

void PawnInventory::PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) {
  if (!name || !*name) return;
  IControlObject* target = item ? Placed(item) : this;
  target->AttachSound(name, flat, b, a, vec3(), 1.0f, 0);
}

void PawnInventory::PlayWeaponSound3D(const vec3& position, const char* name, float a, float b, float c) {
  PlaySound3D(name, position, c, b, a, 1.0f, 0);
}

void PawnInventory::PlayWeaponSound2D(InvObject* item, const char* name, float volume, bool loop) {
  IGSObject* target = item ? static_cast<IGSObject*>(item) : static_cast<IGSObject*>(this);
  target->PlaySound2D(name, loop, volume, 0.0f, 0.0f, 4);
}

// ---- save ----

void PawnInventory::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Pawn::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Each list is preceded by its count, and Load reads the fields back in exactly this order.
  out->WriteInt(static_cast<int32_t>(m_Ammo.size()));
  for (const SAmmo& entry : m_Ammo) {
    out->WriteInt(entry.type);
    out->WriteInt(entry.count);
    out->WriteInt(entry.maximum);
    out->WriteInt(entry.fourth);
  }
  out->WriteInt(static_cast<int32_t>(m_Slots.size()));
  for (const SSlot& slot : m_Slots) {
    out->WriteInt(slot.type);
    SgSaveObjectRef(&chunk, slot.item);
  }
  out->WriteInt(m_SlotMode);
  // Load reads this value and drops it. It has to stay as long as that read does, or the capacity
  // after it would be misread.
  out->WriteBool(true);
  out->WriteInt(m_Capacity);
}

void PawnInventory::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Pawn::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // Counts are checked against what the chunk still holds.
  const int ammoCount = in->ReadInt();
  if (ammoCount < 0 || ammoCount * 16 > in->DataRemaining()) return;
  m_Ammo.clear();
  for (int i = 0; i < ammoCount; ++i) {
    SAmmo entry;
    entry.type = in->ReadInt();
    entry.count = in->ReadInt();
    entry.maximum = in->ReadInt();
    entry.fourth = in->ReadInt();
    m_Ammo.push_back(entry);
  }
  const int slotCount = in->ReadInt();
  if (slotCount < 0 || slotCount * 8 > in->DataRemaining()) return;
  // The old items are released from watching before the list goes, or the pawn would still be told
  // of their destruction.
  for (const SSlot& old : m_Slots) WatchItem(old.item, false);
  m_Slots.clear();
  for (int i = 0; i < slotCount; ++i) {
    SSlot slot;
    slot.type = in->ReadInt();
    auto* object = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
    // Only inventory objects go into slots.
    slot.item = object && object->GetRTTI()->FromClass("InvObject") ? static_cast<InvObject*>(object) : nullptr;
    // Slots are filled directly and not through AddItem, because the capacity read at the end
    // already has the sizes of carried items taken off.
    WatchItem(slot.item, true);
    m_Slots.push_back(slot);
  }
  m_SlotMode = in->ReadInt();
  in->ReadBool();
  m_Capacity = in->ReadInt();
}
