/*
 * Keeps the state of a fight, such as the node fought from, the route, the firing position and the
 * chosen lean, and carries it through saves. Nodes and slot objects are plain pointers, which
 * ForgetObject clears when an object goes away. The firing position and the lean are held by the
 * fight data itself, and null means there is none. Save and Load walk the same fields in the same
 * order, so a change to one needs the same change in the other.
 */
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"

#include <algorithm>

#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/save/save_chunks.h"

namespace {

// An object that cannot be saved is written as a null reference, which still takes its place in
// the chunk.
void FightSaveRef(FileChunk* chunk, IGSObject* object) { SgSaveObjectRef(chunk, dynamic_cast<ISaveGame*>(object)); }
IGSObject* FightLoadRef(FileChunk* chunk) { return dynamic_cast<IGSObject*>(SgLoadObjectRef(chunk)); }

// A route's entry is a node or nothing.
IGSObject* FightLoadNode(FileChunk* chunk) {
  // The class check serves the route; the single node fields are loaded without it.
  IGSObject* object = FightLoadRef(chunk);
  return object && object->GetRTTI()->FromClass("FightNode") ? object : nullptr;
}

}  // namespace

void SaveObjectList(const std::vector<IGSObject*>& list, FileChunk* chunk) {
  ISGChunk* out = chunk ? chunk->GetChunk() : nullptr;
  if (!out) return;
  // The count includes null entries, since each of them is written as a reference too.
  out->WriteInt(static_cast<int>(list.size()));
  for (IGSObject* object : list) FightSaveRef(chunk, object);
}

bool LoadNodeList(FileChunk* chunk, std::vector<IGSObject*>& list) {
  ISGChunk* in = chunk ? chunk->GetChunk() : nullptr;
  if (!in) return false;
  const int count = in->ReadInt();
  // A bad count is refused before the list is cleared, so the caller's old list survives a false
  // result.
  if (count < 0 || count > in->DataRemaining()) return false;
  list.clear();
  for (int i = 0; i < count && !in->Failed(); ++i) {
    // Null references and objects that are not nodes are dropped: a saved route of three with one
    // null loads as two entries.
    if (IGSObject* node = FightLoadNode(chunk)) list.push_back(node);
  }
  return true;
}

// Releases the old node and drops the firing position, which belonged to it. Passing the node
// already held does the same and starts it afresh.
void FightData::SetFightNode(IGSObject* node) {
  if (auto* old = dynamic_cast<FightNode*>(m_FightNode)) old->Release(nullptr);
  m_pFiringPosition.reset();
  m_FightNode = node;
  // The new node works its spot out afresh for this fight.
  if (auto* fresh = dynamic_cast<FightNode*>(node)) fresh->ResetDestination();
}

// The result is the stored need for a new position, the opposite of the argument: passing true
// returns false.
bool FightData::SetFiringPositionFresh(bool fresh) {
  m_bNeedNewFiringPosition = !fresh;
  return m_bNeedNewFiringPosition;
}

void FightData::SetChosenLean(const vec3& first, const vec3& second, bool side) {
  if (!m_pChosenLean) m_pChosenLean = std::make_unique<Lean>();
  *m_pChosenLean = Lean{first, second, side};
}

void FightData::SetFiringPosition(const vec3& position) {
  if (!m_pFiringPosition) m_pFiringPosition = std::make_unique<vec3>();
  *m_pFiringPosition = position;
}

// Route entries are nulled, not erased, so later ones keep their index: A, B, C without B becomes
// A, null, C. Code walking the route has to expect nulls.
void FightData::ForgetObject(const IGSObject* object) {
  if (!object) return;
  for (IGSObject*& slot : m_ObjectSlots) {
    if (slot == object) slot = nullptr;
  }
  // The fight node is cleared directly and not through SetFightNode, so no Release is called on
  // the object being forgotten.
  for (IGSObject** node : {&m_LeanNode, &m_LeanRequestNode, &m_LeanSpotNode, &m_InitialNode, &m_FightNode,
                           &m_PreviousNode, &m_MarkedNode}) {
    if (*node == object) *node = nullptr;
  }
  std::replace(m_Route.begin(), m_Route.end(), const_cast<IGSObject*>(object), static_cast<IGSObject*>(nullptr));
}

void FightData::Save(FileChunk* chunk) const {
  ISGChunk* out = chunk ? chunk->GetChunk() : nullptr;
  if (!out) return;
  FightSaveRef(chunk, m_FightNode);
  out->WriteBool(m_bMovedOn);
  FightSaveRef(chunk, m_PreviousNode);
  FightSaveRef(chunk, m_MarkedNode);
  out->WriteFloat(m_fPhaseTime);
  out->WriteFloat(m_fNodeChangeTime);
  out->WriteBool(m_bLeaning);
  out->WriteBool(m_bNodeChanged);
  out->WriteBool(m_bNeedNewFiringPosition);
  out->WriteInt(m_Counter);
  out->WriteInt(m_FightPhase);
  // Writing the slot count lets Load cope with a save that holds a different number of slots.
  out->WriteInt(kObjectSlots);
  for (IGSObject* slot : m_ObjectSlots) FightSaveRef(chunk, slot);
  // True when there is no firing position (the lean's flag below is the other way round).
  out->WriteBool(!m_pFiringPosition);
  if (m_pFiringPosition) out->WriteVec3(*m_pFiringPosition);
  out->WriteInt(m_SideSign);
  out->WriteBool(m_bMakingProgress);
  out->WriteFloat(m_fLastDetourTime);
  out->WriteVec3(m_vSpareA);
  out->WriteFloat(m_fLastProgressCheck);
  out->WriteVec3(m_vSpareB);
  out->WriteVec3(m_vSpareC);
  out->WriteVec3(m_vProgressAnchor);
  for (float value : {m_fProgressAnchorTime, m_fExpectedProgress, m_fStuckDeadline, m_fSpareTime,
                      m_fNextGrenadeCheck, m_fGrenadeDecisionUntil})
    out->WriteFloat(value);
  out->WriteBool(m_bGrenadeDecision);
  out->WriteFloat(m_fNextThrowableCheck);
  out->WriteBool(m_bFreshFight);
  SaveObjectList(m_Route, chunk);
  out->WriteFloat(m_fLeanTime);
  FightSaveRef(chunk, m_LeanNode);
  FightSaveRef(chunk, m_LeanRequestNode);
  out->WriteBool(m_pChosenLean != nullptr);
  // The lean's side is not written; Load settles it.
  if (m_pChosenLean) {
    out->WriteVec3(m_pChosenLean->first);
    out->WriteVec3(m_pChosenLean->second);
  }
  out->WriteFloat(m_fLeanFireTime);
  out->WriteFloat(m_fLastCoverCheck);
  out->WriteVec3(m_vLeanTarget);
  out->WriteFloat(m_fLeanStartTime);
  out->WriteFloat(m_fLeanStopTime);
  out->WriteInt(m_DuckFightState);
  out->WriteInt(m_DuckFightIndex);
}

