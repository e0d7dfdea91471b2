/*
 * Floats a canoe along its waypoint curve, with its height and tilt taken from whatever lies under
 * it. The base class hands ApplyPose a position and direction; the pose then comes either from a
 * front and a back trace joined with four waves, or from a single trace without waves. Trace
 * results stay in members between calls, so a canoe resting at one distance keeps bobbing without
 * tracing again. InitParts must have measured the mesh before the first placement, because the
 * trace points come from its extents. Save and Load carry the waves and the last hits, and
 * PostLoad makes the next placement trace anew.
 */
#include "games/RoriRUR/Game/Vehicles/Spline/Canoe.h"

#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXWaterGenerator.h"
#include "games/RoriRUR/Game/World/FireResources.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_world.h"

CRTTIGameScript<Canoe> Canoe::s_RTTI("Canoe", Canoe::kClassId, &Canoe::RegisterFields,
                                     &ObjectMovedAlongSpline::s_RTTI);

namespace {

constexpr uint32_t kCanoeSurfaceTraceFlags = 23;
constexpr float kCanoeTraceAbove = 100.0f;
constexpr float kCanoeTraceBelow = 400.0f;
// How fast a single-trace canoe leans into the ground's slope, per second.
constexpr float kCanoeLeanRate = 0.0005f;
constexpr float kCanoePi = 3.14159265358979f;

// Hard ground, wood, stone and the like, where a canoe lies still.
bool CanoeIsListedSurface(int kind) {
  switch (kind) {
    case 5: case 6: case 7: case 8: case 11: case 15: case 16: case 17: return true;
    default: return false;
  }
}

// Lands exactly on the target once it is within one step, so the value cannot swing back and forth
// around it.
float CanoeMoveToward(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

vec3 CanoeUnit(vec3 v) {
  v.Normalize();
  return v;
}

}  // namespace

void Canoe::RegisterFields() {
  RTTIFields<Canoe> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&Canoe::m_DisappearOnStart, "m_DisappearOnStart", "f:EDIT;e:CHECKBOX;c:Canoe;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&Canoe::m_UseSimplifiedPositioning, "m_UseSimplifiedPositioning",
                               "f:EDIT;e:CHECKBOX;c:Canoe;d:Use only one trace in positioning. Disables waves "
                               "simulation as well.;")
      .Compress<bool>(4, false, true, 2, "bool");
}

Canoe::Canoe() {
  m_bSound2D = true;
  // One random phase, shared by the four waves, keeps several canoes from bobbing in unison. It is
  // not saved, so a loaded canoe bobs on with a new one.
  m_fWavePhase = RandomFloat(2.0f * kCanoePi);
}

// Defined here because the header only forward declares FXWaterGenerator, and unique_ptr needs the
// full type to delete it.
Canoe::~Canoe() = default;

const qrv::string& Canoe::GetMoveSoundName() const {
  // The caller gets a reference, so the string has to outlive the call.
  static const qrv::string kName(kMoveSound);
  return kName;
}

void Canoe::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddFireResources(resources);
  resources.push_back(qrv::string(kMoveSound));
}

// ---- engine hooks ----

void Canoe::OnCreate() {
  // Taken before the base class runs; the placing methods put this scale back after they write a
  // pose.
  m_vSavedScale = GetLocalScale();
  ObjectMovedAlongSpline::OnCreate();
}

// The mesh is in by now, and the first placement on the curve comes next.
void Canoe::InitParts() {
  vec3 minimum, maximum;
  GetMeshExtentsLocal(minimum, maximum);
  m_vFrontPoint = vec3(0.0f, 0.0f, maximum.z);
  m_vBackPoint = vec3(0.0f, 0.0f, minimum.z);
  // The side points lie at twice the mesh's half width: a mesh from -30 to 30 gives 60 and -60.
  // The longer arm makes the same wave difference roll the hull less.
  m_vSidePointA = vec3(2.0f * maximum.x, 0.0f, 0.0f);
  m_vSidePointB = vec3(2.0f * minimum.x, 0.0f, 0.0f);
  CreateWakeGenerator();
}

void Canoe::OnPostCreate() {
  ObjectMovedAlongSpline::OnPostCreate();
  if (m_DisappearOnStart) Disappear(nullptr);
  else Appear(nullptr);
}

