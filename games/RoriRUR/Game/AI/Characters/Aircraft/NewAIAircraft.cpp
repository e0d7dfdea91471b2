/*
 * Runs an armed aircraft as an AI whose body is placed by code while it flies and handed to the
 * physics when it dies. Timers drive its noise, turret targets, downwash, dust and flight, while
 * the frame update handles tilt and rotors. A full InitAI and Appear both start the timers;
 * Disappear and Die stop them. Random draws made during set-up and burning go through the object's
 * own stream, whose state is saved. Effects, rotors and turret lists must be set up before the
 * timers that use them.
 */
#include "games/RoriRUR/Game/AI/Characters/Aircraft/NewAIAircraft.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerAircraft.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Vehicles/Transport/SpinningObject.h"
#include "games/RoriRUR/Game/Weapons/Aiming/AdvancedAimingController.h"
#include "games/RoriRUR/Game/Weapons/Aiming/WeaponHolder.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponFire.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<NewAIAircraft> NewAIAircraft::s_RTTI("NewAIAircraft", NewAIAircraft::kClassId,
                                                     &NewAIAircraft::RegisterFields, &NewAI::s_RTTI);

// These objects wrap member functions so that timers can call them. The same object is passed to
// start and to cancel a call, so its address is what identifies the timer.
const CRTTIVoidMethod g_AircraftDistributeTargetsMethod(
    &NewAIAircraft::s_RTTI, "DistributeTargetsAmongTurrets",
    &ScriptMethod<NewAIAircraft, &NewAIAircraft::DistributeTargetsAmongTurrets>);
const CRTTIVoidMethod g_AircraftMakeNoisesMethod(&NewAIAircraft::s_RTTI, "MakeNoises",
                                                 &ScriptMethod<NewAIAircraft, &NewAIAircraft::MakeNoises>);
const CRTTIVoidMethod g_AircraftCheckRaiseDustMethod(&NewAIAircraft::s_RTTI, "CheckRaiseDust",
                                                     &ScriptMethod<NewAIAircraft, &NewAIAircraft::CheckRaiseDust>);
const CRTTIVoidMethod g_AircraftRaiseDustMethod(&NewAIAircraft::s_RTTI, "RaiseDust",
                                                &ScriptMethod<NewAIAircraft, &NewAIAircraft::RaiseDust>);
const CRTTIVoidMethod g_AircraftCreateForceGeneratorsMethod(
    &NewAIAircraft::s_RTTI, "CreateForceGenerators",
    &ScriptMethod<NewAIAircraft, &NewAIAircraft::CreateForceGenerators>);
const CRTTIVoidMethod g_AircraftUpdateTurnSpeedMethod(
    &NewAIAircraft::s_RTTI, "UpdateTurnSpeed", &ScriptMethod<NewAIAircraft, &NewAIAircraft::UpdateTurnSpeedMethod>);
const CRTTIVoidMethod g_AircraftHitReactionEndMethod(&NewAIAircraft::s_RTTI, "HitReactionEnd",
                                                     &ScriptMethod<NewAIAircraft, &NewAIAircraft::HitReactionEnd>);
const CRTTIVoidMethod g_AircraftUpdateFlightMethod(&NewAIAircraft::s_RTTI, "UpdateFlight",
                                                   &ScriptMethod<NewAIAircraft, &NewAIAircraft::UpdateFlight>);
// Needed here so UpdateMotion can cancel the base class's pending motion call.
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;

namespace {

// Until the aircraft brain is registered the body keeps the plain one.
constexpr NewAIKindTable kAircraftKind{"AIControllerAircraft"};
constexpr NewAIKindTable kAircraftFallbackKind{"AIController"};
constexpr int kAircraftSpeedKinds = 14;
constexpr const char* kEngineSound = "helicopter_low";
constexpr const char* kWreckPhysicsScript = "AircraftDestroyed.scr";
constexpr const char* kDestroyedSkin = "Destroyed";
constexpr int kWreckPhysicsType = 4;
constexpr float kWreckFuel = 100000.0f;

void SetSkinOf(IModelObject* model, const char* skin) {
  if (!model) return;
  model->SetSkinName(skin);
  model->SetSkin();
}

}  // namespace

