/*
 * A sense links a brain to one kind of perception and keeps its frozen and dead flags. Hearing
 * gives each noise a delivery time, holds it in a queue sorted by that time and keeps one timed
 * Update set for the earliest; pain passes hits straight through, and the tracker samples a
 * position on a timer. SetOwner has to come first, since hearing and pain drop what arrives
 * without a brain. The hearing queue holds plain pointers to noise sources, so each waiting source
 * is guarded and its noises are forgotten when it is destroyed.
 */
#include "games/RoriRUR/Game/AI/Senses/Sense.h"

#include <cstdio>

#include "foundation/Random.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/MaskedNoiseManager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/control_object.h"

CRTTIInterface IAIHearingSense::s_RTTI("IAIHearingSense");
CRTTIInterface IAIPainSense::s_RTTI("IAIPainSense");

CRTTIGameScript<Sense> Sense::s_RTTI("Sense", Sense::kClassId, &Sense::RegisterFields, &GameObject::s_RTTI);
void Sense::RegisterFields() {
  RTTIFields<Sense> fields(s_RTTI);
  // Only the interface is registered here; the sense's own state is written and read by hand in
  // Save and Load.
  fields.Interface(IFreezable::s_RTTI);
}

CRTTIGameScript<HearingSense> HearingSense::s_RTTI("HearingSense", HearingSense::kClassId,
                                                   &HearingSense::RegisterFields, &Sense::s_RTTI);
void HearingSense::RegisterFields() {
  RTTIFields<HearingSense> fields(s_RTTI);
  fields.Interface(IAIHearingSense::s_RTTI);
}

CRTTIGameScript<PainSense> PainSense::s_RTTI("PainSense", PainSense::kClassId, &PainSense::RegisterFields,
                                             &Sense::s_RTTI);
void PainSense::RegisterFields() {
  RTTIFields<PainSense> fields(s_RTTI);
  fields.Interface(IAIPainSense::s_RTTI);
}

CRTTIGameScript<ObjectPositionTracker> ObjectPositionTracker::s_RTTI("ObjectPositionTracker",
                                                                     ObjectPositionTracker::kClassId, &NoRTTIFields,
                                                                     &Sense::s_RTTI);

namespace {

template <void (HearingSense::*Method)()>
void CallHearing(CRTTIObject* object) {
  if (auto* self = dynamic_cast<HearingSense*>(object)) (self->*Method)();
}
void CallTrackerUpdate(CRTTIObject* object) {
  if (auto* self = dynamic_cast<ObjectPositionTracker*>(object)) self->Update();
}

// The reaction times a noise kind gets, in seconds (minimum, maximum);
// kinds not listed are passed on at once.
struct DelayRow {
  int type;
  float minimum;
  float maximum;
};
// A noise of kind 4 waits between 1 and 1.5 s. Kinds must lie below kNoiseTypes, because
// SetReactionDelays silently ignores a row outside the table.
constexpr DelayRow kDefaultDelays[] = {{1, 0.5f, 1.0f},   {2, 0.1f, 1.0f},   {3, 0.5f, 1.0f},   {4, 1.0f, 1.5f},
                                       {7, 0.25f, 0.7f},  {12, 0.25f, 1.0f}, {18, 1.0f, 3.0f},  {19, 1.5f, 2.0f},
                                       {20, 1.5f, 2.0f},  {21, 1.5f, 2.0f},  {22, 1.0f, 1.7f},  {23, 0.0f, 0.25f}};

}  // namespace

const CRTTIVoidMethod g_HearingSenseUpdateMethod(&HearingSense::s_RTTI, "Update", &CallHearing<&HearingSense::Update>);
const CRTTIVoidMethod g_ObjectPositionTrackerUpdateMethod(&ObjectPositionTracker::s_RTTI, "Update",
                                                          &CallTrackerUpdate);

// ---- Sense ----

// A sense goes into a save with its brain.
void Sense::OnCreate() {
  GameObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

void Sense::SetOwner(AIController* owner) {
  // The plain pointer gives the brain its type, the live reference tells whether it still exists.
  // GetOwner needs both, so they are always set together.
  m_Owner = owner;
  m_OwnerObject = owner;
}

void Sense::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteBool(m_Frozen);
  out->WriteBool(m_Dead);
}

void Sense::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Both flags are read before either is stored, so a failed read changes nothing.
  const bool frozen = in->ReadBool();
  const bool dead = in->ReadBool();
  if (in->Failed()) return;
  m_Frozen = frozen;
  m_Dead = dead;
}