void Canoe::OnPostUpdate() {
  // A frame in which no time passes leaves the offsets alone, so values read by Load last until
  // time runs.
  if (GetTimeDelta() > 0.0f)
    for (float& offset : m_fHeightOffsets) offset = 0.0f;
  ObjectMovedAlongSpline::OnPostUpdate();
  if (!m_bMoving || !m_WakeGenerator) return;
  // The base class has moved the canoe by now, so the wake gets this frame's speed and position.
  // It emits only above kWakeSpeed; slower movement still updates the generator, with emission
  // off.
  m_bWakeEmitting = m_fCurrentSpeed > kWakeSpeed;
  m_WakeGenerator->Update(m_fCurrentSpeed, 0.0f, m_bWakeEmitting, m_bWakeEmitting, GetWorldPosition(),
                          vec3(0.0f, 1.0f, 0.0f), false, true, true);
}

void Canoe::OnDestroy() {
  ObjectMovedAlongSpline::OnDestroy();
  m_WakeGenerator.reset();
}

void Canoe::CreateWakeGenerator() {
  const int element = GetElementID(kWakeElement);
  // A mesh without this element simply has no wake, so users of m_WakeGenerator have to check it
  // for null.
  if (element < 0) return;
  m_WakeGenerator = std::make_unique<FXWaterGenerator>();
  m_WakeGenerator->Init(this, {element});
  m_WakeGenerator->SetRingsHidden(false);
  m_bWakeGenerator = true;
}

// ---- on the surface ----

bool Canoe::TraceSurface(SCollision& hit, const vec3& from, const vec3& to) {
  ILevel* level = GetLevel();
  vec3 end = to;
  if (!level || !level->Raytrace(0, &hit, from, end, kCanoeSurfaceTraceFlags, this, 0, 0)) return false;
  // Terrain without a surface grid is the plain's own ground.
  if (!hit.object && hit.material < 0) hit.material = kDefaultTerrainSurface;
  return true;
}

bool Canoe::TraceDown(SCollision& hit, const vec3& from, const vec3& to) {
  vec3 water = from;
  // The search reaches as deep as the segment, 100 + 400 = 500 units for the callers here. Water
  // found within it wins at once and the world is not traced.
  if (FindWaterBelow(water, 0.0f, from.y - to.y)) {
    hit = SCollision{};
    hit.position = water;
    hit.normal = vec3(0.0f, 1.0f, 0.0f);
    hit.water = true;
    hit.material = kWaterSurface;
    return true;
  }
  return TraceSurface(hit, from, to);
}

float Canoe::WaveValue(int oscillator, float t) const {
  if (!m_bWaves || oscillator < 0 || oscillator > 3) return 0.0f;
  const SOscillator& wave = m_Waves[oscillator];
  // The factor pi makes one full wave last 2 / frequency: a frequency of 0.4 repeats every 5 units
  // of t.
  const float value = wave.amplitude * std::sin(t * wave.frequency * kCanoePi + m_fWavePhase);
  return std::isfinite(value) ? value : 0.0f;
}

bool Canoe::TraceSamplePoints() {
  // Cleared first, so an end whose trace misses holds zeros and not the hit of an earlier place.
  m_vFrontNormal = m_vBackNormal = m_vFrontHit = m_vBackHit = vec3();
  SCollision hit;
  const vec3 front = PointLocalToWorld(m_vFrontPoint);
  if (!TraceDown(hit, front + vec3(0.0f, kCanoeTraceAbove, 0.0f), front - vec3(0.0f, kCanoeTraceBelow, 0.0f))) {
    m_bOnListedSurface = false;
    return false;
  }
  const bool frontListed = CanoeIsListedSurface(hit.material);
  m_vFrontNormal = hit.normal;
  m_vFrontHit = hit.position;
  const vec3 back = PointLocalToWorld(m_vBackPoint);
  const bool backHit = TraceDown(hit, back + vec3(0.0f, kCanoeTraceAbove, 0.0f), back - vec3(0.0f, kCanoeTraceBelow, 0.0f));
  // The same hit record served the front trace, so its material counts for the back only if the
  // back trace hit something.
  const bool backListed = backHit && CanoeIsListedSurface(hit.material);
  if (backHit) m_vBackNormal = hit.normal, m_vBackHit = hit.position;
  // One end on listed ground is enough to stop the waves and the draught for the whole hull.
  m_bOnListedSurface = frontListed || backListed;
  m_bHitsValid = backHit;
  return backHit;
}

