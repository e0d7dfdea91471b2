/*
 * Implements the timelines for animations, physics actors, cameras, simple movements and arena
 * gates. While recording, Record either samples an object or stamps entries that were added with a
 * negative time; during playback the state is worked out from the stored entries and the replay
 * time. Save and Load must keep the same field order, since the file carries no field names.
 * Objects are stored by id, and Load looks them up in the level again, so a missing object yields
 * false while reading continues past its data.
 */
#include "race/Replay/ReplayTimelines.h"

#include <algorithm>
#include <cmath>

#include "foundation/Math/Matrix.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/model/model_object.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/Track/Sensors/ArenaGateSensor.h"

namespace replay_timeline {

// Maps elapsed time to a frame between 0 and span. With length 2 and span 60, an elapsed 2.5 gives
// frame 75: a looping clip wraps to 15, any other holds at 60. An elapsed -0.5 gives -15, which
// wraps to 45 or is held at 0.
float AnimationFrame(float elapsed, float length, float span, bool looping) {
  // A clip of no length has no frames to move through.
  if (!(length > 0.0f) || !(span > 0.0f)) return 0.0f;
  const float frame = elapsed / length * span;
  if (looping) {
    // fmod keeps the sign of its first argument, so a negative frame needs one span added to land
    // in range.
    const float wrapped = std::fmod(frame, span);
    return wrapped < 0.0f ? wrapped + span : wrapped;
  }
  return std::clamp(frame, 0.0f, span);
}

vec3 DecayedOffset(const vec3& velocity, float decayBase, float elapsed) {
  // Base 1 never decays (ln 1 = 0 would divide): the object keeps its speed.
  // A base at or below 0, or not finite, has no meaning as a decay: the
  // object stays where it started.
  if (!std::isfinite(decayBase) || decayBase <= 0.0f) return vec3();
  if (decayBase == 1.0f) return velocity * elapsed;
  // This is the integral of decayBase^t from 0 to elapsed, the distance covered per unit of
  // starting speed. With base 0.5 and elapsed 1 it is (0.5 - 1) / ln 0.5, about 0.72, where an
  // undamped object would reach 1. The power is taken in double because subtracting 1 loses digits
  // when the base is close to 1.
  const double factor = (std::pow(static_cast<double>(decayBase), elapsed) - 1.0) / std::log(decayBase);
  return velocity * static_cast<float>(factor);
}

}  // namespace replay_timeline

using namespace replay_timeline;

namespace {

IModelObject* ModelOf(IGSObject* object) { return dynamic_cast<IModelObject*>(object); }

// Animation indices can come from a replay file, so they are checked against the mesh the model
// has now. Null covers a missing model, a missing mesh and an index out of range alike, and
// callers then skip the entry.
const SMeshAnimation* AnimationOf(const IModelObject* model, int index) {
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  if (!mesh || index < 0 || index >= static_cast<int>(mesh->animations.size())) return nullptr;
  return &mesh->animations[index];
}

}  // namespace

// ---- AnimationTimeline ----

int AnimationTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_Starts.capacity() * sizeof(Start) + m_Blends.capacity() * sizeof(Blend) +
                          m_Impulses.capacity() * sizeof(Impulse));
}

// A negative time marks an entry that is not stamped yet. Whatever was added since the previous
// call gets this call's time, and entries already stamped keep theirs.
void AnimationTimeline::Record(float time) {
  for (Start& start : m_Starts) {
    if (start.time < 0.0f) start.time = time;
  }
  for (Blend& blend : m_Blends) {
    if (blend.time < 0.0f) blend.time = time;
  }
  for (Impulse& impulse : m_Impulses) {
    if (impulse.time < 0.0f) impulse.time = time;
  }
}

void AnimationTimeline::PlayStart(const Start& start, float time) const {
  IModelObject* model = ModelOf(start.model);
  const SMeshAnimation* clip = AnimationOf(model, start.animation);
  if (!clip) return;
  // The last frame number may be below the first; fabs keeps the span positive, as AnimationFrame
  // returns 0 for anything else.
  const float span = std::fabs(model->GetLastFrame(start.animation) - model->GetFirstFrame(start.animation));
  // The frame depends only on the replay time and not on the previous step, so any playback speed
  // and either direction reach the same pose for the same time.
  model->SetFrame(clip->name.c_str(), AnimationFrame(time - start.time, clip->length, span, start.looping));
}

