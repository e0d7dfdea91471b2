/*
 * Hands out AI records and trace entries from pools, sets a record to its set-up state, and
 * carries both kinds of object through a save chunk. Create builds an object in pool storage and
 * Destroy ends it and gives that storage back, so the two belong together. Write and Read mirror
 * one another: a value is known by its place in the chunk, so a field added, moved or dropped on
 * one side must change likewise on the other. Reset belongs before Read, since it would wipe what
 * Read brought in.
 */
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"

#include <new>

#include "foundation/FixedPool.h"
#include "platform/engine/save/save_chunks.h"

namespace {

// Records of each kind come from a pool of their own size: one free list
// shared by two sizes would hand a human record the slot of a smaller one.
FixedPool& TracePool() {
  // Built at the first call rather than at program start, so a static object elsewhere that
  // creates an entry early still finds the pool ready.
  static FixedPool pool;
  return pool;
}

// These four helpers do not store the count, so the reader must be given the number the writer
// used. Resizing an array that goes through them shifts everything saved after it.
void WriteFlags(ISGChunk* chunk, const bool* flags, int count) {
  for (int i = 0; i < count; ++i) chunk->WriteBool(flags[i]);
}
void ReadFlags(ISGChunk* chunk, bool* flags, int count) {
  for (int i = 0; i < count; ++i) flags[i] = chunk->ReadBool();
}
void WriteFloats(ISGChunk* chunk, const float* values, int count) {
  for (int i = 0; i < count; ++i) chunk->WriteFloat(values[i]);
}
void ReadFloats(ISGChunk* chunk, float* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = chunk->ReadFloat();
}

// The save keeps the eighth-before-sixth order of the state flags.
constexpr int kStateFlagSaveOrder[NewAIData::kStateFlags] = {0, 1, 2, 3, 4, 6, 7, 5};

}  // namespace

// ---- NewAIData ----

FixedPool& NewAIData::Pool() {
  static FixedPool pool;
  return pool;
}

// The record is constructed in place in raw pool storage, asked for at 50 records to a block.
// Constructor and destructor are protected, which keeps outside code from using plain new or
// delete and bypassing the pool.
NewAIData* NewAIData::Create() {
  void* storage = Pool().Allocate(sizeof(NewAIData), kRecordsPerBlock);
  return new (storage) NewAIData();
}

// The destructor must run first, while the strings and vectors still have their storage to
// release; Free then needs nothing but the address. The caller's pointer is dead afterwards.
void NewAIData::Destroy() {
  this->~NewAIData();
  Pool().Free(this);
}

// Both totals add the plain and the human pool; trace entries are counted separately by
// TraceCacheEntry.
size_t NewAIData::PoolBlockCount() { return Pool().BlockCount() + NewAIHumanData::HumanPool().BlockCount(); }
size_t NewAIData::PoolUsedCount() { return Pool().LiveCount() + NewAIHumanData::HumanPool().LiveCount(); }

// Assigning a fresh NewAIData puts the default member values back, then the lines below set what
// differs from them. On a human record this touches the base part alone; the fields NewAIHumanData
// adds keep their values.
void NewAIData::Reset() {
  // What a fresh record holds is the set-up state; the kind table and the
  // mesh script are the AI's to fill after this.
  const NewAIKindTable* kind = KindTable;
  qrv::vector<int> parts;
  qrv::vector<IGSObject*> waypoints;
  parts.resize(kBodyParts, 0);
  *this = NewAIData();
  // The assignment above has just nulled this pointer, so the copy taken beforehand goes back.
  // MeshScriptName gets no such care and stays empty until it is filled again.
  KindTable = kind;
  TrackBoneName = "Spine";
  RightClavicleName = "rclavicle";
  LeftClavicleName = "lclavicle";
  const float limits[6] = {30.0f, 55.0f, 70.0f, 90.0f, 82.0f, 50.0f};
  for (int i = 0; i < 6; ++i) MovementModeLimits[i] = limits[i];
  ControllerFlags[1] = true;
  // Gives the vector its 28 zeroed entries; the fresh record assigned above left it empty.
  BodyPartStates = parts;
  FollowWaypoints = waypoints;
  for (float& range : EventNoiseRange) range = -1.0f;
  ChaseDistances[0] = 1000.0f;
  ChaseDistances[1] = 2000.0f;
  ChaseDistances[2] = 250.0f;
}

