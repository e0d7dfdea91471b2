/*
 * Loads, places, times and releases the effects around a race car. Handles come from the effects
 * manager as integers, with 0 standing for none, and the code that stores a handle gives it back.
 * Collision effects and landing sequences are loaded from file names, started by events and ended
 * by timers that count down with the car's frame time. The in-air and litter helpers are invisible
 * scene objects that carry attached effects and move themselves in OnPostUpdate; the in-air one
 * places itself relative to the race camera.
 */
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "race/Cameras/CamerasManager.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"

// Indexed by material code. Many codes share a name, so Init loads the same two files once per
// code, and each of those loads is matched by its own release.
const std::array<const char*, CarCollisionFXHelper::kMaterialCount> CarCollisionFXHelper::kMaterialNames = {
    "Metal", "Metal", "Metal", "Metal", "Metal", "Metal", "",      "Metal", "Metal", "Metal",
    "Metal", "Wood",  "Metal", "Metal", "Metal", "Metal", "Metal", "Metal", "Metal", ""};
// Indexed by terrain code, so the order matters. Codes 7 to 15 all lead to the dirt files.
const std::array<const char*, CarCollisionFXHelper::kTerrainCount> CarCollisionFXHelper::kTerrainNames = {
    "TT_RESPAWN_1", "TT_RESPAWN_2", "TT_WATER", "TT_MUD",  "TT_GRAVEL", "TT_TARMAC", "TT_GRASS", "TT_DIRT",
    "TT_DIRT",      "TT_DIRT",      "TT_DIRT",  "TT_DIRT", "TT_DIRT",   "TT_DIRT",   "TT_DIRT",  "TT_DIRT"};

namespace race_car_fx_helpers {
constexpr int kMaterialGround = 6;
constexpr float kLandingSequenceLife = 3.0f;

IBaseCamera* RaceCameraView() { return dynamic_cast<IBaseCamera*>(CamerasManagerKelvo::GetRaceCamera()); }

// Two steps of the view's generator (the rings and streaks follow the race
// camera, which the race never reads): the low side bits of the first new
// state (from bit 16), then the top 24 bits of the second.
void DrawSideAndFraction(int sideBits, uint32_t& side, uint32_t& r) {
  // The two steps are separate statements so that their order is fixed: the side comes from the
  // first, the fraction from the second.
  const uint64_t first = ViewRandom().Step();
  const uint64_t second = ViewRandom().Step();
  // The mask keeps the lowest sideBits bits: 2 gives mask 3 and a side of 0 to 3, 1 gives mask 1
  // and a side of 0 or 1.
  side = static_cast<uint32_t>(first >> 16) & ((1u << sideBits) - 1u);
  r = static_cast<uint32_t>(second >> 24);
}
// Turns the 24-bit draw into a fraction from 0 up to but not including 1; a draw of 8388608 gives
// 0.5.
constexpr float kTwoTo24 = 16777216.0f;
}  // namespace race_car_fx_helpers

// ---- collision effects ----

CRTTIGameScript<CarCollisionFXHelper> CarCollisionFXHelper::s_RTTI("CarCollisionFXHelper", CarCollisionFXHelper::kClassId,
                                                                   &NoRTTIFields, &GameObject::s_RTTI);

// A stem of "car_QUAD" gives "car_QUAD_emiter.fx" and "car_QUAD_particle.fx". The spelling of the
// suffix is part of the file name that gets requested.
std::pair<std::string, std::string> CarCollisionFXHelper::FileNames(const std::string& stem) {
  return {stem + "_emiter.fx", stem + "_particle.fx"};
}

void CarCollisionFXHelper::Load(TemplatePair& pair, const std::string& stem) {
  const auto [emitter, particle] = FileNames(stem);
  pair.emitter = engine::FXManager().LoadTemplate(emitter.c_str());
  pair.particle = engine::FXManager().LoadTemplate(particle.c_str());
}