void FightData::Load(FileChunk* chunk) {
  ISGChunk* in = chunk ? chunk->GetChunk() : nullptr;
  if (!in) return;
  // Set directly, because SetFightNode would release the node held now and reset the destination
  // of the loaded one.
  m_FightNode = FightLoadRef(chunk);
  m_bMovedOn = in->ReadBool();
  m_PreviousNode = FightLoadRef(chunk);
  m_MarkedNode = FightLoadRef(chunk);
  m_fPhaseTime = in->ReadFloat();
  m_fNodeChangeTime = in->ReadFloat();
  m_bLeaning = in->ReadBool();
  m_bNodeChanged = in->ReadBool();
  m_bNeedNewFiringPosition = in->ReadBool();
  m_Counter = in->ReadInt();
  m_FightPhase = in->ReadInt();
  // Every reference takes at least one byte: a count past the bytes left is damage.
  const int slots = in->ReadInt();
  // Stopping here keeps the fields read so far and leaves the later ones at their old values; a
  // bad route count further down does the same.
  if (slots < 0 || slots > in->DataRemaining()) return;
  m_ObjectSlots.fill(nullptr);
  for (int i = 0; i < slots && !in->Failed(); ++i) {
    // Surplus references are still read and then dropped, or the fields after them would be read
    // from the wrong place.
    IGSObject* object = FightLoadRef(chunk);
    if (i < kObjectSlots) m_ObjectSlots[static_cast<size_t>(i)] = object;
  }
  if (in->ReadBool()) {
    m_pFiringPosition.reset();
  } else {
    SetFiringPosition(in->ReadVec3());
  }
  m_SideSign = in->ReadInt();
  m_bMakingProgress = in->ReadBool();
  m_fLastDetourTime = in->ReadFloat();
  m_vSpareA = in->ReadVec3();
  m_fLastProgressCheck = in->ReadFloat();
  m_vSpareB = in->ReadVec3();
  m_vSpareC = in->ReadVec3();
  m_vProgressAnchor = in->ReadVec3();
  for (float* value : {&m_fProgressAnchorTime, &m_fExpectedProgress, &m_fStuckDeadline, &m_fSpareTime,
                       &m_fNextGrenadeCheck, &m_fGrenadeDecisionUntil})
    *value = in->ReadFloat();
  m_bGrenadeDecision = in->ReadBool();
  m_fNextThrowableCheck = in->ReadFloat();
  m_bFreshFight = in->ReadBool();
  if (!LoadNodeList(chunk, m_Route)) return;
  m_fLeanTime = in->ReadFloat();
  m_LeanNode = FightLoadRef(chunk);
  m_LeanRequestNode = FightLoadRef(chunk);
  if (in->ReadBool()) {
    // The two vectors are read in separate statements because C++ does not fix the order in which
    // call arguments are evaluated.
    const vec3 first = in->ReadVec3();
    const vec3 second = in->ReadVec3();
    // A lean made by the load leans to the flagged side; one kept keeps its side.
    const bool side = m_pChosenLean ? m_pChosenLean->side : true;
    SetChosenLean(first, second, side);
  } else {
    m_pChosenLean.reset();
  }
  m_fLeanFireTime = in->ReadFloat();
  m_fLastCoverCheck = in->ReadFloat();
  m_vLeanTarget = in->ReadVec3();
  m_fLeanStartTime = in->ReadFloat();
  m_fLeanStopTime = in->ReadFloat();
  m_DuckFightState = in->ReadInt();
  m_DuckFightIndex = in->ReadInt();
}

// A modifier of 1.0 gives 50, 0.33 gives 16 since the fraction is cut off, and 3.0 gives 150, held
// to 100. No preset counts as 1.0.
int GetSeekEnemyChance(const BehaviorPreset* preset) {
  if (!preset) return 50;
  return std::clamp(static_cast<int>(preset->m_SeekEnemyProbMod * 50.0f), 0, 100);
}

// Each kind below 110 has a block of four indices: kind 50 starts at 200 - 174 = 26, second gives
// 27, alternate 28 and both 29. From 110 on alternate is ignored, so 110 gives 266 or 267. Nothing
// is clamped: kind 43 starts at -2.
int GetFireAnimIndex(int kind, bool second, bool alternate) {
  int index = 4 * kind - 174;
  if (second) ++index;
  if (alternate && kind < 110) index += 2;
  return index;
}