// Each half of the blend plays in its own slot, at its recorded weight in
// its layer, at the frame the time gives.
void AnimationTimeline::PlayBlend(const Blend& blend, float time) const {
  IModelObject* model = ModelOf(blend.model);
  if (!model) return;
  for (int half = 0; half < 2; ++half) {
    const int slot = blend.slots[half], animation = blend.animations[half], layer = blend.layers[half];
    // A negative slot, animation or layer leaves this half out, while the other half still plays.
    if (slot < 0 || animation < 0 || layer < 0) continue;
    const SMeshAnimation* clip = AnimationOf(model, animation);
    if (!clip) continue;
    const float span = std::fabs(model->GetLastFrame(animation) - model->GetFirstFrame(animation));
    const IModelObject::SAnimSlot* entry = model->GetAnimSlot(slot);
    // The clip is started only when the slot is empty or holds another animation. On later steps
    // the slot already matches, and only its weight and frame are set.
    if (!entry || entry->animation != animation) model->PlayAnimEx(slot, animation, 1, true, 0.0f, -1.0f);
    model->SetAnimSlotWeight(slot, layer, blend.weights[half]);
    model->SetAnimSlotFrame(slot, AnimationFrame(time - blend.time, clip->length, span, false));
  }
}

// Every push recorded since the last playback step sways its rider again:
// at any speed forward each push is given back once, and none while playing
// backwards.
void AnimationTimeline::PlayImpulses(float from, float to) const {
  const auto byTime = [](const Impulse& impulse, float t) { return impulse.time < t; };
  auto it = std::lower_bound(m_Impulses.begin(), m_Impulses.end(), from, byTime);
  for (; it != m_Impulses.end() && it->time < to; ++it) {
    if (auto* rider = dynamic_cast<RaceCarDriver*>(it->rider)) rider->AddSwayPush(it->impulse);
  }
}

void AnimationTimeline::Playback(float time) {
  if (time > m_LastPlayback) PlayImpulses(m_LastPlayback, time);
  // Backward steps move this mark too: after going back from 10 to 8, the next forward step gives
  // back the pushes from 8 onwards.
  m_LastPlayback = time;
  for (const Start& start : m_Starts) PlayStart(start, time);
  for (const Blend& blend : m_Blends) PlayBlend(blend, time);
}

void AnimationTimeline::StartPlayback() {
  // Starting again at 0 lets the first step include the pushes recorded at the very beginning,
  // also when an earlier playback had run to its end.
  m_LastPlayback = 0.0f;
  for (const Start& start : m_Starts) {
    if (IModelObject* model = ModelOf(start.model)) model->EnableRendering(true);
  }
  for (const Blend& blend : m_Blends) {
    if (IModelObject* model = ModelOf(blend.model)) model->EnableRendering(true);
  }
}

void AnimationTimeline::Clear() {
  m_Starts.clear();
  m_Blends.clear();
  m_Impulses.clear();
}

// Three counted lists in a fixed order: starts, blends, impulses. Load reads field for field in
// this order, so a change here needs the same change there. A null object is written as id 0,
// which Resolve turns back into null.
void AnimationTimeline::Save(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_Starts.size()));
  for (const Start& start : m_Starts) {
    file.put_int(start.animation);
    file.put_bool(start.looping);
    file.put_int(IdOf(start.model));
    file.put_float(start.time);
  }
  file.put_int(static_cast<int32_t>(m_Blends.size()));
  for (const Blend& blend : m_Blends) {
    file.put_int(blend.animations[0]);
    file.put_int(blend.animations[1]);
    file.put_int(blend.layers[0]);
    file.put_int(blend.layers[1]);
    file.put_int(IdOf(blend.model));
    file.put_float(blend.time);
    file.put_int(blend.slots[0]);
    file.put_int(blend.slots[1]);
    file.put_int(blend.weights[0]);
    file.put_int(blend.weights[1]);
  }
  file.put_int(static_cast<int32_t>(m_Impulses.size()));
  for (const Impulse& impulse : m_Impulses) {
    file.put_float(impulse.time);
    PutVec3(file, impulse.impulse);
    file.put_int(IdOf(impulse.rider));
  }
}