void Sense::FreezeTimedCalls() {
  const int clock = CScheduler::ClockOf(this);
  // Time left is measured on the clock this object runs by, the one its calls are due on. A call
  // due at 12.5 when that clock shows 12.0 is kept with 0.5 s left.
  const double now = CScheduler::ClockTime(clock, GetTime());
  m_FrozenCalls.clear();
  for (const SScheduledCall& call : engine::Scheduler().GetCalls(this))
    m_FrozenCalls.push_back({call.method, static_cast<float>(call.due - now), static_cast<float>(call.period),
                             call.repeating});
  // This takes the calls off the clock, so it has to follow the copying.
  DisableCallMethods();
}

void Sense::ThawTimedCalls() {
  std::vector<FrozenCall> calls;
  // The kept list is emptied before anything is scheduled, so a second thaw adds no call twice.
  calls.swap(m_FrozenCalls);
  for (const FrozenCall& call : calls) {
    if (call.repeating) {
      // The time left becomes the first delay and the full period follows: a 0.3 s call frozen
      // with 0.1 s left runs after 0.1 s, then every 0.3 s.
      CallMethodEvery(call.method, call.period, call.left);
    } else {
      CallMethodIn(call.method, call.left);
    }
  }
}

// ---- HearingSense ----

bool HearingSense::EarlierNoise::operator()(const HeardNoise* a, const HeardNoise* b) const {
  // The queue is sorted by this time, so it must not change while a record is in the set.
  return a->rememberUntil < b->rememberUntil;
}

HearingSense::HearingSense() {
  // The table has no initial values of its own; zeroing it first is what makes the unlisted kinds
  // immediate.
  for (auto& pair : m_ReactionDelays) pair[0] = pair[1] = 0.0f;
  for (const DelayRow& row : kDefaultDelays) SetReactionDelays(row.type, row.minimum, row.maximum);
}

void HearingSense::SetReactionDelays(int type, float minimum, float maximum) {
  if (type < 0 || type >= kNoiseTypes) return;
  // Only noises heard from now on are affected, as a waiting one already has its delivery time.
  m_ReactionDelays[type][0] = minimum;
  m_ReactionDelays[type][1] = maximum;
}

void HearingSense::SetOwner(AIController* owner) {
  Sense::SetOwner(owner);
  if (NewAI* pawn = owner ? owner->GetPawn() : nullptr) pawn->SetHearingSense(this);
}

// Kinds past the table come at once, as the untimed kinds of it do.
float HearingSense::GetReactionDelay(int type) {
  if (type < 0 || type >= kNoiseTypes) return 0.0f;
  // Drawn anew on each call, so two noises of one kind can be delivered in the reverse of the
  // order they were heard.
  return RandomFloatInRange(m_ReactionDelays[type][0], m_ReactionDelays[type][1]);
}

bool HearingSense::Queues(const IGSObject* source) const {
  // Compares pointers only and never looks into the source.
  for (const HeardNoise* noise : m_PendingNoises) {
    if (noise->source == source) return true;
  }
  return false;
}

void HearingSense::Guard(IGSObject* source, bool on) {
  CKelvoScriptManager* scripts = GetScriptManager();
  if (!source || !scripts) return;
  if (on) {
    // Destruction of a guarded source is reported to OnGuardedObjectDestroy, which removes its
    // waiting noises.
    scripts->AddGuardedPair(source, this);
  } else {
    scripts->RemoveGuardedPair(source, this);
  }
}

void HearingSense::OnHearNoise(Actor* source, IGSObject* instigator, float loudness, int type, float maskTime,
                               const vec3* position) {
  (void)instigator;
  (void)position;
  AIController* owner = GetOwner();
  if (m_Frozen || m_Dead || !owner) return;
  if (!owner->IsNotOwnPawn(source)) return;
  if (MaskedNoiseManager* masks = owner->GetMaskedNoises()) {
    // The mask is tested before this noise sets its own, so a noise is not silenced by itself. One
    // that is masked returns here and does not renew the mask.
    if (masks->IsNoiseMasked(type)) return;
    masks->MaskRow(type, maskTime);
  }
  // An absolute time, stored in rememberUntil: a noise heard at 100.0 with a delay of 1.2 s is due
  // at 101.2.
  const float reaction = static_cast<float>(GetTime()) + GetReactionDelay(type);
  IGSObject* maker = source;
  // One guard per source, however many of its noises wait.
  const bool guarded = maker && Queues(maker);
  HeardNoise* noise = AllocHeardNoise();
  if (!noise) return;
  *noise = HeardNoise{maker, loudness, type, reaction};
  m_PendingNoises.insert(noise);
  // Whether the source was already queued had to be asked before the insertion; afterwards Queues
  // would find this very record and the guard would never be set.
  if (maker && !guarded) Guard(maker, true);
  // The new noise may be due before the one the timer was set for.
  ScheduleUpdate();
}

