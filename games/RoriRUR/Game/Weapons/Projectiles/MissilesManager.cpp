/*
 * Flies bullets as pooled missiles that take time to reach their target and draw a stretched trail
 * behind them. AcquireMissile moves a missile from the free list to the active one, and once per
 * game time StepOnce moves the active missiles, tests the stretch just flown for hits, then places
 * and stretches the models, in that order. A hit turns a flying missile into a landed one whose
 * trail shrinks until it is finished; the next step returns it to the pool. Each missile keeps two
 * paths, the real one that hits and a tracer one that the drawn position starts from.
 */
#include "games/RoriRUR/Game/Weapons/Projectiles/MissilesManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WeaponShot.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<Missile> Missile::s_RTTI("Missile", Missile::kClassId, &Missile::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<MissilesManager> MissilesManager::s_RTTI("MissilesManager", MissilesManager::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
const CRTTIVoidMethod g_MissileMakeNoiseMethod(&Missile::s_RTTI, "MakeNoise",
                                               &ScriptMethod<Missile, &Missile::MakeFlightNoise>);

namespace {

constexpr uint32_t kMissileMovieFlag = 1;
constexpr uint32_t kMissileSetFlags = 64 | 0x100000;
constexpr uint32_t kMissileClearFlags = 0x40000000u | 1 | 8 | 32;
constexpr uint32_t kMissileActivateClear = 8 | 1 | 0x4000000;
constexpr float kMissileNoiseRadius = 5000.0f;
constexpr int kMissileNoiseKind = 5;
constexpr float kMissileTracerLeadFactor = -0.45045045f;

// Blends from factor 1 at slowMotion 1 to m_SlowMotionSpeed at the threshold, and holds the end
// values beyond. With a threshold of 0.2, a speed of 0.5 and slowMotion 0.6, t is 0.5 and the
// factor 0.75.
float MissileSlowMotionFactor(const Missile::SSettings& settings, float slowMotion) {
  const float from = 1.0f;
  const float to = settings.m_SlowMotionThreshold;
  // A threshold of 1 leaves no range to blend over and would divide by zero, so the choice becomes
  // a plain step.
  if (std::fabs(to - from) < 1e-6f) return slowMotion <= from ? 1.0f : settings.m_SlowMotionSpeed;
  float t = (slowMotion - from) / (to - from);
  t = std::clamp(t, 0.0f, 1.0f);
  return 1.0f + t * (settings.m_SlowMotionSpeed - 1.0f);
}

void WriteMissileVec(ISGChunk* chunk, const vec3& v) { chunk->WriteVec3(v); }

}  // namespace

void Missile::RegisterFields() {}

Missile::Missile() {
  m_sMeshName = "BulletTrail.msh";
  SetFlags(GetFlags() | kMissileMovieFlag);
}

void Missile::OnCreate() {
  ModelObject::OnCreate();
  SetPhysicsType(0, nullptr, true);
  SetFlag(kMissileSetFlags);
  ClearFlag(kMissileClearFlags);
  EnableRendering(false);
}

// Dividing by the current z scale gives the length of the unstretched trail, which UpdatePlacement
// needs as its unit. An extent of 300 at stretch 3 gives 100. Lengths of 0.001 or less are
// replaced by the fallback, since the result is used as a divisor.
float Missile::GetTrailLength() const {
  vec3 minimum;
  vec3 maximum;
  GetMeshExtentsLocal(minimum, maximum);
  const float stretch = GetLocalScale().z;
  const float length = (maximum.z - minimum.z) / (stretch > 0.0f ? stretch : 1.0f);
  return length > 0.001f ? length : kFallbackTrailLength;
}

// Clears what belongs to one flight. Positions, the tracer and the scale are not touched, so a
// reused missile carries its last flight's values until they are set.
void Missile::ResetForFlight(double now) {
  startTime = now;
  elapsed = 0.0f;
  m_LifeTime = kDefaultLifeTime;
  velocity = vec3();
  controller = nullptr;
  holder = nullptr;
  shooter = nullptr;
  weapon = nullptr;
  hitName.clear();
  state = kFlying;
  landingVelocity = vec3();
  noises = 0;
}

