/*
 * Writes the brain's records of enemies and friends to save chunks, reads them back, and stamps
 * new sightings into them. The chunks hold bare values with no field names, so each Save and its
 * Load must list the same fields in the same order. Sightings change the trace times, the last
 * seen position and the time until which shots miss, and those values travel with the save.
 */
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

// Registration is given each class's RegisterFields, which declares the save interface and no data
// fields; what is saved is decided by Save and Load alone.
CRTTINative<EnemyInfo> EnemyInfo::s_RTTI("EnemyInfo", EnemyInfo::kClassId, &EnemyInfo::RegisterFields, nullptr);
CRTTINative<FriendInfo> FriendInfo::s_RTTI("FriendInfo", FriendInfo::kClassId, &FriendInfo::RegisterFields, nullptr);

void EnemyInfo::RegisterFields() {
  RTTIFields<EnemyInfo> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

void FriendInfo::RegisterFields() {
  RTTIFields<FriendInfo> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

// A null pawn, or one that is not a GameObject, gives a record that is not a player's.
EnemyInfo::EnemyInfo(IGSObject* pawn) : m_Reference(pawn) {
  // Whether it is a player is settled when the record is made.
  const auto* object = dynamic_cast<const GameObject*>(pawn);
  m_bIsPlayer = object && object->IsPlayer();
}

void EnemyInfo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The reference is saved through its ISaveGame side; an object without one is passed on as null.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Reference));
  out->WriteFloat(m_fPriority);
  out->WriteFloat(m_fLastAngleCos);
  out->WriteBool(m_bInNearRange);
  out->WriteFloat(m_fLastInConeTime);
  out->WriteFloat(m_fLastInConeCheckTime);
  out->WriteFloat(m_fLastTraceVisibilityTime);
  out->WriteFloat(m_fPrevTraceVisibilityTime);
  out->WriteFloat(m_fMissUntilTime);
  out->WriteVec3(m_vLastTraceVisibilityPos);
  out->WriteBool(m_bTraceVisible);
  out->WriteFloat(m_fLastSeenTime);
  out->WriteVec3(m_vLastSeenPos);
  out->WriteFloat(m_fLastTraceTimeCheck);
  out->WriteVec3(m_vLastKnownPos);
  out->WriteFloat(m_fLastKnownPosTime);
  out->WriteFloat(m_fDamageFromThis);
  out->WriteFloat(m_fLastDamageFromThisTime);
  out->WriteBool(m_bRecognized);
  out->WriteBool(m_bForced);
  out->WriteFloat(m_fRecognitionStartTime);
  out->WriteFloat(m_fRecognitionStopTime);
  // The player flag is stored, so a loaded record takes it from the save and does not ask the
  // object again.
  out->WriteBool(m_bIsPlayer);
}

void EnemyInfo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // The chunk id is checked before the first read, so a foreign chunk changes no field.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // The loaded object is cast back to IGSObject, so the reference may be null after a load and has
  // to be tested before use.
  m_Reference = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_fPriority = in->ReadFloat();
  m_fLastAngleCos = in->ReadFloat();
  m_bInNearRange = in->ReadBool();
  m_fLastInConeTime = in->ReadFloat();
  m_fLastInConeCheckTime = in->ReadFloat();
  m_fLastTraceVisibilityTime = in->ReadFloat();
  m_fPrevTraceVisibilityTime = in->ReadFloat();
  m_fMissUntilTime = in->ReadFloat();
  m_vLastTraceVisibilityPos = in->ReadVec3();
  m_bTraceVisible = in->ReadBool();
  m_fLastSeenTime = in->ReadFloat();
  m_vLastSeenPos = in->ReadVec3();
  m_fLastTraceTimeCheck = in->ReadFloat();
  m_vLastKnownPos = in->ReadVec3();
  m_fLastKnownPosTime = in->ReadFloat();
  m_fDamageFromThis = in->ReadFloat();
  m_fLastDamageFromThisTime = in->ReadFloat();
  m_bRecognized = in->ReadBool();
  m_bForced = in->ReadBool();
  m_fRecognitionStartTime = in->ReadFloat();
  m_fRecognitionStopTime = in->ReadFloat();
  m_bIsPlayer = in->ReadBool();
}

std::string EnemyInfo::GetDebugText() const {
  // Both helpers below format into this one buffer and append it at once. A line longer than 127
  // characters is cut short by snprintf, not written past the end.
  char line[128];
  std::string text = "m_Reference:";
  const auto* object = dynamic_cast<const GameObject*>(m_Reference);
  text += object ? std::string(object->GetDebugName().c_str()) : std::string("<null>");
  text += "\n";
  auto number = [&](const char* name, float value) {
    std::snprintf(line, sizeof line, "%s%.4f\n", name, static_cast<double>(value));
    text += line;
  };
  auto vector = [&](const char* name, const vec3& v) {
    std::snprintf(line, sizeof line, "%s[%.4f %.4f %.4f]\n", name, static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    text += line;
  };
  number("m_fPriority:", m_fPriority);
  number("m_fLastAngleCos:", m_fLastAngleCos);
  number("m_fLastInConeTime:", m_fLastInConeTime);
  number("m_fLastInConeCheckTime:", m_fLastInConeCheckTime);
  number("m_fLastTraceVisibilityTime:", m_fLastTraceVisibilityTime);
  text += std::string("m_bTraceVisible:") + (m_bTraceVisible ? "true" : "false") + "\n";
  vector("m_vLastTraceVisibilityPos:", m_vLastTraceVisibilityPos);
  number("m_fLastTraceTimeCheck:", m_fLastTraceTimeCheck);
  vector("m_vLastKnownPos:", m_vLastKnownPos);
  number("m_fLastKnownPosTime:", m_fLastKnownPosTime);
  number("m_fDamageFromThis:", m_fDamageFromThis);
  number("m_fLastDamageFromThisTime:", m_fLastDamageFromThisTime);
  return text;
}

void FriendInfo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Reference));
  out->WriteFloat(m_fLastCheckTime);
  out->WriteFloat(m_fBodySpottedTime);
}

void FriendInfo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  // As with enemies, a foreign chunk leaves the friend's record as it was.
  if (!in || chunk.GetID() != kSaveChunkId) return;
  m_Reference = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
  m_fLastCheckTime = in->ReadFloat();
  m_fBodySpottedTime = in->ReadFloat();
}

void StoreEnemySighting(EnemyInfo& record, float now, const vec3& position, float shotDeviation, float missTime,
                        float minHideTime) {
  if (now - record.m_fPrevTraceVisibilityTime > minHideTime) {
    // At time 20, with a deviation of 3 and a missTime of 0.5, the deviation is capped to 2 and
    // shots miss until 21. A new record starts its trace times at -100, so a first sighting also
    // lands here unless minHideTime is very long.
    record.m_fMissUntilTime = now + std::min(shotDeviation, 2.0f) * missTime;
  } else if (record.m_fMissUntilTime != -100.0f && record.m_fMissUntilTime < now) {
    // -100 marks that no miss period is set. An expired period is cleared on a later sighting, not
    // when it runs out, so a reader has to compare the time with the clock.
    record.m_fMissUntilTime = -100.0f;
  }
  // The old trace time must be moved before the next line overwrites it, or both fields would hold
  // `now`.
  record.m_fPrevTraceVisibilityTime = record.m_fLastTraceVisibilityTime;
  record.m_fLastTraceVisibilityTime = now;
  record.m_fLastSeenTime = now;
  record.m_vLastTraceVisibilityPos = position;
  record.m_vLastSeenPos = position;
  record.m_bTraceVisible = true;
}
