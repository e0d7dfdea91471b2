/*
 * Flies a transport helicopter along the navipoint route kept by its base classes, adding its
 * attitude, takeoff and landing, the choice of a landing spot, rotors, sound and dust. Each update
 * the base class steers and UpdateOrientation then turns speed, heading error and m_eAction into
 * bank, pitch and the drawn position. The first rotor's speed is shared state: it holds back a
 * takeoff and sets the pitch of both sounds. OnPostCreate has to load the effects and build the
 * rotors before the rest can work, while Appear and Disappear switch sounds and timers on and off.
 * Save and Load must keep the same field order.
 */
#include "games/RoriRUR/Game/Vehicles/Transport/TransportHelicopter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Water.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/simple_objects.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"

CRTTIInterface ITurretController::s_RTTI("ITurretController");

CRTTIGameScript<TransportHelicopter> TransportHelicopter::s_RTTI("TransportHelicopter", TransportHelicopter::kClassId,
                                                                 &TransportHelicopter::RegisterFields,
                                                                 &TransportVehicle::s_RTTI);
// These descriptors take the address of s_RTTI, which is defined above them and so is initialised
// first. The same objects serve as keys for the timers: StopTimers must pass the very descriptor
// that StartTimers passed.
const CRTTIVoidMethod g_HeliMakeNoisesMethod(&TransportHelicopter::s_RTTI, "MakeNoises",
                                             &ScriptMethod<TransportHelicopter, &TransportHelicopter::MakeNoises>);
const CRTTIVoidMethod g_HeliCheckRaiseDustMethod(&TransportHelicopter::s_RTTI, "CheckRaiseDust",
                                                 &ScriptMethod<TransportHelicopter, &TransportHelicopter::CheckRaiseDust>);
const CRTTIVoidMethod g_HeliCreateForceGeneratorsMethod(
    &TransportHelicopter::s_RTTI, "CreateForceGenerators",
    &ScriptMethod<TransportHelicopter, &TransportHelicopter::CreateForceGenerators>);
const CRTTIVoidMethod g_HeliStartSoundsMethod(
    &TransportHelicopter::s_RTTI, "StartPlayingHeliSounds",
    &ScriptMethod<TransportHelicopter, &TransportHelicopter::StartPlayingHeliSounds>);