// Drops object pointers and puts the times beside them back to -100, their default.
// ControllerObject is the one field here that Write also saves, so calling this after Read loses
// the loaded value. In LastContact just the object and the time are cleared; its normal and
// material stay.
void NewAIData::ResetTransient() {
  ControllerObject = nullptr;
  LastContact.other = nullptr;
  LastContact.time = -100.0f;
  ChaseRoute = nullptr;
  m_GoToObject = nullptr;
  m_fGoToTargetTime = -100.0f;
}

// Bone names and elements, movement limits, noise ranges, the grenade count, the kind table and
// the debug displays are not written. Read therefore leaves them as it finds them, and set-up has
// to supply them.
void NewAIData::Write(ISGChunk* chunk) const {
  // With this order the sixth bool in the chunk is StateFlags[6], the seventh StateFlags[7] and
  // the eighth StateFlags[5]. Read walks the same table, so the two cannot drift apart.
  for (int index : kStateFlagSaveOrder) chunk->WriteBool(StateFlags[index]);
  chunk->WriteInt(FightNodeState);
  chunk->WriteVec3(ControllerPositions[0]);
  chunk->WriteVec3(ControllerPositions[1]);
  chunk->WriteBool(CarriedMovement);
  chunk->WriteFloat(CarrySpeed);
  chunk->WriteFloat(CarryTurnRate);
  chunk->WriteObjectRef(CarryAnchor);
  chunk->WriteFloat(CarryHeightLimit);
  chunk->WriteVec3(CarryVelocity);
  chunk->WriteObjectRef(CarryTarget);
  chunk->WriteObjectRef(OperatedObject);
  chunk->WriteFloat(OperatedObjectYaw);
  // The length goes ahead of the references, because Read has no other way to know where the list
  // ends.
  chunk->WriteInt(static_cast<int32_t>(FollowWaypoints.size()));
  for (IGSObject* waypoint : FollowWaypoints) chunk->WriteObjectRef(waypoint);
  chunk->WriteObjectRef(MoveTargetObject);
  chunk->WriteVec3(FollowPosition);
  chunk->WriteInt(static_cast<int32_t>(BodyPartStates.size()));
  for (int state : BodyPartStates) chunk->WriteInt(state);
  chunk->WriteBool(BodyStatesFlag);
  chunk->WriteInt(BodyStateValue);
  chunk->WriteBool(ControllerFlagC);
  chunk->WriteFloat(MoveTimeout);
  chunk->WriteBool(HitReactionActive);
  chunk->WriteBool(HitReactionFlag);
  chunk->WriteInt(LastScream);
  chunk->WriteFloat(SpeechEndTime);
  // Unlike the fixed arrays, this table is saved with its length, so kSoundEvents can change
  // without breaking the reading of existing saves.
  chunk->WriteInt(kSoundEvents);
  WriteFloats(chunk, NextEventTime, kSoundEvents);
  chunk->WriteObjectRef(ControllerObjectB);
  chunk->WriteBool(AttackFlag);
  WriteFlags(chunk, FireSmokeFlags, 3);
  chunk->WriteFloat(FireSmokeTime);
  chunk->WriteObjectRef(ControllerObjectC);
  chunk->WriteFloat(ControllerTimeB);
  chunk->WriteInt(ControllerIntB);
  chunk->WriteObjectRef(ClimbObject);
  chunk->WriteObjectRef(JumpDownObject);
  chunk->WriteFloat(ClimbValue);
  chunk->WriteFloat(ControllerTime);
  chunk->WriteObjectRef(ControllerObject);
  WriteFlags(chunk, ControllerFlags, 3);
  chunk->WriteInt(CurrentAnimation);
  chunk->WriteInt(LastAnimEvent);
  chunk->WriteFloat(LastAnimEventFrame);
  chunk->WriteFloat(AnimSpeedFactor);
  WriteFloats(chunk, AnimSpeedParams, 2);
  chunk->WriteFloat(AnimMorphTime);
  chunk->WriteInt(PlayAnimRequest);
  chunk->WriteVec3(ControllerPosition);
  for (const ControllerRecord& record : ControllerRecords) {
    for (int value : record.values) chunk->WriteInt(value);
    chunk->WriteVec3(record.position);
    chunk->WriteObjectRef(record.object);
    chunk->WriteInt(record.extra);
  }
  WriteFloats(chunk, ChaseDistances, 3);
  chunk->WriteFloat(ChaseValue);
  chunk->WriteFloat(ChaseUpdateTime);
  chunk->WriteBool(ChaseEnabled);
  chunk->WriteBool(ChaseFlag);
  chunk->WriteObjectRef(ChaseWaypoint);
  WriteFloats(chunk, ChaseOffset, 3);
  chunk->WriteString(ChaseNodeName.c_str());
  chunk->WriteInt(ChaseDirection);
  chunk->WriteInt(ChasePointIndex);
  chunk->WriteObjectRef(ChaseTarget);
  WriteFlags(chunk, HumanControllerFlags, 2);
  chunk->WriteFloat(HumanControllerTime);
  chunk->WriteBool(WeaponHolstering);
}

