// A physics tree in a saved game (chunk 1271) and in the world dump.

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"

namespace {

void WriteStrings(ISGChunk* out, const std::vector<std::string>& list) {
  out->WriteInt(static_cast<int32_t>(list.size()));
  for (const std::string& text : list) out->WriteString(text.c_str());
}

// The list is replaced, not appended to. The loop ends at the first failed read, so a damaged
// chunk can leave fewer entries than the count announced.
void ReadStrings(ISGChunk* in, std::vector<std::string>& list) {
  list.clear();
  const int count = in->ReadCount(ESGValue::String);
  for (int i = 0; i < count && !in->Failed(); ++i) list.push_back(in->ReadString());
}

void WriteInts(ISGChunk* out, const std::vector<int>& list) {
  out->WriteInt(static_cast<int32_t>(list.size()));
  for (int value : list) out->WriteInt(value);
}

void ReadInts(ISGChunk* in, std::vector<int>& list) {
  list.clear();
  const int count = in->ReadCount(ESGValue::Int);
  for (int i = 0; i < count && !in->Failed(); ++i) list.push_back(in->ReadInt());
}

}  // namespace

// Values carry no names in the chunk, so Load must read them in exactly this order and with the
// same types. A field added here needs its counterpart at the same place there, or each later
// value is read from the wrong position.
void PhysicsTree::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(m_SourceId);
  out->WriteInt(m_InitialSourceId);
  SaveMeshElements(out);
  out->WriteFloat(m_RestDelay);
  out->WriteInt(m_SimpleObjectTag);
  out->WriteString(m_sHitLeafSoundName.c_str());
  out->WriteString(m_sODELeavesPhysicsScript.c_str());
  out->WriteString(m_SmallLeavesName.c_str());
  out->WriteString(m_BigLeavesName.c_str());
  out->WriteBool(m_ClothActive);
  // Byte list written by hand in the same shape as WriteInts: the count first, then that many
  // entries.
  out->WriteInt(static_cast<int32_t>(m_ElementStates.size()));
  for (uint8_t state : m_ElementStates) out->WriteByte(state);
  WriteInts(out, m_ElementIds);
  out->WriteBool(m_Returnable);
  out->WriteFloat(m_RestTime);
  out->WriteVec3(m_ReferenceUp);
  out->WriteVec3(m_ReferenceSide);
  WriteStrings(out, m_SolidBoneNames);
  WriteInts(out, m_SolidBoneIds);
  out->WriteVec3(m_InitialUp);
  out->WriteVec3(m_InitialForward);
  out->WriteVec3(m_InitialPosition);
  // Records whether cloth parts are running at this moment, which is separate from the
  // m_ClothActive flag written above. PostLoad decides by this value whether the tree is handed
  // back to the nature.
  m_HadClothAtSave = CountActiveClothes() > 0;
  out->WriteBool(m_HadClothAtSave);
  out->WriteFloat(m_FallStartTime);
}

// A chunk with another ID is left before Actor::Load runs, so the tree then keeps the values it
// already had.
void PhysicsTree::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_SourceId = in->ReadInt();
  m_InitialSourceId = in->ReadInt();
  LoadMeshElements(in);
  m_RestDelay = in->ReadFloat();
  m_SimpleObjectTag = in->ReadInt();
  m_sHitLeafSoundName = qrv::string(in->ReadString().c_str());
  m_sODELeavesPhysicsScript = qrv::string(in->ReadString().c_str());
  m_SmallLeavesName = in->ReadString();
  m_BigLeavesName = in->ReadString();
  m_ClothActive = in->ReadBool();
  m_ElementStates.clear();
  const int states = in->ReadCount(ESGValue::Byte);
  for (int i = 0; i < states && !in->Failed(); ++i) m_ElementStates.push_back(in->ReadByte());
  ReadInts(in, m_ElementIds);
  m_Returnable = in->ReadBool();
  m_RestTime = in->ReadFloat();
  m_ReferenceUp = in->ReadVec3();
  m_ReferenceSide = in->ReadVec3();
  ReadStrings(in, m_SolidBoneNames);
  ReadInts(in, m_SolidBoneIds);
  m_InitialUp = in->ReadVec3();
  m_InitialForward = in->ReadVec3();
  m_InitialPosition = in->ReadVec3();
  m_HadClothAtSave = in->ReadBool();
  m_FallStartTime = in->ReadFloat();
}

void PhysicsTree::PostLoad() {
  Actor::PostLoad();
  ClearUsedObject();
  ResetLeafSoundTime();
  // Discards the rest time that Load just read: a loaded tree has to stand still for the whole
  // delay again.
  m_RestTime = 0.0f;
  Nature* nature = GetNatureObject();
  // The level loaded fresh shows every static instance: the one this tree
  // stands in for goes again.
  if (nature) nature->OnPhysicsTreeLoaded(*this);
  // Trees saved without running cloth, such as broken ones lying on the ground, stay as they are.
  // The others are reverted, after OnPhysicsTreeLoaded has dealt with the static instance, and the
  // flag is cleared so that the revert happens once per load.
  if (!m_HadClothAtSave) return;
  if (nature) nature->RevertPhysicsTree(this);
  m_HadClothAtSave = false;
}

void PhysicsTree::DescribeState(std::string& out) {
  // The broken physics type is tested first, so a tree with that type reads "simulated" even if
  // m_ClothActive is still set.
  const char* state = GetWorkingPhysicsType() == kPhysicsBroken ? "simulated" : m_ClothActive ? "cloth" : "resting";
  char text[192];
  // The last pair is time rested against time needed: right after a load with a delay of 0.5 it
  // reads "rest=0.0/0.5". Longer text is cut at the buffer's size.
  std::snprintf(text, sizeof(text), "source=%d initial-source=%d state=%s dead=%d health=%.1f leaves=%d rest=%.1f/%.1f",
                m_SourceId, m_InitialSourceId, state, IsDead() ? 1 : 0, fHealth, HasAllLeafEffects() ? 1 : 0,
                m_RestTime, m_RestDelay);
  out += text;
}