void Missile::Activate() {
  if (active) return;
  active = true;
  settings.counter = 0;
  // Deactivate only pauses effects so that their particles can fade; they are released here, when
  // the missile is used again.
  StopEffects();
  ActivateOnModule();
  EnableRendering(true);
  ClearFlag(kMissileActivateClear);
}

void Missile::DeactivateAndNotify() {
  // The weapon is told first, because Deactivate clears the weapon pointer and the hit data the
  // callback might want to read.
  if (auto* fire = dynamic_cast<WeaponFire*>(weapon)) fire->OnMissileDeactivated(this);
  Deactivate();
}

void Missile::Deactivate() {
  // Doing nothing on an inactive missile makes repeated calls harmless to the pooled state. The
  // references are dropped so that a pooled missile does not point at objects that may be gone by
  // its next flight.
  if (!active) return;
  active = false;
  PauseEffects();
  EnableRendering(false);
  DeactivateOnModule();
  controller = nullptr;
  holder = nullptr;
  shooter = nullptr;
  weapon = nullptr;
  attack = nullptr;
  settings = SSettings{};
  state = kFlying;
}

// The firing attack's missile component gives the flight its look and its
// sound; the flight's own voice for the AI is the noise every 0.4 s.
void Missile::StartEffects() {
  StopEffects();
  StartLooks();
  // The first noise is made right away and the timer counts down to the second.
  noiseTimer = kNoiseInterval;
  MakeFlightNoise();
}

// Kept apart from StartEffects because Load needs the looks and the sound without a new noise or a
// restarted noise timer. A missile without an attack, a missile component or a level flies on with
// neither.
void Missile::StartLooks() {
  WpnFXMissile* fx = attack ? attack->GetMissileFX() : nullptr;
  ILevel* level = GetLevel();
  if (fx && level) {
    FxPlacement where;
    where.parentId = GetID();
    where.element = fx->m_sMissileFXElementName.empty() ? -1 : GetElementID(fx->m_sMissileFXElementName.c_str());
    StartFxPairs(fx->GetMissileFireFX(), where, &effects, true, level->GetFXManager());
    // Zero handles stand for effects that were not started and are dropped, so the list holds just
    // handles that can be paused or released.
    effects.erase(std::remove(effects.begin(), effects.end(), 0), effects.end());
    AttachFlySound(fx->m_cSBMissileAttached, true);
  }
}

void Missile::AttachFlySound(SoundFileSetRef& set, bool loop) {
  if (set.IsEmpty()) return;
  const std::string file = set.GetRandomFile();
  if (file.empty()) return;
  flySound = AttachWave(file.c_str(), loop, set.GetVolume(), kFlySoundDistance, vec3(), 1.0f);
}

// Stops emission, sound and noise but keeps the effect handles, which StopEffects releases later.
// A flySound of -1 means no sound and a negative noiseTimer means no noise.
void Missile::PauseEffects() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (manager) {
    for (const int effect : effects) manager->SetAttachedEmitting(effect, false);
  }
  if (flySound >= 0) DetachSound(flySound);
  flySound = -1;
  noiseTimer = -1.0f;
}

void Missile::StopEffects() {
  ILevel* level = GetLevel();
  IFXManager* manager = level ? level->GetFXManager() : nullptr;
  if (manager) {
    for (const int effect : effects) manager->ReleaseAttached(effect);
  }
  effects.clear();
  if (flySound >= 0) DetachSound(flySound);
  flySound = -1;
  noiseTimer = -1.0f;
}

void Missile::MakeFlightNoise() {
  ++noises;
  // The noise comes from the drawn position, which can differ from the real one while the tracer
  // path still counts.
  const vec3 where = renderPosition;
  MakeNoise(0.0f, kMissileNoiseKind, kMissileNoiseRadius, &where, this);
}

void Missile::TickNoise(float dt) {
  if (noiseTimer < 0.0f) return;
  noiseTimer -= dt;
  // The loop makes up for long frames. With an interval of 0.4, a timer at 0.1 and a dt of 1.0,
  // the timer drops to -0.9, three noises are made and it ends at 0.3. It always ends above zero,
  // so a running timer is not mistaken for one switched off.
  while (noiseTimer <= 0.0f) {
    MakeFlightNoise();
    noiseTimer += kNoiseInterval;
  }
}