// Zeroing the handles makes a second call do nothing, so Init and Shutdown can both run this on
// pairs that were never loaded.
void CarCollisionFXHelper::Release(TemplatePair& pair) {
  for (int* handle : {&pair.emitter, &pair.particle}) {
    if (*handle != 0) engine::FXManager().ReleaseTemplate(*handle);
    *handle = 0;
  }
}

// Forgets the handles without giving them back, so loaded templates have to go through
// ReleaseTemplates before this is called.
void CarCollisionFXHelper::Reset() {
  m_EffectATimer = m_EffectBTimer = 0.0f;
  m_EffectAStopped = m_EffectBStopped = true;
  m_EffectAInstance = m_EffectBInstance = -1;
  m_EffectASetting = m_EffectBSetting = 2.0f;
  m_CarTemplates = m_GenericTemplates = TemplatePair();
  m_MaterialTemplates.fill(TemplatePair());
  m_TerrainTemplates.fill(TemplatePair());
}

// Earlier templates are released first, so a second call with another prefix does not lose their
// handles. With the prefix "x_", material 11 loads the stem "x_surface_Wood".
void CarCollisionFXHelper::Init(const std::string& prefix) {
  ReleaseTemplates();
  for (int m = 0; m < kMaterialCount; ++m) Load(m_MaterialTemplates[m], prefix + "surface_" + kMaterialNames[m]);
  for (int t = 0; t < kTerrainCount; ++t) Load(m_TerrainTemplates[t], prefix + "tsurface_" + kTerrainNames[t]);
  Load(m_GenericTemplates, prefix + "tsurface_Gen");
  Load(m_CarTemplates, prefix + "car_QUAD");
}

void CarCollisionFXHelper::ReleaseTemplates() {
  for (TemplatePair& pair : m_TerrainTemplates) Release(pair);
  Release(m_GenericTemplates);
  for (TemplatePair& pair : m_MaterialTemplates) Release(pair);
  Release(m_CarTemplates);
}

// Both -1, the value after Reset, and 0, the value after a stop, mean that no instance is running.
// Emission is turned off before the handle is given back.
void CarCollisionFXHelper::StopInstance(int& instance) {
  if (instance <= 0) return;
  engine::FXManager().SetAttachedEmitting(instance, false);
  engine::FXManager().ReleaseAttached(instance);
  instance = 0;
}

void CarCollisionFXHelper::PlaySurfaceEffect(int material, const vec3& position, float value, float scale) {
  if (material < 0 || material >= kMaterialCount) return;
  ++m_ImpactEffectsPlayed;
  PlayAt(m_MaterialTemplates[static_cast<size_t>(material)], position, value, scale);
}

void CarCollisionFXHelper::PlayDustEffect(int terrain, const vec3& position, float value, float scale) {
  if (terrain < 0 || terrain >= kTerrainCount) return;
  const TemplatePair& own = m_TerrainTemplates[static_cast<size_t>(terrain)];
  ++m_DustEffectsPlayed;
  // The choice looks at the emitter handle alone: a surface whose emitter template did not load
  // uses the whole generic pair, never a mix of the two. The counter above has gone up even if
  // PlayAt then fails to create an effect.
  PlayAt(own.emitter != 0 ? own : m_GenericTemplates, position, value, scale);
}