void NewAIAircraft::RegisterFields() {
  using A = NewAIAircraft;
  RTTIFields<A> f(s_RTTI);
  f.Value<CRTTIFieldFloat>(&A::fSightRange, "fSightRange",
                           "f:EDIT;e:EDIT|ADVANCED|CM_2_M;c:NewAIAircraft;d:AI sight range in centimeters;");
  f.Value<CRTTIFieldFloat>(&A::fMinRecognitionRange, "fMinRecognitionRange",
                           "f:EDIT;e:EDIT|ADVANCED|CM_2_M;c:NewAIAircraft;d:AI min recognition range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fMaxRecognitionRange, "fMaxRecognitionRange",
                           "f:EDIT;e:EDIT|ADVANCED|CM_2_M;c:NewAIAircraft;d:AI max recognition range [cm];");
  f.Value<CRTTIFieldFloat>(&A::fHalfSightAngle, "fHalfSightAngle",
                           "f:EDIT;e:EDIT|ADVANCED;c:NewAIAircraft;d:Half of AI sight angle in degrees;");
  f.Value<CRTTIFieldFloat>(&A::fHearingRange, "fHearingRange",
                           "f:EDIT;e:EDIT|ADVANCED|CM_2_M;c:NewAIAircraft;d:AI hearing range [cm];");
  // Die gives this to the wreck's body; in flight SetupPhysics leaves the aircraft without one.
  f.Value<CRTTIFieldFloat>(&A::fMass, "fMass", "f:EDIT;e:EDIT|ADVANCED;c:NewAIAircraft;d:Mass;");
  f.Value<CRTTIFieldFloat>(&A::fFightFlyingSpeed, "fFightFlyingSpeed",
                           "f:EDIT;e:EDIT;c:NewAIAircraft;d:Flying speed between FightNodes;");
  f.Value<CRTTIFieldFloat>(&A::fTurnSpeed, "fTurnSpeed", "f:EDIT;e:EDIT;c:NewAIAircraft;d:Turning speed;");
  f.Value<CRTTIFieldFloat>(&A::fTurnAcceleration, "fTurnAcceleration",
                           "f:EDIT;e:EDIT;c:NewAIAircraft;d:Angular acceleration;");
  f.Pointers<qrv::vector<GameObject*>, GameObject>(
      &A::aOnNoEnemiesLeft, GameObject::s_RTTI, "aOnNoEnemiesLeft",
      "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Actions run when AI have no more enemies to fight with;");
  // Set-up may add controllers to this list, which is why Save writes it out instead of relying on
  // the level's own list.
  f.Pointers<qrv::vector<AdvancedAimingController*>, AdvancedAimingController>(
      &A::aAimingControllers, AdvancedAimingController::s_RTTI, "aAimingControllers",
      "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Aiming Controllers for weapons;");
  f.Pointers<qrv::vector<WeaponStationary*>, WeaponStationary>(
      &A::aWeapons, WeaponStationary::s_RTTI, "aWeapons",
      "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Weapons holded by Aircraft;");
  f.Pointers<qrv::vector<WeaponHolder*>, WeaponHolder>(
      &A::aWeaponHolders, WeaponHolder::s_RTTI, "aWeaponHolders",
      "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:WeaponHolders holded by Aircraft;");
  f.Pointers<qrv::vector<ModelObject*>, ModelObject>(&A::aLowSpeedRotorsMeshes, ModelObject::s_RTTI,
                                                     "aLowSpeedRotorsMeshes",
                                                     "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Rotors;");
  f.Pointers<qrv::vector<ModelObject*>, ModelObject>(&A::aHighSpeedRotorsMeshes, ModelObject::s_RTTI,
                                                     "aHighSpeedRotorsMeshes",
                                                     "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Rotors;");
  f.Value<CRTTIFieldBool>(
      &A::bDetachMainRotorOnDie, "bDetachMainRotorOnDie",
      "f:EDIT;e:CHECKBOX|ADVANCED;c:NewAIAircraft;d:Should main rotor be detached and throw in drection of enemy;");
  f.Pointers<qrv::vector<GameObject*>, GameObject>(
      &A::aOnAllTurretsLost, GameObject::s_RTTI, "aOnAllTurretsLost",
      "f:EDIT;e:EXPANDABLE;c:NewAIAircraft;d:Actions preformed when aircraft has lost last turret;");
  // LoadDustEffects and GetResourcesUsed append "_emiter.fx" and "_particle.fx" to this prefix, so
  // the effect files must carry exactly that spelling.
  f.String<qrv::string, &A::sFXGroundDustNamePrefix>("sFXGroundDustNamePrefix", "f:EDIT;e:EDIT;c:NewAIAircraft;");
  f.String<qrv::string, &A::sFXWaterDustNamePrefix>("sFXWaterDustNamePrefix", "f:EDIT;e:EDIT;c:NewAIAircraft;");
  f.Value<CRTTIFieldFloat>(&A::fMaxPitchAngle, "fMaxPitchAngle",
                           "f:EDIT;e:EDIT;c:NewAIAircraft;d:Max rotation around local X axis;");
  f.Value<CRTTIFieldFloat>(&A::fMaxYawAngle, "fMaxYawAngle",
                           "f:EDIT;e:EDIT;c:NewAIAircraft;d:Max rotation around local Z axis;");
}