void Missile::Land() {
  state = kLanded;
  // The speed is saved before it is cleared, because UpdatePlacement shrinks the landed trail at
  // that rate. The cleared flightDirection keeps the model turned the way it came in.
  landingVelocity = flightDirection;
  velocity = vec3();
  flightDirection = vec3();
  PauseEffects();
}

// Moves both paths by one step and returns the time actually flown, 0 if there was none. The
// blended result goes to the render fields, while hits are tested on position and
// previousPosition.
float Missile::FlightStep(float dt, float gravity) {
  const float factor = MissileSlowMotionFactor(settings, 1.0f);
  float c = factor * dt;
  if (!(c > 0.0f)) return 0.0f;
  if (elapsed + c >= m_LifeTime) {
    // The last step is cut to the lifetime left: at 2.9 of 3.0 s, a step of 0.25 becomes 0.1.
    c = std::max(0.0f, m_LifeTime - elapsed);
    elapsed = m_LifeTime;
  } else {
    elapsed += c;
  }
  const vec3 g(0.0f, -gravity * m_GravityScale, 0.0f);
  previousPosition = position;
  // Adding half of the gravity gain gives the mean velocity over the step, so the arc does not
  // depend on the frame rate.
  position = position + (velocity + g * (c * 0.5f)) * c;
  velocity = velocity + g * c;
  const vec3 tracerBefore = tracerPosition;
  tracerPosition = tracerPosition + (tracerVelocity + g * (c * 0.5f)) * c;
  tracerVelocity = tracerVelocity + g * c;
  // The lead is a distance used up by the tracer's own travel. While it is above zero, u stays 1
  // and the missile is drawn wholly on the tracer path.
  m_TracerLead -= (tracerPosition - tracerBefore).Length();
  float u = 1.0f;
  if (!(m_TracerLead > 0.0f)) {
    const float m = kMissileTracerLeadFactor * m_TracerLeadScale;
    if (m_TracerLead < m) m_TracerLead = m;
    // Below zero the drawn path slides over to the real one. For a lead scale of 1000, m is about
    // -450: a lead of 0 gives u = 1, about -225 gives 0.5, and at m, where the lead is held, u is
    // 0. The small divisor guards against an m near zero.
    u = 1.0f - m_TracerLead / (std::fabs(m) < 0.001f ? 0.001f : m);
  }
  previousRenderPosition = renderPosition;
  // A blend of two velocities, not a unit vector, so its length is the drawn speed that Land
  // keeps.
  flightDirection = velocity * (1.0f - u) + tracerVelocity * u;
  renderPosition = position * (1.0f - u) + tracerPosition * u;
  return c;
}