void Canoe::PlaceOnHits(const vec3& position, const vec3& direction) {
  // A level placement comes first, because the side points are taken through the object's matrix
  // below and so get the mean height of the two hits.
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), direction,
                   vec3(position.x, (m_vFrontHit.y + m_vBackHit.y) * 0.5f, position.z));
  vec3 points[4] = {m_vFrontHit, m_vBackHit, PointLocalToWorld(m_vSidePointA), PointLocalToWorld(m_vSidePointB)};
  if (!m_bOnListedSurface) {
    const float t = static_cast<float>(GetTime());
    // On water each point gets its own wave, which is what tilts the hull, and sinks by the
    // draught. With hits at 100 and 120 the sides stand at 110, and the mean, leaving out waves
    // and offsets, is 110 - 15 = 95.
    for (int i = 0; i < 4; ++i) points[i].y += WaveValue(i, t) - kWaterDraught + m_fHeightOffsets[i];
  }
  const float height = (points[0].y + points[1].y + points[2].y + points[3].y) * 0.25f;
  const vec3 along = CanoeUnit(points[0] - points[1]);
  const vec3 across = CanoeUnit(points[2] - points[3]);
  const vec3 up = CanoeUnit(Cross(along, across));
  // The cross product may point down, depending on how the points lie; flipping it keeps the canoe
  // from being placed upside down.
  FromUpForwardPos(up.y < 0.0f ? up * -1.0f : up, direction, vec3(position.x, height, position.z));
  RestoreScale();
}

void Canoe::PlaceOnSingleTrace(const vec3& position, const vec3& direction) {
  SCollision hit;
  // With nothing under it the canoe takes the curve's own position and direction.
  if (!TraceDown(hit, position + vec3(0.0f, kCanoeTraceAbove, 0.0f), position - vec3(0.0f, kCanoeTraceBelow, 0.0f))) {
    SetWorldDir(direction);
    SetWorldPosition(position);
    RestoreScale();
    return;
  }
  m_bOnListedSurface = CanoeIsListedSurface(hit.material);
  const vec3 current = GetUpVector();
  const float step = kCanoeLeanRate * GetTimeDelta();
  const vec3 up(CanoeMoveToward(current.x, hit.normal.x, step), CanoeMoveToward(current.y, hit.normal.y, step),
                CanoeMoveToward(current.z, hit.normal.z, step));
  // The origin goes right onto the hit; neither draught nor waves apply in this mode.
  FromUpForwardPos(up, direction, hit.position);
  m_bHitsValid = true;
  RestoreScale();
}

void Canoe::ApplyPose(const vec3& position, const vec3& direction) {
  // Levelled where it stands before tracing, since the sample points go through the current matrix
  // and an old tilt would shift them.
  FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), GetForwardVector(), GetWorldPosition());
  if (m_UseSimplifiedPositioning) return PlaceOnSingleTrace(position, direction);
  const bool moved = WantedDistance() != PreviousDistance();
  // A canoe that kept its distance reuses its stored hits, and only the waves change its pose. If
  // either end finds no surface, the single trace takes over.
  if ((moved || !m_bHitsValid) && !TraceSamplePoints()) return PlaceOnSingleTrace(position, direction);
  PlaceOnHits(position, direction);
}

// ---- save ----

void Canoe::Save(ISaveFile* file) {
  // Load reads these values back in exactly this order, so a change here needs the same change
  // there.
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ObjectMovedAlongSpline::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_bWaves);
  for (const SOscillator& wave : m_Waves) out->WriteFloat(wave.amplitude), out->WriteFloat(wave.frequency);
  for (float offset : m_fHeightOffsets) out->WriteFloat(offset);
  for (const vec3& v : {m_vFrontNormal, m_vBackNormal, m_vFrontHit, m_vBackHit}) out->WriteVec3(v);
  out->WriteBool(m_bWakeGenerator);
  out->WriteBool(m_bOnListedSurface);
  out->WriteBool(m_bReserved);
}

void Canoe::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind leaves the canoe's state as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  ObjectMovedAlongSpline::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_bWaves = in->ReadBool();
  for (SOscillator& wave : m_Waves) wave.amplitude = in->ReadFloat(), wave.frequency = in->ReadFloat();
  for (float& offset : m_fHeightOffsets) offset = in->ReadFloat();
  for (vec3* v : {&m_vFrontNormal, &m_vBackNormal, &m_vFrontHit, &m_vBackHit}) *v = in->ReadVec3();
  m_bWakeGenerator = in->ReadBool();
  m_bOnListedSurface = in->ReadBool();
  m_bReserved = in->ReadBool();
}

void Canoe::PostLoad() {
  ObjectMovedAlongSpline::PostLoad();
  if (m_WakeGenerator) m_WakeGenerator->Clear();
  // Forces new traces at the next placement, even if the canoe has not moved along its curve.
  m_bHitsValid = false;
}

void Canoe::DescribeState(std::string& out) {
  DescribeMotion(out);
  char text[96];
  std::snprintf(text, sizeof text, " surface=%s wake=%s", m_bOnListedSurface ? "ground" : "water",
                !m_WakeGenerator ? "none" : (m_bWakeEmitting ? "on" : "off"));
  out += text;
  if (!IsRenderingEnabled()) out += " hidden";
}