NewAIAircraft::NewAIAircraft() {
  fDamageThreshold = 500.0f;
  fDefaultAIHealth = 10000.0f;
  // Unless the level gives one, the aircraft starts with its default health.
  fHealth = -1.0f;
  // Its flying speeds bound it, not a walker's.
  m_MaxMoveSpeed = 100000.0f;
  bHitReactionAllowed = true;
  fMinOptimalDistToEnemy = 4000.0f;
  fMaxOptimalDistToEnemy = 8000.0f;
  bCanRunAwayFromDangerousObjects = false;
  bCanSeekEnemy = false;
  bCanEngageFight = false;
  m_PrimaryRightWeapon = nullptr;
  m_TurnThresholdAngle = 30.0f;
  // The wreck falls with its collision: no ragdoll, no corpse that shots pass.
  m_bRagdollOnDeath = false;
  m_bCorpseTraceOff = false;
  // The default table slows types 4 to 6 to half speed or less sideways and backwards. With every
  // factor at 1, flight is equally fast whichever way the nose points.
  for (int kind = 0; kind < kAircraftSpeedKinds; ++kind) m_MoveSpeeds.SetSideAndBackFactors(kind, 1.0f, 1.0f);
}

// The rotors are owned through raw pointers and freed here. The turrets, weapons and holders in
// the other lists are references and are left alone.
NewAIAircraft::~NewAIAircraft() {
  for (Rotor* rotor : m_Rotors) delete rotor;
}

// Null when there is no brain or when the fallback kind gave the body a plain one, so callers have
// to check.
AIControllerAircraft* NewAIAircraft::GetAircraftBrain() const {
  return dynamic_cast<AIControllerAircraft*>(m_AIController.Get());
}

// ---- set-up ----

void NewAIAircraft::OnCreate() {
  // Seeded by the object's stable seed: alike in every run, and the race's
  // riders never feel its draws.
  m_OwnRandom = RandomStream(GetStableSeed());
  m_OwnRandom.Run([this] { NewAI::OnCreate(); });
}

void NewAIAircraft::OnPostCreate() {
  // Runs on the stream seeded in OnCreate, so OnCreate has to come first.
  m_OwnRandom.Run([this] { NewAI::OnPostCreate(); });
}

void NewAIAircraft::OnActivateOnModule() {
  NewAI::OnActivateOnModule();
  RegisterFrameHandler(0x2200000);
}

void NewAIAircraft::InitAIData(bool create) {
  NewAI::ResetAIData(create);
  // The choice is made by asking whether the aircraft brain's class is registered by name, so it
  // is settled afresh each time the data is reset.
  if (m_AIData)
    m_AIData->KindTable =
        engine::rtti::FindClassByName(kAircraftKind.controllerClass) ? &kAircraftKind : &kAircraftFallbackKind;
}

// BehaviorPreset::Load takes ownership: it keeps the object in the aircraft store or deletes it
// when the index is already there. A new object must therefore be returned on every call, never a
// shared one.
BehaviorPreset* NewAIAircraft::CreateBehaviorPreset() { return new AircraftBehaviorPreset(); }

void NewAIAircraft::InitAI(bool full) {
  m_OwnRandom.Run([this, full] { NewAI::InitAI(full); });
  // A partial init redoes the base part alone; turrets, rotors, effects and timers stay as they
  // are.
  if (!full) return;
  SetupPhysics();
  // Releases the definitions held from an earlier full init, whose handles the load below would
  // otherwise overwrite. On the first init the handles are not above 0 and nothing is released.
  UnloadDustEffects();
  LoadDustEffects();
  // Controllers come before InitTurrets, which works on the list they complete, and the timers
  // start last, when everything they touch exists.
  CreateTurretControllers();
  InitTurrets();
  CreateRotors();
  ScheduleUpdates();
}

void NewAIAircraft::SetupPhysics() {
  // In the air the AI places the body itself: no physics body, so nothing
  // it flies over or past is pushed by its solver. Traces still meet it.
  SetTraceCollType(5);
}

