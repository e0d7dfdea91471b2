/*
 * Keeps the record of a human AI: its storage, its defaults, a short-lived cache of traces, and
 * its part of the save. Records come from one shared pool through Create and go back through
 * Destroy. The record owns its cached traces, so ResetHuman, Destroy and Read all empty the cache
 * through ClearTraceCache. Write and Read must keep the same field order, since nothing in the
 * stream names a field.
 */
#include <new>

#include "foundation/FixedPool.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "platform/engine/save/save_chunks.h"

namespace {

constexpr float kAimAngles[NewAIHumanData::kAimAngles] = {45, 0, 0, 60, 60, 60, 60, 60, 45, 45, 45, 45,
                                                          45, 1, 1, 60, 60, 60, 60, 50, 45, 45, 45, 45};
constexpr float kExtraAngles[4] = {60, 45, 30, 90};
// Traces closer than 10 units at both ends count as the same trace.
constexpr float kSameTraceDistanceSq = 100.0f;
constexpr float kTraceLifetime = 1.0f;

// Left squared to spare the root, so limits must be squared too: offsets of 6, 8 and 0 give 100,
// which is no longer under kSameTraceDistanceSq.
float DistanceSq(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Built on the first call, so it does not depend on the order in which other static objects are
// set up.
FixedPool& NewAIHumanData::HumanPool() {
  static FixedPool pool;
  return pool;
}

NewAIHumanData* NewAIHumanData::Create() {
  void* storage = HumanPool().Allocate(sizeof(NewAIHumanData), kRecordsPerBlock);
  return new (storage) NewAIHumanData();
}

// The storage is the pool's, so the destructor is run by hand and delete must not be used. The
// traces go first, while the list that holds them still exists.
void NewAIHumanData::Destroy() {
  ClearTraceCache();
  this->~NewAIHumanData();
  HumanPool().Free(this);
}

void NewAIHumanData::ResetHuman() {
  Reset();
  ClearTraceCache();
  // Read after Reset, so it keeps the value that holds once the base part is back to its defaults.
  SavedHitReactionsDisabled = HitReactionsDisabled();
  SavedPhysicsType = -1;
  LoopStartBlock = -1;
  AngleFree = false;
  RefreshMotionAnim = false;
  KeptCanEngageFight = true;
  // Here the plain name is the class's count; the leading colons reach the table of the same name.
  for (int i = 0; i < kAimAngles; ++i) AimAngles[i] = ::kAimAngles[i];
  for (int i = 0; i < 4; ++i) ExtraAngles[i] = kExtraAngles[i];
  RootBoneName = "Bip01";
  SpineBoneName = "Spine";
  Spine1BoneName = "Spine1";
  RightHandName = "Right_hand";
  LeftHandName = "Left_hand";
  RightHolderName = "DHolderR";
  LeftHolderName = "DHolderL";
  SpineAnimationActive = false;
  SpineAnimationFrame = 0.0f;
  HoldElement = -1;
  for (int& element : BoneElements) element = -1;
  for (bool& line : ShootingLineTable) line = false;
  KickDoorObject = OpenDoorObject = SavedObject = nullptr;
  SavedFlagA = SavedFlagB = StairsZone = false;
  SavedInt = 0;
  StairsCheckTime = -100.0f;
  StairsRamp = 0.0f;
  StartAnimAllowed = CrouchedStart = StopAnimPlaying = StopAnimStarting = false;
  KilledBy = nullptr;
  OperatedGun = nullptr;
  CannonElevation = 0.0f;
}

void NewAIHumanData::ClearTraceCache() {
  // The list holds bare pointers, so each entry is given back before the list forgets it.
  for (TraceCacheEntry* entry : TraceCache) entry->Destroy();
  TraceCache.clear();
}

// Returns the first match, still owned by the cache, or null. Stale entries are dropped only as
// far as the search gets; those behind a match wait for a later call.
TraceCacheEntry* NewAIHumanData::FindTrace(const vec3& from, const vec3& to, float now) {
  for (uint32_t i = 0; i < TraceCache.size();) {
    TraceCacheEntry* entry = TraceCache[i];
    // An entry stamped 10.0 still serves at 11.0 and is dropped at any later time.
    if (entry->time < now - kTraceLifetime) {
      entry->Destroy();
      TraceCache.remove_at(i);
      // The index stays, because another unchecked entry now sits at it.
      continue;
    }
    // Direction counts: a trace from A to B does not answer for B to A.
    if (DistanceSq(entry->from, from) < kSameTraceDistanceSq && DistanceSq(entry->to, to) < kSameTraceDistanceSq)
      return entry;
    ++i;
  }
  return nullptr;
}

// The entry comes back unfilled, and no search for an equal one is made.
TraceCacheEntry* NewAIHumanData::AddTrace() {
  TraceCacheEntry* entry = TraceCacheEntry::Create();
  TraceCache.push_back(entry);
  return entry;
}

void NewAIHumanData::Write(ISGChunk* chunk) const {
  NewAIData::Write(chunk);
  chunk->WriteBool(SavedHitReactionsDisabled);
  chunk->WriteInt(SavedPhysicsType);
  chunk->WriteBool(KeptCanEngageFight);
  chunk->WriteBool(SpineAnimationActive);
  chunk->WriteFloat(SpineAnimationFrame);
  // The count goes ahead of the flags so that Read can take a table of another length.
  chunk->WriteInt(kShootingLines);
  for (bool line : ShootingLineTable) chunk->WriteBool(line);
  chunk->WriteInt(static_cast<int32_t>(TraceCache.size()));
  for (const TraceCacheEntry* entry : TraceCache) entry->Write(chunk);
  chunk->WriteObjectRef(KickDoorObject);
  chunk->WriteObjectRef(OpenDoorObject);
  chunk->WriteBool(SavedFlagA);
  chunk->WriteObjectRef(SavedObject);
  chunk->WriteInt(SavedInt);
  chunk->WriteBool(SavedFlagB);
  chunk->WriteBool(StairsZone);
  chunk->WriteFloat(StairsCheckTime);
  chunk->WriteFloat(StairsRamp);
  for (bool flag : {StartAnimAllowed, CrouchedStart, StopAnimPlaying, StopAnimStarting}) chunk->WriteBool(flag);
  chunk->WriteObjectRef(OperatedGun);
  chunk->WriteFloat(CannonElevation);
}

void NewAIHumanData::Read(ISGChunk* chunk) {
  NewAIData::Read(chunk);
  SavedHitReactionsDisabled = chunk->ReadBool();
  SavedPhysicsType = chunk->ReadInt();
  KeptCanEngageFight = chunk->ReadBool();
  SpineAnimationActive = chunk->ReadBool();
  SpineAnimationFrame = chunk->ReadFloat();
  const int lines = chunk->ReadCount(ESGValue::Bool);
  for (int i = 0; i < lines; ++i) {
    // Flags beyond the table are still read, to keep the stream in step, and then dropped. A
    // shorter saved table leaves the remaining flags as they were.
    const bool line = chunk->ReadBool();
    if (i < kShootingLines) ShootingLineTable[i] = line;
  }
  ClearTraceCache();
  // Each entry needs at least its two points: a count past what the chunk
  // holds fails the chunk instead of filling the pool.
  const int entries = chunk->ReadCount(ESGValue::Vec3);
  for (int i = 0; i < entries && !chunk->Failed(); ++i) AddTrace()->Read(chunk);
  KickDoorObject = chunk->ReadObjectRef();
  OpenDoorObject = chunk->ReadObjectRef();
  SavedFlagA = chunk->ReadBool();
  SavedObject = chunk->ReadObjectRef();
  SavedInt = chunk->ReadInt();
  SavedFlagB = chunk->ReadBool();
  StairsZone = chunk->ReadBool();
  StairsCheckTime = chunk->ReadFloat();
  StairsRamp = chunk->ReadFloat();
  // A chunk may end here or after the next four flags; what it lacks keeps its present value. New
  // fields therefore belong at the end.
  if (chunk->DataRemaining() <= 0) return;
  for (bool* flag : {&StartAnimAllowed, &CrouchedStart, &StopAnimPlaying, &StopAnimStarting}) *flag = chunk->ReadBool();
  if (chunk->DataRemaining() <= 0) return;
  OperatedGun = chunk->ReadObjectRef();
  CannonElevation = chunk->ReadFloat();
}
