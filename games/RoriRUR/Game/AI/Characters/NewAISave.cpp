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
#include "platform/engine/save/save_chunks.h"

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
  Weapon** fields[kWeaponSlots] = {&m_PrimaryRightWeapon, &m_PrimaryLeftWeapon, &m_SecondaryRightWeapon};
  for (int slot = 0; slot < kWeaponSlots; ++slot) {
    const bool unset = in->ReadBool();
    if (slot == kPrimaryRight) m_PrimaryRightWeaponUnset = unset;
    *fields[slot] = unset ? nullptr : dynamic_cast<Weapon*>(SgLoadObjectRef(file));
  }
  m_PrimarySetActive = in->ReadBool();
  std::vector<InvObject*> items;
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