void NewAIAircraft::ScheduleUpdates() {
  // InitAI and Appear can both get here while timers are running, so the old ones are cancelled
  // first. This also sets the dust interval to 0, which makes the RaiseDust call below come back
  // after 0.5 seconds.
  StopUpdates();
  CallMethodEvery(&g_AircraftMakeNoisesMethod, m_NoisePeriod, 0.0f);
  CallMethodEvery(&g_AircraftDistributeTargetsMethod, kTargetsPeriod, 0.0f);
  CallMethodEvery(&g_AircraftCreateForceGeneratorsMethod, m_DownwashPeriod, 0.0f);
  CallMethodEvery(&g_AircraftCheckRaiseDustMethod, m_DustCheckPeriod, 0.0f);
  CallMethodEvery(&g_AircraftUpdateFlightMethod, kFlightPeriod, kFlightPeriod);
  RaiseDust();
}

// The turn-speed and hit-reaction timers are left out on purpose of this list's callers: Die
// cancels those two itself, while after Disappear a brain frozen by a hit is still woken by
// HitReactionEnd.
void NewAIAircraft::StopUpdates() {
  for (const CRTTIVoidMethod* method :
       {&g_AircraftMakeNoisesMethod, &g_AircraftDistributeTargetsMethod, &g_AircraftCreateForceGeneratorsMethod,
        &g_AircraftCheckRaiseDustMethod, &g_AircraftRaiseDustMethod, &g_AircraftUpdateFlightMethod})
    DisableCallMethod(method);
  m_DustInterval = 0.0f;
}

void NewAIAircraft::ShowRotorsAndParts(bool show, IGSObject* reference) {
  for (size_t i = 0; i < aAimingControllers.size(); ++i) {
    // A turret that was shot off must not come back when the aircraft reappears.
    if (!IsTurretLost(i)) ShowTurret(i, show);
  }
  for (Rotor* rotor : m_Rotors) show ? rotor->Show(reference) : rotor->Hide(reference);
  for (IControlObject* child : GetChildren()) {
    auto* model = dynamic_cast<ModelObject*>(child);
    // Compares the exact class, so children of classes derived from ModelObject are passed over
    // and keep their own visibility.
    if (!model || model->GetRTTI() != &ModelObject::s_RTTI) continue;
    show ? model->Appear(reference) : model->Disappear(reference);
  }
}

void NewAIAircraft::Appear(IGSObject* reference) {
  NewAI::Appear(reference);
  // A wreck gets the base class's appearance but no turrets, timers or engine sound.
  if (IsDestroyed()) return;
  ShowRotorsAndParts(true, reference);
  InitTurrets();
  ScheduleUpdates();
  // A negative handle means no sound is attached. The test keeps a second Appear from adding
  // another engine loop whose handle would replace the first; Disappear sets it back to -1.
  if (m_EngineSound < 0) m_EngineSound = AttachSound(kEngineSound, false, 1.0f, -1.0f, vec3(), 1.0f, 0);
}

void NewAIAircraft::Disappear(IGSObject* reference) {
  NewAI::Disappear(reference);
  ShowRotorsAndParts(false, reference);
  StopUpdates();
  if (m_EngineSound >= 0) DetachSound(m_EngineSound);
  m_EngineSound = -1;
}

void NewAIAircraft::OnDestroy() {
  // Running effects go before the definitions they were created from.
  StopFXs();
  UnloadDustEffects();
  NewAI::OnDestroy();
}

void NewAIAircraft::UpdateMotion() {
  // The aircraft plays no motion clips: what it was asked counts as done.
  DisableCallMethod(&g_NewAICallUpdateMotionMethod);
  if (m_Frozen || IsDestroyed()) return;
  // With target and applied both equal to the request, no difference is left for a later motion
  // update to work on.
  m_TargetMotion = m_RequestedMotion;
  m_AppliedMotion = m_RequestedMotion;
}

void NewAIAircraft::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  NewAI::GetResourcesUsed(resources);
  auto add = [&resources](const std::string& name) { resources.push_back(qrv::string(name.c_str())); };
  // These names have to match the ones LoadDustEffects builds, or the effects used in flight are
  // not among the listed resources.
  for (const qrv::string* prefix : {&sFXGroundDustNamePrefix, &sFXWaterDustNamePrefix}) {
    add(std::string(prefix->c_str()) + "_emiter.fx");
    add(std::string(prefix->c_str()) + "_particle.fx");
  }
  const std::string skins = ";skins=default,Destroyed";
  if (!m_MeshName.empty()) add(std::string(m_MeshName.c_str()) + skins);
  // The first two rotors are listed with their "Destroyed" skin because Die switches exactly those
  // two to it. With fewer than two rotors none is listed.
  if (m_Rotors.size() < 2) return;
  for (size_t i = 0; i < 2; ++i) {
    const ModelObject* model = m_Rotors[i] ? m_Rotors[i]->GetSlowModel() : nullptr;
    if (model && *model->GetMeshName()) add(std::string(model->GetMeshName()) + skins);
  }
}

