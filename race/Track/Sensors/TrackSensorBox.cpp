/*
 * Tests positions against a box in the sensor's own space and fires the inherited enter and leave
 * lists. The plain box follows one target and also notices a move that passed right through
 * between two checks; the one-way variant uses the same samples to tell which way the target
 * crossed the sensor's plane. The variant for all racers keeps a separate inside flag and cooldown
 * for each racer slot. In each Check the old sample is compared before the new one replaces it,
 * and the lists run after that or, in the one-way box, just before.
 */
#include "race/Track/Sensors/TrackSensorBox.h"
#include "race/RaceCar/RaceCarCasts.h"

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/Condition.h"

namespace track_box {

// Separating-axis test of a segment against an axis-aligned box: m runs from the box centre to the
// segment's midpoint, and h is half the segment. One axis on which the two do not overlap is
// enough to return false. The first three tests use the box's face directions.
bool IntersectsSegment(const vec3& centre, const vec3& half, const vec3& a, const vec3& b) {
  const vec3 m = (a + b) * 0.5f - centre;
  const vec3 h = (b - a) * 0.5f;
  const vec3 e = half;
  const float hx = std::fabs(h.x), hy = std::fabs(h.y), hz = std::fabs(h.z);
  if (std::fabs(m.x) > e.x + hx) return false;
  if (std::fabs(m.z) > e.z + hz) return false;
  if (std::fabs(m.y) > e.y + hy) return false;
  // These three use the cross products of the segment with the box axes and catch diagonal misses.
  // For a box of half size 1 at the origin and a segment from (3, 0, 0) to (0, 3, 0), m is (1.5,
  // 1.5, 0) and h is (-1.5, 1.5, 0). The face tests all pass, but the last one compares 4.5 with 3
  // and reports a miss.
  if (std::fabs(m.y * h.z - m.z * h.y) > e.y * hz + e.z * hy) return false;
  if (std::fabs(m.x * h.z - m.z * h.x) > e.x * hz + e.z * hx) return false;
  if (std::fabs(m.x * h.y - m.y * h.x) > e.x * hy + e.y * hx) return false;
  return true;
}

bool ContainsPoint(const vec3& centre, const vec3& half, const vec3& point) {
  // Written so that NaN fails every comparison and counts as outside.
  return std::fabs(point.x - centre.x) <= half.x && std::fabs(point.y - centre.y) <= half.y &&
         std::fabs(point.z - centre.z) <= half.z;
}

}  // namespace track_box

namespace {


// A template because sensor_TrackBoxWithAI registers sensor_Track as its parent, not
// sensor_TrackBox, and so has to register these fields for itself.
template <typename Owner>
void RegisterBoxFieldsOf(RTTIFields<Owner>& fields) {
  fields.template Value<CRTTIFieldFloat>(&Owner::fMaxObjectVelocity, "fMaxObjectVelocity",
                                         "f:EDIT;e:EDIT|ADVANCED;c:SENSOR;d:Max movement per second (for "
                                         "teleportation purposes);");
  fields.template Value<CRTTIFieldFloat>(&Owner::m_Cooldown, "m_Cooldown",
                                         "f:EDIT;e:EDIT|ADVANCED;c:SENSOR;d:Sensor cooldown;");
  fields.template Pointer<Condition>(&Owner::m_Condition, Condition::s_RTTI, "m_Condition",
                                     "f:EDIT;d:If condition will be true action will be executed;")
      .template Compress<int>(1, -1, 1000, 0, "int");
}

}  // namespace

// ---- sensor_TrackBox ----

CRTTIGameScript<sensor_TrackBox> sensor_TrackBox::s_RTTI("sensor_TrackBox", sensor_TrackBox::kClassId,
                                                         &sensor_TrackBox::RegisterFields, &sensor_Track::s_RTTI);

void sensor_TrackBox::RegisterFields() {
  RTTIFields<sensor_TrackBox> fields(s_RTTI);
  RegisterBoxFieldsOf(fields);
}

