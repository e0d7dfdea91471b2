/*
 * Spreads the AI's costly or bursty work over frames through three level-wide queues: events for
 * brains, refreshes of what a sense knows, and searches for targets. A request goes into a ring
 * that grows when full; each frame the manager takes a few out, oldest first, and calls the brain
 * or its sense. How many depends on a rate worked out from the requests of the period before. A
 * request names its body by pointer and id, and is dropped at serving time if the two no longer
 * agree. The rings, counts and pace are saved with the level, and Load must read the fields in the
 * order Save wrote them.
 */
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"

CRTTIGameScript<NoiseManager> NoiseManager::s_RTTI("NoiseManager", NoiseManager::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI);
CRTTIGameScript<CalcManager> CalcManager::s_RTTI("CalcManager", CalcManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);
CRTTIGameScript<GridManager> GridManager::s_RTTI("GridManager", GridManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

namespace {

constexpr uint32_t kWorkQueueFrameMask = 0x200000;
// How long each queue gathers counts before it sets a new rate, in the units of GetTime.
// EnsureQueue gives these to a queue it makes; a loaded queue takes its period from the save.
constexpr float kNoisePeriod = 1.0f;
constexpr float kCalcPeriod = 0.6f;
constexpr float kGridPeriod = 3.0f;
constexpr float kQuotaSlack = 1e-4f;

// Kept by id, so a queue gone with its level reads as none.
int g_NoiseManagerId = 0;
int g_CalcManagerId = 0;
int g_GridManagerId = 0;

template <class T>
T* LiveQueue(int id) {
  // An id of 0 means no queue. The cast also turns away an object of another type found under the
  // id.
  IGSObject* object = id && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr;
  return dynamic_cast<T*>(object);
}

template <class T>
T* EnsureQueue(IGSObject& creator, int& id, float period) {
  // A queue is reused only within the creator's own level; for another level a new one is made and
  // takes over the id.
  if (T* current = LiveQueue<T>(id); current && current->GetLevel() == creator.GetLevel()) return current;
  // Forgotten before the creation, so that a failed one leaves no queue named rather than the
  // other level's.
  id = 0;
  auto* made = dynamic_cast<T*>(creator.CreateObject(&T::s_RTTI, true, nullptr));
  if (!made) return nullptr;
  id = made->GetID();
  made->ActivateOnModule();
  made->SetPeriod(period);
  return made;
}

// The body's brain, when the body is still the one the request named.
AIController* BrainOf(NewAI* pawn, int id) {
  // The id is looked up first and the result compared with the stored pointer, so a body that has
  // gone, or an id that now means another object, yields no brain. A blanked slot, with its null
  // pawn, ends here too.
  if (!pawn || !g_pObjectManager || g_pObjectManager->FindObjectByID(id) != pawn) return nullptr;
  return dynamic_cast<AIController*>(pawn->GetAIControllerObject());
}

NewAI* PawnOfSense(const ObjectsSense* sense) {
  // Any missing link, be it the sense, its owner or the owner's pawn, gives null.
  const AIController* owner = sense ? sense->GetOwner() : nullptr;
  return owner ? owner->GetPawn() : nullptr;
}

void ClearSlot(IGSObject* self, int& id) {
  // Clears the id only if it is still this object's. When a newer level's queue has already taken
  // the id over, the late destruction of the old one must not erase it.
  if (id == (self ? self->GetID() : 0)) id = 0;
}

// A ring's indices and count as a load found them: anything a live ring
// could not hold is damage, and the ring starts empty instead.
template <class Slot>
void CheckLoadedRing(RequestRing<Slot>& ring, int& pending) {
  const int capacity = ring.Capacity();
  // Indices must lie inside the ring, while pending may equal its size: with 8 slots an index of 8
  // is damage, but 8 pending is just a full ring. A queue without a ring can have nothing pending.
  const bool bad = ring.m_WriteIndex < 0 || ring.m_ReadIndex < 0 || pending < 0 ||
                   (capacity > 0 && (ring.m_WriteIndex >= capacity || ring.m_ReadIndex >= capacity || pending > capacity)) ||
                   (capacity == 0 && pending > 0);
  if (!bad) return;
  ring.m_WriteIndex = ring.m_ReadIndex = 0;
  pending = 0;
}

// A ring's size in a chunk: -1 for none, else at most what the chunk's
// remaining bytes can hold (each slot is at least one reference flag).
int ReadRingCount(ISGChunk* in) {
  const int count = in->ReadInt();
  if (count < 0) return -1;
  // The -2 marks a count the chunk cannot hold, so the callers stop before a damaged number sets
  // the size of an allocation. With 40 bytes left, 40 slots pass and 41 do not.
  return count <= in->DataRemaining() ? count : -2;
}

void WriteSenseRing(ISaveFile* file, ISGChunk* out, const RequestRing<SenseRequest>& ring) {
  // The count goes first because the reader needs it to size the ring. Every slot is written,
  // waiting or not, so the saved indices keep their meaning.
  out->WriteInt(ring.HasRing() ? ring.Capacity() : -1);
  for (const SenseRequest& slot : ring.Slots()) SgSaveObjectRef(file, slot.m_Object);
}

bool ReadSenseRing(ISaveFile* file, ISGChunk* in, RequestRing<SenseRequest>& ring) {
  const int count = ReadRingCount(in);
  if (count == -2) return false;
  // Resizing also takes care of -1, which never equals a capacity and leaves the ring without
  // slots.
  if (count != ring.Capacity()) ring.Rebuild(count);
  for (SenseRequest& slot : ring.Slots()) {
    slot.m_Object = dynamic_cast<NewAI*>(SgLoadObjectRef(file));
    // The id is not in the save; it is taken afresh from the body the reference led to, so that
    // BrainOf's comparison holds after a load.
    slot.m_ObjectId = slot.m_Object ? slot.m_Object->GetID() : 0;
  }
  // False makes the caller leave Load at once, without reading the indices and counts that follow.
  return !in->Failed();
}

void RemoveSenseRequests(RequestRing<SenseRequest>& ring, const ObjectsSense* sense) {
  const NewAI* pawn = PawnOfSense(sense);
  if (!pawn) return;
  for (SenseRequest& slot : ring.Slots()) {
    // The slot is blanked, not closed up, so the pending count and the order of the others stay as
    // they are. Going over the whole ring is harmless, as slots outside the waiting stretch are
    // filled anew before they are served.
    if (slot.m_Object == pawn) slot = SenseRequest();
  }
}

void FillSenseSlot(SenseRequest& slot, const ObjectsSense* sense) {
  // A sense without a pawn still takes up a slot, with a null body and id 0, and is passed over
  // when its turn comes.
  slot.m_Object = PawnOfSense(sense);
  slot.m_ObjectId = slot.m_Object ? slot.m_Object->GetID() : 0;
}

}  // namespace

// ---- the ring ----

template <class Slot>
Slot& RequestRing<Slot>::Add(int& pending) {
  // The count belongs to the manager but moves together with the ring's indices, so the same
  // variable must be passed to every Add and Take of one ring.
  ++pending;
  // In a full ring the write index equals the read index, just as in an empty one, so only the
  // count tells them apart. With 4 slots and 4 waiting the count is now 5, and the ring grows
  // before the oldest request is overwritten. With no ring yet, the first request makes one.
  if (pending == Capacity() + 1) Grow();
  Slot& slot = m_Slots[static_cast<size_t>(m_WriteIndex)];
  m_WriteIndex = (m_WriteIndex + 1) % Capacity();
  // The slot may still hold an old request, so the caller fills it at once. The reference is good
  // only until the ring next grows.
  return slot;
}

template <class Slot>
void RequestRing<Slot>::Grow() {
  const int old = Capacity();
  std::vector<Slot> grown(static_cast<size_t>(old > 0 ? old * 2 : kInitialCapacity));
  size_t next = 0;
  // Lays the requests out from the oldest. In a full ring of 4 with the read index at 2, slots 2,
  // 3, 0, 1 become 0, 1, 2, 3 of the new ring of 8.
  for (int i = m_ReadIndex; i < old; ++i) grown[next++] = m_Slots[static_cast<size_t>(i)];
  for (int i = 0; i < m_ReadIndex; ++i) grown[next++] = m_Slots[static_cast<size_t>(i)];
  m_Slots.swap(grown);
  m_ReadIndex = 0;
  // The first free slot comes right after the copied ones: 4 in that example, and 0 when there was
  // no ring before.
  m_WriteIndex = old % Capacity();
}

template <class Slot>
Slot* RequestRing<Slot>::Take(int& pending) {
  // An empty queue gives null, so callers may ask more often than there are requests.
  if (pending <= 0 || m_Slots.empty()) return nullptr;
  --pending;
  Slot* slot = &m_Slots[static_cast<size_t>(m_ReadIndex)];
  m_ReadIndex = (m_ReadIndex + 1) % Capacity();
  // The slot is not cleared; its contents stand until a later Add reuses it or a growth moves
  // them.
  return slot;
}

template <class Slot>
void RequestRing<Slot>::Rebuild(int capacity) {
  // Resets all slots, and a capacity of 0 or less leaves no ring. The indices and the pending
  // count are not touched, so the caller has to put them right.
  m_Slots.assign(capacity > 0 ? static_cast<size_t>(capacity) : 0u, Slot());
}

// The ring's members are defined in this source file, so the slot types used elsewhere have to be
// instantiated here; a new slot type needs its own line.
template class RequestRing<RequestInfo>;
template class RequestRing<SenseRequest>;

// ---- RequestInfo ----

void RequestInfo::Set(NewAI* pawn, int value) {
  // Pointer and id are always set as a pair, because BrainOf accepts a request only when both name
  // the same body.
  m_Object = pawn;
  m_ObjectId = pawn ? pawn->GetID() : 0;
  m_Value = value;
}

void RequestInfo::CopyFrom(const RequestInfo& other) {
  m_Object = other.m_Object;
  m_ObjectId = other.m_ObjectId;
  m_Value = other.m_Value;
}

std::string RequestInfo::GetDebugName() const {
  char text[48];
  std::snprintf(text, sizeof text, "RequestInfo@0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
  return text;
}

// ---- the level's queues ----

NoiseManager* EnsureLevelNoiseManager(IGSObject& creator) {
  return EnsureQueue<NoiseManager>(creator, g_NoiseManagerId, kNoisePeriod);
}
// Call this where a queue must exist, as it makes one if needed; GetLevelCalcManager only looks
// and may return null.
CalcManager* EnsureLevelCalcManager(IGSObject& creator) {
  return EnsureQueue<CalcManager>(creator, g_CalcManagerId, kCalcPeriod);
}
GridManager* EnsureLevelGridManager(IGSObject& creator) {
  return EnsureQueue<GridManager>(creator, g_GridManagerId, kGridPeriod);
}
NoiseManager* GetLevelNoiseManager() { return LiveQueue<NoiseManager>(g_NoiseManagerId); }
CalcManager* GetLevelCalcManager() { return LiveQueue<CalcManager>(g_CalcManagerId); }
GridManager* GetLevelGridManager() { return LiveQueue<GridManager>(g_GridManagerId); }

// ---- the noise and sight queues' pace ----

int QueuePace::Tick(float now, float period) {
  // Counted before the division below, so the divisor is at least 1.
  ++m_FramesInPeriod;
  m_Elapsed += now - m_LastTime;
  if (m_Elapsed > period) {
    // Rounded up so that the rate covers what came in: 45 requests in 30 frames give 1.5, hence 2
    // a frame, and 10 in 60 frames give 1. A period without requests gives 0.
    m_ServesPerFrame = static_cast<int>(std::ceil(static_cast<float>(m_AddedInPeriod) / m_FramesInPeriod));
    m_Elapsed = 0.0f;
    m_AddedInPeriod = 0;
    m_FramesInPeriod = 0;
  }
  m_LastTime = now;
  return m_ServesPerFrame;
}

void QueuePace::Write(ISGChunk* out) const {
  out->WriteFloat(m_LastTime);
  out->WriteFloat(m_Elapsed);
  out->WriteInt(m_AddedInPeriod);
  out->WriteInt(m_ServesPerFrame);
  out->WriteInt(m_FramesInPeriod);
}

void QueuePace::Read(ISGChunk* in) {
  m_LastTime = in->ReadFloat();
  m_Elapsed = in->ReadFloat();
  m_AddedInPeriod = in->ReadInt();
  m_ServesPerFrame = in->ReadInt();
  m_FramesInPeriod = in->ReadInt();
}

namespace {
void DescribeQueue(std::string& out, int pending, int capacity, int serves) {
  char text[96];
  std::snprintf(text, sizeof text, "pending=%d ring=%d serves=%d/frame", pending, capacity, serves);
  out += text;
}
}  // namespace

// ---- NoiseManager ----

void NoiseManager::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // Without this start the first Tick could count all the time before the queue was made as
  // elapsed.
  m_Pace.m_LastTime = static_cast<float>(GetTime());
  // A loaded save names this object the level's queue again.
  g_NoiseManagerId = GetID();
  RegisterFrameHandler(kWorkQueueFrameMask);
}

void NoiseManager::OnDestroy() {
  // Done while the object still has its id to compare with.
  ClearSlot(this, g_NoiseManagerId);
  m_Ring.Rebuild(0);
  m_Pending = 0;
  GameObject::OnDestroy();
}

void NoiseManager::AddRequest(AIController* controller, int event) {
  // Feeds the next period's rate. Requests blanked later still count, since they use up a serve as
  // well.
  ++m_Pace.m_AddedInPeriod;
  m_Ring.Add(m_Pending).Set(controller ? controller->GetPawn() : nullptr, event);
}

void NoiseManager::RemoveRequests(AIController* controller) {
  const NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn || !m_Ring.HasRing()) return;
  int index = m_Ring.m_ReadIndex;
  // Walks only the waiting requests, from the oldest and round the ring's end: with 8 slots, the
  // read index at 6 and 3 waiting, it visits 6, 7 and 0.
  for (int left = m_Pending; left > 0; --left) {
    RequestInfo& slot = m_Ring.Slots()[static_cast<size_t>(index)];
    // Only the body is taken out. The slot stays in line and counts as pending until ServeRequest
    // takes it and finds no brain.
    if (slot.m_Object == pawn) slot.Set(nullptr, slot.m_Value);
    index = (index + 1) % m_Ring.Capacity();
  }
}