// ---- noise, dust and downwash ----

void NewAIAircraft::MakeNoises() { Actor::MakeNoise(10000.0f, 1, nullptr); }

void NewAIAircraft::LoadDustEffects() {
  const std::string ground = sFXGroundDustNamePrefix.c_str(), water = sFXWaterDustNamePrefix.c_str();
  m_GroundDustEmitter = LoadEffectDefOf(this, ground + "_emiter.fx", FXDefEntry::kEmitter);
  m_GroundDustParticles = LoadEffectDefOf(this, ground + "_particle.fx", FXDefEntry::kParticle);
  m_WaterDustEmitter = LoadEffectDefOf(this, water + "_emiter.fx", FXDefEntry::kEmitter);
  m_WaterDustParticles = LoadEffectDefOf(this, water + "_particle.fx", FXDefEntry::kParticle);
}

void NewAIAircraft::UnloadDustEffects() {
  for (int* handle : {&m_GroundDustEmitter, &m_WaterDustEmitter}) {
    // A handle above 0 is one reference held. Setting it to 0 after the release makes a second
    // call do nothing, which InitAI, PostLoad and OnDestroy rely on.
    if (*handle > 0) ReleaseEffectDefOf(*handle, FXDefEntry::kEmitter);
    *handle = 0;
  }
  for (int* handle : {&m_GroundDustParticles, &m_WaterDustParticles}) {
    if (*handle > 0) ReleaseEffectDefOf(*handle, FXDefEntry::kParticle);
    *handle = 0;
  }
}

void NewAIAircraft::StopFXs() {
  for (int* effect : {&m_WaterDustEffect, &m_GroundDustEffect}) {
    // Follows the same rule as the definitions: above 0 is a live effect, and the zero written
    // afterwards lets CheckRaiseDust create a new one when it is next needed.
    if (*effect > 0) engine::FXManager().ReleaseAttached(*effect);
    *effect = 0;
  }
}

void NewAIAircraft::SetDustEnabled(int effect, bool enabled) {
  if (effect > 0) engine::FXManager().EnableAttached(effect, enabled);
}