// The effect is placed, given its parameter and scaled before emission is switched on, so nothing
// is emitted with unset values.
void CarCollisionFXHelper::PlayAt(const TemplatePair& pair, const vec3& position, float value, float scale) {
  IFXManager& fx = engine::FXManager();
  const int handle = fx.CreateAttached(GetID(), pair.emitter, pair.particle);
  if (handle <= 0) return;
  fx.PlaceAttached(handle, position, vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
  fx.SetAttachedParameter(handle, value);
  fx.SetAttachedScale(handle, vec3(scale, scale, scale));
  fx.SetAttachedEmitting(handle, true);
}

void CarCollisionFXHelper::StopEffectA() { StopInstance(m_EffectAInstance); }
void CarCollisionFXHelper::StopEffectB() { StopInstance(m_EffectBInstance); }

// Running instances are stopped before the templates are released.
void CarCollisionFXHelper::Shutdown() {
  StopEffectB();
  StopEffectA();
  ReleaseTemplates();
}

void CarCollisionFXHelper::Update() {
  const float dt = m_Car ? m_Car->GetTimeDelta() : 0.0f;
  // The stopped flag is tested first, so the timer only counts while the effect runs. With 0.05
  // left and frames of 0.03, it reads 0.02 and then -0.01, and the second frame stops the effect.
  // Without a car the frame time is 0 and the timer stands still.
  if (!m_EffectAStopped && (m_EffectATimer -= dt) < 0.0f) {
    m_EffectAStopped = true;
    StopEffectA();
  }
  if (!m_EffectBStopped && (m_EffectBTimer -= dt) < 0.0f) {
    m_EffectBStopped = true;
    StopEffectB();
  }
}

// ---- landing sequences ----

void LandingFX::LoadTranslation() {
  sequenceNames.clear();
  ScriptRef root = LoadScript((carKind + "_landing_seq_translation.scr").c_str());
  for (ScriptRef line = root; line; line = line.Next()) {
    const int index = line.GetInt(0);
    // Surface codes only: a line for a surface no map can hold is dropped.
    if (index < 0 || index >= 256) continue;
    // The list grows to the highest code seen, and codes in between get empty names. If the first
    // line has code 5, the list gets six entries, of which only the last is named.
    if (static_cast<size_t>(index) >= sequenceNames.size()) sequenceNames.resize(static_cast<size_t>(index) + 1);
    sequenceNames[static_cast<size_t>(index)] = line.GetString(1).c_str();
  }
  root.Release();
}

// The four lists keep the same length and share the surface code as index; Update and Trigger rely
// on that. A surface without a name keeps template 0 and never starts a sequence.
void LandingFX::LoadSequences() {
  const size_t n = sequenceNames.size();
  templates.assign(n, 0);
  instances.assign(n, 0);
  timers.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    if (!sequenceNames[i].empty()) templates[i] = engine::FXManager().LoadTemplate(sequenceNames[i].c_str());
  }
}

void LandingFX::Release() {
  if (!car) return;
  IFXManager& fx = engine::FXManager();
  // Instances go before the templates they were created from. Clearing the lists afterwards makes
  // a repeated call harmless and lets Trigger reject every surface until the sequences are loaded
  // again.
  for (int instance : instances) {
    if (instance != 0) fx.ReleaseAttached(instance);
  }
  for (int handle : templates) {
    if (handle != 0) fx.ReleaseTemplate(handle);
  }
  sequenceNames.clear();
  templates.clear();
  instances.clear();
  timers.clear();
}

void LandingFX::Update() {
  const float dt = car ? car->GetTimeDelta() : 0.0f;
  for (size_t i = 0; i < timers.size(); ++i) {
    timers[i] -= dt;
    // A timer goes on falling below zero after its sequence is gone; the handle test keeps the
    // release from happening twice.
    if (timers[i] < 0.0f && instances[i] != 0) {
      engine::FXManager().ReleaseAttached(instances[i]);
      instances[i] = 0;
    }
  }
}

// Starts the landing sequence of a surface, or prolongs it if it still exists. A second landing 1
// second after the first reuses the instance and sets its timer back to 3, so it ends 4 seconds
// after the first landing.
void LandingFX::Trigger(int surface, int material) {
  if (!car || surface < 0 || static_cast<size_t>(surface) >= instances.size()) return;
  if (material != race_car_fx_helpers::kMaterialGround) return;
  // No landing effect in the first 3 seconds after a respawn, nor while the car's gate value is
  // below 1.
  if (!(car->GetTime() > car->m_RespawnTime + 3.0) || car->m_LandingEffectGate < 1.0f) return;
  IFXManager& fx = engine::FXManager();
  int& instance = instances[static_cast<size_t>(surface)];
  if (instance == 0 && templates[static_cast<size_t>(surface)] != 0) {
    instance = fx.CreateSequence(templates[static_cast<size_t>(surface)], car->GetID(), nullptr);
  }
  if (instance == 0) return;
  timers[static_cast<size_t>(surface)] = race_car_fx_helpers::kLandingSequenceLife;
  fx.EnableAttached(instance, true);
  fx.SetAttachedEmitting(instance, true);
}