void NoiseManager::ServeRequest() {
  RequestInfo* slot = m_Ring.Take(m_Pending);
  if (!slot) return;
  // The slot is read in full before RequestEvent runs and not touched afterwards, because a
  // request added during that call could grow the ring and move its slots.
  if (AIController* brain = BrainOf(slot->m_Object, slot->m_ObjectId)) brain->RequestEvent(slot->m_Value, false);
}

void NoiseManager::OnFrame() {
  const float now = static_cast<float>(GetTime());
  // Runs before the check for waiting requests, so that idle frames count towards the period too.
  const int serves = m_Pace.Tick(now, m_Period);
  if (m_Pending <= 0) return;
  // The number is fixed before the loop, so requests added while serving cannot lengthen this
  // frame's work. Serves beyond the last request do nothing.
  for (int i = 0; i < serves; ++i) ServeRequest();
}

void NoiseManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(m_Ring.HasRing() ? m_Ring.Capacity() : -1);
  for (const RequestInfo& slot : m_Ring.Slots()) {
    // Body and value alternate slot by slot, and Load has to read them in the same pairs.
    SgSaveObjectRef(&chunk, slot.m_Object);
    out->WriteInt(slot.m_Value);
  }
  out->WriteFloat(m_Period);
  out->WriteInt(m_Ring.m_WriteIndex);
  out->WriteInt(m_Ring.m_ReadIndex);
  m_Pace.Write(out);
  out->WriteInt(m_Pending);
}

void NoiseManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  const int count = ReadRingCount(in);
  if (count == -2) return;
  if (count != m_Ring.Capacity()) m_Ring.Rebuild(count);
  for (RequestInfo& slot : m_Ring.Slots()) {
    auto* pawn = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
    slot.Set(pawn, in->ReadInt());
  }
  m_Period = in->ReadFloat();
  m_Ring.m_WriteIndex = in->ReadInt();
  m_Ring.m_ReadIndex = in->ReadInt();
  m_Pace.Read(in);
  m_Pending = in->ReadInt();
  // Must come last, when the ring's size, both indices and the pending count are all in.
  CheckLoadedRing(m_Ring, m_Pending);
}

void NoiseManager::DescribeState(std::string& out) {
  DescribeQueue(out, m_Pending, m_Ring.Capacity(), m_Pace.m_ServesPerFrame);
}

// ---- CalcManager ----

void CalcManager::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  m_Pace.m_LastTime = static_cast<float>(GetTime());
  g_CalcManagerId = GetID();
  RegisterFrameHandler(kWorkQueueFrameMask);
}

void CalcManager::OnDestroy() {
  ClearSlot(this, g_CalcManagerId);
  m_Ring.Rebuild(0);
  m_Pending = 0;
  GameObject::OnDestroy();
}

