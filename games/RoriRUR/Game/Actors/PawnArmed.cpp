/*
 * Keeps track of which weapons a pawn holds in its two hands and adds up the ammunition they can
 * draw on. During play a weapon reaches a hand through PutWeaponInHand, which puts away and
 * remembers the one held before; a newly added weapon gets there by a queued script call. The hand
 * arrays only point at items that the inventory base stores, so OnInvObjectRemoved must clear them
 * when an item leaves. Reserve ammunition is read from the base's table.
 */
#include "games/RoriRUR/Game/Actors/PawnArmed.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

CRTTIGameScript<PawnArmed> PawnArmed::s_RTTI("PawnArmed", PawnArmed::kClassId, &NoRTTIFields, &PawnInventory::s_RTTI);
const CRTTIVoidMethod g_PawnArmedPutLastAddedWeaponInHandsMethod(
    &PawnArmed::s_RTTI, "PutLastAddedWeaponInHands", &ScriptMethod<PawnArmed, &PawnArmed::PutLastAddedWeaponInHands>);

namespace {

bool ArmedIsWeapon(const GameObject* object) { return object && object->GetRTTI()->FromClass("Weapon"); }

// Null passes through as null, so Load can hand over the reference of an empty hand unchecked.
Weapon* ArmedAsWeapon(IGSObject* object) {
  auto* game = dynamic_cast<GameObject*>(object);
  return ArmedIsWeapon(game) ? static_cast<Weapon*>(game) : nullptr;
}

}  // namespace

int PawnArmed::GetHandOfWeapon(const Weapon* weapon) const {
  // Without this test a null weapon would match the first empty hand, which is null as well.
  if (!weapon) return -1;
  for (int hand = 0; hand < kHands; ++hand) {
    if (m_Hands[hand] == weapon) return hand;
  }
  return -1;
}

void PawnArmed::PutWeaponInHand(Weapon* weapon, int hand) {
  if (hand < 0 || hand >= kHands) return;
  Weapon* held = m_Hands[hand];
  // A held weapon that has already gone to another holder is left alone.
  if (held && held->GetHolderModel() == static_cast<ModelObject*>(this)) held->PutAway(-1);
  // A weapon of the same type does not displace the remembered one. With A held and B remembered,
  // a second A keeps B, while C or an emptied hand makes it A. Starting from an empty hand stores
  // null.
  if (!held || !weapon || !weapon->IsSameWeaponType(held)) m_PreviousWeapon[hand] = held;
  // The weapon must already be held by this pawn, so it is added to the inventory first. Null or a
  // weapon with another holder leaves the hand empty.
  if (weapon && weapon->GetHolderModel() == static_cast<ModelObject*>(this)) {
    AttachWeaponToHand(hand, weapon);
    m_Hands[hand] = weapon;
    return;
  }
  m_Hands[hand] = nullptr;
  m_HandState[hand] = -1;
}

void PawnArmed::AttachWeaponToHand(int hand, Weapon* weapon) {
  if (!weapon) return;
  if (hand == 1) {
    weapon->AttachToLeftHand();
  } else {
    weapon->AttachToRightHand();
  }
}

int PawnArmed::GetAmmoCount(int type) const {
  const SAmmo* entry = FindAmmo(type);
  return entry ? entry->count : 0;
}

int PawnArmed::GetAmmoMax(int type) const {
  const SAmmo* entry = FindAmmo(type);
  return entry ? entry->maximum : 0;
}

int PawnArmed::GetAmmoFourth(int type) const {
  const SAmmo* entry = FindAmmo(type);
  return entry ? entry->fourth : 0;
}

int PawnArmed::CountAmmoForWeapon(const Weapon* weapon) const {
  if (!weapon) return 0;
  int total = 0;
  for (int kind = 0; kind < weapon->GetAmmoKindCount(); ++kind) total += GetAmmoCount(weapon->GetAmmoKindType(kind));
  return total;
}

int PawnArmed::GetTotalAmmoForWeapon(const Weapon* weapon) const {
  if (!weapon) return 0;
  int loaded = 0;
  for (int slot = 0; slot < weapon->GetAmmoSlotCount(); ++slot) loaded += weapon->GetAmmo(slot);
  // Reserve plus loaded rounds: 30 in the table and slots holding 10 and 5 give 45.
  return CountAmmoForWeapon(weapon) + loaded;
}

int PawnArmed::GetAmmoIncludingItems(int type) const {
  int total = GetAmmoCount(type);
  for (const SSlot& slot : m_Slots) {
    if (!slot.item || !slot.item->IsWeapon()) continue;
    for (int kind = 0; kind < slot.item->GetAmmoKindCount(); ++kind) {
      // Carried weapons add what they hold of this type to the table's count: 20 in reserve with
      // weapons holding 8 and 5 gives 33.
      if (slot.item->GetAmmoKindType(kind) == type) total += slot.item->GetAmmoKindAmount(kind);
    }
  }
  return total;
}

