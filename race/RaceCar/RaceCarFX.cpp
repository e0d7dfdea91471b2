// What the race car shows on top of the driving: its effects, skins and the
// ghost look, and the order of its per-frame work. Pieces that other areas
// of the game own (rider, part meshes, race camera) are optional: a car
// without them simply shows less.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "foundation/qrv_vector.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"
#include "race/AI/TarskVehicleController.h"
#include "race/Cameras/CarCameraOffRoad.h"
#include "race/Game/KelvoForceFeedbackManager.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/Effects/FXCarNick.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "race/Vehicle/Wheel.h"

namespace race_car_fx {

// Shared by every race car of the process.
struct Shared {
  // Zero means not loaded yet. The first car to run InitFXDefs loads the sequence and the others
  // use the same handle.
  int explosionSequence = 0;
  int initCount = 0;
  bool wheelTrailsOn = true;
  // The clock time of the last sort of all racers; a negative value asks for one at the next call.
  double nearestMarkTime = -1.0;
  // How long the local player has lain crashed, summed over the session.
  float crashTime = 0.0f;
};

Shared& State() {
  static Shared state;
  return state;
}

constexpr float kNearestMarkPeriod = 0.1f;
// The steady pad buzz of a boost on the ground.
constexpr float kNitroRumble = 0.2f;
constexpr int kSmokingRacers = 4;
constexpr float kGhostNear = 100.0f;
constexpr float kGhostRange = 300.0f;
constexpr float kGrassPushDistance = 300.0f;
constexpr float kGrassPushRadius = 2000.0f;

const char* const kLevelDebris[5] = {"", "am_debris_forest", "am_debris_mediterrenian", "am_derbis_dust_particle",
                                     "am_debris_mountains_flakes"};
const char* const kWheelTrailElements[4] = {"bwheelfl", "bwheelfr", "bwheelrl", "bwheelrr"};
// The tread's reach to either side of each wheel element, in model units:
// the meshes' own extents include the hub and would lay too wide a track.
const float kWheelTrailExtents[4][2] = {{-15.93f, 7.86f}, {-7.85f, 15.93f}, {-12.62f, 12.05f}, {-12.45f, 12.22f}};

// Takes the first view that has a camera. With several views the distances and smoke are thus
// measured from that one alone.
IBaseCamera* ViewCamera(const ILevel* level) {
  if (!level) return nullptr;
  for (int view = 0; view < level->GetViewCount(); ++view) {
    if (IBaseCamera* camera = level->GetViewCamera(view)) return camera;
  }
  return nullptr;
}

std::string Lower(const char* text) {
  std::string out = text ? text : "";
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives mesh attributes 0 to 3 the same colour. A null model is accepted, so callers can hand in
// the result of a dynamic_cast unchecked.
void PaintModel(IModelObject* model, const vec4& colour) {
  if (!model) return;
  for (int i = 0; i < 4; ++i) model->SetMeshAttribute(i, colour);
}

}  // namespace race_car_fx

void RaceCar::ResetSharedFXStateForTests() { race_car_fx::State() = race_car_fx::Shared(); }

// The stamp then fails the test for zero or more, and the next MarkNearestRacers sorts without
// waiting out its 0.1 s.
void RaceCar::ResetNearestRacerSort() { race_car_fx::State().nearestMarkTime = -1.0; }

// ---- effect definitions ----

void RaceCar::InitFXDefs() {
  CarWithSounds::InitFXDefs();
  race_car_fx::Shared& shared = race_car_fx::State();
  ++shared.initCount;
  IFXManager& fx = Effects();
  if (shared.explosionSequence == 0) shared.explosionSequence = fx.LoadTemplate(kExplosionSequenceFile);
  // The tests for zero let this method run again on the same car without loading a template or
  // making an emitter twice.
  if (m_CrashSequenceFX == 0) m_CrashSequenceFX = fx.LoadTemplate(kCrashSequenceFile);
  // The exhaust emitter's id stands for all six ids: they are looked up together while it is zero.
  if (m_ExhaustEmitterId == 0) {
    m_ExhaustEmitterId = GetEmitterFXDef(m_PipeFireFx.c_str());
    m_ExhaustParticleId = GetParticleFXDef(m_PipeFireFx.c_str());
    m_TrailEmitterId = GetEmitterFXDef("RaceCarTrail");
    m_TrailParticleId = GetParticleFXDef("RaceCarTrail");
    m_SparkEmitterId = GetEmitterFXDef("hitmetal");
    m_SparkParticleId = GetParticleFXDef("hitmetal");
  }
  // The exhaust part's mesh is not ours to reach yet: the body carries the
  // exhaust elements.
  m_ExhaustElements[0] = GetElementID(kExhaustElement1);
  m_ExhaustElements[1] = GetElementID(kExhaustElement2);
  for (int i = 0; i < 2; ++i) {
    // A body without the exhaust element has a negative index and gets no emitter there. The
    // emitters start switched off.
    if (m_ExhaustEmitters[i] != 0 || m_ExhaustElements[i] < 0) continue;
    m_ExhaustEmitters[i] = fx.CreateAttachedOnElement(GetID(), m_ExhaustElements[i], m_ExhaustEmitterId,
                                                      m_ExhaustParticleId);
    fx.EnableAttached(m_ExhaustEmitters[i], false);
  }
  if (m_TrailEmitter == 0) {
    m_TrailEmitter = fx.CreateAttached(GetID(), m_TrailEmitterId, m_TrailParticleId);
    fx.EnableAttached(m_TrailEmitter, false);
  }
  if (m_AirEmitterDef == 0) m_AirEmitterDef = fx.LoadTemplate("air_emiter.fx");
  if (m_AirParticleDef == 0) m_AirParticleDef = fx.LoadTemplate("air_particle.fx");
  // Both members hold the same handle, so releasing one would end the other. AddAirHelperVariant
  // passes both on.
  m_AirParticleDefCopy = m_AirParticleDef;
  // Our levels name no environment yet: index 0, no ambient debris.
  const int environment = 0;
  const char* debris = race_car_fx::kLevelDebris[environment];
  if (*debris && m_LevelEmitterId == 0) {
    m_LevelEmitterId = GetEmitterFXDef(debris);
    m_LevelParticleId = GetParticleFXDef(debris);
  }
  SetAmbientDebrisActive(true);
}

qrv::string& RaceCar::GetDisplayName(qrv::string& out) { return out = ToAnsiString(m_DriverDisplayName.c_str()); }

// ---- the frame ----

bool RaceCar::IsBraking() { return m_FreeBoostTime > 0.0f ? false : CarWithSounds::IsBraking(); }

// One grounded wheel is enough. m_JustLanded holds for the single call that sees the change from
// air to ground, so a second call in the same frame would clear it.
bool RaceCar::UpdateGroundContact() {
  const bool before = m_WheelsOnGround;
  m_WheelsOnGround = false;
  for (int i = 0; i < 4; ++i) {
    if (m_apWheels[i] && m_apWheels[i]->IsGrounded()) m_WheelsOnGround = true;
  }
  m_JustLanded = !before && m_WheelsOnGround;
  return m_JustLanded;
}

void RaceCar::OnFrame() {
  CarWithSounds::OnFrame();
  // A car out of play or off the physics keeps its air, ground and brake times as they were.
  if (!IsInPlay() || !SimulatesPhysics()) return;
  const float dt = GetTimeDelta();
  UpdateGroundContact();
  if (!m_WheelsOnGround) {
    m_FrameAirTime += dt;
    // Keeps the length of the last flight readable after landing, when m_FrameAirTime goes back to
    // zero.
    m_FrameLastAirTime = m_FrameAirTime;
    m_FrameGroundTime = 0.0f;
    m_AirTimeRun += dt;
  } else {
    m_FrameAirTime = 0.0f;
    m_FrameGroundTime += dt;
    m_GroundTimeRun += dt;
  }
  // The run totals add up across short changes and clear after more than a second of the opposite.
  // Flights of 0.6 and 0.5 s with 0.4 s of ground between them give an air total of 1.1.
  if (m_FrameAirTime > 1.0f) m_GroundTimeRun = 0.0f;
  if (m_FrameGroundTime > 1.0f) m_AirTimeRun = 0.0f;
  // The held time drains twice as fast as it builds: one second of braking is gone half a second
  // after release.
  m_BrakeHeldTime = IsBraking() ? m_BrakeHeldTime + dt : std::max(0.0f, m_BrakeHeldTime - 2.0f * dt);
  if (m_ForcedSteerTime > 0.0f) m_ForcedSteerTime -= dt;
  UpdateGrassPush();
}

void RaceCar::UpdateGrassPush() {
  ILevel* level = GetLevel();
  if (!level || !IsLocalPlayerCar()) return;
  const vec3 position = GetWorldPosition();
  const vec3 last(m_GrassPushPoint.x, m_GrassPushPoint.y, m_GrassPushPoint.z);
  // The grass is pushed again once the car has gone more than 300 units from the last push. With a
  // radius of 2000, carried in the fourth component, successive pushes overlap widely.
  if ((position - last).Length() <= race_car_fx::kGrassPushDistance) return;
  m_GrassPushPoint = vec4(position.x, position.y, position.z, race_car_fx::kGrassPushRadius);
  level->PushGrass(0, m_GrassPushPoint);
}

void RaceCar::OnPostUpdate() {
  const float dt = GetTimeDelta();
  // With no camera the distance and the in-view flag keep their last values.
  if (IBaseCamera* camera = race_car_fx::ViewCamera(GetLevel())) {
    m_CameraDistance = (GetWorldPosition() - camera->GetPosition()).Length();
    if (m_TestboxElement >= 0) {
      m_InCameraView = camera->IsInFrustum(GetElementWorldMatrix(m_TestboxElement).GetRow(3), GetMeshHalfExtent());
    }
  }
  // Every racer asks these every frame: the casts are remembered per object.
  if (auto* label = race_casts::LiveCast<FXPlayer>(m_CarNick)) label->Update(false);
  // The controller measures its racer every frame, in play or not; it is
  // asked only while the level still holds it.
  if (GetController()) {
    if (auto* controller = race_casts::LiveCast<TarskVehicleController>(m_VehicleController)) {
      controller->UpdateControls();
    }
  }
  // Out of play just the base class's work is done. Everything below, the crash frame and the
  // sensors included, waits until the car is back.
  if (!IsInPlay()) {
    CarWithFX::OnPostUpdate();
    return;
  }
  if (m_NitroEngaged && !m_bAirborne) m_GroundBoostTimer = 1.0f;
  GameModeKelvo* mode = GetRaceMode();
  // A developer's hands-off run: the player's quad rides on full throttle.
  if (g_DeveloperOptions.MarchForward && IsLocalPlayerCar() && mode && mode->IsRacing()) OnInputAction(0, 1.0f);
  MarkNearestRacers();
  if (!m_IsGhostCar) {
    m_LandingFX.Update();
    if (!IsReplayPlayingBack()) m_WheelSmoke.UpdateWheelEffects(GetSpeedKmh(), false);
  }
  if (m_RiderReseatTimer > 0.0f) m_RiderReseatTimer = std::max(0.0f, m_RiderReseatTimer - dt);
  CarWithFX::OnPostUpdate();
  if (!m_IsGhostCar) UpdateSurfaceSounds(true);
  UpdateAmbientDebris();
  const bool viewed = mode && mode->IsViewedRacer(this);
  // The power-play marker follows the zone on the player's screen.
  if (IsLocalPlayerCar() && mode) {
    if (HUDManagerKelvo* hud = mode->GetHUDManager()) {
      if (HUDKelvoPowerPlay* marker = hud->GetPowerPlay()) marker->UpdatePosition();
    }
  }
  if (m_ReplayBoostEffects != BoostEffects::kPaused) {
    // This comes before the screen fade because it advances m_NitroEffectTime, which the fade
    // reads.
    UpdateNitroCamera(dt);
    if (viewed) {
      // For the first 0.2 s of a boost the fade rises at 5 a second, enough to go from 0 to 1.
      // Then it falls even if the boost goes on, at 1.1 a second when full and slower as it dims;
      // the added 0.1 lets it reach zero.
      if (AreBoostEffectsOn() && m_NitroEffectTime * 5.0f < 1.0f) {
        m_NitroScreenFade = std::min(1.0f, m_NitroScreenFade + 5.0f * dt);
      } else {
        m_NitroScreenFade = std::max(0.0f, m_NitroScreenFade - dt * (m_NitroScreenFade + 0.1f));
      }
    }
  }
  if (m_IsGhostCar) EnsureGhostSkin();
  UpdateCrashFrame(dt);
  UpdateJumpSounds();
  UpdateDeathFade(dt);
  ++m_FrameCounter;
  // The sensors measure the path from the previous position to this one, so
  // they run before it moves on.
  RunPendingSensors();
  m_PreviousPosition = GetWorldPosition();
  // The ghost's colour depends on its distance from the viewed racer, so it is painted anew each
  // frame.
  if (IsGhostApplied()) ApplyGhostColour();
}

// ---- nitro camera and crash fade ----

bool RaceCar::AreBoostEffectsOn() {
  // Live effects follow the nitro itself. In a replay kRun switches them on without it, and any
  // other state leaves them off.
  return m_ReplayBoostEffects == BoostEffects::kLive ? IsNitroActive() : m_ReplayBoostEffects == BoostEffects::kRun;
}

void RaceCar::UpdateNitroCamera(float dt) {
  auto* camera = race_casts::LiveCast<CarCameraOffRoad>(g_CurrentBaseCamera());
  auto* feedback = race_casts::LiveCast<KelvoForceFeedbackManager>(GetForceFeedbackManager());
  if (!AreBoostEffectsOn() || !camera || camera->GetTarget() != this) {
    // A time other than zero marks a boost this car was showing. The stop is therefore sent once,
    // and a car that shows none does not silence the pad or the camera kick of another.
    if (m_NitroEffectTime != 0.0f) {
      if (feedback) feedback->SetPadVibration(0.0f, 0.0f);
      if (camera) camera->m_NitroKick.enabled = false;
    }
    m_NitroEffectTime = 0.0f;
    return;
  }
  m_NitroEffectTime += dt;
  const bool rumble = feedback && feedback->IsVibrationAllowed();
  const float blend = camera->m_FovBoost;
  // A negative blend leaves the kick and the pad as they are, though the effect time has already
  // moved on.
  if (blend < 0.0f) return;
  CameraNitroKick& kick = camera->m_NitroKick;
  const float amplitudeRate = camera->m_NitroKickAmplitude, frequencyRate = camera->m_NitroKickFrequency;
  if (IsAirborne()) {
    // In the air the kick dies away and the pad buzz fades with it.
    m_NitroKickTime = std::max(0.0f, m_NitroKickTime - dt);
    kick.amplitude = std::max(0.0f, kick.amplitude - dt * amplitudeRate);
    kick.frequency = std::max(0.0f, kick.frequency - dt * frequencyRate);
    // The remaining time doubles as the pad's strength. It is 0.2 when the car leaves the ground,
    // so the buzz fades to nothing within 0.2 s of flight.
    if (rumble) feedback->SetPadVibration(m_NitroKickTime, m_NitroKickTime);
    return;
  }
  // The boost as a share of its maximum, with zero guarded against the division. A blend of 5 out
  // of 10 with an amplitude setting of 4 gives a kick of 2, plus 20 times the sideways value.
  const float b = camera->m_FovBoostMax != 0.0f ? blend / camera->m_FovBoostMax : 0.0f;
  const float lateral = m_BoostSideValue;
  kick.amplitude = 20.0f * lateral + std::clamp(b * amplitudeRate, 0.0f, amplitudeRate);
  kick.frequency = 45.0f * lateral + std::clamp(b * frequencyRate, 0.0f, frequencyRate);
  kick.enabled = true;
  m_NitroKickTime = race_car_fx::kNitroRumble;
  if (rumble) feedback->SetPadVibration(race_car_fx::kNitroRumble, race_car_fx::kNitroRumble);
}

void RaceCar::UpdateDeathFade(float dt) {
  GameModeKelvo* mode = GetRaceMode();
  if (!mode || !mode->IsPlayerVehicle(this)) return;
  const int state = mode->GetRaceState();
  // Before the start the fade is neither advanced nor cleared.
  if (state == race_mode::kPreparing || state == race_mode::kCountdown) return;
  if (IsDead() && (state == race_mode::kRunning || state == race_mode::kFinishing)) {
    race_car_fx::State().crashTime += dt;
    // The fade passes 1 after 0.2 s and is not clamped here, so a long crash takes it well above
    // that. It drops to zero in one step when the car lives again.
    m_DeathFade += 5.0f * dt;
    // The boost glow must not shine through the crash view.
    if (g_pTools) g_pTools->SetPostProcessFloat("f_nitro", 0.0f);
    return;
  }
  m_DeathFade = 0.0f;
}

// ---- nearest racers ----

void RaceCar::MarkNearestRacers() {
  // Every racer in play calls this, but the stamp is shared: the first caller after 0.1 s sorts
  // for all of them and the others return at once.
  race_car_fx::Shared& shared = race_car_fx::State();
  const double now = GetTime();
  // A stamp ahead of the clock is one a load has turned back: sort now.
  if (shared.nearestMarkTime >= 0.0 && now >= shared.nearestMarkTime &&
      now - shared.nearestMarkTime < race_car_fx::kNearestMarkPeriod) {
    return;
  }
  IBaseCamera* camera = race_car_fx::ViewCamera(GetLevel());
  GameModeKelvo* mode = GetRaceMode();
  // Leaving before the stamp is written lets the next caller try again at once.
  if (!camera || !mode) return;
  shared.nearestMarkTime = now;
  struct Measured {
    RaceCar* car;
    float distance;
  };
  std::vector<Measured> racers;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* car = racer ? race_casts::LiveCast<RaceCar>(racer->GetRacerObject()) : nullptr;
    if (!car) continue;
    // Racers out of play are switched off and left out of the list, so they do not take one of the
    // four places.
    if (!car->IsInPlay()) {
      car->m_NearCamera = false;
      car->m_WheelSmoke.m_SmokeAllowed = false;
      continue;
    }
    racers.push_back({car, (car->GetWorldPosition() - camera->GetPosition()).Length()});
  }
  // Racers at one distance keep their race order, so the four chosen do not
  // flicker between frames.
  std::stable_sort(racers.begin(), racers.end(),
                   [](const Measured& a, const Measured& b) { return a.distance < b.distance; });
  for (size_t i = 0; i < racers.size(); ++i) {
    // With four racers or fewer all of them count as near.
    racers[i].car->m_NearCamera = i < race_car_fx::kSmokingRacers;
    racers[i].car->m_WheelSmoke.m_SmokeAllowed = racers[i].car->m_NearCamera;
  }
}