void TransportHelicopter::RegisterFields() {
  using Self = TransportHelicopter;
  RTTIFields<Self> fields(s_RTTI);
  fields.Interface(ITurretController::s_RTTI);
  fields.String<qrv::string, &Self::sRotorsSound>("sRotorsSound", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sTurbineSound>("sTurbineSound", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&Self::aLowSpeedRotorsMeshes, ModelObject::s_RTTI,
                                                          "aLowSpeedRotorsMeshes", "f:EDIT;e:EXPANDABLE;c:VEHICLE;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&Self::aHighSpeedRotorsMeshes, ModelObject::s_RTTI,
                                                          "aHighSpeedRotorsMeshes", "f:EDIT;e:EXPANDABLE;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXGroundDustNamePrefix>("sFXGroundDustNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
  fields.String<qrv::string, &Self::sFXWaterDustNamePrefix>("sFXWaterDustNamePrefix", "f:EDIT;e:EDIT;c:VEHICLE;");
}

namespace {

// A zero vector comes back unchanged rather than divided by zero, so callers can test the result
// for zero, as PlaceSpotNavipoint does.
vec3 HeliNormalised(const vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? vec3(v.x / length, v.y / length, v.z / length) : v;
}

vec3 HeliCross(const vec3& a, const vec3& b) {
  return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float HeliFlatDistance(const vec3& a, const vec3& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Answers null when the level is not a BrimelModuleSingle or its player is no IControlObject, so
// callers have to cope with having no player.
IControlObject* HeliPlayer(const IGSObject* object) {
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(object->GetLevel());
  return module ? dynamic_cast<IControlObject*>(module->GetPlayer()) : nullptr;
}

}  // namespace

TransportHelicopter::TransportHelicopter() { fMaxLinearSpeed = 3000.0f; }

TransportHelicopter::~TransportHelicopter() {
  for (Rotor* rotor : m_Rotors) delete rotor;
}

// Speed and heading error each become a share from 0 to 1, and their product scales maxBank, so
// either one at zero keeps the machine level. The knee has to lie above 0 and below maxBank,
// because both branches divide by a term that would otherwise vanish. The result's sign is
// opposite to that of the heading error.
float TransportHelicopter::FlightBank(float speed, float headingError, float speedRef, float headingRef, float knee,
                                      float kneeValue, float exponent, float maxBank) {
  const float s = std::clamp(std::fabs(speed) / speedRef, 0.0f, 1.0f);
  const float h = std::clamp(std::fabs(headingError) / headingRef, 0.0f, 1.0f);
  // With maxBank 20, knee 10 and kneeValue 4, an input of 15 gives 20 + 16 / 10 * (15 - 20) = 12.
  // Both pieces give kneeValue at the knee, so the bank doesn't jump there.
  const float a = s * h * maxBank;
  // Gentle in small turns, then straight up to the full bank.
  const float d = a < knee ? kneeValue * std::pow(a / knee, exponent)
                           : maxBank + (maxBank - kneeValue) / (maxBank - knee) * (a - maxBank);
  return headingError > 0.0f ? -d : d;
}

// Falls linearly from 2 at a height of 500 or less to 0.5 at 1500: a height of 1000 gives 0.5 +
// 500 * 1.5 / 1000 = 1.25. Above 1500 the answer is -1, which CheckRaiseDust takes as "no dust",
// not as a strength.
float TransportHelicopter::DustStrength(float height) {
  if (height > 1500.0f) return -1.0f;
  return std::clamp(0.5f + (1500.0f - height) * (2.0f - 0.5f) / (1500.0f - 500.0f), 0.5f, 2.0f);
}

// Compares magnitudes because the rotors are driven with negative speeds. Without rotors the
// deficit is 0, so a helicopter lacking rotor meshes can still take off.
float TransportHelicopter::RotorDeficit() const {
  if (m_Rotors.empty()) return 0.0f;
  return std::fabs(std::fabs(m_Rotors.front()->GetSpeed()) - m_fRotorSpeed);
}

// ---- motion ----

void TransportHelicopter::ResetMotion() {
  TransportVehicle::ResetMotion();
  SetRotorsTargetSpeed(-m_fRotorSpeed);
  // Only when the current navipoint asks for no action do the rotors jump to full speed. Otherwise
  // just their target changes and they get there at their own acceleration, which is what a
  // takeoff waits for.
  if (m_CurrentNavipoint && m_CurrentNavipoint->eAction == ENavipointAction::_NONE) SetRotorsSpeed(-m_fRotorSpeed);
  m_fBankAngle = m_fBankAngleRate = m_fPitch = m_fPitchRateState = 0.0f;
  m_fWobbleSign = 1.0f;
  m_fWobbleAmplitude = m_Random.Range(m_fWobbleMin, m_fWobbleMax);
}

// Braking leans the pitch towards m_fMinPitch and OnAccelerate towards m_fMaxPitch. Both share
// m_fPitchRateState with the hover code, so it is zeroed once the limit is reached; a leftover
// rate would carry into the next pitch change.
void TransportHelicopter::OnBrake(float dt) {
  if (m_fPitch == m_fMinPitch) {
    m_fPitchRateState = 0.0f;
    return;
  }
  m_fPitch = ApproachValue(m_fPitchRateState, m_fMinPitch, m_fPitch, m_fPitchRate, m_fPitchAccel, m_fMinPitch,
                           m_fMaxPitch, dt);
}

void TransportHelicopter::OnAccelerate(float dt) {
  if (m_fPitch == m_fMaxPitch) {
    m_fPitchRateState = 0.0f;
    return;
  }
  m_fPitch = ApproachValue(m_fPitchRateState, m_fMaxPitch, m_fPitch, m_fPitchRate, m_fPitchAccel, m_fMinPitch,
                           m_fMaxPitch, dt);
}

// Three cases follow. With an action under way and the bank inside m_fWobbleMax the machine hovers
// and wobbles; while its rotors still spin up for a takeoff, bank and pitch stay as they are;
// otherwise it banks by FlightBank. An action that begins in a steep bank therefore stays in the
// flight case until the bank has come down to wobble range.
void TransportHelicopter::UpdateOrientation(float dt) {
  SplineVehicle::UpdateOrientation(dt);
  const bool hovering = m_eAction != static_cast<int>(ENavipointAction::_NONE) && std::fabs(m_fBankAngle) < m_fWobbleMax;
  const bool spinningUp = m_eAction == static_cast<int>(ENavipointAction::_TAKEOFF) && RotorDeficit() > 5.0f;
  if (hovering && !spinningUp) {
    // A new draw is made within 0.25 of either end of the swing. Once the amplitude is 0 the two
    // tests together cover every angle, so a draw follows on each update until it yields 0; only
    // then does a new swing start, to the opposite side. This leaves irregular pauses between
    // swings.
    if (m_fBankAngle >= m_fWobbleAmplitude - 0.25f || m_fBankAngle <= 0.25f - m_fWobbleAmplitude) {
      if (m_Random.Int(10) != 0) {
        m_fWobbleAmplitude = 0.0f;
      } else {
        m_fWobbleAmplitude = m_Random.Range(m_fWobbleMin, m_fWobbleMax);
        m_fWobbleSign = -m_fWobbleSign;
      }
    }
    const float target = m_fWobbleAmplitude * m_fWobbleSign;
    if (m_fBankAngle != target)
      m_fBankAngle = ApproachValue(m_fBankAngleRate, target, m_fBankAngle, m_fWobbleRate, m_fWobbleAccel,
                                   -m_fMaxBankAngle, m_fMaxBankAngle, dt);
    else
      m_fBankAngleRate = 0.0f;
    // The two pitch targets tell a landing from the other hovering actions, so the machine tilts
    // the opposite way while it comes down.
    const float pitchTarget = m_eAction == static_cast<int>(ENavipointAction::_LAND) ? -1.0f : 2.0f;
    if (m_fPitch != pitchTarget)
      m_fPitch = ApproachValue(m_fPitchRateState, pitchTarget, m_fPitch, m_fPitchRate, m_fPitchAccel, m_fMinPitch,
                               m_fMaxPitch, dt);
    else
      m_fPitchRateState = 0.0f;
    // In a hover m_fBank acts as a sideways speed, not an angle: at 5, a step of 0.1 s shifts the
    // position by 0.5 along the side axis. It follows the wobble's sign, so drift and roll change
    // over together.
    m_fTargetBank = m_fMaxBank * m_fWobbleSign;
    UpdateBank(dt);
    const vec3 side = GetWorldMatrix().GetRow(0);
    m_vPosition = m_vPosition - side * (dt * m_fBank);
  } else if (!hovering) {
    const float target = FlightBank(m_fSpeed, m_fHeadingError, m_fBankSpeedRef, m_fBankHeadingRef, m_fBankKnee,
                                    m_fBankKneeValue, m_fBankExponent, m_fMaxBankAngle);
    // k is the share of the gap to the target that is left after this step, with the exponent
    // growing with dt. The cap of 0.5 s limits the exponent to 25 after a long frame.
    const float k = DampingPow(m_fBankDamping, 50.0f * std::min(dt, 0.5f));
    m_fBankAngle = target + k * (m_fBankAngle - target);
    // Zeroing the drift here makes the next hover start without a sideways speed left from the
    // last one.
    m_fTargetBank = m_fBank = 0.0f;
  }
  // Roll comes first, about the forward axis, then pitch about the side axis that results. Both up
  // and forward must turn about that same side vector, so it is computed before m_vForward is
  // overwritten.
  const vec3 up0 = HeliNormalised(RotateAbout(vec3(0.0f, 1.0f, 0.0f), m_vForward, m_fBankAngle));
  const vec3 side = HeliNormalised(HeliCross(m_vForward, up0));
  const vec3 up = HeliNormalised(RotateAbout(up0, side, -m_fPitch));
  m_vForward = HeliNormalised(RotateAbout(m_vForward, side, -m_fPitch));
  m_vUp = up;
  // Keeps the rotor hub where it would be on an upright machine and lets the hull swing beneath
  // it. With a hook height of 300 and a 10 degree bank, the origin moves about 52 sideways and 4.6
  // up. m_vPosition stays unshifted, so the tilt does not feed back into the steering.
  m_vPlacedPosition = m_vPosition + vec3(0.0f, m_fRotorHookHeight, 0.0f) - up * m_fRotorHookHeight;
}

void TransportHelicopter::OnNavipointReached(Navipoint* navipoint) {
  // The takeoff is cleared before the base class runs, so whatever action the base class sets for
  // this navipoint stands.
  if (m_eAction == static_cast<int>(ENavipointAction::_TAKEOFF)) m_eAction = static_cast<int>(ENavipointAction::_NONE);
  TransportVehicle::OnNavipointReached(navipoint);
}

// Runs in two phases for a takeoff: the target is held at the present height until the rotors are
// within 5 of full speed, then it moves up to the navipoint. The target speed is 0 throughout, so
// the climb adds no forward drive.
void TransportHelicopter::PerformNavipointAction(float dt) {
  (void)dt;
  if (m_Path.empty()) return;
  if (m_eAction == static_cast<int>(ENavipointAction::_LAND)) {
    Navipoint* last = m_Path.back();
    m_vHeading = last->GetForwardVector();
    m_vTarget = last->GetWorldPosition();
    m_fTargetVerticalSpeed = 0.0f;
    // Touchdown is judged by height alone: at or below the last navipoint all speed is dropped and
    // boarding opens.
    if (GetPosition().y <= m_vTarget.y) {
      m_fVerticalSpeed = m_fSpeed = 0.0f;
      m_bReadyForBoarding = true;
    }
  } else if (m_eAction == static_cast<int>(ENavipointAction::_TAKEOFF)) {
    const float deficit = RotorDeficit();
    SetRotorsTargetSpeed(-m_fRotorSpeed);
    Navipoint* at = m_Path[static_cast<size_t>(std::clamp(m_iSegment, 0, static_cast<int>(m_Path.size()) - 1))];
    m_vTarget = at->GetWorldPosition();
    m_fTargetSpeed = 0.0f;
    if (deficit >= 5.0f) {
      m_vTarget.y = GetPosition().y;
      return;
    }
    // When less than m_fTakeoffClimbLimit of the climb remains, the helicopter is put onto its
    // navipoint instead of creeping up to it.
    if (at->GetWorldPosition().y - GetPosition().y < m_fTakeoffClimbLimit) SnapToCurrentNavipoint();
  }
}

// The navipoint hangs m_fHoverHeight above the spot and faces along the level direction of
// approach. If the previous navipoint is straight above or below the spot there is no such
// direction, and world z stands in. previousNavipoint must not be null.
void TransportHelicopter::PlaceSpotNavipoint(Navipoint* previousNavipoint, Navipoint* navipoint) {
  const vec3 at = m_vSpot + vec3(0.0f, m_fHoverHeight, 0.0f);
  vec3 forward = m_vSpot - previousNavipoint->GetWorldPosition();
  forward.y = 0.0f;
  forward = HeliNormalised(forward);
  if (forward == vec3()) forward = vec3(0.0f, 0.0f, 1.0f);
  navipoint->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), forward, at);
}

// Adds at most one navipoint, from which the way down to a point 400 above the spot is clear. It
// works from m_vSpot and not from the parameter, so m_vSpot must be set beforehand.
void TransportHelicopter::AddRouteNavipoints(Navipoint* lastNavipoint, const vec3& spot,
                                             std::vector<Navipoint*>& outList) {
  (void)spot;
  m_ApproachNavipoint = nullptr;
  if (!lastNavipoint) return;
  const vec3 p = lastNavipoint->GetWorldPosition();
  const vec3 d = m_vSpot + vec3(0.0f, 400.0f, 0.0f);
  vec3 dir = d - p;
  dir.y = 0.0f;
  dir = HeliNormalised(dir);
  // Five candidates are tried at the last navipoint's own height, a quarter of the flat distance
  // apart: over 4000 units they lie at 0, 1000, 2000, 3000 and 4000. If the first is clear no
  // navipoint is needed. If none is, k is left at the fifth, straight in line with the spot, and
  // that one is used.
  const float q = HeliFlatDistance(p, d) * 0.25f;
  vec3 k = p;
  int free = -1;
  for (int i = 0; i <= 4; ++i) {
    k = p + dir * (q * static_cast<float>(i));
    if (!IsWayBlocked(k, d, this)) {
      free = i;
      break;
    }
  }
  if (free == 0) return;
  auto* approach = dynamic_cast<Navipoint*>(CreateObject(&Navipoint::s_RTTI, false, "TransportApproach"));
  if (!approach) return;
  approach->eAction = ENavipointAction::_NONE;
  approach->SetWorldPosition(k);
  approach->ActivateOnModule();
  m_ApproachNavipoint = approach;
  outList.push_back(approach);
}

// Obstacles near the middle are judged more strictly. With a hover radius of 1000, something 300
// tall blocks the spot at a distance of 400 but not at 600, where the limit is 400.
bool TransportHelicopter::BlocksSpot(float distance, float top, const vec3& p) const {
  if (distance <= m_fHoverRadius * 0.5f) return top > p.y + 200.0f;
  return top > p.y + 400.0f;
}

// Rejects at the first obstacle, in turn: water, a ray down the middle, models, simple objects,
// then a grid of rays. The player is left out of the rays and the model test, since whoever calls
// the helicopter may stand at the spot.
bool TransportHelicopter::IsValidSpot(const vec3& p) {
  if (IsPointInWater(p + vec3(0.0f, 40.0f, 0.0f), this, nullptr)) return false;
  IControlObject* player = HeliPlayer(this);
  if (RaytestIgnoring(player, p + vec3(0.0f, 2000.0f, 0.0f), p + vec3(0.0f, m_fHoverHeight, 0.0f), 0)) return false;
  const ILevel* level = GetLevel();
  if (!level) return false;
  static const char* const kHarmless[] = {"NewAI", "InvObject", "HideoutDummy", "Missile", "TreeBird", "TreeBeetle",
                                          "Butterfly"};
  for (IGSObject* object : level->FindObjectsInRadius(&ModelObject::s_RTTI, p, m_fHoverRadius)) {
    auto* model = dynamic_cast<ModelObject*>(object);
    if (!model || model == this || static_cast<IControlObject*>(model) == player || model->IsFlagSet(0x200)) continue;
    // The helicopter's own attached models must not count, or it could block a spot it is already
    // close to.
    if (model->GetParent() == this) continue;
    bool harmless = false;
    // The class is looked up by name and matched with its subclasses. A name that FindGameClass
    // doesn't find is passed over, and such objects then count as obstacles.
    for (const char* name : kHarmless)
      if (const CRTTI* record = FindGameClass(name); record && model->GetRTTI()->FromClass(record)) harmless = true;
    if (harmless) continue;
    vec3 low, high;
    model->GetMeshExtentsInWorld(low, high);
    if (BlocksSpot(HeliFlatDistance(model->GetWorldPosition(), p), high.y, p)) return false;
  }
  if (ISimpleObjects* simple = level->GetSimpleObjects()) {
    std::vector<int> found;
    simple->FindInstancesInRadius(p, m_fHoverRadius, 1 << 20, found);
    for (int instance : found) {
      aabb box;
      vec3 position, forward;
      if (!simple->GetInstanceBox(instance, box) || !simple->GetInstanceTransform(instance, position, forward)) continue;
      const float distance = HeliFlatDistance(position, p);
      // The flat distance is measured again because an instance found by the search may still have
      // its origin outside the radius.
      if (distance > m_fHoverRadius) continue;
      if (BlocksSpot(distance, box.centre.y + std::fabs(box.halfExtents.y), p)) return false;
    }
  }
  // A square of half side 0.7 radius just fits inside the hover circle. Rays are 100 apart: a
  // radius of 1050 gives a = 735 and n = 14, thus 196 rays. Below a radius of about 71 n is 0, and
  // the single ray in the middle has to do.
  const float a = m_fHoverRadius * 0.7f;
  const int n = static_cast<int>(a * 0.02f);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const vec3 g = p + vec3(-a + 100.0f * static_cast<float>(j + 1), 0.0f, -a + 100.0f * static_cast<float>(i));
      if (RaytestIgnoring(player, g + vec3(0.0f, 2000.0f, 0.0f), g + vec3(0.0f, m_fHoverHeight, 0.0f), 0)) return false;
    }
  return true;
}

void TransportHelicopter::PlaceDriver(PawnArmed* pawn) {
  // The base class gets the call even for a null pawn; only the placing beside the left side needs
  // one.
  TransportVehicle::PlaceDriver(pawn);
  if (!pawn) return;
  pawn->SetWorldPosition(GetWorldPosition() + GetLeftVector() * 100.0f);
  pawn->SetWorldDir(GetForwardVector());
}

// ---- rotors and sounds ----

void TransportHelicopter::CreateRotors() {
  // The rotors are owned through raw pointers, so the old ones are deleted here and the last set
  // in the destructor. That lets this method run again without leaking.
  for (Rotor* rotor : m_Rotors) delete rotor;
  m_Rotors.clear();
  if (aLowSpeedRotorsMeshes.empty() || aHighSpeedRotorsMeshes.empty()) return;
  // Each rotor pairs a low speed mesh with the high speed mesh of the same index, so the order of
  // the two lists matters and surplus entries of the longer one get no rotor.
  const size_t count = std::min(aLowSpeedRotorsMeshes.size(), aHighSpeedRotorsMeshes.size());
  for (size_t i = 0; i < count; ++i) {
    auto* rotor = new Rotor(aLowSpeedRotorsMeshes[i], aHighSpeedRotorsMeshes[i], -1, -1);
    rotor->SetAxis(vec3(0.0f, 1.0f, 0.0f));
    rotor->SetSpinAccel(180.0f);
    rotor->SetSpinDecel(-180.0f);
    rotor->SetMaxSpeed(m_fRotorSpeed);
    rotor->Start();
    m_Rotors.push_back(rotor);
  }
  SetRotorsSpeed(-m_fRotorSpeed);
}

void TransportHelicopter::SetRotorsTargetSpeed(float speed) {
  for (Rotor* rotor : m_Rotors) rotor->SetTargetSpeed(speed);
}
void TransportHelicopter::SetRotorsSpeed(float speed) {
  for (Rotor* rotor : m_Rotors) rotor->SetSpeed(speed);
}
void TransportHelicopter::UpdateRotors(float dt) {
  for (Rotor* rotor : m_Rotors) rotor->Update(dt);
}

// A negative handle means "not attached yet" and is attached on first use, even when the sounds
// are to be stopped. A handle of 0 is neither attached again nor played. Sounds start at the
// present rotor speed factor, so they need no separate pitch update.
void TransportHelicopter::SetHeliSoundsPlaying(bool on) {
  const float f = m_Rotors.empty() ? 0.0f : m_Rotors.front()->GetSpeedFactor();
  if (m_RotorsSoundHandle < 0)
    m_RotorsSoundHandle = AttachSoundLooping(sRotorsSound.c_str(), true, 0.7f, 1900.0f, vec3(0.0f, 1000.0f, 0.0f), f, 0);
  if (m_TurbineSoundHandle < 0)
    m_TurbineSoundHandle = AttachSoundLooping(sTurbineSound.c_str(), true, 1.0f, 500.0f, vec3(0.0f, 500.0f, 0.0f), f, 0);
  for (int handle : {m_RotorsSoundHandle, m_TurbineSoundHandle}) {
    if (handle <= 0) continue;
    if (on)
      StartSound(handle);
    else
      StopSound(handle, 0.0f);
  }
}

void TransportHelicopter::DetachHeliSounds() {
  if (m_RotorsSoundHandle > 0) DetachSound(m_RotorsSoundHandle);
  if (m_TurbineSoundHandle > 0) DetachSound(m_TurbineSoundHandle);
  m_RotorsSoundHandle = m_TurbineSoundHandle = -1;
  // Forgets the last pitch, so that UpdateHeliSoundPitch passes on the next factor of 0 or more
  // even if it hasn't changed.
  m_fAppliedPitch = -1.0f;
}

// The comparison is with the last value sent, not with the last frame's, so a slow drift adds up
// and gets through.
void TransportHelicopter::UpdateHeliSoundPitch() {
  const float f = m_Rotors.empty() ? 0.0f : m_Rotors.front()->GetSpeedFactor();
  // Only a change reaches the sound layer.
  if (std::fabs(f - m_fAppliedPitch) <= 1e-4f) return;
  for (int handle : {m_RotorsSoundHandle, m_TurbineSoundHandle})
    if (handle > 0) engine::Tools().SetSoundPitch(handle, f);
  m_fAppliedPitch = f;
}

void TransportHelicopter::MakeNoises() { Actor::MakeNoise(10000.0f, 1, nullptr); }

// ---- dust ----

void TransportHelicopter::LoadDustEffects() {
  // With the prefix "Dust" the files are "Dust_emiter.fx" and "Dust_particle.fx". GetResourcesUsed
  // builds the same names, spelling included, and must change along with these.
  const std::string ground = sFXGroundDustNamePrefix.c_str(), water = sFXWaterDustNamePrefix.c_str();
  m_GroundEmitterDef = LoadEffectDefOf(this, ground + "_emiter.fx", FXDefEntry::kEmitter);
  m_GroundParticleDef = LoadEffectDefOf(this, ground + "_particle.fx", FXDefEntry::kParticle);
  m_WaterEmitterDef = LoadEffectDefOf(this, water + "_emiter.fx", FXDefEntry::kEmitter);
  m_WaterParticleDef = LoadEffectDefOf(this, water + "_particle.fx", FXDefEntry::kParticle);
}

void TransportHelicopter::ReleaseDustEffects() {
  if (m_GroundEmitterDef > 0) ReleaseEffectDefOf(m_GroundEmitterDef, FXDefEntry::kEmitter);
  if (m_GroundParticleDef > 0) ReleaseEffectDefOf(m_GroundParticleDef, FXDefEntry::kParticle);
  if (m_WaterEmitterDef > 0) ReleaseEffectDefOf(m_WaterEmitterDef, FXDefEntry::kEmitter);
  if (m_WaterParticleDef > 0) ReleaseEffectDefOf(m_WaterParticleDef, FXDefEntry::kParticle);
  // Clearing the ids makes a second release do nothing, which matters because both PostLoad and
  // OnDestroy release them.
  m_GroundEmitterDef = m_GroundParticleDef = m_WaterEmitterDef = m_WaterParticleDef = 0;
}

void TransportHelicopter::DestroyDustEmitters() {
  if (m_WaterEmitter) engine::FXManager().ReleaseAttached(m_WaterEmitter);
  if (m_GroundEmitter) engine::FXManager().ReleaseAttached(m_GroundEmitter);
  m_WaterEmitter = m_GroundEmitter = 0;
}

void TransportHelicopter::CheckRaiseDust() {
  const vec3 at = GetPosition();
  const ILevel* level = GetLevel();
  // Without terrain the ground is taken to lie at height 0.
  m_vGroundPoint = vec3(at.x, level && level->HasTerrain() ? level->TerrainHeight(at.x, at.z) : 0.0f, at.z);
  m_vWaterPoint = vec3(at.x, GetWaterSurfaceHeight(at), at.z);
  // Where the water lies below the ground, or the level has none, the water point falls back to
  // the ground point.
  if (m_vWaterPoint.y < m_vGroundPoint.y || !(level && level->HasWater())) m_vWaterPoint = m_vGroundPoint;
  const bool overWater = IsOverWater();
  const vec3 point = overWater ? m_vWaterPoint : m_vGroundPoint;
  IFXManager& fx = engine::FXManager();
  const float strength = DustStrength(at.y - point.y);
  if (strength < 0.0f) {
    if (m_GroundEmitter) fx.EnableAttached(m_GroundEmitter, false);
    if (m_WaterEmitter) fx.EnableAttached(m_WaterEmitter, false);
    m_fDustStrengthNow = 0.0f;
    return;
  }
  m_fDustStrengthNow = strength;
  // An emitter is created when its surface first needs one, then kept and only enabled or
  // disabled. The other is switched off before the early return, so crossing a shore never leaves
  // dust on both surfaces.
  int& active = overWater ? m_WaterEmitter : m_GroundEmitter;
  const int other = overWater ? m_GroundEmitter : m_WaterEmitter;
  if (!active) {
    const int emitterDef = overWater ? m_WaterEmitterDef : m_GroundEmitterDef;
    const int particleDef = overWater ? m_WaterParticleDef : m_GroundParticleDef;
    active = fx.CreateAttached(0, emitterDef, particleDef);
  }
  if (other) fx.EnableAttached(other, false);
  if (!active) return;
  fx.EnableAttached(active, true);
  fx.PlaceAttached(active, point + vec3(0.0f, 100.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f));
  fx.SetAttachedParameter(active, strength);
}

// ---- engine hooks ----

void TransportHelicopter::StartTimers() {
  CallMethodEvery(&g_HeliMakeNoisesMethod, m_fNoisePeriod, m_fNoisePeriod);
  CallMethodEvery(&g_HeliCreateForceGeneratorsMethod, m_fForceGeneratorPeriod, m_fForceGeneratorPeriod);
  CallMethodEvery(&g_HeliCheckRaiseDustMethod, m_fDustCheckPeriod, m_fDustCheckPeriod);
}

// Must name each timer that StartTimers sets, or a hidden helicopter would go on making noise,
// force and dust.
void TransportHelicopter::StopTimers() {
  DisableCallMethod(&g_HeliMakeNoisesMethod);
  DisableCallMethod(&g_HeliCreateForceGeneratorsMethod);
  DisableCallMethod(&g_HeliCheckRaiseDustMethod);
}

void TransportHelicopter::OnPostCreate() {
  m_fLinearAccel = 300.0f;
  m_fLinearDecel = 400.0f;
  m_fMaxVerticalSpeed = 700.0f;
  m_fVerticalAccel = 400.0f;
  m_fVerticalDecel = 250.0f;
  m_fMaxTurnRate = 80.0f;
  m_fTurnAccel = 160.0f;
  m_fTurnDecel = 160.0f;
  m_fCornerFactor = 3.0f;
  m_fMaxBank = 5.0f;
  m_fBankRateUp = 20.0f;
  m_fBankRateDown = 20.0f;
  m_fAccelHeadingLimit = 7.0f;
  m_fLookAhead = 1500.0f;
  LoadDustEffects();
  CreateRotors();
  StartTimers();
  // The value -1 tells SetHeliSoundsPlaying that nothing is attached yet; 0 would keep it from
  // ever attaching the sounds.
  m_RotorsSoundHandle = m_TurbineSoundHandle = -1;
  vec3 low, high;
  GetMeshExtentsLocal(low, high);
  const vec3 diagonal = high - low;
  // Half of the full diagonal, height included: a mesh of 600 by 400 by 1200 has a diagonal of
  // 1400 and a radius of 700. IsValidSpot takes its search area and ray grid from this.
  m_fHoverRadius = 0.5f * std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z);
  const int hook = GetElementID(m_sRotorHookElement.c_str());
  // A mesh without the hub pivots about its origin.
  m_fRotorHookHeight = hook >= 0 ? GetElementLocalPos(hook).y : 0.0f;
  TransportVehicle::OnPostCreate();
}