sensor_TrackBox::sensor_TrackBox() { editorMeshName = qrv::string("SensorBox.msh"); }

bool sensor_TrackBox::IsPointInside(const vec3& point) {
  if (!bEnabled) return false;
  return track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ToSensorSpace(point));
}

bool sensor_TrackBox::IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal) {
  return track_box::IntersectsSegment(m_BoxCentre, m_BoxHalfExtents, previousLocal, currentLocal);
}

// Team sides must be handled before this is called, as both Check methods do; here they would be
// treated like an object sensor. Without an object the default vector is returned.
vec3 sensor_TrackBox::SampleTestedPosition() const {
  if (m_SideState == kSidePlayer) return GetPlayerPosition();
  return cObject ? cObject->GetWorldPosition() : vec3();
}

// Must run before StoreSample, because it compares against the old flag and the old sample.
void sensor_TrackBox::ClassifyMove(const vec3& position, const vec3& local, bool inside, bool& enter, bool& leave) {
  enter = inside && !m_InsideFlag;
  leave = !inside && m_InsideFlag;
  if (inside || m_InsideFlag || !m_HasPrevious) return;
  const vec3 moved = position - m_PreviousWorld;
  // Both samples are outside, yet the path between them cut the box: this counts as an enter and a
  // leave in one check. The step must be short enough to be real movement. With fMaxObjectVelocity
  // 100 and fCheckInterval 0.1, a step of 8 counts and one of 12 is taken for a teleport.
  if (IntersectsSegment(m_PreviousLocal, local) && moved.Length() < fMaxObjectVelocity * fCheckInterval) {
    enter = leave = true;
  }
}

void sensor_TrackBox::StoreSample(const vec3& position, const vec3& local, bool inside) {
  m_InsideFlag = inside;
  m_PreviousWorld = position;
  m_PreviousLocal = local;
  m_HasPrevious = true;
}

// The gates at the top return without taking a sample. The first check after such a pause compares
// with the old position, and a long way travelled meanwhile is rejected by the step limit in
// ClassifyMove.
void sensor_TrackBox::Check() {
  const bool playback = IsReplayPlayingBack();
  const ITrackRaceMode* mode = GetRaceMode();
  if (!(mode && mode->IsRacing()) && !playback) return;
  if (m_Condition && !m_Condition->Evaluate(nullptr)) return;
  if (!bEnabled) return;
  const float now = static_cast<float>(GetTime());
  const float cooldown = playback ? 0.0f : m_Cooldown;
  // After a leave at time 10 with a cooldown of 3, checks return here until 13. A target that came
  // in meanwhile and is still inside then fires its enter at that point. Playback uses a cooldown
  // of 0.
  if (m_UseCooldown && now < m_LastTriggerTime + cooldown) return;
  if (m_SideState == kSideTeamBlue || m_SideState == kSideTeamRed) {
    sensor_Track::Check();
    return;
  }
  const vec3 position = SampleTestedPosition();
  const vec3 local = ToSensorSpace(position);
  const bool inside = IsPointInside(position);
  bool enter = false;
  bool leave = false;
  ClassifyMove(position, local, inside, enter, leave);
  // Stored before the lists run, so a sensor that its own enter list switches off still remembers
  // that the target is inside.
  StoreSample(position, local, inside);
  GameObject* instigator = GetPlayerVehicleObject();
  if (enter) FireEnter(instigator);
  // The enter list may have disabled the sensor; the leave of a pass-through move is then dropped,
  // and no cooldown starts.
  if (leave && bEnabled) {
    // The cooldown runs from the leave.
    m_LastTriggerTime = now;
    FireLeave(instigator);
  }
  StopWhenSpent();
}

void sensor_TrackBox::Save(ISaveFile* file) {
  sensor_Track::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(m_InsideFlag);
  chunk.GetChunk()->WriteVec3(m_PreviousLocal);
  chunk.GetChunk()->WriteVec3(m_PreviousWorld);
}