// ---- skins ----

vec4 RaceCar::GetGhostColour() {
  GameModeKelvo* mode = GetRaceMode();
  IRaceModeRacer* focus = mode ? mode->GetViewedRacer() : nullptr;
  IControlObject* body = focus ? focus->GetRacerBody() : nullptr;
  // With no viewed body to measure from, or when this car is the viewed one, the ghost is drawn in
  // full.
  if (!body || focus == static_cast<IRaceModeRacer*>(this)) return vec4(1.0f, 1.0f, 1.0f, 1.0f);
  const float d = (GetWorldPosition() - body->GetWorldPosition()).Length();
  float a = 1.0f;
  // A ghost fades out as it nears the viewed racer: nothing up to 100 units, half at 250 and full
  // from 400. All four channels get the same factor, not the alpha alone.
  if (d < race_car_fx::kGhostNear) {
    a = 0.0f;
  } else if (d < race_car_fx::kGhostNear + race_car_fx::kGhostRange) {
    a = (d - race_car_fx::kGhostNear) / race_car_fx::kGhostRange;
  }
  return vec4(a, a, a, a);
}

// The quad forgets its rider when it deletes it; the mesh goes with it.
IModelObject* RaceCar::GetRiderMesh() { return GetDriver() ? m_RiderMesh : nullptr; }