// Works out how high the aircraft is above ground or water and turns that into dust: which effect
// runs, where it sits and how often RaiseDust restarts it. It also refreshes m_GroundPoint, which
// CreateForceGenerators uses.
void NewAIAircraft::CheckRaiseDust() {
  const vec3 p = GetWorldPosition();
  ILevel* level = GetLevel();
  m_GroundPoint = m_WaterPoint = p;
  m_HeightAboveSurface = p.y;
  m_GroundPoint.y = level && level->HasTerrain() ? level->TerrainHeight(p.x, p.z) : 0.0f;
  // Without a level the water lies at -1 and the ground at 0, so the ground wins the comparison
  // below. At equal heights the water is taken.
  m_WaterPoint.y = level ? level->GetWaterLevel() : -1.0f;
  const vec3& surface = m_WaterPoint.y >= m_GroundPoint.y ? m_WaterPoint : m_GroundPoint;
  if (IsDestroyed() || p.y - surface.y > m_DustMaxHeight) {
    // An interval of 0 stands for no dust, and RaiseDust then falls back to 0.5 seconds.
    m_DustInterval = 0.0f;
    SetDustEnabled(m_GroundDustEffect, false);
    SetDustEnabled(m_WaterDustEffect, false);
    return;
  }
  m_HeightAboveSurface = p.y - surface.y;
  // Runs from 0 at the minimum height to 1 at the maximum, so halfway up gives the midpoint of the
  // two intervals. Below the minimum height the share is negative and the clamp holds the interval
  // at its shortest.
  const float share = (m_HeightAboveSurface - m_DustMinHeight) / (m_DustMaxHeight - m_DustMinHeight);
  const float interval =
      std::clamp(m_DustMinInterval + (m_DustMaxInterval - m_DustMinInterval) * share, m_DustMinInterval,
                 m_DustMaxInterval);
  // Compared before the new value is stored. Coming lower shortens the interval, and RaiseDust is
  // then called at once instead of waiting out the longer delay already set. After an interval of
  // 0 this is false, and the pending call picks up the new value.
  const bool sooner = interval < m_DustInterval;
  m_DustInterval = interval;
  if (sooner) RaiseDust();
  const bool overWater = IsOverWater();
  // A reference, so that the handle created below is stored in the member for the surface in use.
  int& active = overWater ? m_WaterDustEffect : m_GroundDustEffect;
  const int emitter = overWater ? m_WaterDustEmitter : m_GroundDustEmitter;
  const int particles = overWater ? m_WaterDustParticles : m_GroundDustParticles;
  IFXManager& fx = engine::FXManager();
  // The effect is created the first time its surface is met and then kept. If the emitter's
  // definition did not load, no creation is tried.
  if (active <= 0 && emitter > 0) {
    active = fx.CreateAttached(GetID(), emitter, particles);
    if (active > 0) fx.PlaceAttached(active, vec3(), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
  }
  // The other surface's effect is switched off but not released, so crossing a shoreline back and
  // forth reuses both.
  SetDustEnabled(overWater ? m_GroundDustEffect : m_WaterDustEffect, false);
  // Reached with no handle when the definition is absent or the creation failed.
  if (active <= 0) return;
  fx.EnableAttached(active, true);
  // It sits on the surface under the aircraft.
  fx.SetAttachedPosition(active, vec3(0.0f, -m_HeightAboveSurface, 0.0f));
}

void NewAIAircraft::RaiseDust() {
  // This is a one-shot call that sets itself up again. CheckRaiseDust and ScheduleUpdates also
  // call it directly, and without this cancel the pending call would survive and run a second
  // chain alongside the new one.
  DisableCallMethod(&g_AircraftRaiseDustMethod);
  for (int effect : {m_GroundDustEffect, m_WaterDustEffect})
    if (effect > 0) engine::FXManager().ResetAttached(effect);
  CallMethodIn(&g_AircraftRaiseDustMethod, m_DustInterval > 0.0f ? m_DustInterval : 0.5f);
}

// Makes two point forces on each call: one placed by what a ray finds below the aircraft, and one
// at a fixed height above the terrain, whatever the aircraft's own height.
void NewAIAircraft::CreateForceGenerators() {
  ILevel* level = GetLevel();
  if (IsDestroyed() || !level) return;
  const vec3 p = GetWorldPosition();
  m_DownwashPoint = p;
  const float ground = level->HasTerrain() ? level->TerrainHeight(m_GroundPoint.x, m_GroundPoint.z) : 0.0f;
  m_GroundPoint.y = ground;
  m_DownwashPoint.y = 0.0f;
  // Serves as the end of the ray, straight down to height 0, and receives the point that was hit.
  vec3 hit = m_DownwashPoint;
  // With a downwash height of 600, an aircraft at 900 over a hit at 500 is 400 above it, so the
  // force goes to 1100. Over a hit at 200 it is 700 above, and the force stays at the aircraft.
  if (level->Raytrace(0, nullptr, p, hit, 17, nullptr, 0, 0) && p.y - hit.y <= m_DownwashHeight) {
    m_DownwashPoint.y = hit.y + m_DownwashHeight;
  } else {
    m_DownwashPoint = p;
  }
  level->CreatePointForceGenerator(m_DownwashPoint, 1000.0f, 7.0f, 1.0f, 0);
  m_DownwashPoint.y = ground + m_DownwashHeight;
  level->CreatePointForceGenerator(m_DownwashPoint, m_DownwashRange, 5.0f, 1.0f, 0);
}

// ---- hits and death ----

void NewAIAircraft::StartHitReaction(const vec3& point, const vec3& direction) {
  (void)point, (void)direction;
  // The aircraft reacts alike wherever it is struck, so point and direction play no part.
  HitReaction();
}

void NewAIAircraft::HitReaction() {
  if (m_Frozen || IsDestroyed()) return;
  const float now = static_cast<float>(GetTime());
  // Hits that follow within the interval cause no further reaction, so steady fire can't keep the
  // brain frozen. The time of the last reaction is saved, so the pause holds across a load.
  if (!(now - m_LastHitReactionTime > m_HitReactionInterval)) return;
  m_LastHitReactionTime = now;
  AIController* brain = GetBrain();
  if (brain && !brain->IsFrozen()) brain->Freeze();
  DisableCallMethod(&g_AircraftHitReactionEndMethod);
  // The brain stays frozen for 0.1 seconds, until HitReactionEnd wakes it.
  CallMethodIn(&g_AircraftHitReactionEndMethod, 0.1f);
}

void NewAIAircraft::HitReactionEnd() {
  if (AIController* brain = GetBrain()) {
    // The brain is woken before the pain event is requested, so the event goes to one that is
    // running again.
    brain->Unfreeze();
    brain->RequestEvent(AIController::kEventPain, true);
  }
}

void NewAIAircraft::Die() {
  // Makes a second call harmless: the wreck isn't rebuilt, relit or pushed again.
  if (IsDestroyed()) return;
  m_bRagdollOnDeath = false;
  NewAI::Die();
  DestroyTurrets();
  SetRotorsTargetSpeed(0.0f);
  StopUpdates();
  // StopUpdates doesn't cover these two timers, and neither may act on a wreck.
  DisableCallMethod(&g_AircraftUpdateTurnSpeedMethod);
  DisableCallMethod(&g_AircraftHitReactionEndMethod);
  // Clears the motion the flight code kept, before the physics takes over the body.
  m_BodyVelocity = vec3();
  m_BodyTurnSpeed = 0.0f;
  // The wreck is a free body that falls under the physics.
  SetPhysicsType(kWreckPhysicsType, kWreckPhysicsScript, true);
  // The body has to exist before it can be given a mass, so CreateBody comes ahead of SetMass.
  // Without a physics bind these steps are skipped and the rest of the death goes on.
  if (IOdePhysicsBind* bind = OdePhysicsBind()) {
    bind->Enable(true);
    bind->CreateBody();
    bind->SetMass(fMass);
  }
  SetCollType(1);
  SetTraceCollType(5);
  SetSkinOf(this, kDestroyedSkin);
  // The bound covers aircraft with fewer than two rotors, and SetSkinOf accepts a rotor without a
  // slow model.
  for (size_t i = 0; i < m_Rotors.size() && i < 2; ++i)
    if (m_Rotors[i]) SetSkinOf(m_Rotors[i]->GetSlowModel(), kDestroyedSkin);
  // The wreck burns on until long after the race is over.
  InitBurnAmount(kWreckFuel);
  m_OwnRandom.Run([this] { StartBurning(1, 1, -1); });
  // Done last, when the rotor's model already wears its destroyed skin and can fly off with it.
  if (bDetachMainRotorOnDie) DetachMainRotor();
}

void NewAIAircraft::DetachMainRotor() {
  // The main rotor is the first in the list, so the order in which rotors are created matters
  // here.
  Rotor* rotor = m_Rotors.empty() ? nullptr : m_Rotors.front();
  if (!rotor || !rotor->GetSlowModel()) return;
  rotor->DetachSlowModel();
  rotor->BreakOff(this);
  vec3 direction;
  // Without a brain nothing fills in the direction, and the length test below then lets the rotor
  // drop without a throw.
  if (AIController* brain = GetBrain()) brain->GetDirectionToActiveEnemy(direction, true);
  IOdePhysicsBind* body = rotor->GetSlowModel()->OdePhysicsBind();
  // The push goes towards the enemy and is applied at the body's own position, so it moves the
  // rotor without adding spin.
  if (body && direction.Length() > 0.0f)
    body->AddBodyImpulseAtPoint(0, direction * m_RotorThrowImpulse, body->GetBodyPosition(0));
}

void NewAIAircraft::OnPostUpdate() {
  NewAI::OnPostUpdate();
  const float step = GetTimeDelta();
  // With a step of 0 no time has passed and there is nothing to advance. A wreck is left to the
  // physics, which a tilt written here would fight.
  if (step == 0.0f || IsDestroyed()) return;
  UpdateTilt(step);
  UpdateRotors(step);
}

// ---- save and dump ----

void NewAIAircraft::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base class writes into this same chunk first. Load reads everything in this order, so a
  // new value belongs at the end, where DataRemaining can tell whether it is there.
  NewAI::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteVec3(m_PreviousLocalVelocity);
  out->WriteVec3(m_LocalVelocity);
  out->WriteBool(m_AttackRun);
  out->WriteBool(m_TiltLimited);
  for (float value : {m_TiltX, m_TiltZ, m_TargetTiltX, m_TargetTiltZ}) out->WriteFloat(value);
  out->WriteBool(m_FaceTarget);
  // The rotors are the aircraft's own, not the level's: each saves its spin.
  out->WriteInt(static_cast<int32_t>(m_Rotors.size()));
  for (Rotor* rotor : m_Rotors) rotor->Save(&chunk);
  out->WriteFloat(m_CurrentTurnSpeed);
  out->WriteFloat(m_LastHitReactionTime);
  // The unsigned state is stored in a signed field; the cast back in Load restores the same bits.
  out->WriteInt64(static_cast<int64_t>(m_OwnRandom.GetState()));
  // The turret list as set-up completed it (controllers it made included).
  out->WriteInt(static_cast<int32_t>(aAimingControllers.size()));
  // Turrets are written as references because they are objects of their own, unlike the rotors,
  // whose contents are written in full.
  for (AdvancedAimingController* turret : aAimingControllers) SgSaveObjectRef(&chunk, turret);
  // The node attack's two marks, last: an older save without them loads
  // with both off.
  out->WriteBool(m_HoldMode);
  out->WriteBool(m_Orbiting);
}

