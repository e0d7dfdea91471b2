/*
 * Runs a passenger boat that follows the spline route of its base classes and, on landing, hands
 * its hull to boat physics until it leaves again. Spots are accepted and heights set from two
 * queries, one for the water surface and one for the bed. m_eAction drives the switch: a landing
 * waits for the hull to level and then floats it, a take-off drops the physics and rejoins the
 * path. Speed as a share of fMaxLinearSpeed feeds engine pitch, wave volume and the strength of
 * spray and smoke. Effect definitions have to be loaded before emitters can be created, and
 * emitters are released before their definitions.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/TransportBoat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"

// Defined ahead of the method objects below, because statics in one source file are constructed
// from top to bottom and each of those receives this object's address.
CRTTIGameScript<TransportBoat> TransportBoat::s_RTTI("TransportBoat", TransportBoat::kClassId,
                                                     &TransportBoat::RegisterFields, &TransportVehicle::s_RTTI);
// The address of each method object is also its timer key: CallMethodEvery starts the repeating
// call with it and DisableCallMethod ends the call with the same one.
const CRTTIVoidMethod g_TransportBoatMakeNoisesMethod(&TransportBoat::s_RTTI, "MakeNoises",
                                                      &ScriptMethod<TransportBoat, &TransportBoat::MakeNoises>);
const CRTTIVoidMethod g_TransportBoatMakeTrailMethod(&TransportBoat::s_RTTI, "MakeTrail",
                                                     &ScriptMethod<TransportBoat, &TransportBoat::MakeTrail>);
const CRTTIVoidMethod g_TransportBoatCheckMakeTrailMethod(&TransportBoat::s_RTTI, "CheckMakeTrail",
                                                          &ScriptMethod<TransportBoat, &TransportBoat::CheckMakeTrail>);
const CRTTIVoidMethod g_TransportBoatMakeSplashMethod(&TransportBoat::s_RTTI, "MakeSplash",
                                                      &ScriptMethod<TransportBoat, &TransportBoat::MakeSplash>);
const CRTTIVoidMethod g_TransportBoatCheckMakeSplashMethod(&TransportBoat::s_RTTI, "CheckMakeSplash",
                                                           &ScriptMethod<TransportBoat, &TransportBoat::CheckMakeSplash>);

void TransportBoat::RegisterFields() {
  using Self = TransportBoat;
  RTTIFields<Self> fields(s_RTTI);
  // The engine model is optional. Every use of cEngine tests it for null first, and without it
  // there is no propeller, no engine sound and no smoke or turbine effect.
  fields.Pointer<ModelObject>(&Self::cEngine, ModelObject::s_RTTI, "cEngine", "f:EDIT;e:BROWSE;c:VEHICLE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &Self::sFXWaterSplashNamePrefix>("sFXWaterSplashNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXWaterRingNamePrefix>("sFXWaterRingNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXEngineSmokeNamePrefix>("sFXEngineSmokeNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXTurbineSplashNamePrefix>("sFXTurbineSplashNamePrefix",
                                                                  "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXTurbineTrailNamePrefix>("sFXTurbineTrailNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXTurbineWaterRingNamePrefix>("sFXTurbineWaterRingNamePrefix",
                                                                     "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sEngineSmokeElement>("sEngineSmokeElement", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sEngineTurbineElement>("sEngineTurbineElement", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sEngineSound>("sEngineSound", "f:EDIT;e:EDIT|ADVANCED;c:VEHICLE;");
  fields.String<qrv::string, &Self::sWavesSound>("sWavesSound", "f:EDIT;e:EDIT|ADVANCED;c:VEHICLE;");
}

namespace {

// Stands for "no water here" in results of WaterSurfaceAt. It lies far below any usable height, so
// callers compare with <= or > instead of testing for equality.
constexpr float kBoatNoWater = -1.0e9f;

// A zero vector comes back unchanged rather than being divided by zero. PlaceSpotNavipoint relies
// on this to notice that it has no direction.
vec3 BoatNormalised(const vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? vec3(v.x / length, v.y / length, v.z / length) : v;
}

// The order of the arguments sets the sign. A forward of (0, 0, 1) crossed with an up of (0, 1, 0)
// gives (-1, 0, 0), the side axis about which UpdateOrientation pitches.
vec3 BoatCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

TransportBoat::TransportBoat() { fMaxLinearSpeed = 650.0f; }

TransportBoat::~TransportBoat() = default;

// ---- water ----

float TransportBoat::WaterSurfaceAt(const vec3& point) const {
  float height = 0.0f;
  // A column of water is found from above its bed: probe at the ground.
  vec3 probe(point.x, point.y, point.z);
  // The sources are tried from the most local to the most general: water at the point itself,
  // water just above the terrain there, then the level's own water height. kBoatNoWater is
  // returned when all of them fail.
  if (IsPointInWater(probe, this, &height)) return height;
  if (const ILevel* level = GetLevel(); level && level->HasTerrain()) {
    probe.y = level->TerrainHeight(point.x, point.z) + 1.0f;
    if (IsPointInWater(probe, this, &height)) return height;
  }
  const ILevel* level = GetLevel();
  return level && level->HasWater() ? level->GetWaterLevel() : kBoatNoWater;
}

float TransportBoat::GroundAt(const vec3& point) const {
  const ILevel* level = GetLevel();
  // A level without terrain counts as having its ground at height 0.
  float ground = level && level->HasTerrain() ? level->TerrainHeight(point.x, point.z) : 0.0f;
  // A river held in a volume has its bed below the terrain's samples: walk
  // down through the water to the volume's floor.
  float surface = 0.0f;
  vec3 probe(point.x, ground + 1.0f, point.z);
  // Terrain height is the answer when the spot is dry, or when the surface found equals the
  // level's water level. Only other water is walked down to its floor.
  if (!IsPointInWater(probe, this, &surface) || (level && level->HasWater() && surface == level->GetWaterLevel()))
    return ground;
  // Steps of 10 make the bed approximate: the result is the first dry point, up to one step below
  // the floor. With terrain at 100 and a floor at 75 the probe goes 101, 91, 81, 71 and 71 is
  // returned. The limit of 100 steps ends the walk after 1000 units.
  for (int step = 0; step < 100 && IsPointInWater(probe, this, nullptr); ++step) probe.y -= 10.0f;
  return probe.y;
}

// Decides whether a boat can dock at p: deep enough water with a shore close by. Heights come in
// only through the two functions, so the rule itself doesn't depend on a level.
bool TransportBoat::IsDockingSpot(const vec3& p, const std::function<float(const vec3&)>& ground,
                                  const std::function<float(const vec3&)>& water, float shoreDistance) {
  const float w = water(p);
  // At least 50 units of depth are required, and exactly 50 passes. With the surface at 100, a bed
  // at 40 is accepted (90 is not above 100) and one at 60 is refused (110 is).
  if (w <= kBoatNoWater || ground(p) + 50.0f > w) return false;
  // The shore is looked for along the world axes, not the boat's own, and only at the far end of
  // each: ground between p and q is not sampled. One hit is enough.
  const vec3 axes[4] = {vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 0.0f, -1.0f), vec3(1.0f, 0.0f, 0.0f), vec3(-1.0f, 0.0f, 0.0f)};
  for (const vec3& axis : axes) {
    const vec3 q = p + axis * shoreDistance;
    // Land that rises to the water, or dry ground beside a river's volume.
    if (ground(q) >= w || water(q) <= kBoatNoWater) return true;
  }
  return false;
}

bool TransportBoat::IsValidSpot(const vec3& position) {
  return IsDockingSpot(
      position, [this](const vec3& q) { return GroundAt(q); }, [this](const vec3& q) { return WaterSurfaceAt(q); },
      m_fShoreDistance);
}

// Gives the pitch factor of the engine sound, rising quickly up to speed 200 and slowly after it.
// With a maximum of 650, speed 0 gives 0.2, speed 100 gives 0.5 + 0.154 * 0.5 = 0.577 and 650
// gives 1. Both branches come to 0.8 + 0.2 * ratio at 200, so the sound doesn't jump there; keep
// that when changing a constant.
float TransportBoat::EngineFrequency(float speed, float maxSpeed) {
  const float ratio = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
  if (speed < 200.0f) {
    const float b = 0.003f * speed + 0.2f;
    return b + ratio * (1.0f - b);
  }
  return ratio * 0.2f + 0.8f;
}

// ---- motion ----

void TransportBoat::ResetMotion() {
  // Physics is switched off before the base resets the motion, so a floating hull isn't still
  // being simulated while the spline state is rebuilt.
  ChangePhysicsType(0);
  m_bFloating = false;
  TransportVehicle::ResetMotion();
  m_fRoll = m_fRollRateState = m_fPitch = m_fPitchRateState = 0.0f;
}

void TransportBoat::UpdateOrientation(float dt) {
  // The base settles heading and turn rate first; the lean below is worked out from its results.
  SplineVehicle::UpdateOrientation(dt);
  float target = 0.0f;
  // The hull leans only while travelling. During a landing or take-off the target stays 0, which
  // is what levels the hull for the check in PerformNavipointAction. The test on dt also guards
  // the division by it below.
  if (m_eAction == static_cast<int>(ENavipointAction::_NONE) && std::fabs(m_fTurnRate) > m_fRollTurnThreshold && dt > 0.0f)
    target = -(std::fabs(m_fSpeed) / m_fRollSpeedRef) * (std::fabs(m_fTurnRate) / dt / m_fMaxTurnRate) * m_fMaxRoll *
             (m_bTurnPositive ? 1.0f : -1.0f);
  // The lean grows with speed and turn rate, and its sign is opposite to m_bTurnPositive.
  // ApproachValue gets m_fMaxRoll as its limit both ways. Once the target is met the rate is
  // cleared, so the next lean starts from rest.
  if (m_fRoll != target)
    m_fRoll = ApproachValue(m_fRollRateState, target, m_fRoll, m_fRollRate, m_fRollAccel, -m_fMaxRoll, m_fMaxRoll, dt);
  else
    m_fRollRateState = 0.0f;
  // The base's banking is cancelled, since the boat leans through m_fRoll instead.
  m_fTargetBank = m_fBank = 0.0f;
  // Roll turns the up vector about the forward axis, then pitch turns up and forward together
  // about the side axis, which keeps the two perpendicular. m_vForward is overwritten last because
  // the roll and the side axis need its value before pitching.
  const vec3 up = BoatNormalised(RotateAbout(vec3(0.0f, 1.0f, 0.0f), m_vForward, m_fRoll));
  const vec3 side = BoatNormalised(BoatCross(m_vForward, up));
  m_vUp = BoatNormalised(RotateAbout(up, side, -m_fPitch));
  m_vForward = BoatNormalised(RotateAbout(m_vForward, side, -m_fPitch));
}

void TransportBoat::OnNavipointReached(Navipoint* navipoint) {
  // The finished take-off is cleared before the base call, so an action that the base sets for
  // this navipoint isn't wiped out.
  if (m_eAction == static_cast<int>(ENavipointAction::_TAKEOFF)) m_eAction = static_cast<int>(ENavipointAction::_NONE);
  TransportVehicle::OnNavipointReached(navipoint);
}

void TransportBoat::PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint) {
  vec3 at = m_vSpot;
  const float surface = WaterSurfaceAt(m_vSpot);
  // The spot's own height is kept when no water is found there.
  if (surface > kBoatNoWater) at.y = surface + m_fWaterOffset;
  vec3 forward = BoatNormalised(at - previousNavipoint->GetWorldPosition());
  // If the spot coincides with the previous navipoint there is no direction of approach, and the z
  // axis is used. previousNavipoint must not be null.
  if (forward == vec3()) forward = vec3(0.0f, 0.0f, 1.0f);
  navipoint->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, at);
}

void TransportBoat::StartFloating() {
  SetPhysicsType(kPhysicsTypeBoat, kPhysicsScript, true);
  // The boat parameters are set only when a physics binding exists, but m_bFloating is set either
  // way.
  if (IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr) {
    bind->SetBoatParam(0, 200.0f);
    bind->SetBoatParam(1, 0.04f);
    bind->SetBoatParam(2, 0.04f);
  }
  m_bFloating = true;
}

void TransportBoat::PerformNavipointAction(float dt) {
  (void)dt;
  // This branch repeats on each step until the hull is level: UpdateOrientation steers the roll to
  // 0 while the action is _LAND. After that the route state is cleared, boarding opens and the
  // water carries the boat.
  if (m_eAction == static_cast<int>(ENavipointAction::_LAND)) {
    // The hull rights itself before the water takes it.
    if (std::fabs(m_fRoll) >= 0.2f) return;
    m_vPosition = GetWorldPosition();
    m_eAction = static_cast<int>(ENavipointAction::_NONE);
    m_CurrentNavipoint = nullptr;
    m_vTarget = vec3();
    m_bReadyForBoarding = true;
    StartFloating();
  } else if (m_eAction == static_cast<int>(ENavipointAction::_TAKEOFF)) {
    // The hull may have drifted while afloat, so its position is read again before the spline
    // takes over.
    m_vPosition = GetPosition();
    // The boat sets off towards the next navipoint, or along the current one's forward axis at the
    // end of the path. HasNextNavipoint keeps the m_iSegment + 1 index within m_Path. The action
    // stays _TAKEOFF here and is ended by OnNavipointReached.
    if (HasNextNavipoint())
      m_vHeading = m_Path[m_iSegment + 1]->GetWorldPosition() - m_Path[m_iSegment]->GetWorldPosition();
    else if (m_CurrentNavipoint)
      m_vHeading = m_CurrentNavipoint->GetForwardVector();
    ChangePhysicsType(0);
    m_bFloating = false;
    SnapToCurrentNavipoint();
  }
}

void TransportBoat::PlaceDriver(PawnArmed* pawn) {
  TransportVehicle::PlaceDriver(pawn);
  // The null test follows the base call, so the base is told about a null pawn too.
  if (!pawn) return;
  pawn->SetWorldPosition(GetWorldPosition());
  pawn->SetWorldDir(RotateAbout(GetForwardVector(), GetUpVector(), -30.0f));
}

void TransportBoat::PlaceDriverModel(ModelObject* model) {
  TransportVehicle::PlaceDriverModel(model);
  if (!model) return;
  // Only the facing changes: the model keeps the position and up vector it has after the base
  // call. The angle is opposite in sign to the one in PlaceDriver.
  model->FromUpForwardPos(model->GetUpVector(), RotateAbout(GetForwardVector(), GetUpVector(), 30.0f),
                          model->GetWorldPosition());
}

void TransportBoat::Depart() {
  // Read before the base call, so that whatever it does to the driver can't change the decision.
  const bool leaves = GetDriver() || DepartsWithoutDriver();
  TransportVehicle::Depart();
  if (!leaves || m_Path.empty()) return;
  // The boat doesn't sail the route: it is put at rest on the last navipoint and left floating
  // there, ready for boarding, with the same state that a completed landing leaves.
  Navipoint* last = m_Path.back();
  m_fSpeed = m_fVerticalSpeed = m_fTargetSpeed = m_fTargetVerticalSpeed = 0.0f;
  m_vPosition = last->GetWorldPosition();
  SetWorldPosition(m_vPosition);
  m_eAction = static_cast<int>(ENavipointAction::_NONE);
  m_CurrentNavipoint = nullptr;
  m_vTarget = vec3();
  m_bReadyForBoarding = true;
  StartFloating();
}

// ---- engine hooks ----

void TransportBoat::OnPostCreate() {
  // These replace the defaults of SplineVehicle, and being assigned here they also override values
  // set earlier on the object.
  m_fLinearAccel = 100.0f;
  m_fLinearDecel = 120.0f;
  m_fMaxVerticalSpeed = 10.0f;
  m_fMaxTurnRate = 70.0f;
  m_fTurnAccel = 40.0f;
  m_fTurnDecel = 50.0f;
  m_fAccelHeadingLimit = 3.0f;
  m_fMinHeadingError = 0.0f;
  m_fCornerFactor = 2.2f;
  if (cEngine && !sEngineTurbineElement.empty()) {
    const int element = cEngine->GetElementID(sEngineTurbineElement.c_str());
    // A negative id means that the model lacks the element. m_Propeller then stays null, which
    // OnPostUpdate allows for.
    if (element >= 0) {
      m_Propeller = std::make_unique<SpinningObject>(cEngine, element);
      m_Propeller->SetAxis(vec3(0.0f, 0.0f, 1.0f));
      m_Propeller->SetSpinAccel(m_fPropellerSpeed * 0.5f);
      m_Propeller->SetSpinDecel(m_fPropellerSpeed * -0.5f);
      m_Propeller->SetMaxSpeed(m_fPropellerSpeed);
      m_Propeller->Start();
      m_Propeller->SetTargetSpeed(m_fPropellerSpeed);
      m_Propeller->SetSpeed(m_fPropellerSpeed);
    }
  }
  // Has to come before emitters are wanted, because CreateEmitter refuses while a definition id is
  // 0.
  LoadBoatEffects();
  CallMethodEvery(&g_TransportBoatMakeNoisesMethod, m_fNoisePeriod, m_fNoisePeriod);
  CallMethodEvery(&g_TransportBoatCheckMakeTrailMethod, m_fTrailCheckPeriod, m_fTrailCheckPeriod);
  CallMethodEvery(&g_TransportBoatCheckMakeSplashMethod, m_fSplashCheckPeriod, m_fSplashCheckPeriod);
  MakeTrail();
  TransportVehicle::OnPostCreate();
}

void TransportBoat::OnPostUpdate() {
  TransportVehicle::OnPostUpdate();
  // An inactive boat still gets the base update, but its effects, sound levels and propeller stand
  // still.
  if (!IsActiveOnModule()) return;
  UpdateEffects();
  if (m_Propeller) m_Propeller->Update(0.05f);
}

void TransportBoat::OnDestroy() {
  TransportVehicle::OnDestroy();
  // Emitters go before the definitions they were created from. The engine sound is attached to
  // cEngine and the wave sound to the boat, so each is detached from its own owner.
  DestroyBoatEmitters();
  ReleaseBoatEffects();
  if (cEngine && m_EngineSoundHandle) cEngine->DetachSound(m_EngineSoundHandle);
  if (m_WavesSoundHandle) DetachSound(m_WavesSoundHandle);
  m_EngineSoundHandle = m_WavesSoundHandle = 0;
}

void TransportBoat::AttachBoatSounds() {
  // Can be called repeatedly: a sound that has a handle is left alone, and one whose element was
  // missing is tried again on the next call.
  if (!m_EngineSoundHandle && cEngine) {
    const int element = cEngine->GetElementID(sEngineSmokeElement.c_str());
    if (element >= 0)
      m_EngineSoundHandle = cEngine->AttachSoundToElement(element, sEngineSound.c_str(), true, 0.9f, 200.0f, vec3(),
                                                          EngineFrequency(m_fSpeed, fMaxLinearSpeed), 0);
  }
  if (!m_WavesSoundHandle) {
    const int element = GetElementID(m_sWaterFxElement.c_str());
    const float f = fMaxLinearSpeed > 0.0f ? m_fSpeed / fMaxLinearSpeed : 0.0f;
    if (element >= 0)
      m_WavesSoundHandle =
          AttachSoundToElement(element, sWavesSound.c_str(), true, 0.05f + 0.95f * f, 80.0f, vec3(), 1.0f, 0);
  }
}

void TransportBoat::Appear(IGSObject* reference) {
  TransportVehicle::Appear(reference);
  const vec3 at = GetWorldPosition();
  const float surface = WaterSurfaceAt(at);
  // Only the height is corrected; x and z stay where the base put the boat.
  if (surface > kBoatNoWater) SetWorldPosition(vec3(at.x, surface + m_fWaterOffset, at.z));
  CallMethodEvery(&g_TransportBoatMakeNoisesMethod, m_fNoisePeriod, m_fNoisePeriod);
  CallMethodEvery(&g_TransportBoatCheckMakeTrailMethod, m_fTrailCheckPeriod, m_fTrailCheckPeriod);
  CallMethodEvery(&g_TransportBoatCheckMakeSplashMethod, m_fSplashCheckPeriod, m_fSplashCheckPeriod);
  MakeTrail();
  MakeSplash();
  // Handles survive Disappear, so existing sounds are restarted here. AttachBoatSounds then
  // creates just those that have none.
  if (m_EngineSoundHandle && cEngine)
    cEngine->StartSound(m_EngineSoundHandle);
  if (m_WavesSoundHandle) StartSound(m_WavesSoundHandle);
  AttachBoatSounds();
}

void TransportBoat::Disappear(IGSObject* reference) {
  TransportVehicle::Disappear(reference);
  DisableCallMethod(&g_TransportBoatMakeNoisesMethod);
  DisableCallMethod(&g_TransportBoatCheckMakeTrailMethod);
  DisableCallMethod(&g_TransportBoatCheckMakeSplashMethod);
  if (cEngine && m_EngineSoundHandle) cEngine->StopSound(m_EngineSoundHandle, 0.0f);
  if (m_WavesSoundHandle) StopSound(m_WavesSoundHandle, 0.0f);
}

void TransportBoat::MakeNoises() { Actor::MakeNoise(10000.0f, 1, nullptr); }

// ---- effects ----

const qrv::string& TransportBoat::Prefix(int effect) const {
  // The default case serves kTurbineWaterRings. The result refers to a member, so it is valid only
  // as long as the boat is.
  switch (effect) {
    case kWaterSplash: return sFXWaterSplashNamePrefix;
    case kWaterRings: return sFXWaterRingNamePrefix;
    case kEngineSmoke: return sFXEngineSmokeNamePrefix;
    case kTurbineSplash: return sFXTurbineSplashNamePrefix;
    case kTurbineTrail: return sFXTurbineTrailNamePrefix;
    default: return sFXTurbineWaterRingNamePrefix;
  }
}

void TransportBoat::LoadBoatEffects() {
  for (int i = 0; i < kEffects; ++i) {
    // A prefix of "spray" loads "spray_emiter.fx" and "spray_particle.fx". GetResourcesUsed builds
    // the same names, so the suffixes must be changed in both places. Ids already held are
    // overwritten, which is why PostLoad releases them first.
    const std::string prefix = Prefix(i).c_str();
    m_EmitterDefs[i] = LoadEffectDefOf(this, prefix + "_emiter.fx", FXDefEntry::kEmitter);
    m_ParticleDefs[i] = LoadEffectDefOf(this, prefix + "_particle.fx", FXDefEntry::kParticle);
  }
}

void TransportBoat::ReleaseBoatEffects() {
  for (int i = 0; i < kEffects; ++i) {
    if (m_EmitterDefs[i] > 0) ReleaseEffectDefOf(m_EmitterDefs[i], FXDefEntry::kEmitter);
    if (m_ParticleDefs[i] > 0) ReleaseEffectDefOf(m_ParticleDefs[i], FXDefEntry::kParticle);
    // Zeroed ids make a second release do nothing and keep CreateEmitter from using a released
    // definition.
    m_EmitterDefs[i] = m_ParticleDefs[i] = 0;
  }
}

void TransportBoat::DestroyBoatEmitters() {
  for (int& emitter : m_Emitters) {
    if (emitter) engine::FXManager().ReleaseAttached(emitter);
    emitter = 0;
  }
}

vec3 TransportBoat::LocalDirection(const vec3& world) const {
  const vec3 left = GetLeftVector(), up = GetUpVector(), forward = GetForwardVector();
  // Projects a world direction on the boat's left, up and forward axes. The boat's own forward
  // vector becomes (0, 0, 1), and its reverse (0, 0, -1).
  return BoatNormalised(vec3(Dot(world, left), Dot(world, up), Dot(world, forward)));
}

int TransportBoat::CreateEmitter(int effect, IGSObject* on, int element) {
  // Creates each effect at most once and otherwise returns the id it has, so callers may ask on
  // every update. The result is 0 while a definition or the carrier is missing.
  if (m_Emitters[effect] || !m_EmitterDefs[effect] || !m_ParticleDefs[effect] || !on) return m_Emitters[effect];
  IFXManager& fx = engine::FXManager();
  // A negative element attaches the emitter to the object as a whole.
  m_Emitters[effect] = element >= 0 ? fx.CreateAttachedOnElement(on->GetID(), element, m_EmitterDefs[effect], m_ParticleDefs[effect])
                                    : fx.CreateAttached(on->GetID(), m_EmitterDefs[effect], m_ParticleDefs[effect]);
  return m_Emitters[effect];
}

void TransportBoat::CheckMakeSplash() {
  IFXManager& fx = engine::FXManager();
  if (!m_Emitters[kWaterSplash] && CreateEmitter(kWaterSplash, this, GetElementID(m_sWaterFxElement.c_str()))) {
    fx.PlaceAttached(m_Emitters[kWaterSplash], vec3(), LocalDirection(GetForwardVector()), vec3(0.0f, 1.0f, 0.0f));
    // A new emitter starts disabled; the speed test further down decides at once whether it runs.
    fx.EnableAttached(m_Emitters[kWaterSplash], false);
  }
  if (!m_Emitters[kWaterSplash]) return;
  const bool moving = m_fSpeed > 0.0f;
  fx.EnableAttached(m_Emitters[kWaterSplash], moving);
  if (moving) fx.SetAttachedParameter(m_Emitters[kWaterSplash], m_fSpeed / fMaxLinearSpeed * m_fSplashStrength);
}

void TransportBoat::CheckMakeTrail() {
  IFXManager& fx = engine::FXManager();
  // If the emitter can't be created yet, the periodic call simply tries again next time.
  if (!m_Emitters[kTurbineTrail] && cEngine &&
      CreateEmitter(kTurbineTrail, cEngine, cEngine->GetElementID(sEngineTurbineElement.c_str()))) {
    fx.PlaceAttached(m_Emitters[kTurbineTrail], vec3(), LocalDirection(GetForwardVector() * -1.0f),
                     vec3(0.0f, 1.0f, 0.0f));
    fx.EnableAttached(m_Emitters[kTurbineTrail], false);
  }
  if (!m_Emitters[kTurbineTrail]) return;
  const bool moving = m_fSpeed > 0.0f;
  fx.EnableAttached(m_Emitters[kTurbineTrail], moving);
  if (moving) fx.SetAttachedParameter(m_Emitters[kTurbineTrail], m_fSpeed / fMaxLinearSpeed * m_fTrailStrength);
}

void TransportBoat::UpdateEffects() {
  IFXManager& fx = engine::FXManager();
  if (cEngine) {
    // Passing -1 hangs the rings on the boat itself, yet they too are created only when there is
    // an engine.
    CreateEmitter(kWaterRings, this, -1);
    const int smoke = cEngine->GetElementID(sEngineSmokeElement.c_str());
    const int turbine = cEngine->GetElementID(sEngineTurbineElement.c_str());
    if (smoke >= 0) CreateEmitter(kEngineSmoke, cEngine, smoke);
    if (turbine >= 0) {
      CreateEmitter(kTurbineSplash, cEngine, turbine);
      CreateEmitter(kTurbineWaterRings, cEngine, turbine);
    }
  }
  const float f = fMaxLinearSpeed > 0.0f ? m_fSpeed / fMaxLinearSpeed : 0.0f;
  if (m_Emitters[kEngineSmoke]) {
    // Blends from 1 at rest to m_fSmokeSize at full speed: with a size of 3 and half speed, 1 + 2
    // * 0.5 = 2.
    const float size = 1.0f + (m_fSmokeSize - 1.0f) * f;
    fx.SetAttachedSizes(m_Emitters[kEngineSmoke], size, size);
    fx.SetAttachedParameter(m_Emitters[kEngineSmoke], 1.0f + (m_fSmokeStrength - 1.0f) * f);
  }
  if (m_Emitters[kTurbineSplash]) {
    const float size = 1.0f + (m_fTurbineSplashSize - 1.0f) * f;
    fx.SetAttachedSizes(m_Emitters[kTurbineSplash], size, size);
  }
  m_fEngineFrequency = EngineFrequency(m_fSpeed, fMaxLinearSpeed);
  // The waves never fall silent: the volume runs from 0.05 at rest to 1 at full speed.
  // AttachBoatSounds starts the sound with the same formula.
  m_fWavesVolume = 0.05f + 0.95f * f;
  // Only a change reaches the sound layer: a boat at rest sends nothing frame after frame.
  if (m_EngineSoundHandle && std::fabs(m_fEngineFrequency - m_fAppliedFrequency) > 1e-4f) {
    engine::Tools().SetSoundPitch(m_EngineSoundHandle, m_fEngineFrequency);
    m_fAppliedFrequency = m_fEngineFrequency;
  }
  if (m_WavesSoundHandle && std::fabs(m_fWavesVolume - m_fAppliedVolume) > 1e-4f) {
    engine::Tools().SetSoundVolume(m_WavesSoundHandle, m_fWavesVolume);
    m_fAppliedVolume = m_fWavesVolume;
  }
}

void TransportBoat::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  TransportVehicle::GetResourcesUsed(resources);
  for (int effect : {kWaterSplash, kWaterRings, kEngineSmoke, kTurbineSplash}) {
    const std::string prefix = Prefix(effect).c_str();
    resources.push_back(qrv::string((prefix + "_emiter.fx").c_str()));
    resources.push_back(qrv::string((prefix + "_particle.fx").c_str()));
  }
}

// ---- save ----

void TransportBoat::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TransportVehicle::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Values are stored without names, so Load has to read them in exactly this order and with the
  // same types.
  for (float value : {m_fRoll, m_fRollRateState, m_fPitch, m_fPitchRateState}) out->WriteFloat(value);
  for (const qrv::string* text : {&sWavesSound, &sEngineSound, &m_sWaterFxElement, &sEngineSmokeElement,
                                  &sEngineTurbineElement})
    out->WriteString(text->c_str());
  // Records whether the sound is playing now, not whether it is attached; a missing handle is
  // saved as false.
  out->WriteBool(m_EngineSoundHandle && cEngine && cEngine->SoundIsPlaying(m_EngineSoundHandle));
  out->WriteBool(m_WavesSoundHandle && SoundIsPlaying(m_WavesSoundHandle));
}

void TransportBoat::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  TransportVehicle::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  for (float* value : {&m_fRoll, &m_fRollRateState, &m_fPitch, &m_fPitchRateState}) *value = in->ReadFloat();
  for (qrv::string* text : {&sWavesSound, &sEngineSound, &m_sWaterFxElement, &sEngineSmokeElement,
                            &sEngineTurbineElement})
    *text = qrv::string(in->ReadString().c_str());
  // Needs the names just read, since it looks up elements and sounds by them, and has to run
  // before the playing states are applied to the handles.
  AttachBoatSounds();
  // Both flags are read whether or not the sounds exist, which keeps the reading position right
  // for the second.
  const bool engineOn = in->ReadBool();
  const bool wavesOn = in->ReadBool();
  if (m_EngineSoundHandle && cEngine) {
    if (engineOn)
      cEngine->StartSound(m_EngineSoundHandle);
    else
      cEngine->StopSound(m_EngineSoundHandle, 0.0f);
  }
  if (m_WavesSoundHandle) {
    if (wavesOn)
      StartSound(m_WavesSoundHandle);
    else
      StopSound(m_WavesSoundHandle, 0.0f);
  }
  // A docked boat floats on: the physics type came back with the actor.
  m_bFloating = GetWorkingPhysicsType() == kPhysicsTypeBoat;
}

void TransportBoat::PostLoad() {
  TransportVehicle::PostLoad();
  // Emitter ids end at 0 here. UpdateEffects and the periodic checks create the emitters again
  // from the newly loaded definitions.
  DestroyBoatEmitters();
  ReleaseBoatEffects();
  LoadBoatEffects();
}

void TransportBoat::DescribeState(std::string& out) {
  TransportVehicle::DescribeState(out);
  char line[128];
  // The text is cut at the buffer's size rather than overrunning it, and is added after what the
  // base wrote.
  std::snprintf(line, sizeof line, " roll=%.2f%s engine=%.2f", m_fRoll, m_bFloating ? " floating" : "",
                m_fEngineFrequency);
  out += line;
}