bool RaceCar::ApplySkin(const char* name) {
  // A locked skin reports failure and changes nothing. EnsureGhostSkin and RestoreSkin keep that
  // answer in their flags.
  if (m_SkinLocked) return false;
  const std::string skin = name ? name : "";
  const bool ghost = skin == "ghost";
  for (PartRecord& record : m_Parts) {
    auto* model = dynamic_cast<IModelObject*>(record.part);
    if (!model) continue;
    // Parts without a skin of their own take the default one, except for the ghost skin, which
    // goes on every part that is a model.
    model->SetSkinName(record.ownSkin || ghost ? skin.c_str() : "default");
    model->SetSkin();
    race_car_fx::PaintModel(model, ghost ? GetGhostColour() : record.colour);
  }
  HideBodyElements();
  return true;
}

bool RaceCar::EnsureGhostSkin() {
  // The parts are dressed once, even if that attempt failed, until RestoreSkin clears the flag.
  // The rider is dressed at each call, so one whose mesh arrives later still gets the ghost skin.
  if (!m_GhostSkinTried) {
    m_GhostSkinTried = true;
    m_GhostApplied = ApplySkin("ghost");
  }
  ApplyGhostSkinToRider();
  return m_GhostApplied;
}

bool RaceCar::RestoreSkin() {
  if (!m_GhostApplied) return Actor::RestoreSkin();
  // If the skin cannot be put back the car still counts as ghosted, so a later call can try again.
  if (!ApplySkin(m_SkinName.c_str())) return false;
  m_GhostApplied = false;
  // The ghost skin may be asked for again, as a replay crosses the next
  // ghosted stretch.
  m_GhostSkinTried = false;
  if (auto* rider = dynamic_cast<RaceCarDriver*>(GetDriver())) rider->RestoreSkin();
  return true;
}