// The cooldown is reset even when the chunk does not match. m_HasPrevious is set only after a
// sample was read, so the first check after loading can already compare with the saved position.
void sensor_TrackBox::Load(ISaveFile* file) {
  sensor_Track::Load(file);
  // Cooldowns never survive a reload.
  m_LastTriggerTime = kNoTriggerTime;
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  m_InsideFlag = chunk.GetChunk()->ReadBool();
  m_PreviousLocal = chunk.GetChunk()->ReadVec3();
  m_PreviousWorld = chunk.GetChunk()->ReadVec3();
  m_HasPrevious = true;
}

// ---- sensor_TrackBoxOneWay ----

CRTTIGameScript<sensor_TrackBoxOneWay> sensor_TrackBoxOneWay::s_RTTI("sensor_TrackBoxOneWay",
                                                                     sensor_TrackBoxOneWay::kClassId, &NoRTTIFields,
                                                                     &sensor_TrackBox::s_RTTI);

// Uses its own rule instead of the base box's: no condition, cooldown or racing state is consulted
// here. The enter and leave flags only show that the box was touched; the direction across the
// plane picks the list.
void sensor_TrackBoxOneWay::Check() {
  if (!bEnabled) return;
  if (m_SideState == kSideTeamBlue || m_SideState == kSideTeamRed) {
    sensor_Track::Check();
    return;
  }
  const vec3 position = SampleTestedPosition();
  const vec3 local = ToSensorSpace(position);
  const bool inside = IsPointInside(position);
  bool enter = false;
  bool leave = false;
  ClassifyMove(position, local, inside, enter, leave);
  m_SampledForward = GetForwardVector();
  m_SampledPosition = GetWorldPosition();
  // Both samples are judged against the sensor's present position and forward vector, even if the
  // sensor itself has moved since the last check.
  m_Direction = position - m_SampledPosition;
  m_Direction.Normalize();
  vec3 previousDirection = m_PreviousWorld - m_SampledPosition;
  previousDirection.Normalize();
  const float now = Dot(m_SampledForward, m_Direction);
  const float before = Dot(m_SampledForward, previousDirection);
  // Without an earlier sample there is no side the object came from.
  if ((enter || leave || inside) && m_HasPrevious) {
    // Going from behind the plane to its front is an enter, the reverse a leave. For a sensor at
    // the origin facing +z, a move from z = -1 to z = 2 fires the enter list. Moving into the box
    // without changing sides fires nothing.
    if (now > 0.0f && before < 0.0f) {
      FireEnterNoObject();
    } else if (now < 0.0f && before > 0.0f) {
      FireLeaveNoObject();
    }
  }
  StoreSample(position, local, inside);
  StopWhenSpent();
}

// ---- sensor_TrackBoxWithAI ----

CRTTIGameScript<sensor_TrackBoxWithAI> sensor_TrackBoxWithAI::s_RTTI("sensor_TrackBoxWithAI",
                                                                     sensor_TrackBoxWithAI::kClassId,
                                                                     &sensor_TrackBoxWithAI::RegisterFields,
                                                                     &sensor_Track::s_RTTI);

void sensor_TrackBoxWithAI::RegisterFields() {
  RTTIFields<sensor_TrackBoxWithAI> fields(s_RTTI);
  RegisterBoxFieldsOf(fields);
}

sensor_TrackBoxWithAI::sensor_TrackBoxWithAI() {
  editorMeshName = qrv::string("SensorBox.msh");
  editorMeshColor = vec3(1.0f, 0.5f, 0.0f);
}

bool sensor_TrackBoxWithAI::IsPointInside(const vec3& point) {
  if (!bEnabled) return false;
  return track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ToSensorSpace(point));
}

bool sensor_TrackBoxWithAI::IntersectsSegment(const vec3& previousLocal, const vec3& currentLocal) {
  return track_box::IntersectsSegment(m_BoxCentre, m_BoxHalfExtents, previousLocal, currentLocal);
}

