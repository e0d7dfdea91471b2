// The race car's ties to the world around it: the camera the player looks
// through, the headlights, the level's ambient debris around the viewed car
// and the cover test against the race's covering objects.

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/object_manager.h"
#include "race/Cameras/CarCamera.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"

namespace race_car_world {
// How long the headlight cones reach along their local y axis, halved.
constexpr float kHeadlightLength = 1500.0f;
constexpr uint32_t kHeadlightFlag = 0x100000;
constexpr float kCoverProbeDepth = 40000.0f;

// The current camera while it shows the first-person view; the race camera
// keeps a view of its own.
CarCamera* FirstPersonCamera() {
  auto* camera = dynamic_cast<CarCamera*>(g_CurrentBaseCamera());
  if (!camera) return nullptr;
  const auto* race = dynamic_cast<const CarCameraOffRoad*>(camera);
  const int view = race ? race->GetRaceView() : camera->GetView();
  return view == CarCameraOffRoad::kFirstPersonView ? camera : nullptr;
}

// Works on the camera in use at the moment and not on the object it is called for, so the call has
// the same effect whichever car receives it.
void SetFppCameraEntry(CRTTIObject* object) {
  (void)object;
  if (auto* camera = dynamic_cast<CarCamera*>(g_CurrentBaseCamera())) camera->SetView(CarCameraOffRoad::kFirstPersonView);
}

// The factor grows with the speed band, so the result jumps at each limit: 79 gives 0.079 and 80
// gives 0.12, while 125 gives 0.25 and 160 gives 0.48.
float DebrisStrength(float kmh) {
  if (kmh < 80.0f) return kmh * 0.001f;
  if (kmh < 125.0f) return kmh * 0.0015f;
  if (kmh < 160.0f) return kmh * 0.002f;
  return kmh * 0.003f;
}
}  // namespace race_car_world

const CRTTIVoidMethod g_RaceCarSetFppCameraMethod(&RaceCar::s_RTTI, "SetFppCamera",
                                                  &race_car_world::SetFppCameraEntry);

IBaseCamera* g_CurrentBaseCamera() {
  // Each racer asks for the camera several times a frame.
  auto* module = race_casts::LiveCast<BrimelModule>(g_BrimelGameState.activeGameModule);
  // Null while no game module is active, which the callers in this file allow for.
  return module ? module->GetMainCamera() : nullptr;
}

IGSObject* RaceCar::GetCamera() { return race_casts::LiveCast<IGSObject>(g_CurrentBaseCamera()); }

bool RaceCar::IsCameraTarget() {
  const auto* camera = race_casts::LiveCast<const CarCamera>(g_CurrentBaseCamera());
  // The car is converted to the base type before comparing, so both sides are pointers to the same
  // kind of object.
  return camera && camera->GetTarget() == static_cast<IGSObject*>(this);
}

// Takes effect in the first-person view alone. Action 26 looks up or down with its sign turned
// round, so 0.5 is passed on as -0.5; action 28 looks sideways unchanged, and other actions are
// ignored.
void RaceCar::SetFppLook(int action, float value) {
  CarCamera* camera = race_car_world::FirstPersonCamera();
  if (!camera) return;
  if (action == 26) camera->SetFppLookVertical(-value);
  if (action == 28) camera->SetFppLookHorizontal(value);
}

// ---- headlights ----

void RaceCar::CreateHeadlights() {
  const int elements[2] = {GetElementID("reflector_left"), GetElementID("reflector_right")};
  // Both elements have to be on the model; a car with just one of them gets no headlights.
  if (elements[0] < 0 || elements[1] < 0) return;
  for (int i = 0; i < 2; ++i) {
    auto* light = dynamic_cast<LightObject*>(CreateOwnedObject(&LightObject::s_RTTI));
    if (!light) continue;
    light->SetLightType(ELightType_Headlight);
    light->SetFlag(race_car_world::kHeadlightFlag);
    light->SetColor(m_ReflectorColour);
    // The light stays dark until it has been given its first place at the element.
    light->SetIntensity(0.0f);
    mtx43 world = GetElementWorldMatrix(elements[i]);
    world.RotateY(180.0f);
    light->SetWorldMatrix(world);
    light->SetIntensity(1.5f);
    light->SetLocalScale(vec3(5000.0f, 2.0f * race_car_world::kHeadlightLength, 10000.0f));
    // Read back after the scale was set, so that the shift and the tilt start from the matrix the
    // light has now and not from the one set earlier.
    world = light->GetWorldMatrix();
    world.TranslateLocal(vec3(0.0f, 300.0f, 0.0f));
    // Tilted down toward the track ahead.
    vec3 across = Cross(world.GetRow(2), world.GetRow(1));
    // The axis is made unit length for the rotation, as the rows it comes from may carry the
    // light's scale. The test avoids dividing by a length near zero.
    if (across.Length() > 1e-6f) across.Normalize();
    world.RotateAxis(across, -30.0f);
    light->SetWorldMatrix(world);
    light->EnableDynLight(true);
    AttachChild(light);
    m_ReflectorLights[i] = light;
  }
}