void TransportHelicopter::OnPostUpdate() {
  TransportVehicle::OnPostUpdate();
  // The rotors move before the pitch is read, so the sound matches this frame's speed.
  UpdateRotors(GetTimeDelta());
  UpdateHeliSoundPitch();
}

void TransportHelicopter::OnDestroy() {
  // Emitters are made from the loaded definitions, so they go first; PostLoad keeps the same
  // order.
  DestroyDustEmitters();
  ReleaseDustEffects();
  TransportVehicle::OnDestroy();
}

void TransportHelicopter::Appear(IGSObject* reference) {
  TransportVehicle::Appear(reference);
  for (Rotor* rotor : m_Rotors) rotor->Show(nullptr);
  CallMethodIn(&g_HeliStartSoundsMethod, 1.1f);
  StartTimers();
}

void TransportHelicopter::Disappear(IGSObject* reference) {
  TransportVehicle::Disappear(reference);
  for (Rotor* rotor : m_Rotors) rotor->Hide(nullptr);
  DetachHeliSounds();
  StopTimers();
}

void TransportHelicopter::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  TransportVehicle::GetResourcesUsed(resources);
  for (const qrv::string* prefix : {&sFXGroundDustNamePrefix, &sFXWaterDustNamePrefix}) {
    resources.push_back(qrv::string((std::string(prefix->c_str()) + "_emiter.fx").c_str()));
    resources.push_back(qrv::string((std::string(prefix->c_str()) + "_particle.fx").c_str()));
  }
}