void HearingSense::ScheduleUpdate() {
  // The old call goes first, so at most one Update waits however often this runs. An empty or
  // frozen queue is left with none.
  DisableCallMethod(&g_HearingSenseUpdateMethod);
  const HeardNoise* earliest = PeekEarliest();
  if (!earliest || m_Frozen) return;
  const float wait = earliest->rememberUntil - static_cast<float>(GetTime());
  // A noise already overdue gives a negative wait, which becomes 0.
  CallMethodIn(&g_HearingSenseUpdateMethod, wait > 0.0f ? wait : 0.0f);
}

void HearingSense::Update() {
  if (m_Frozen) return;
  const float now = static_cast<float>(GetTime());
  // The front is looked up again on each pass, because delivering a noise runs the brain's code,
  // which may add noises here or forget some.
  while (!m_PendingNoises.empty() && now >= (*m_PendingNoises.begin())->rememberUntil) {
    HeardNoise* noise = PopEarliestNoise();
    if (!noise) break;
    // The record is copied and given back before delivery, so nothing the brain does to the queue
    // can touch the noise being delivered.
    const HeardNoise copy = *noise;
    ReleaseNoise(noise);
    DeliverNoise(copy);
  }
  ScheduleUpdate();
}

HeardNoise* HearingSense::PopEarliestNoise() {
  if (m_PendingNoises.empty()) return nullptr;
  HeardNoise* noise = *m_PendingNoises.begin();
  m_PendingNoises.erase(m_PendingNoises.begin());
  // The record has left the set by now, so Queues sees only the others; the guard stays while one
  // of them has the same source.
  if (noise->source && !Queues(noise->source)) Guard(noise->source, false);
  return noise;
}

void HearingSense::ReleaseNoise(HeardNoise* noise) {
  if (noise) FreeHeardNoise(noise);
}

void HearingSense::DeliverNoise(const HeardNoise& noise) {
  AIController* owner = GetOwner();
  // A noise without a source reaches the brain with a null actor. If the brain is gone the noise
  // is lost.
  if (owner) owner->OnNoise(dynamic_cast<Actor*>(noise.source), noise.level, noise.kind, true);
}

void HearingSense::ForgetSource(Actor* actor) {
  IGSObject* source = actor;
  // Noises that have no source cannot be forgotten this way and stay queued.
  if (!source) return;
  bool had = false;
  for (auto it = m_PendingNoises.begin(); it != m_PendingNoises.end();) {
    if ((*it)->source != source) {
      ++it;
      continue;
    }
    ReleaseNoise(*it);
    // Erasing by iterator compares no records, so the one just given back is not read for its
    // time.
    it = m_PendingNoises.erase(it);
    had = true;
  }
  // A source being destroyed has lost its guard already; one forgotten alive keeps none.
  if (had) Guard(source, false);
  // The forgotten noises may have included the one the timer was set for.
  ScheduleUpdate();
}

void HearingSense::OnGuardedObjectDestroy(IGSObject* object) {
  if (auto* actor = dynamic_cast<Actor*>(object)) ForgetSource(actor);
}

void HearingSense::Unfreeze() {
  // The flag has to be cleared first, since ScheduleUpdate does nothing while frozen. Noises that
  // fell due during the freeze get a wait of 0.
  Sense::Unfreeze();
  ScheduleUpdate();
}

void HearingSense::EmptyQueue() {
  for (HeardNoise* noise : m_PendingNoises) {
    IGSObject* source = noise->source;
    // Without its source this record no longer counts for Queues. Of two noises from one source
    // the first leaves the guard in place and the second ends it.
    noise->source = nullptr;
    if (source && !Queues(source)) Guard(source, false);
    ReleaseNoise(noise);
  }
  m_PendingNoises.clear();
}

void HearingSense::OnDestroy() {
  EmptyQueue();
  // While the level shuts down the brain and its body are left alone, as they may already be gone.
  AIController* owner = IsLevelShutdown() ? nullptr : GetOwner();
  // The body's link is cleared only if it still points here, so a hearing that has replaced this
  // one stays connected.
  if (NewAI* pawn = owner ? owner->GetPawn() : nullptr; pawn && pawn->GetHearingSense() == this) {
    pawn->SetHearingSense(nullptr);
  }
  Sense::OnDestroy();
}