// Reads into local lists and then replaces the members. ReadRecords leaves its list empty when it
// fails, so a list cut short is dropped whole, while lists completed before it are kept. The
// result is false when any record lost its object, although the remaining records are in place and
// can be played.
bool AnimationTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)context;
  bool allBound = true;
  // A record whose object is gone is skipped; reading goes on so the
  // sections after it stay in step.
  auto bind = [&](IGSObject*& object, int32_t id) {
    object = Resolve<IGSObject>(level, id);
    // An object that exists but is no IModelObject counts as gone; this holds for the riders of
    // impulses as well.
    if (!ModelOf(object)) object = nullptr;
    allBound = allBound && object;
    return object != nullptr;
  };
  std::vector<Start> starts;
  const bool startsRead = ReadRecords(file, starts, [&](Start& s) {
    int32_t id = 0;
    // `|| true` keeps a failed bind from ending the list: the record is read to its end, noted in
    // allBound and erased below. Only a failed read makes the lambda return false.
    return file.get_int(s.animation) && file.get_bool(s.looping) && file.get_int(id) && GetSample(file, s.time) &&
           (bind(s.model, id) || true);
  });
  std::vector<Blend> blends;
  const bool blendsRead = startsRead && ReadRecords(file, blends, [&](Blend& b) {
    int32_t id = 0, w0 = 0, w1 = 0;
    const bool read = file.get_int(b.animations[0]) && file.get_int(b.animations[1]) && file.get_int(b.layers[0]) &&
                      file.get_int(b.layers[1]) && file.get_int(id) && GetSample(file, b.time) &&
                      file.get_int(b.slots[0]) && file.get_int(b.slots[1]) && file.get_int(w0) && file.get_int(w1);
    b.weights[0] = static_cast<uint8_t>(w0);
    b.weights[1] = static_cast<uint8_t>(w1);
    return read && (bind(b.model, id) || true);
  });
  std::vector<Impulse> impulses;
  const bool impulsesRead = blendsRead && ReadRecords(file, impulses, [&](Impulse& i) {
    int32_t id = 0;
    return GetSample(file, i.time) && GetVec3(file, i.impulse) && file.get_int(id) && (bind(i.rider, id) || true);
  });
  auto kept = [](auto& records) { std::erase_if(records, [](const auto& r) { return r.model == nullptr; }); };
  kept(starts);
  kept(blends);
  std::erase_if(impulses, [](const Impulse& i) { return i.rider == nullptr; });
  m_Starts = std::move(starts);
  m_Blends = std::move(blends);
  m_Impulses = std::move(impulses);
  return impulsesRead && allBound;
}

// ---- ASPTimeline ----

ASPTimeline::ASPTimeline(ActorSinglePhysics* actor) : ReplayTimeline(replay_timeline::kASP) {
  m_Actor.Set(actor);
  // The id is taken once, so Save can write it without asking the actor again.
  m_ActorId = IdOf(actor);
}

int ASPTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_Poses.capacity() * sizeof(Pose));
}

// Keeps the pose at the start of recording, which Playback shows for times before the first
// sample. A body that first moves at 4.0 stands here until then.
void ASPTimeline::StartRecording(float time) {
  (void)time;
  if (!Actor()) return;
  const mtx43 world = Actor()->GetWorldMatrix();
  m_InitialOrientation = OrientationOf(world);
  m_InitialPosition = world.GetRow(3);
}

void ASPTimeline::Record(float time) {
  static SectionId s_Section{"RecordASP"};
  Section section(s_Section);
  // A body at rest adds nothing the previous sample did not already hold.
  if (!Actor() || Actor()->GetPhysicsType() != ActorSinglePhysics::kPhysicsTypeSingle) return;
  const mtx43 world = Actor()->GetWorldMatrix();
  // The comparison is exact on purpose of skipping only identical poses: an unchanged matrix gives
  // the same quaternion each time, while the smallest movement adds a sample.
  if (!m_Poses.empty() && m_Poses.back().position == world.GetRow(3) &&
      m_Poses.back().orientation == OrientationOf(world)) {
    return;
  }
  m_Poses.push_back({time, world.GetRow(3), OrientationOf(world)});
}