// ---- save ----

void TransportHelicopter::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TransportVehicle::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  for (float value : {m_fBankAngle, m_fBankAngleRate, m_fPitch, m_fPitchRateState, m_fWobbleSign, m_fWobbleAmplitude})
    out->WriteFloat(value);
  out->WriteVec3(m_vGroundPoint);
  // The rotors are the helicopter's own parts: their spin goes with it.
  out->WriteInt(static_cast<int>(m_Rotors.size()));
  for (Rotor* rotor : m_Rotors) rotor->Save(&chunk);
  SgSaveObjectRef(&chunk, m_ApproachNavipoint);
  out->WriteBool(m_RotorsSoundHandle > 0 && SoundIsPlaying(m_RotorsSoundHandle));
  // With the random state saved, the wobble draws continue from the same point after a load.
  out->WriteInt(static_cast<int32_t>(m_Random.state));
}

void TransportHelicopter::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the present state stays untouched.
  if (chunk.GetID() != kSaveChunkId) return;
  TransportVehicle::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  for (float* value :
       {&m_fBankAngle, &m_fBankAngleRate, &m_fPitch, &m_fPitchRateState, &m_fWobbleSign, &m_fWobbleAmplitude})
    *value = in->ReadFloat();
  m_vGroundPoint = in->ReadVec3();
  const int rotors = in->ReadInt();
  // The saved rotor count may differ from the present one. Surplus records are read into a spare
  // so that the values behind them are still read from the right place; rotors without a record
  // keep their state. Failed() ends the loop when a damaged count runs past the data.
  for (int i = 0; i < rotors && !in->Failed(); ++i) {
    if (i < static_cast<int>(m_Rotors.size())) {
      m_Rotors[static_cast<size_t>(i)]->Load(&chunk);
    } else {
      Rotor spare;
      spare.Load(&chunk);
    }
  }
  m_ApproachNavipoint = dynamic_cast<Navipoint*>(SgLoadObjectRef(&chunk));
  const bool playing = in->ReadBool();
  m_Random.state = static_cast<uint32_t>(in->ReadInt());
  // Old handles are dropped before attaching afresh. This comes after the rotors are loaded
  // because the starting pitch is taken from the first one.
  DetachHeliSounds();
  SetHeliSoundsPlaying(playing);
}

void TransportHelicopter::PostLoad() {
  TransportVehicle::PostLoad();
  DestroyDustEmitters();
  ReleaseDustEffects();
  LoadDustEffects();
}

void TransportHelicopter::DescribeState(std::string& out) {
  TransportVehicle::DescribeState(out);
  char line[160];
  // Here "roll" is the bank angle, and the rotor speed keeps its sign, so it is negative in normal
  // running.
  std::snprintf(line, sizeof line, " roll=%.2f pitch=%.2f rotor=%.0f", m_fBankAngle, m_fPitch,
                m_Rotors.empty() ? 0.0f : m_Rotors.front()->GetSpeed());
  out += line;
}