void HearingSense::Save(ISaveFile* file) {
  Sense::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // The count goes first, because Load needs it to know how many records follow.
  out->WriteInt(static_cast<int>(m_PendingNoises.size()));
  for (const HeardNoise* noise : m_PendingNoises) SaveHeardNoise(&chunk, *noise);
}

void HearingSense::Load(ISaveFile* file) {
  Sense::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Emptied only once the right chunk is open; a missing or foreign chunk leaves the present queue
  // alone.
  EmptyQueue();
  // A record is at least a reference flag and three values.
  const int count = in->ReadInt();
  if (count < 0 || count > in->DataRemaining()) return;
  for (int i = 0; i < count && !in->Failed(); ++i) {
    HeardNoise* noise = AllocHeardNoise();
    if (!noise) break;
    *noise = HeardNoise{nullptr, -1.0f, -1, -1.0f};
    LoadHeardNoise(&chunk, *noise);
    // The record is filled before it goes in, because its place in the set depends on the loaded
    // time.
    m_PendingNoises.insert(noise);
  }
  if (in->Failed()) {
    // A partly read queue is thrown away whole.
    EmptyQueue();
    return;
  }
  std::set<IGSObject*> sources;
  for (const HeardNoise* noise : m_PendingNoises) {
    // Guards are added after all records are read, one for each distinct source: three noises from
    // one source add a single guard.
    if (noise->source && sources.insert(noise->source).second) Guard(noise->source, true);
  }
}

void HearingSense::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "pending=%zu", m_PendingNoises.size());
  out += text;
  if (const HeardNoise* next = PeekEarliest()) {
    const char* source = next->source ? next->source->GetName() : "none";
    // The time shown is when the noise is due, not how long it still has to wait.
    std::snprintf(text, sizeof text, " next=type%d from=%s at=%.2f", next->kind, source, next->rememberUntil);
    out += text;
  }
  if (m_Frozen) out += " frozen";
  if (m_Dead) out += " dead";
}

// ---- PainSense ----

void PainSense::SetOwner(AIController* owner) {
  // The brain is stored before the body learns of this sense, so a hit reported through it finds
  // an owner.
  Sense::SetOwner(owner);
  if (NewAI* pawn = owner ? owner->GetPawn() : nullptr) pawn->SetPainSense(this);
}

void PainSense::OnPain(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                       int element) {
  // Only frozen or only dead still feels: a body frozen by a script can be
  // shot, and a dead one is told of the hits on its corpse.
  AIController* owner = GetOwner();
  if ((m_Frozen && m_Dead) || !owner) return;
  owner->OnDamagedBy(amount, damageType, attacker, point, direction, element);
}

// ---- ObjectPositionTracker ----

void ObjectPositionTracker::StartTracking(IControlObject* object) {
  // The position is read through the control interface, while the live reference tells whether the
  // object still exists.
  m_TrackedControl = object;
  m_Tracked = object ? object->GetGSObject() : nullptr;
  // The first sample is due at once, with no wait for a full period. For a null object no timer is
  // started.
  if (object) CallMethodEvery(&g_ObjectPositionTrackerUpdateMethod, kSamplePeriod, 0.0f);
}

void ObjectPositionTracker::StopTracking() {
  m_TrackedControl = nullptr;
  m_Tracked = nullptr;
  m_Positions.clear();
  DisableCallMethod(&g_ObjectPositionTrackerUpdateMethod);
}

void ObjectPositionTracker::Update() {
  // Something tracked that has gone leaves the history as it was.
  if (!m_TrackedControl || !m_Tracked.Get()) return;
  // The newest position is at index 0. With 30 samples 0.33 s apart the history spans about 9.9 s.
  m_Positions.insert(m_Positions.begin(), m_TrackedControl->GetWorldPosition());
  // One sample goes in per call, so dropping a single one from the back is enough to hold the
  // limit.
  if (m_Positions.size() > static_cast<size_t>(kHistory)) m_Positions.pop_back();
}

void ObjectPositionTracker::DescribeState(std::string& out) {
  char text[96];
  // An object that has gone is shown as "none", just like no object at all, although its samples
  // are still counted.
  std::snprintf(text, sizeof text, "samples=%zu tracked=%s", m_Positions.size(),
                m_Tracked.Get() ? m_Tracked.Get()->GetName() : "none");
  out += text;
}