void Missile::UpdatePlacement(float frameTime) {
  const float length = GetTrailLength();
  float stretch = 1.0f;
  if (state == kLanded) {
    // The trail is eaten up at the speed of impact. From stretch 5, with 0.02 s, a speed of 10000
    // and a length of 100, it falls by 2 to 3. At 1 or less the missile is finished and UpdateHits
    // releases it in the next step.
    stretch = scale.z - frameTime * landingVelocity.Length() / length;
    if (stretch <= 1.0f) state = kFinished;
  } else if (state == kFlying) {
    // In flight the trail reaches back to the start: 250 units away with a trail length of 100
    // gives a stretch of 2.5, up to m_MaxStretch.
    stretch = (renderPosition - startPosition).Length() / length;
    SetWorldPosition(renderPosition);
  } else {
    stretch = scale.z;
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  stretch = std::clamp(stretch, 1.0f, std::max(1.0f, m_MaxStretch));
  scale = vec3(1.0f, 1.0f, stretch);
  SetLocalScale(scale);
  if (flightDirection.Length() > 0.0f) SetWorldDir(flightDirection);
  if (auto* fire = dynamic_cast<WeaponFire*>(weapon)) fire->OnMissileTrailUpdate(this);
}

// The fields have no tags, so Load depends on this exact order and on matching types. Effect
// handles and the fly sound are left out, as they mean nothing in another session.
void Missile::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(active);
  // The controller and holder are held through their own interfaces, so they are cast to the
  // savable one first; an object that is not savable is written as a null reference.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(controller));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(holder));
  SgSaveObjectRef(&chunk, shooter);
  SgSaveObjectRef(&chunk, weapon);
  WpnParam::WriteReference(out, attack);
  out->WriteFloat(settings.first);
  out->WriteFloat(settings.second);
  out->WriteInt(settings.counter);
  out->WriteFloat(settings.fourth);
  out->WriteFloat(settings.m_SlowMotionSpeed);
  out->WriteFloat(settings.m_SlowMotionThreshold);
  out->WriteInt(settings.last);
  out->WriteFloat(static_cast<float>(startTime));
  out->WriteFloat(elapsed);
  out->WriteFloat(m_LifeTime);
  for (const vec3* v : {&spare, &position, &velocity, &previousPosition, &renderPosition, &flightDirection,
                        &previousRenderPosition}) {
    WriteMissileVec(out, *v);
  }
  out->WriteFloat(m_GravityScale);
  out->WriteVec3(tracerPosition);
  out->WriteVec3(tracerVelocity);
  out->WriteFloat(m_TracerLead);
  out->WriteFloat(m_TracerLeadScale);
  out->WriteVec3(startPosition);
  out->WriteBool(firstFlag);
  out->WriteFloat(zeroValue);
  out->WriteFloat(farValue);
  out->WriteInt(intA);
  out->WriteInt(intB);
  out->WriteBool(secondFlag);
  out->WriteInt(intC);
  // What the dump and the trail need to go on where the save left them.
  out->WriteInt(state);
  out->WriteVec3(landingVelocity);
  out->WriteVec3(scale);
  out->WriteFloat(noiseTimer);
  out->WriteString(hitName.c_str());
}

void Missile::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  active = in->ReadBool();
  controller = dynamic_cast<IWeaponController*>(SgLoadObjectRef(&chunk));
  holder = dynamic_cast<IWeaponHolder*>(SgLoadObjectRef(&chunk));
  shooter = dynamic_cast<GameObject*>(SgLoadObjectRef(&chunk));
  weapon = dynamic_cast<Weapon*>(SgLoadObjectRef(&chunk));
  // The attack is found through the level's parameter module. If the level is no such module or
  // the reference is of another kind, a cast gives null.
  attack = dynamic_cast<WpnAttackFire*>(WpnParam::ReadReference(in, dynamic_cast<IWpnParamModule*>(GetLevel())));
  settings.first = in->ReadFloat();
  settings.second = in->ReadFloat();
  settings.counter = in->ReadInt();
  settings.fourth = in->ReadFloat();
  settings.m_SlowMotionSpeed = in->ReadFloat();
  settings.m_SlowMotionThreshold = in->ReadFloat();
  settings.last = in->ReadInt();
  startTime = in->ReadFloat();
  elapsed = in->ReadFloat();
  m_LifeTime = in->ReadFloat();
  for (vec3* v : {&spare, &position, &velocity, &previousPosition, &renderPosition, &flightDirection,
                  &previousRenderPosition}) {
    *v = in->ReadVec3();
  }
  m_GravityScale = in->ReadFloat();
  tracerPosition = in->ReadVec3();
  tracerVelocity = in->ReadVec3();
  m_TracerLead = in->ReadFloat();
  m_TracerLeadScale = in->ReadFloat();
  startPosition = in->ReadVec3();
  firstFlag = in->ReadBool();
  zeroValue = in->ReadFloat();
  farValue = in->ReadFloat();
  intA = in->ReadInt();
  intB = in->ReadInt();
  secondFlag = in->ReadBool();
  intC = in->ReadInt();
  state = in->ReadInt();
  landingVelocity = in->ReadVec3();
  scale = in->ReadVec3();
  noiseTimer = in->ReadFloat();
  hitName = in->ReadString();
  EnableRendering(active);
  // Effects and sounds are not saved: a missile loaded in flight shows and
  // sounds again as it did.
  effects.clear();
  flySound = -1;
  // StartLooks is used instead of StartEffects so that the noise timer just read goes on from
  // where it was.
  if (active && state == kFlying) StartLooks();
}