// ---- ambient debris ----

void RaceCar::SetAmbientDebrisActive(bool on) {
  IFXManager& fx = engine::FXManager();
  // The old emitter goes first whether debris is switched on or off. Switching on twice therefore
  // leaves one emitter, and switching off ends with the id at 0, which stands for none.
  if (m_AmbientDebrisEmitter) fx.ReleaseAttached(m_AmbientDebrisEmitter);
  m_AmbientDebrisEmitter = 0;
  // Only where the level's environment names its debris, and only around
  // the car the player watches.
  if (!on || !m_LevelEmitterId || !m_LevelParticleId || !IsCameraTarget()) return;
  m_AmbientDebrisEmitter = fx.CreateAttached(GetID(), m_LevelEmitterId, m_LevelParticleId);
  if (m_AmbientDebrisEmitter) fx.EnableAttached(m_AmbientDebrisEmitter, true);
}

// Adjusts the emitter that SetAmbientDebrisActive made and does not create one itself. Below 20
// km/h, or when the car is not the camera's target, emission is stopped but the emitter is kept
// for later.
void RaceCar::UpdateAmbientDebris() {
  if (!m_AmbientDebrisEmitter || !IsLocalPlayerCar()) return;
  IFXManager& fx = engine::FXManager();
  const auto off = [&] {
    fx.SetAttachedEmissionRate(m_AmbientDebrisEmitter, 0.0f);
    fx.EnableAttached(m_AmbientDebrisEmitter, false);
  };
  if (IsSteeringInvertible() || !IsCameraTarget()) return off();
  // The factor turns units per second into km/h: a velocity of 1000 units gives 36. A car without
  // physics counts as standing.
  const float kmh = HasPhysicsBind() ? OdePhysicsBind()->GetBodyLinearVelocity(m_hChassisBody).Length() * 0.036f : 0.0f;
  if (kmh < 20.0f) return off();
  // Nitro multiplies the rate by four, so 100 km/h gives 0.15 without it and 0.6 with it.
  const float strength = race_car_world::DebrisStrength(kmh) * (IsNitroActive() ? 4.0f : 1.0f);
  // Enabled on each call, because an earlier call may have switched the emitter off.
  fx.EnableAttached(m_AmbientDebrisEmitter, true);
  fx.SetAttachedEmissionRate(m_AmbientDebrisEmitter, strength);
}

// ---- cover test ----

void RaceCar::UpdateCoverTest() {
  // Cleared first, so a missing race mode also means not covered. m_CoverKind is not cleared and
  // has a meaning just while m_Covered is true.
  m_Covered = false;
  const GameModeKelvo* mode = GetRaceMode();
  if (!mode) return;
  const vec3 from = GetWorldPosition();
  // The ray runs straight down from the car, so a covering object is found when it lies beneath
  // the car.
  const vec3 to = from - vec3(0.0f, race_car_world::kCoverProbeDepth, 0.0f);
  for (const GameModeKelvo::CoverObject& cover : mode->GetCoverObjects()) {
    const auto* model = dynamic_cast<const IModelObject*>(engine::ObjectManager().FindObjectByID(cover.id));
    if (!model || !model->RaytestMe(from, to)) continue;
    // The loop goes on after a hit, so when several objects are hit the last one in the list
    // decides the kind.
    m_Covered = true;
    m_CoverKind = cover.kind;
  }
}

void RaceCar::RemovePendingPart(IGSObject* part) {
  if (!part) return;
  const int id = part->GetID();
  // Compares ids and not pointers, and removes every entry with that id, should it be listed
  // twice.
  m_PendingPartIds.erase(std::remove(m_PendingPartIds.begin(), m_PendingPartIds.end(), id), m_PendingPartIds.end());
}