void PawnArmed::SetLastAddedWeapon(Weapon* weapon) {
  m_LastAddedWeapon = weapon;
  // Dropping the queued call first leaves one pending however many weapons are added in a row, and
  // the last one added wins.
  DisableCallMethod(&g_PawnArmedPutLastAddedWeaponInHandsMethod);
  CallMethodIn(&g_PawnArmedPutLastAddedWeaponInHandsMethod, 0.0f);
}

void PawnArmed::PutLastAddedWeaponInHands() {
  DisableCallMethod(&g_PawnArmedPutLastAddedWeaponInHandsMethod);
  // A weapon already in the first hand is skipped, as PutWeaponInHand would put it away and attach
  // it again.
  if (m_LastAddedWeapon && m_Hands[0] != m_LastAddedWeapon) PutWeaponInHand(m_LastAddedWeapon, 0);
}

vec3 PawnArmed::GetHandWeaponPosition() const { return m_Hands[0] ? m_Hands[0]->GetWorldPosition() : vec3(); }

float PawnArmed::GetWeaponSoundHeight(const Weapon* weapon) const {
  return weapon ? weapon->GetSoundZTranslation() : 0.0f;
}

// The inventory calls this both on removal and on destruction of a held item. Null is the answer
// for anything that is not a weapon.
IGSObject* PawnArmed::OnInvObjectRemoved(IGSObject* object) {
  Weapon* weapon = ArmedAsWeapon(object);
  if (!weapon) return nullptr;
  for (int hand = 0; hand < kHands; ++hand) {
    if (m_Hands[hand] == weapon) m_Hands[hand] = nullptr;
    if (m_PreviousWeapon[hand] == weapon) m_PreviousWeapon[hand] = nullptr;
  }
  // A weapon that leaves is no longer one to take in hand.
  if (m_LastAddedWeapon == weapon) m_LastAddedWeapon = nullptr;
  return object;
}

bool PawnArmed::CanUseHand(int hand) const {
  if (hand < 0 || hand >= kHands || m_Hands[hand]) return false;
  // 1 - hand is the opposite hand, 0 for 1 and 1 for 0. The range check above has to come first
  // because both values index the array.
  const Weapon* other = m_Hands[1 - hand];
  return !other || other->IsSingleHanded();
}

vec3 PawnArmed::GetWeaponBonePosition(InvObject* weapon) {
  const int bone = weapon && weapon->GetWeaponType() == kHeavyWeaponType ? kHeavyWeaponBone : kWeaponBone;
  const vec3 joint = GetBoneJointPos(bone);
  // A joint at exactly zero counts as no answer, and the pawn's own position stands in for it.
  if (joint.x == 0.0f && joint.y == 0.0f && joint.z == 0.0f) return GetWorldPosition();
  return joint;
}

void PawnArmed::PlayWeaponSound(InvObject* item, const char* name, float a, float b, bool flat) {
  if (!name || !*name) return;
  Weapon* weapon = item && item->IsWeapon() ? static_cast<Weapon*>(item) : nullptr;
  if (!flat && weapon) {
    // The sound hangs on the weapon but should come from the bone, so the world position is turned
    // into the weapon's local space before the height is added.
    vec3 offset = weapon->PointWorldToLocal(GetWeaponBonePosition(weapon));
    offset.y += GetWeaponSoundHeight(weapon);
    weapon->AttachSound(name, false, b, a, offset, 1.0f, 0);
    return;
  }
  IControlObject* target = item ? static_cast<IControlObject*>(item) : static_cast<IControlObject*>(this);
  target->AttachSound(name, flat, b, a, vec3(), 1.0f, 0);
}

void PawnArmed::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  PawnInventory::Save(&chunk);
  // Load reads in this same order, hand before previous weapon and first hand before second, so a
  // change here needs the same change there.
  SgSaveObjectRef(&chunk, m_Hands[0]);
  SgSaveObjectRef(&chunk, m_PreviousWeapon[0]);
  SgSaveObjectRef(&chunk, m_Hands[1]);
  SgSaveObjectRef(&chunk, m_PreviousWeapon[1]);
  chunk.GetChunk()->WriteBool(m_bArmedFlagA);
  chunk.GetChunk()->WriteBool(m_bArmedFlagB);
}

void PawnArmed::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  PawnInventory::Load(&chunk);
  // Each call consumes one reference from the chunk, so the order of the four calls below matters.
  auto weaponRef = [&chunk]() { return ArmedAsWeapon(dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk))); };
  m_Hands[0] = weaponRef();
  m_PreviousWeapon[0] = weaponRef();
  m_Hands[1] = weaponRef();
  m_PreviousWeapon[1] = weaponRef();
  m_bArmedFlagA = chunk.GetChunk()->ReadBool();
  m_bArmedFlagB = chunk.GetChunk()->ReadBool();
}