void NewAIData::Read(ISGChunk* chunk) {
  for (int index : kStateFlagSaveOrder) StateFlags[index] = chunk->ReadBool();
  FightNodeState = chunk->ReadInt();
  ControllerPositions[0] = chunk->ReadVec3();
  ControllerPositions[1] = chunk->ReadVec3();
  CarriedMovement = chunk->ReadBool();
  CarrySpeed = chunk->ReadFloat();
  CarryTurnRate = chunk->ReadFloat();
  CarryAnchor = chunk->ReadObjectRef();
  CarryHeightLimit = chunk->ReadFloat();
  CarryVelocity = chunk->ReadVec3();
  CarryTarget = chunk->ReadObjectRef();
  OperatedObject = chunk->ReadObjectRef();
  OperatedObjectYaw = chunk->ReadFloat();
  // Read appends, so whatever the record already held must go first or the loaded waypoints would
  // follow the old ones.
  FollowWaypoints.clear();
  for (int i = 0, n = chunk->ReadCount(ESGValue::ObjectRef); i < n; ++i)
    FollowWaypoints.push_back(chunk->ReadObjectRef());
  MoveTargetObject = chunk->ReadObjectRef();
  FollowPosition = chunk->ReadVec3();
  BodyPartStates.clear();
  // The stored length decides the size here, not kBodyParts.
  for (int i = 0, n = chunk->ReadCount(ESGValue::Int); i < n; ++i) BodyPartStates.push_back(chunk->ReadInt());
  BodyStatesFlag = chunk->ReadBool();
  BodyStateValue = chunk->ReadInt();
  ControllerFlagC = chunk->ReadBool();
  MoveTimeout = chunk->ReadFloat();
  HitReactionActive = chunk->ReadBool();
  HitReactionFlag = chunk->ReadBool();
  LastScream = chunk->ReadInt();
  SpeechEndTime = chunk->ReadFloat();
  // An older save may know fewer events: the rest stay free to be spoken;
  // times past our table are read and dropped.
  for (float& time : NextEventTime) time = 0.0f;
  // With 20 stored times, entries 0 to 19 are filled and 20 to 24 stay at zero. With 30, the first
  // 25 are kept and five are discarded.
  const int events = chunk->ReadCount(ESGValue::Float);
  for (int i = 0; i < events; ++i) {
    // Read before the bound is checked: a surplus time must still be consumed, or
    // ControllerObjectB would be read from the wrong place.
    const float time = chunk->ReadFloat();
    if (i < kSoundEvents) NextEventTime[i] = time;
  }
  ControllerObjectB = chunk->ReadObjectRef();
  AttackFlag = chunk->ReadBool();
  ReadFlags(chunk, FireSmokeFlags, 3);
  FireSmokeTime = chunk->ReadFloat();
  ControllerObjectC = chunk->ReadObjectRef();
  ControllerTimeB = chunk->ReadFloat();
  ControllerIntB = chunk->ReadInt();
  ClimbObject = chunk->ReadObjectRef();
  JumpDownObject = chunk->ReadObjectRef();
  ClimbValue = chunk->ReadFloat();
  ControllerTime = chunk->ReadFloat();
  ControllerObject = chunk->ReadObjectRef();
  ReadFlags(chunk, ControllerFlags, 3);
  CurrentAnimation = chunk->ReadInt();
  LastAnimEvent = chunk->ReadInt();
  LastAnimEventFrame = chunk->ReadFloat();
  AnimSpeedFactor = chunk->ReadFloat();
  ReadFloats(chunk, AnimSpeedParams, 2);
  AnimMorphTime = chunk->ReadFloat();
  PlayAnimRequest = chunk->ReadInt();
  ControllerPosition = chunk->ReadVec3();
  for (ControllerRecord& record : ControllerRecords) {
    for (int& value : record.values) value = chunk->ReadInt();
    record.position = chunk->ReadVec3();
    record.object = chunk->ReadObjectRef();
    record.extra = chunk->ReadInt();
  }
  ReadFloats(chunk, ChaseDistances, 3);
  ChaseValue = chunk->ReadFloat();
  ChaseUpdateTime = chunk->ReadFloat();
  ChaseEnabled = chunk->ReadBool();
  ChaseFlag = chunk->ReadBool();
  ChaseWaypoint = chunk->ReadObjectRef();
  ReadFloats(chunk, ChaseOffset, 3);
  ChaseNodeName = qrv::string(chunk->ReadString().c_str());
  ChaseDirection = chunk->ReadInt();
  ChasePointIndex = chunk->ReadInt();
  ChaseTarget = chunk->ReadObjectRef();
  ReadFlags(chunk, HumanControllerFlags, 2);
  HumanControllerTime = chunk->ReadFloat();
  WeaponHolstering = chunk->ReadBool();
}