void ASPTimeline::StartPlayback() {
  if (!Actor()) return;
  if (!m_Poses.empty()) {
    Actor()->SetWorldMatrix(TransformOf(m_Poses.front().orientation, m_Poses.front().position, vec3(1.0f, 1.0f, 1.0f)));
  }
}

void ASPTimeline::Playback(float time) {
  static SectionId s_Section{"PlaybackASP"};
  Section section(s_Section);
  if (m_Poses.empty() || !Actor()) return;
  if (Actor()->GetPhysicsType() != 0) Actor()->SetPhysicsType(0, nullptr, true);
  vec4 orientation = m_InitialOrientation;
  vec3 position = m_InitialPosition;
  // From the first sample on, the pose comes from the samples. With samples at 1.0 and 1.2, time
  // 1.05 gives u = 0.25, a quarter of the way. At or after the last sample the span is of kind 1
  // and the last pose is held. Because the list is not empty, span.current is a valid index.
  if (time >= m_Poses.front().time) {
    const SampleSpan span = FindSpanOf(m_Poses, time);
    const Pose& a = m_Poses[span.current];
    orientation = a.orientation;
    position = a.position;
    if (span.kind == 2) {
      // Only kind 2 guarantees that a sample follows the current one.
      const Pose& b = m_Poses[span.current + 1];
      const float u = std::clamp(span.u, 0.0f, 1.0f);
      orientation = QuaternionSlerp(a.orientation, b.orientation, u);
      position = a.position + (b.position - a.position) * u;
    }
  }
  Actor()->SetWorldMatrix(TransformOf(orientation, position, vec3(1.0f, 1.0f, 1.0f)));
}

void ASPTimeline::Save(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_Poses.size()));
  for (const Pose& pose : m_Poses) {
    file.put_float(pose.time);
    PutVec3(file, pose.position);
    PutQuat(file, pose.orientation);
  }
  file.put_int(m_ActorId);
  PutQuat(file, m_InitialOrientation);
  PutVec3(file, m_InitialPosition);
}

// The whole section is read before the actor is looked up. When the level lacks the actor, the
// file already stands at the next section, and Replay::LoadTimelines can drop this timeline alone.
// If reading stops before the id, it stays 0 and resolves to null.
bool ASPTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)context;
  int32_t id = 0;
  const bool read = ReadRecords(file, m_Poses, [&](Pose& p) {
    return GetSample(file, p.time) && GetVec3(file, p.position) && GetQuat(file, p.orientation);
  }) && file.get_int(id) && GetQuat(file, m_InitialOrientation) && GetVec3(file, m_InitialPosition);
  m_Actor = Resolve<ActorSinglePhysics>(level, id);
  m_ActorId = IdOf(Actor());
  // The playback search needs the samples in time order.
  const bool ordered = std::is_sorted(m_Poses.begin(), m_Poses.end(),
                                      [](const Pose& a, const Pose& b) { return a.time < b.time; });
  return read && ordered && Actor();
}

// ---- CameraTimeline ----

CameraTimeline::CameraTimeline(IGSObject* sampled, IGSObject* switched)
    : ReplayTimeline(kCamera), m_Sampled(sampled), m_Switched(switched) {}

int CameraTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_Samples.capacity() * sizeof(Sample));
}

// The sampled object must be both a SimpleCamera and an IControlObject, as the field of view comes
// from one and the placement from the other. Unlike ASPTimeline, a camera standing still is
// sampled on each call too.
void CameraTimeline::Record(float time) {
  static SectionId s_Section{"RecordCamera"};
  Section section(s_Section);
  const auto* camera = dynamic_cast<const SimpleCamera*>(m_Sampled);
  const auto* placed = dynamic_cast<const IControlObject*>(m_Sampled);
  if (!camera || !placed) return;
  Sample sample;
  sample.time = time;
  const vec3 eye = placed->GetWorldPosition(), forward = placed->GetForwardVector(), up = placed->GetUpVector();
  // The view array holds the eye in 0 to 2 and the forward vector in 3 to 5; the up vector goes to
  // `second`. Save writes them in this order.
  const float view[6] = {eye.x, eye.y, eye.z, forward.x, forward.y, forward.z};
  std::copy(std::begin(view), std::end(view), sample.view);
  sample.second[0] = up.x, sample.second[1] = up.y, sample.second[2] = up.z;
  sample.fov = camera->GetFieldOfViewValue();
  m_Samples.push_back(sample);
}