void LandingFX::CollectResources(std::vector<std::string>& list) const {
  for (const std::string& name : sequenceNames) {
    if (!name.empty()) list.push_back(name);
  }
}

// ---- the invisible helpers ----

void SetUpInvisibleHelper(ModelObject* helper) {
  // The save mark is added only to helpers that belong to a movie and do not have it yet.
  if (!helper->HasMarks(SaveMarks::kSaveable) && helper->IsObjectOnSomeMovie()) helper->SetMarks(SaveMarks::kSaveable);
  helper->ChangePhysicsType(0);
  helper->SetFlag(0x40);
  helper->ActivateOnModule();
  // Both helpers follow something every frame until they are done.
  helper->RegisterFrameHandler(1);
  // Rendering is off before the box mesh is loaded, so the helper has a mesh but the box itself is
  // not drawn.
  helper->EnableRendering(false);
  helper->SetMeshName("bbox.MSH");
  helper->LoadMesh();
  helper->ChangePhysicsType(0);
  helper->ClearFlag(0x21);
}

CRTTIGameScript<CarInAirFXHelper> CarInAirFXHelper::s_RTTI("CarInAirFXHelper", CarInAirFXHelper::kClassId,
                                                           &CarInAirFXHelper::RegisterFields, &ModelObject::s_RTTI);

void CarInAirFXHelper::OnCreate() { SetUpInvisibleHelper(this); }

// The attached effects are released while the object still exists, before the base class tears it
// down.
void CarInAirFXHelper::OnDestroy() {
  for (const auto& [instance, angle] : m_Instances) {
    if (instance != 0) engine::FXManager().ReleaseAttached(instance);
  }
  m_Instances.clear();
  ModelObject::OnDestroy();
}

// Angles are in degrees, measured from the top of the view: 0 gives (0, 150) and 90 gives (-200,
// 0), both times s. As x is applied along the camera's left vector, 90 lies on the right. The
// ellipse widens with the field of view.
vec3 CarInAirFXHelper::GetEllipseOffset(float angle) {
  const IBaseCamera* camera = race_car_fx_helpers::RaceCameraView();
  const float s = 1.0f + 0.7f * LinearStep(77.0f, 110.0f, camera ? camera->GetFOV() : 0.0f);
  const float radians = angle * 0.017453292f;
  return vec3(-200.0f * s * std::sin(radians), 150.0f * s * std::cos(radians), 0.0f);
}

bool CarInAirFXHelper::ReferencePoint(vec3& point) const {
  const IBaseCamera* camera = race_car_fx_helpers::RaceCameraView();
  if (!camera) return false;
  point = camera->GetPosition() - camera->GetForwardVector() * m_Distance;
  return true;
}

// Uses the camera without a test, so callers must first have had true from ReferencePoint.
void CarInAirFXHelper::PlaceAt(const vec3& centre, float angle) {
  const IBaseCamera* camera = race_car_fx_helpers::RaceCameraView();
  const vec3 offset = GetEllipseOffset(angle);
  SetWorldPosition(centre + camera->GetUpVector() * offset.y + camera->GetLeftVector() * offset.x);
}

