/*
 * Saves one step of a use sequence as a single chunk and reads it back. Both directions must keep
 * the same field order, because the values carry no names of their own. The link to the following
 * step is stored last, as an object reference, so that step's own data stays out of this chunk.
 */
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"

#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTINative<ExecutionInfo> ExecutionInfo::s_RTTI("ExecutionInfo", ExecutionInfo::kClassId,
                                                 &ExecutionInfo::RegisterFields, nullptr);
void ExecutionInfo::RegisterFields() {
  RTTIFields<ExecutionInfo> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

void ExecutionInfo::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(kind);
  out->WriteInt(useFlag);
  out->WriteVec3(pointA);
  out->WriteVec3(pointB);
  out->WriteFloat(time);
  out->WriteFloat(value);
  SgSaveObjectRef(&chunk, next);
}

void ExecutionInfo::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  kind = in->ReadInt();
  useFlag = in->ReadInt();
  pointA = in->ReadVec3();
  pointB = in->ReadVec3();
  time = in->ReadFloat();
  value = in->ReadFloat();
  // A reference that resolves to nothing, or to an object of another class, becomes null and ends
  // the sequence here.
  next = dynamic_cast<ExecutionInfo*>(SgLoadObjectRef(&chunk));
}