// Remembers the race camera's view before switching it, for StopPlayback to restore. The two calls
// must alternate: a second start without a stop would remember the replay's view instead of the
// player's.
void CameraTimeline::StartPlayback() {
  auto* camera = dynamic_cast<CarCameraOffRoad*>(m_Switched);
  if (!camera) return;
  m_SavedView = camera->GetView();
  camera->SelectView(kReplayView);
}

void CameraTimeline::StopPlayback() {
  if (auto* camera = dynamic_cast<CarCameraOffRoad*>(m_Switched)) camera->SelectView(m_SavedView);
}

void CameraTimeline::Save(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_Samples.size()));
  for (const Sample& s : m_Samples) {
    file.put_float(s.time);
    for (float v : s.view) file.put_float(v);
    for (float v : s.second) file.put_float(v);
    file.put_float(s.fov);
  }
  // The id belongs to the camera switched during playback, not to the one that was sampled.
  file.put_int(IdOf(m_Switched));
}

bool CameraTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)context;
  int32_t id = 0;
  const bool read = ReadRecords(file, m_Samples, [&](Sample& s) {
    bool ok = GetSample(file, s.time);
    for (float& v : s.view) ok = ok && GetSample(file, v);
    for (float& v : s.second) ok = ok && GetSample(file, v);
    return ok && GetSample(file, s.fov);
  }) && file.get_int(id);
  // Only m_Switched is bound again. A timeline made by CreateTimeline has no sampled camera, so
  // Record adds nothing to it.
  m_Switched = Resolve<CarCameraOffRoad>(level, id);
  return read && m_Switched;
}

// ---- SimpleMovementTimeline ----

int SimpleMovementTimeline::GetMemoryUsage() const {
  return static_cast<int>(sizeof(*this) + m_Movements.capacity() * sizeof(Movement));
}

// The position is taken now, but the time is left at -1 until the next Record stamps it.
// AddMovementFrom lets a caller give both.
void SimpleMovementTimeline::AddMovement(IGSObject* model, const vec3& velocity, float decayBase) {
  const auto* placed = dynamic_cast<const IControlObject*>(model);
  AddMovementFrom(model, placed ? placed->GetWorldPosition() : vec3(), velocity, -1.0f, decayBase);
}

void SimpleMovementTimeline::AddMovementFrom(IGSObject* model, const vec3& start, const vec3& velocity, float time,
                                             float decayBase) {
  m_Movements.push_back({start, velocity, model, time, decayBase});
}

void SimpleMovementTimeline::Record(float time) {
  for (Movement& movement : m_Movements) {
    if (movement.time < 0.0f) movement.time = time;
  }
}

// Each position is worked out from the stored start rather than added to the last one, so errors
// do not build up and playing backwards needs no special case. Before its time a movement keeps
// the object at its start.
void SimpleMovementTimeline::Playback(float time) {
  static SectionId s_Section{"PlaybackMovement"};
  Section section(s_Section);
  for (const Movement& movement : m_Movements) {
    auto* placed = dynamic_cast<IControlObject*>(movement.model);
    if (!placed) continue;
    const bool started = movement.time >= 0.0f && time >= movement.time;
    const vec3 offset = started ? DecayedOffset(movement.velocity, movement.decayBase, time - movement.time) : vec3();
    placed->SetWorldPosition(movement.start + offset);
  }
}

void SimpleMovementTimeline::Save(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_Movements.size()));
  for (const Movement& movement : m_Movements) {
    PutVec3(file, movement.start);
    PutVec3(file, movement.velocity);
    file.put_int(IdOf(movement.model));
    file.put_float(movement.time);
    file.put_float(movement.decayBase);
  }
}