void CarInAirFXHelper::SpawnRing(RaceCar* car, int emitterTemplate, int particleTemplate, int count) {
  using namespace race_car_fx_helpers;
  m_Car = car;
  m_Finished = false;
  vec3 centre;
  if (!car || !ReferencePoint(centre)) return;
  SetWorldPosition(centre);
  // The size shrinks with the in-air timer inside a narrow range: up to 0.6 it is 10, at 0.7 it is
  // 9.5, from 0.8 on it is 9.
  const float size = std::clamp(13.0f - 5.0f * car->GetInAirEffectTimer(), 9.0f, 10.0f);
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < count; ++i) {
    uint32_t k = 0, r = 0;
    DrawSideAndFraction(2, k, r);
    const float f = static_cast<float>(r) / kTwoTo24;
    // Side 0 lands in 30 to 60 degrees and side 1 in 300 to 330, while sides 2 and 3 use the full
    // circle. Side 1 with fraction 0.5 gives 315.
    const float angle = k == 0 ? 30.0f + f * 30.0f : k == 1 ? 300.0f + f * 30.0f : f * 360.0f;
    PlaceAt(centre, angle);
    // The angle is written to the template, which the instances share, so it has to be set anew
    // before each one is created.
    fx.SetTemplateValue(particleTemplate, "angle", angle);
    const int instance = fx.CreateAttached(GetID(), emitterTemplate, particleTemplate);
    fx.SetAttachedSizes(instance, size, size);
    fx.SetAttachedEmitting(instance, true);
    m_Instances.emplace_back(instance, angle);
  }
}

void CarInAirFXHelper::SpawnSpeedStreaks(RaceCar* car, int particleTemplate1, int emitterTemplate,
                                         int particleTemplate2) {
  using namespace race_car_fx_helpers;
  m_Car = car;
  m_Finished = false;
  vec3 centre;
  if (!car || !ReferencePoint(centre)) return;
  SetWorldPosition(centre);
  const float speed = car->GetSpeedKmh();
  // Exactly 120 still gives one streak and exactly 60 gives none.
  const int count = speed > 120.0f ? 2 : speed > 60.0f ? 1 : 0;
  const float size = std::clamp(LinearStep(80.0f, 160.0f, speed) * 10.0f, 8.0f, 10.0f);
  IFXManager& fx = engine::FXManager();
  for (int i = 0; i < count; ++i) {
    uint32_t k = 0, r = 0;
    DrawSideAndFraction(1, k, r);
    const float f = static_cast<float>(r) / kTwoTo24;
    // The two ranges leave out 80 to 280 degrees, so streaks appear in the upper part of the view
    // and not below. Side 1 with fraction 0.5 gives 320.
    const float angle = k == 0 ? f * 80.0f : 280.0f + f * 80.0f;
    const int particle = i == 0 ? particleTemplate1 : particleTemplate2;
    PlaceAt(centre, angle);
    fx.SetTemplateValue(particle, "angle", angle);
    const int instance = fx.CreateAttached(GetID(), emitterTemplate, particle);
    fx.SetAttachedSizes(instance, size, size);
    fx.SetAttachedEmitting(instance, true);
    fx.SetTemplateValue(particle, "intensity", LinearStep(60.0f, 150.0f, speed) * 0.4f);
    m_Instances.emplace_back(instance, angle);
  }
}

void CarInAirFXHelper::OnPostUpdate() {
  ModelObject::OnPostUpdate();
  if (m_Finished) return;
  const IBaseCamera* camera = race_car_fx_helpers::RaceCameraView();
  const auto* rider = m_Car ? dynamic_cast<const RaceCarDriver*>(m_Car->GetDriver()) : nullptr;
  vec3 centre;
  // ReferencePoint comes last, so centre is filled only when everything else holds; the code below
  // reads it only in that case.
  bool follow = m_Car && camera && rider && rider->m_AirborneEffect && m_Car->GetVelocity().Length() >= 1000.0f &&
                ReferencePoint(centre);
  if (follow) {
    const vec3 from = GetWorldPosition();
    const vec3 line = camera->GetPosition() - from;
    const float lengthSq = Dot(line, line);
    // The ellipse centre must still lie on the camera's side of the helper. With the camera 300
    // ahead, a centre 100 ahead gives 0.33 and following goes on; one 50 behind gives a negative
    // value and ends it. The length test keeps the division away from zero.
    follow = lengthSq >= 1e-10f && Dot(centre - from, line) / lengthSq > 0.0f;
  }
  if (!follow) {
    // Following ends here, but the effect handles are kept until OnDestroy releases them.
    m_Finished = true;
    UnregisterFrameHandler();
    return;
  }
  for (const auto& [instance, angle] : m_Instances) PlaceAt(centre, angle);
}