void CalcManager::AddRequest(ObjectsSense* sense) {
  ++m_Pace.m_AddedInPeriod;
  // The request keeps the sense's pawn, not the sense, which is found again through the brain when
  // the request is served.
  FillSenseSlot(m_Ring.Add(m_Pending), sense);
}

void CalcManager::RemoveRequests(ObjectsSense* sense) { RemoveSenseRequests(m_Ring, sense); }

void CalcManager::ServeRequest() {
  SenseRequest* slot = m_Ring.Take(m_Pending);
  if (!slot) return;
  AIController* brain = BrainOf(slot->m_Object, slot->m_ObjectId);
  // Asks the brain for its sense only now, so the refresh goes to the sense the brain has at this
  // moment, or is dropped if it has none.
  if (ObjectsSense* sense = brain ? brain->GetObjectsSense() : nullptr) sense->RefreshObjectsInformation();
}

void CalcManager::OnFrame() {
  const float now = static_cast<float>(GetTime());
  const int serves = m_Pace.Tick(now, m_Period);
  if (m_Pending <= 0) return;
  for (int i = 0; i < serves; ++i) ServeRequest();
}

void CalcManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The ring's size is written here and again inside WriteSenseRing; Load uses the second and
  // skips this one, but must still read past it.
  out->WriteInt(m_Ring.Capacity());
  out->WriteFloat(m_Period);
  WriteSenseRing(&chunk, out, m_Ring);
  out->WriteInt(m_Ring.m_WriteIndex);
  out->WriteInt(m_Ring.m_ReadIndex);
  m_Pace.Write(out);
  out->WriteInt(m_Pending);
}

void CalcManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  (void)in->ReadInt();  // the ring's own count says its size
  m_Period = in->ReadFloat();
  if (!ReadSenseRing(&chunk, in, m_Ring)) return;
  m_Ring.m_WriteIndex = in->ReadInt();
  m_Ring.m_ReadIndex = in->ReadInt();
  m_Pace.Read(in);
  m_Pending = in->ReadInt();
  CheckLoadedRing(m_Ring, m_Pending);
}

void CalcManager::DescribeState(std::string& out) {
  DescribeQueue(out, m_Pending, m_Ring.Capacity(), m_Pace.m_ServesPerFrame);
}

// ---- GridManager ----

void GridManager::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  // The first period runs from the queue's creation, not from time zero.
  m_PeriodStart = static_cast<float>(GetTime());
  g_GridManagerId = GetID();
  RegisterFrameHandler(kWorkQueueFrameMask);
}

void GridManager::OnDestroy() {
  ClearSlot(this, g_GridManagerId);
  m_Ring.Rebuild(0);
  m_Pending = 0;
  GameObject::OnDestroy();
}

void GridManager::AddRequest(ObjectsSense* sense) {
  ++m_AddedInPeriod;
  FillSenseSlot(m_Ring.Add(m_Pending), sense);
}

void GridManager::RemoveRequests(ObjectsSense* sense) { RemoveSenseRequests(m_Ring, sense); }