int RaceCar::StartExplosionEffect() {
  return Effects().CreateSequence(race_car_fx::State().explosionSequence, GetID(), nullptr);
}

void RaceCar::ReleaseEffect(int handle) {
  // Zero stands for no effect, so a handle that was never filled can be passed.
  if (handle != 0) Effects().ReleaseAttached(handle);
}

void RaceCar::ApplyGhostSkinToRider() {
  IModelObject* rider = GetRiderMesh();
  if (m_SkinLocked || !rider) return;
  rider->SetSkinName("ghost");
  rider->SetSkin();
  race_car_fx::PaintModel(rider, GetGhostColour());
}

void RaceCar::RefreshRiderSkin() {
  IModelObject* rider = GetRiderMesh();
  if (!m_SkinLocked && rider) rider->SetSkin();
}

void RaceCar::ApplyGhostColour() {
  const vec4 colour = GetGhostColour();
  // Just the colour changes here; the skin names set by ApplySkin stay. Parts that are not models
  // come out of the cast as null and are passed over.
  for (PartRecord& record : m_Parts) race_car_fx::PaintModel(dynamic_cast<IModelObject*>(record.part), colour);
  race_car_fx::PaintModel(GetRiderMesh(), colour);
}

// ---- wheel trails ----

void RaceCar::CreateWheelTrails() {
  IFXManager& fx = Effects();
  const int definition = fx.LoadTemplate(kWheelTrailFile);
  // Trails from an earlier call are released first, or their handles would be overwritten and
  // lost.
  DestroyWheelTrails();
  for (int i = 0; i < 4; ++i) {
    m_WheelTrails[i] = fx.CreateSequence(definition, GetID(), nullptr);
    fx.EnableAttached(m_WheelTrails[i], true);
    m_WheelTrailBroken[i] = false;
  }
  auto* slotMesh = dynamic_cast<IModelObject*>(m_PartSlots[kWheelTrailSlot]);
  for (int i = 0; i < 4; ++i) {
    // Without the slot's mesh the elements are set to -1, which makes UpdateWheelTrails return
    // before it lays anything.
    m_WheelTrailElements[i] = slotMesh ? slotMesh->GetElementID(race_car_fx::kWheelTrailElements[i]) : -1;
  }
  // The template is needed just while the four sequences are made, so each call loads it and gives
  // it back.
  fx.ReleaseTemplate(definition);
  UpdateWheelTrails();
}