// ---- flying litter ----

CRTTIGameScript<FlyingLitterHelper> FlyingLitterHelper::s_RTTI("FlyingLitterHelper", FlyingLitterHelper::kClassId,
                                                               &FlyingLitterHelper::RegisterFields,
                                                               &ModelObject::s_RTTI);

void FlyingLitterHelper::OnCreate() { SetUpInvisibleHelper(this); }

// Runs at the end of the flight and again from OnDestroy; the zeroed handle turns the second run
// into a no-op.
void FlyingLitterHelper::Finish() {
  if (m_Instance != 0) {
    engine::FXManager().SetAttachedEmitting(m_Instance, false);
    engine::FXManager().ReleaseAttached(m_Instance);
  }
  m_Instance = 0;
}

void FlyingLitterHelper::OnDestroy() {
  Finish();
  ModelObject::OnDestroy();
}

vec3 FlyingLitterHelper::SpunPoint() const {
  // The radius turned by the spin angle in the plane the camera looks at.
  const IBaseCamera* camera = race_car_fx_helpers::RaceCameraView();
  const vec3 right = camera ? camera->GetLeftVector() * -1.0f : vec3(1.0f, 0.0f, 0.0f);
  const vec3 up = camera ? camera->GetUpVector() : vec3(0.0f, 1.0f, 0.0f);
  const float radians = m_SpinAngle * 0.017453292f;
  // Spin angle 0 puts the point m_Radius to the right, 90 puts it m_Radius up.
  return (right * std::cos(radians) + up * std::sin(radians)) * m_Radius;
}

void FlyingLitterHelper::OnPostUpdate() {
  ModelObject::OnPostUpdate();
  if (m_Instance == 0) return;
  const float dt = GetTimeDelta();
  // Drag as a factor per frame: drag 2 with a frame of 0.05 keeps 0.9 of the speed. The lower
  // limit of 0.1 keeps a very long frame from reversing the motion.
  const float u = std::clamp(1.0f - dt * m_Drag, 0.1f, 1.0f);
  if (m_State == 0) {
    m_Displacement += m_Velocity * dt;
    m_SpinAngle += m_SpinRate * dt;
    const float h = std::sqrt(m_Velocity.x * m_Velocity.x + m_Velocity.z * m_Velocity.z);
    // Horizontal speed gives lift against the fall. At 490.5 the two cancel out, at 735.75 and
    // above the litter is pushed up by 367.875, and at rest it falls with the full 735.75.
    m_Velocity.y += dt * (1.5f * std::min(h, 735.75f) - 735.75f);
    m_Velocity = m_Velocity * u;
    m_SpinRate *= u;
    SetWorldPosition(SpunPoint() + m_Displacement);
    // Once the sideways speed, taken before this frame's drag, is below 100, the swaying fall
    // begins with its clock at zero.
    if (h < 100.0f) m_State = 1, m_FallingTime = 0.0f;
  } else if (m_State == 1) {
    m_FallingTime += dt;
    m_Displacement += m_Velocity * dt;
    m_SpinAngle += m_SpinRate * dt;
    m_Velocity.y -= 490.5f * dt;
    m_Velocity = m_Velocity * u;
    // The sway fades in over the first half second, so the change of state causes no jump. A
    // frequency of 180 gives a sine of about 1 after 0.5 seconds, which is the full amplitude.
    const float sway = std::sin(m_FallingTime * m_SwayFrequency * 0.0174444f) * std::min(2.0f * m_FallingTime, 1.0f) *
                       m_SwayAmplitude;
    // The sway is added to the position only, not to m_Displacement, so it does not build up from
    // frame to frame.
    SetWorldPosition(SpunPoint() + m_Displacement + GetWorldMatrix().GetRow(0) * sway);
  } else {
    // Values other than 0 and 1 end the effect; this method itself sets no state beyond 1.
    Finish();
  }
}