bool SimpleMovementTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)context;
  bool allBound = true;
  const bool read = ReadRecords(file, m_Movements, [&](Movement& m) {
    int32_t id = 0;
    const bool ok = GetVec3(file, m.start) && GetVec3(file, m.velocity) && file.get_int(id) &&
                    GetSample(file, m.time) && GetSample(file, m.decayBase);
    m.model = Resolve<IGSObject>(level, id);
    // The same cast as in Playback: an object that cannot be placed is treated as missing.
    if (!dynamic_cast<IControlObject*>(m.model)) m.model = nullptr;
    allBound = allBound && m.model;
    return ok;
  });
  std::erase_if(m_Movements, [](const Movement& m) { return m.model == nullptr; });
  return read && allBound;
}

// ---- TrackBoxArenaTimeline ----

int TrackBoxArenaTimeline::GetMemoryUsage() const {
  size_t bytes = sizeof(*this) + m_Gates.capacity() * sizeof(Gate);
  for (const Gate& gate : m_Gates) bytes += gate.events.capacity() * sizeof(Event);
  return static_cast<int>(bytes);
}

void TrackBoxArenaTimeline::AddGate(sensor_ArenaGate* gate) {
  if (gate) m_Gates.push_back({gate, {}});
}

// Stores changes, not samples. An empty list stands for a disabled gate, so the first event
// appears when the gate is first seen enabled. A gate enabled at 3.2 and disabled at 5.0 has two
// events, however many calls lie between.
void TrackBoxArenaTimeline::Record(float time) {
  for (Gate& gate : m_Gates) {
    if (!gate.gate) continue;
    const bool active = gate.gate->IsEnabled();
    const bool changed = gate.events.empty() ? active : (gate.events.back().active != 0) != active;
    if (changed) gate.events.push_back({static_cast<uint8_t>(active ? 1 : 0), 0, time});
  }
}

// Clearing the marks lets the events fire again; without this a second playback would leave the
// gates untouched.
void TrackBoxArenaTimeline::StartPlayback() {
  for (Gate& gate : m_Gates) {
    for (Event& event : gate.events) event.played = 0;
  }
}

void TrackBoxArenaTimeline::Playback(float time) {
  static SectionId s_Section{"PlaybackTrackBox"};
  Section section(s_Section);
  for (Gate& gate : m_Gates) {
    if (!gate.gate) continue;
    // Events run in recorded order, each once per playback. A step from 3.0 to 5.1 that passes an
    // enable at 3.2 and a disable at 5.0 calls both, and the gate ends disabled.
    for (Event& event : gate.events) {
      if (event.played || event.time > time) continue;
      event.active ? gate.gate->Enable() : gate.gate->Disable();
      event.played = 1;
    }
  }
}

// The played mark is left out, since it belongs to a running playback and StartPlayback resets it.
void TrackBoxArenaTimeline::Save(fs::ifile& file) const {
  file.put_int(static_cast<int32_t>(m_Gates.size()));
  for (const Gate& gate : m_Gates) {
    file.put_int(IdOf(gate.gate));
    file.put_int(static_cast<int32_t>(gate.events.size()));
    for (const Event& event : gate.events) {
      file.put_int(event.active);
      file.put_float(event.time);
    }
  }
}

bool TrackBoxArenaTimeline::Load(ILevel* level, fs::ifile& file, LoadContext& context) {
  (void)context;
  bool allBound = true;
  const bool read = ReadRecords(file, m_Gates, [&](Gate& g) {
    int32_t id = 0;
    if (!file.get_int(id)) return false;
    g.gate = Resolve<sensor_ArenaGate>(level, id);
    allBound = allBound && g.gate;
    // The events are read even when the gate was not found, because the next gate's id comes right
    // after them. The unbound gate is erased afterwards together with its events.
    return ReadRecords(file, g.events, [&](Event& e) {
      int32_t active = 0;
      const bool ok = file.get_int(active) && GetSample(file, e.time);
      e.active = active != 0 ? 1 : 0;
      return ok;
    });
  });
  std::erase_if(m_Gates, [](const Gate& g) { return g.gate == nullptr; });
  return read && allBound;
}