void NewAIAircraft::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the aircraft as it was, base class included.
  if (chunk.GetID() != kSaveChunkId) return;
  NewAI::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  if (!in || in->DataRemaining() <= 0) return;
  m_PreviousLocalVelocity = in->ReadVec3();
  m_LocalVelocity = in->ReadVec3();
  m_AttackRun = in->ReadBool();
  m_TiltLimited = in->ReadBool();
  for (float* value : {&m_TiltX, &m_TiltZ, &m_TargetTiltX, &m_TargetTiltZ}) *value = in->ReadFloat();
  m_FaceTarget = in->ReadBool();
  const int count = in->ReadInt();
  // A negative count, or one larger than the bytes left, can't be real. Testing it before the
  // delete below means a damaged count costs neither the present rotors nor a huge allocation.
  if (count < 0 || count > in->DataRemaining()) return;
  // The object may already have rotors from its set-up; they are owned here, so they are freed
  // before the saved ones take their place.
  for (Rotor* rotor : m_Rotors) delete rotor;
  m_Rotors.clear();
  for (int i = 0; i < count; ++i) {
    auto* rotor = new Rotor();
    rotor->Load(&chunk);
    m_Rotors.push_back(rotor);
  }
  m_CurrentTurnSpeed = in->ReadFloat();
  m_LastHitReactionTime = in->ReadFloat();
  m_OwnRandom = RandomStream(static_cast<uint64_t>(in->ReadInt64()));
  const int turrets = in->ReadInt();
  if (turrets < 0 || turrets > in->DataRemaining()) return;
  aAimingControllers.clear();
  // A reference that doesn't lead to an aiming controller is dropped, so the list can end up
  // shorter than the saved count.
  for (int i = 0; i < turrets; ++i)
    if (auto* turret = dynamic_cast<AdvancedAimingController*>(SgLoadObjectRef(&chunk)))
      aAimingControllers.push_back(turret);
  m_HoldMode = m_Orbiting = false;
  if (in->DataRemaining() <= 0) return;
  m_HoldMode = in->ReadBool();
  m_Orbiting = in->ReadBool();
}