void GridManager::ServeRequest() {
  SenseRequest* slot = m_Ring.Take(m_Pending);
  if (!slot) return;
  AIController* brain = BrainOf(slot->m_Object, slot->m_ObjectId);
  if (ObjectsSense* sense = brain ? brain->GetObjectsSense() : nullptr) sense->FindTargetsInRadius();
}

void GridManager::OnFrame() {
  const float now = static_cast<float>(GetTime());
  ++m_FramesInPeriod;
  // This queue keeps its own pace rather than a QueuePace: it may serve less than one request a
  // frame, where a whole number of serves per frame would have to be 0 or 1.
  if (now - m_PeriodStart > m_Period) {
    // Taking the larger of the two keeps a backlog moving: with nothing added but 6 still waiting
    // after 90 frames, the rate is 6/90 rather than 0.
    m_Rate = static_cast<float>(std::max(m_AddedInPeriod, m_Pending)) / m_FramesInPeriod;
    m_AddedInPeriod = 0;
    m_ServedInPeriod = 0;
    m_FramesInPeriod = 0;
    m_PeriodStart = now;
    m_Quota = 0.0f;
  }
  // Grows even while nothing waits, so a request that comes later in the period can be served at
  // once. At a rate of 1/30 with requests waiting, the serves fall on steps 1, 31 and 61 of the
  // period.
  m_Quota += m_Rate;
  if (m_Pending <= 0) return;
  // The quota is a sum of equal steps: thirty steps of 1/30 come to a hair
  // over 1 in floats, which would serve a frame early.
  const int n = static_cast<int>(std::ceil(m_Quota - kQuotaSlack)) - m_ServedInPeriod;
  if (n <= 0) return;
  // Booked before the loop and in full, even if fewer requests are waiting, so an unused share is
  // not carried over to later frames.
  m_ServedInPeriod += n;
  for (int i = 0; i < n; ++i) ServeRequest();
}

void GridManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(m_Ring.Capacity());
  out->WriteFloat(m_Period);
  WriteSenseRing(&chunk, out, m_Ring);
  out->WriteInt(m_Ring.m_WriteIndex);
  out->WriteInt(m_Ring.m_ReadIndex);
  // Holds a place in the saved layout; Load reads this float and drops it.
  out->WriteFloat(0.0f);
  out->WriteFloat(m_PeriodStart);
  out->WriteInt(m_AddedInPeriod);
  out->WriteInt(m_ServedInPeriod);
  out->WriteFloat(m_Quota);
  out->WriteFloat(m_Rate);
  out->WriteInt(m_FramesInPeriod);
  out->WriteInt(m_Pending);
}

void GridManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  (void)in->ReadInt();
  m_Period = in->ReadFloat();
  if (!ReadSenseRing(&chunk, in, m_Ring)) return;
  m_Ring.m_WriteIndex = in->ReadInt();
  m_Ring.m_ReadIndex = in->ReadInt();
  (void)in->ReadFloat();
  m_PeriodStart = in->ReadFloat();
  m_AddedInPeriod = in->ReadInt();
  m_ServedInPeriod = in->ReadInt();
  m_Quota = in->ReadFloat();
  m_Rate = in->ReadFloat();
  m_FramesInPeriod = in->ReadInt();
  m_Pending = in->ReadInt();
  CheckLoadedRing(m_Ring, m_Pending);
}

void GridManager::DescribeState(std::string& out) {
  char text[112];
  std::snprintf(text, sizeof text, "pending=%d ring=%d served=%d quota=%.3f rate=%.4f", m_Pending,
                m_Ring.Capacity(), m_ServedInPeriod, m_Quota, m_Rate);
  out += text;
}