void Missile::DescribeState(std::string& out) {
  char text[160];
  if (!active) {
    // Replaces the text in out instead of adding to it.
    out = "pooled";
    return;
  }
  if (state == kFlying) {
    std::snprintf(text, sizeof text, "flying t=%.3f v=%.0f stretch=%.2f", static_cast<double>(elapsed),
                  static_cast<double>(velocity.Length()), static_cast<double>(scale.z));
  } else {
    std::snprintf(text, sizeof text, "landed hit=%s stretch=%.2f", hitName.empty() ? "-" : hitName.c_str(),
                  static_cast<double>(scale.z));
  }
  out = text;
}

// ---- the manager ----

void MissilesManager::OnCreate() {
  GameObject::OnCreate();
  ClearGSOFlags(1);
  ActivateOnModule();
  // Room for twice the starting pool lets it grow for a while without the lists being moved in
  // memory.
  freeList.reserve(kStartPool * 2);
  activeList.reserve(kStartPool * 2);
  for (int i = 0; i < kStartPool; ++i) CreateMissile();
}

void MissilesManager::OnActivateOnModule() { RegisterFrameHandler(kFrameHandlerMask); }

// The new missile goes straight onto the free list, which is what lets AcquireMissile take it from
// the back right afterwards.
Missile* MissilesManager::CreateMissile() {
  auto* missile = dynamic_cast<Missile*>(CreateObject(&Missile::s_RTTI, false, nullptr));
  if (!missile) return nullptr;
  ++created;
  freeList.push_back(missile);
  return missile;
}

// The pool grows by one whenever it runs dry, so null comes back only if creation fails. The
// caller gets a missile that is already active and in the active list, but whose path and weapon
// it still has to fill in.
Missile* MissilesManager::AcquireMissile() {
  if (freeList.empty() && !CreateMissile()) return nullptr;
  Missile* missile = freeList.back();
  freeList.pop_back();
  activeList.push_back(missile);
  missile->ResetForFlight(GetTime());
  missile->Activate();
  return missile;
}

// Returns the first match in list order, which need not be the weapon's only missile in flight.
Missile* MissilesManager::FindByWeapon(const Weapon* weapon) const {
  for (Missile* missile : activeList) {
    if (missile->weapon == weapon) return missile;
  }
  return nullptr;
}

// A missile not in the active list is ignored, so releasing one twice cannot put it on the free
// list twice.
void MissilesManager::Release(Missile* missile, bool notify) {
  const auto found = std::find(activeList.begin(), activeList.end(), missile);
  if (found != activeList.end()) ReleaseAt(static_cast<size_t>(found - activeList.begin()), notify);
}

void MissilesManager::ReleaseAt(size_t index, bool notify) {
  if (index >= activeList.size()) return;
  Missile* missile = activeList[index];
  if (notify) {
    // The missile is still in activeList during this callback and index is used again after it, so
    // the callback must not add or remove active missiles.
    missile->DeactivateAndNotify();
  } else {
    missile->Deactivate();
  }
  activeList.erase(activeList.begin() + static_cast<std::ptrdiff_t>(index));
  freeList.push_back(missile);
}

// Works from the back so that no element has to be shifted, and does not tell the weapons.
void MissilesManager::DeactivateAll() {
  while (!activeList.empty()) ReleaseAt(activeList.size() - 1, false);
}

// The module hands its post-update on to the manager as well: whichever
// comes first in a frame flies the missiles, once.
void MissilesManager::OnFrame() { StepOnce(); }

void MissilesManager::OnPostUpdate() { StepOnce(); }

void MissilesManager::StepOnce() {
  const double now = GetTime();
  // The stepped flag lets the very first step run even if the clock equals the initial
  // lastStepTime. While game time stands still, nothing moves.
  if (stepped && now == lastStepTime) return;
  stepped = true;
  lastStepTime = now;
  UpdateFlights();
  UpdateHits();
  UpdatePlacements();
}