void RaceCar::DestroyWheelTrails() {
  for (int& trail : m_WheelTrails) {
    if (trail != 0) Effects().ReleaseAttached(trail);
    trail = 0;
  }
}

void RaceCar::UpdateWheelTrails() {
  IFXManager& fx = Effects();
  fx.SetWheelTrailsEnabled(race_car_fx::State().wheelTrailsOn);
  if (!race_car_fx::State().wheelTrailsOn) return;
  if (IsLocalPlayerCar()) fx.SetTrailFocus(GetWorldPosition());
  auto* slotMesh = dynamic_cast<IModelObject*>(m_PartSlots[kWheelTrailSlot]);
  if (!slotMesh || slotMesh->GetElementsNumber() < 3) return;
  for (int element : m_WheelTrailElements) {
    // One missing wheel element stops the trails of all four wheels.
    if (element < 0) return;
  }
  for (int i = 0; i < 4; ++i) {
    const Wheel* wheel = m_apWheels[i];
    const int material = wheel ? wheel->m_iContactMaterial : -1;
    // A track needs a wheel that has been on the ground, with under 0.1 s of air time, and a
    // contact material from 5 to 8. A wrecked car lays none.
    const bool lays = !m_Wrecked && wheel && wheel->IsGrounded() && wheel->m_fAirTime < 0.1f && material >= 5 &&
                      material <= 8;
    // The old flag is read before it is replaced. It is passed on with the new piece, so the first
    // piece after a gap is marked as not joined to the one before it.
    const bool wasBroken = m_WheelTrailBroken[i];
    m_WheelTrailBroken[i] = !lays;
    if (!lays) continue;
    const vec3 point = slotMesh->GetElementWorldMatrix(m_WheelTrailElements[i]).GetRow(3);
    const vec3 moved = point - m_WheelTrailPoints[i];
    vec3 side = GetLeftVector();
    // With less than 0.1 units of movement there is no reliable direction, so the car's left
    // vector stays in use.
    if ((moved).Length() >= 0.1f) {
      const float length = std::sqrt(moved.x * moved.x + moved.z * moved.z);
      // Turns the flat movement by a right angle: a move of (3, 0, 4) gives a side of (-0.8, 0,
      // 0.6). Movement straight up or down has no flat length and keeps the left vector.
      if (length > 0.0f) side = vec3(-moved.z / length, 0.0f, moved.x / length);
    }
    m_WheelTrailPoints[i] = point;
    const float colour[4] = {1.0f, 1.0f, 1.0f, 63.0f / 255.0f};
    // The extents are signed, so both edges are found by adding along the same side vector. The
    // first wheel reaches from about -22.3 to 11.0 around its element after the factor of 1.4.
    const vec3 left = point + side * (1.4f * race_car_fx::kWheelTrailExtents[i][0]);
    const vec3 right = point + side * (1.4f * race_car_fx::kWheelTrailExtents[i][1]);
    // A single infinite or undefined coordinate makes the whole sum so, and one test covers all
    // six. That piece is dropped.
    if (!std::isfinite(left.x + left.y + left.z + right.x + right.y + right.z)) continue;
    fx.AddAttachedStripPiece(m_WheelTrails[i], left + vec3(0.0f, 10.0f, 0.0f), right + vec3(0.0f, 10.0f, 0.0f), colour,
                             wasBroken);
  }
}

void AddWheelTrailResources(qrv::vector<qrv::string>& list) {
  // The names are appended, so whatever the list already holds stays in front of them.
  for (const char* name : {"WheelTrail.fx", "WheelTrail.mat", "wheels_decal.dds", "wheels_decal2.dds"}) {
    list.push_back(qrv::string(name));
  }
}