void NewAIAircraft::PostLoad() {
  NewAI::PostLoad();
  // A wreck skips this, as it keeps the physics Die gave it and not the set-up for flight.
  if (!IsDestroyed()) SetupPhysics();
  // Runs parallel to aAimingControllers by index, so it is sized here, after Load has rebuilt that
  // list.
  m_TurretLost.assign(aAimingControllers.size(), false);
  // Effect and definition handles aren't part of the save. Whatever this object still holds is
  // released, effects first, and the definitions are loaded anew.
  StopFXs();
  UnloadDustEffects();
  LoadDustEffects();
}

void NewAIAircraft::DescribeState(std::string& out) {
  NewAI::DescribeState(out);
  // The cast gives null when there is no waypoint, and an object with an empty name is also
  // printed as "none".
  const auto* waypoint = dynamic_cast<const IGSObject*>(GetCurrentWaypoint());
  const AIController* brain = GetBrain();
  const IGSObject* target = brain ? brain->GetActiveEnemy() : nullptr;
  const float rotorSpeed = m_Rotors.empty() ? 0.0f : m_Rotors.front()->GetSpeed();
  char text[256];
  // snprintf cuts the text at 255 characters, so a very long waypoint name can cost the fields
  // after it but can't overrun the buffer.
  std::snprintf(text, sizeof text,
                " aircraft: to=%s dest=(%.0f,%.0f,%.0f) turn-speed=%.3f tilt=(%.1f,%.1f) rotor=%.0f turrets=%d/%d"
                " armed=%d",
                waypoint && *waypoint->GetName() ? waypoint->GetName() : "none", m_Walk.destination.x,
                m_Walk.destination.y, m_Walk.destination.z, m_BodyTurnSpeed, m_TiltX, m_TiltZ, rotorSpeed,
                CountTurrets(false), static_cast<int>(aAimingControllers.size()), CountTurrets(true));
  out += text;
  out += std::string(" turret-target=") + (target && *target->GetName() ? target->GetName() : "none");
  const FightData* fight = brain ? brain->GetFightData() : nullptr;
  const IGSObject* node = fight ? fight->GetFightNode() : nullptr;
  if (node && *node->GetName()) {
    // The buffer can be used again because its first text has already been copied into the output.
    std::snprintf(text, sizeof text, " fight-node=%s node-state=%d", node->GetName(), fight->m_FightPhase);
    out += text;
  }
  if (m_HoldMode || m_Orbiting)
    out += std::string(" node-attack:") + (m_HoldMode ? " holding" : "") + (m_Orbiting ? " orbiting" : "");
  if (IsDestroyed()) out += " destroyed";
}