// ---- TraceCacheEntry ----

TraceCacheEntry* TraceCacheEntry::Create() {
  return new (TracePool().Allocate(sizeof(TraceCacheEntry), kEntriesPerBlock)) TraceCacheEntry();
}

// Same order as for the records: destruct, then free. A list that still holds this pointer must
// drop it, since the pool may hand the slot to the next Create.
void TraceCacheEntry::Destroy() {
  this->~TraceCacheEntry();
  TracePool().Free(this);
}

size_t TraceCacheEntry::PoolUsedCount() { return TracePool().LiveCount(); }
size_t TraceCacheEntry::PoolBlockCount() { return TracePool().BlockCount(); }

// The time is stored as it stands, not as an age, so after loading it has meaning only against a
// clock that was restored too.
void TraceCacheEntry::Write(ISGChunk* chunk) const {
  chunk->WriteVec3(from);
  chunk->WriteVec3(to);
  chunk->WriteFloat(time);
  chunk->WriteBool(blocked);
  chunk->WriteObjectRef(hitObject);
}

void TraceCacheEntry::Read(ISGChunk* chunk) {
  from = chunk->ReadVec3();
  to = chunk->ReadVec3();
  time = chunk->ReadFloat();
  blocked = chunk->ReadBool();
  hitObject = chunk->ReadObjectRef();
}