void MissilesManager::UpdateFlights() {
  const float dt = GetTimeDelta() * m_TimeScale;
  ILevel* level = GetLevel();
  const float gravity = level ? level->GetGravity() : 0.0f;
  for (Missile* missile : activeList) {
    if (missile->IsFinished()) continue;
    // A landed missile gets here too, but Land has switched its timer off, so it stays silent.
    missile->TickNoise(dt);
    if (missile->IsLanded()) continue;
    const float step = missile->FlightStep(dt, gravity);
    // A step of no length pushes nothing; otherwise the force runs along the stretch as drawn, not
    // along the real path.
    if (step > 0.0f && level) {
      level->CreateSegmentForceGenerator(missile->previousRenderPosition, missile->renderPosition, m_ForceRadius,
                                         m_ForceStrength, m_ForceTime, 0);
      ++segmentForces;
    }
  }
}

// Traces the real path of the last step. Without a weapon or a shooter there is no test, and the
// missile flies until its lifetime ends.
bool MissilesManager::TestFlightHit(Missile* missile) {
  if (!missile->weapon || !missile->shooter) return false;
  auto* fire = dynamic_cast<WeaponFire*>(missile->weapon);
  // The weapon is told which missile the trace belongs to, and End has to follow each Begin, so no
  // return may be put between them.
  if (fire) fire->BeginMissileTrace(missile);
  const bool hit = TraceShot(missile->previousPosition, missile->position, missile->shooter, missile->controller,
                             missile->weapon, missile->attack, nullptr, true, false, false);
  if (fire) fire->EndMissileTrace();
  // A hit name recorded on the missile counts as a hit even if the trace itself reports none.
  return hit || !missile->GetHitName().empty();
}

void MissilesManager::UpdateHits() {
  // The index stays put after a release, because the next missile has moved into its place: with
  // A, B, C and B released at 1, C is then at 1.
  for (size_t i = 0; i < activeList.size();) {
    Missile* missile = activeList[i];
    if (missile->IsFinished()) {
      ReleaseAt(i, true);
      continue;
    }
    if (missile->IsLanded()) {
      ++i;
      continue;
    }
    // The hit test comes before the lifetime test, so the last stretch of a flight can still hit.
    if (TestFlightHit(missile)) {
      missile->Land();
    } else if (missile->elapsed >= missile->m_LifeTime) {
      ReleaseAt(i, true);
      continue;
    }
    ++i;
  }
}

void MissilesManager::UpdatePlacements() {
  const float frameTime = GetTimeDelta() * m_TimeScale;
  for (Missile* missile : activeList) missile->UpdatePlacement(frameTime);
}

void MissilesManager::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  // The lists hold references; a missile's own flight data is written by Missile::Save.
  SgWriteActorRefs(freeList, &chunk);
  SgWriteActorRefs(activeList, &chunk);
  chunk.GetChunk()->WriteFloat(m_TimeScale);
}

void MissilesManager::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  freeList.clear();
  activeList.clear();
  SgReadActorRefs(&chunk, freeList);
  SgReadActorRefs(&chunk, activeList);
  // References that could not be resolved come back null and are removed, because the update loops
  // use the entries without a check.
  freeList.erase(std::remove(freeList.begin(), freeList.end(), nullptr), freeList.end());
  activeList.erase(std::remove(activeList.begin(), activeList.end(), nullptr), activeList.end());
  m_TimeScale = chunk.GetChunk()->ReadFloat();
}

void MissilesManager::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "active=%zu free=%zu", activeList.size(), freeList.size());
  out = text;
}

// Gives null for a null object, for a level that is not a BrimelModule and for a module without a
// manager, so callers have to check the result.
MissilesManager* LevelMissilesManager(IGSObject* anyObjectOfTheLevel) {
  auto* module = anyObjectOfTheLevel ? dynamic_cast<BrimelModule*>(anyObjectOfTheLevel->GetLevel()) : nullptr;
  return module ? dynamic_cast<MissilesManager*>(module->GetMissilesManager()) : nullptr;
}
