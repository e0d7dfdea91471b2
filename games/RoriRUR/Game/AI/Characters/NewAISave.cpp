// What a saved game keeps of an AI character's kit and voice: the three
// weapon references (the "not chosen yet" marker as a flag of its own),
// which set is in hand, the items placed with it, the item waiting for its
// inventory round, its spare rounds, where its speech stands, and its
// shot and hit counts; and what its move activity forced on its walk.
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/save/save_chunks.h"

// Each saver writes a bare run of values and its loader reads them back by position, so the two
// must change together, in order and in type. Object references go through the Sg helpers between
// the plain values. A weapon slot starts with a flag, and a reference follows only when the flag
// is false; only the primary right slot can write true. The functions return quietly when the file
// gives no chunk. The limb table adds its own count, and its loader passes entries through
// SetFastIK, which checks the index.
void NewAI::SaveInventoryAndVoice(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  for (WeaponSlot slot : {kPrimaryRight, kPrimaryLeft, kSecondaryRight}) {
    const bool unset = slot == kPrimaryRight && m_PrimaryRightWeaponUnset;
    out->WriteBool(unset);
    if (!unset) SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(GetWeapon(slot)));
  }
  out->WriteBool(m_PrimarySetActive);
  const std::vector<InvObject*> items(aItems.begin(), aItems.end());
  SgWriteActorRefs(items, file);
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(m_PendingInventoryItem));
  out->WriteInt(m_SpareAmmoPool);
  out->WriteBool(bScreamEnabled);
  out->WriteBool(m_Coughing);
  out->WriteInt(m_CurrentSpeechEvent);
  out->WriteBool(m_HitStatistics);
  out->WriteInt(m_ShotsCounted);
  out->WriteInt(m_HitsReported);
}

void NewAI::LoadInventoryAndVoice(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  // The fields stand in the order in which the saver walks the slots; reordering one side alone
  // would put weapons in the wrong hands.
  Weapon** fields[kWeaponSlots] = {&m_PrimaryRightWeapon, &m_PrimaryLeftWeapon, &m_SecondaryRightWeapon};
  for (int slot = 0; slot < kWeaponSlots; ++slot) {
    // The flag is read for all three slots, though only the first keeps it. When it is true no
    // reference was written, and loading one would take the bytes of the next value.
    const bool unset = in->ReadBool();
    if (slot == kPrimaryRight) m_PrimaryRightWeaponUnset = unset;
    *fields[slot] = unset ? nullptr : dynamic_cast<Weapon*>(SgLoadObjectRef(file));
  }
  m_PrimarySetActive = in->ReadBool();
  std::vector<InvObject*> items;
  // The present items are replaced only after the list was read; references that came back null
  // are dropped, so aItems gains no empty entries.
  if (SgReadActorRefs(file, items)) {
    aItems.clear();
    for (InvObject* item : items)
      if (item) aItems.push_back(item);
  }
  m_PendingInventoryItem = dynamic_cast<InvObject*>(SgLoadObjectRef(file));
  m_SpareAmmoPool = in->ReadInt();
  bScreamEnabled = in->ReadBool();
  m_Coughing = in->ReadBool();
  m_CurrentSpeechEvent = in->ReadInt();
  m_HitStatistics = in->ReadBool();
  m_ShotsCounted = in->ReadInt();
  m_HitsReported = in->ReadInt();
}

// Two ints, then two bools, matched one for one by LoadMoveSettings.
void NewAI::SaveMoveSettings(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  out->WriteInt(m_ForcedMoveAnim);
  out->WriteInt(m_ForcedMoveAnimAlarmLevel);
  out->WriteBool(m_ForcedMoveLocked);
  out->WriteBool(m_CanPlayStopAnim);
}

void NewAI::LoadMoveSettings(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  m_ForcedMoveAnim = in->ReadInt();
  m_ForcedMoveAnimAlarmLevel = in->ReadInt();
  m_ForcedMoveLocked = in->ReadBool();
  m_CanPlayStopAnim = in->ReadBool();
}

// ---- the hand placing table: what each arm reaches for while the body works
// something with its hands (a gun's grips), kept across a save ----

void NewAI::ClearMoveTarget() {
  // The zero vector is the mark for no destination, which MountedTurnStep tests for; a real
  // destination at exactly the origin would read as none.
  m_Walk.destination = vec3();
  m_Walk.destinationObject = nullptr;
  m_Walk.arrivalDue = false;
}

// Overwrites the whole entry, so nothing of an earlier placing is left. An index outside the table
// is ignored, and LoadFastIK relies on that.
void NewAI::SetFastIK(int limb, int a, int b, int c, const vec3& offset, IGSObject* object, int value) {
  if (limb < 0 || limb >= kFastIKLimbs) return;
  FastIKLimb& entry = m_FastIK[limb];
  entry.bones[0] = a;
  entry.bones[1] = b;
  entry.bones[2] = c;
  entry.offset = offset;
  entry.object = object;
  entry.value = value;
}

// The pointer leads into the table itself and shows later SetFastIK calls; it is null for an index
// out of range.
const NewAI::FastIKLimb* NewAI::GetFastIK(int limb) const {
  return limb >= 0 && limb < kFastIKLimbs ? &m_FastIK[limb] : nullptr;
}

void NewAI::SaveFastIK(ISaveFile* file) const {
  ISGChunk* out = SgChunkOf(file);
  if (!out) return;
  // The count goes first so that a loader built with another table size still knows how many
  // entries to read.
  out->WriteInt(kFastIKLimbs);
  for (const FastIKLimb& entry : m_FastIK) {
    for (int bone : entry.bones) out->WriteInt(bone);
    out->WriteVec3(entry.offset);
    SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(entry.object.Get()));
    out->WriteInt(entry.value);
  }
}

void NewAI::LoadFastIK(ISaveFile* file) {
  ISGChunk* in = SgChunkOf(file);
  if (!in) return;
  const int limbs = in->ReadInt();
  // Runs over the saved count, not kFastIKLimbs. With 3 saved limbs and a table of 2, the third is
  // still read in full and then refused by SetFastIK, which leaves the file at the right place for
  // what follows.
  for (int limb = 0; limb < limbs; ++limb) {
    int bones[3];
    for (int& bone : bones) bone = in->ReadInt();
    const vec3 offset = in->ReadVec3();
    auto* object = dynamic_cast<IGSObject*>(SgLoadObjectRef(file));
    const int value = in->ReadInt();
    SetFastIK(limb, bones[0], bones[1], bones[2], offset, object, value);
  }
}

void NewAI::DescribeFastIK(std::string& out) const {
  // One name per limb is needed: if kFastIKLimbs grows, the new entries are null, and a null
  // pointer must not be appended to a string.
  static constexpr const char* kLimbNames[kFastIKLimbs] = {"left", "right"};
  for (int limb = 0; limb < kFastIKLimbs; ++limb) {
    const FastIKLimb* entry = GetFastIK(limb);
    IGSObject* object = entry ? entry->object.Get() : nullptr;
    if (!object) continue;
    const auto* model = dynamic_cast<const IModelObject*>(object);
    // The entry's value serves as an element index on the target model; an object that is no
    // model, or has no such name, prints as "?".
    const char* element = model ? model->GetElementName(entry->value) : nullptr;
    out += std::string(" ik=") + kLimbNames[limb] + ":" + (*object->GetName() ? object->GetName() : "?") + "/" +
           (element ? element : "?");
  }
}