float sensor_TrackBoxWithAI::GetSlotTriggerTime(int slot) const {
  return slot >= 0 && slot < kRacerSlots ? m_Slots[slot].lastTriggerTime : sensor_TrackBox::kNoTriggerTime;
}

// Slots follow the order in which racers were added, so a slot's stored state belongs to the same
// racer only while that order holds. The distance gate depends on the local player alone and holds
// back the tests for AI racers too.
void sensor_TrackBoxWithAI::Check() {
  const ITrackRaceMode* mode = GetRaceMode();
  if (!mode) return;
  // Far from the local player nothing is tested, until the player is done.
  if (m_Module && !mode->HasLocalPlayerFinished()) {
    const vec3 offset = GetPlayerPosition() - GetWorldPosition();
    if (Dot(offset, offset) > kPlayerRangeSquared) return;
  }
  if (m_SideState != kSidePlayer || !bEnabled) return;
  // The limit keeps the index within m_Slots; racers beyond kRacerSlots are not tested.
  const int count = std::min(kRacerSlots, mode->GetRacerCount());
  const float now = static_cast<float>(GetTime());
  for (int slot = 0; slot < count; ++slot) {
    if (IGSObject* racer = mode->GetRacerInAddOrder(slot)) CheckRacer(slot, racer, now);
  }
  StopWhenSpent();
}

void sensor_TrackBoxWithAI::CheckRacer(int slot, IGSObject* racer, float now) {
  RacerSlot& state = m_Slots[slot];
  const auto* driven = race_casts::LiveCast<const ITrackRacer>(racer);
  // A racer without the ITrackRacer interface counts as not AI, so the cooldown applies to it.
  const bool isAI = driven && driven->IsAI();
  // AI racers have no cooldown.
  if (!isAI && now < state.lastTriggerTime + m_Cooldown) return;
  auto* object = race_casts::LiveCast<GameObject>(racer);
  // The condition is evaluated with the racer in question, where the single-target box passes
  // null. While it is false, this slot keeps its old inside flag.
  if (m_Condition && !m_Condition->Evaluate(object)) return;
  const auto* placed = race_casts::LiveCast<const IControlObject>(racer);
  if (!placed) return;
  const vec3 position = placed->GetWorldPosition();
  const bool inside = IsPointInside(position);
  const bool enter = inside && !state.inside;
  const bool leave = !inside && state.inside;
  state.inside = inside;
  state.previousWorld = position;
  state.previousLocal = ToSensorSpace(position);
  if (enter) FireEnter(object);
  if (leave && bEnabled) {
    // The cooldown is kept in the slot, so one racer's leave does not hold up the others. The
    // budgets, however, belong to the sensor and are shared by all racers.
    state.lastTriggerTime = now;
    FireLeave(object);
  }
}

// Budgets are not considered, unlike in sensor_Track: with actions in either list the check stays
// scheduled, and Fire turns down what is spent.
void sensor_TrackBoxWithAI::StopWhenSpent() {
  if (cOnEnter.empty() && cOnLeave.empty()) DisableCallMethod(&g_SensorCheckMethod);
}

// All slots are written, used or not, and no count is stored. Load relies on the same kRacerSlots
// and field order, so changing either changes the layout of the chunk.
void sensor_TrackBoxWithAI::Save(ISaveFile* file) {
  sensor_Track::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  for (const RacerSlot& state : m_Slots) {
    chunk.GetChunk()->WriteBool(state.inside);
    chunk.GetChunk()->WriteVec3(state.previousLocal);
    chunk.GetChunk()->WriteVec3(state.previousWorld);
  }
}

void sensor_TrackBoxWithAI::Load(ISaveFile* file) {
  sensor_Track::Load(file);
  for (RacerSlot& state : m_Slots) state.lastTriggerTime = sensor_TrackBox::kNoTriggerTime;
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  for (RacerSlot& state : m_Slots) {
    state.inside = chunk.GetChunk()->ReadBool();
    state.previousLocal = chunk.GetChunk()->ReadVec3();
    state.previousWorld = chunk.GetChunk()->ReadVec3();
  }
}
