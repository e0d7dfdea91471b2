// The boat kind of the rigid-body binding (physics type 7): one hull body
// the water volumes hold up (physics_water.cpp), pushed along its keel by
// the engine and turned by its rudder.
//
// The hull is driven only while it lies in water. Thrust and the drag along
// the keel act along the hull's level forward axis, so a hull rocking on the
// water is not driven into it; across the keel the hull grips the water
// hard, which is what makes the heading carry the speed round a turn. The
// rudder asks for a turning rate that grows with the forward speed, and a
// torque about the world's up axis brings the hull's turning to it: with
// the rudder straight the hull stops turning.
//
// A hull description is a script of the game's reader:
//   !hull(f)   the hull's mass (kg)
//   hull(40.0)

#include <ode/ode.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_boat_rig.h"
#include "platform/filesystem/crash_log.h"

// Named, as the engine is built in unity batches.
namespace boat_bind {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Sideways speed the keel takes away each second, as a share of it.
constexpr float kKeelGrip = 4.0f;
// How quickly (per second) the hull's turning follows what the rudder asks.
constexpr float kRudderResponse = 5.0f;
// A rudder turns at most this far either way.
constexpr float kMaxRudder = 90.0f;

bool BoatDescFail(const char* source, const char* why) {
  CrashLogWarning("[LoadBoatDescription] %s: %s\n", source ? source : "", why);
  return false;
}

bool LoadHullMass(const char* script, float& mass) {
  if (!script || !*script) return BoatDescFail(script, "no file name");
  CWVParse parser(script);
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> root(parser.Parse(error));
  if (error || !root) return BoatDescFail(script, "cannot parse");
  bool found = false;
  for (const CWVPARSE_KEYWORD* keyword = root.get(); keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "hull") != 0) return BoatDescFail(script, "unknown keyword");
    const auto* f = dynamic_cast<const CWVPARSE_FLOAT*>(keyword->Param(0));
    const auto* i = dynamic_cast<const CWVPARSE_INT*>(keyword->Param(0));
    const float value = f ? f->value : i ? static_cast<float>(i->value) : 0.0f;
    if (found || !(f || i) || !engine::IsBodyMass(value)) return BoatDescFail(script, "bad hull");
    mass = value;
    found = true;
  }
  return found || BoatDescFail(script, "no hull");
}

vec3 Flat(vec3 axis) {
  axis.y = 0.0f;
  const float length = axis.Length();
  return length > 1e-3f ? axis * (1.0f / length) : vec3();
}

}  // namespace
}  // namespace boat_bind

bool CPhysicsBind::CreateBoat(const char* script) {
  float mass = 0.0f;
  if (!boat_bind::LoadHullMass(script, mass)) return false;
  if (vehicle_) DropVehicle();
  if (walk_) DropWalk();
  if (ragdoll_) DisableRagdoll();
  auto rig = std::make_unique<SBoatRig>();
  rig->script = script;
  rig->hullMass = mass;
  if (boat_) std::memcpy(rig->params, boat_->params, sizeof rig->params);
  boat_ = std::move(rig);
  // The water holds a body up about its position: the hull's body sits in
  // the middle of its box.
  vec3 lo, hi;
  if (owner_) owner_->GetMeshExtentsLocal(lo, hi);
  EnsureBody();
  return SetMass(mass, inertiaScale_, (lo + hi) * 0.5f);
}

void CPhysicsBind::DropBoat() { boat_.reset(); }

void CPhysicsBind::NoteInWater(int body) {
  if (boat_ && body == 0) boat_->wet = true;
}

bool CPhysicsBind::SetBoatParam(int index, float value) {
  if (!boat_ || index < 0 || index >= kBoatParamCount || !std::isfinite(value)) return false;
  // A hull shorter than nothing would turn without end.
  if (index == 0 && !(value > 0.0f)) return false;
  if (index > 0 && value < 0.0f) return false;
  boat_->params[index] = value;
  return true;
}

float CPhysicsBind::GetBoatParam(int index) const {
  return boat_ && index >= 0 && index < kBoatParamCount ? boat_->params[index] : 0.0f;
}

bool CPhysicsBind::SetBoatEngine(bool on) {
  if (!boat_) return false;
  boat_->engineOn = on;
  return true;
}

bool CPhysicsBind::IsBoatEngineOn() const { return boat_ && boat_->engineOn; }

bool CPhysicsBind::SetBoatThrust(float thrust) {
  if (!boat_ || !std::isfinite(thrust)) return false;
  boat_->thrust = thrust;
  return true;
}

float CPhysicsBind::GetBoatThrust() const { return boat_ ? boat_->thrust : 0.0f; }

bool CPhysicsBind::SetBoatRudder(float degrees) {
  if (!boat_ || !std::isfinite(degrees)) return false;
  boat_->rudder = std::fmax(-boat_bind::kMaxRudder, std::fmin(boat_bind::kMaxRudder, degrees));
  return true;
}

float CPhysicsBind::GetBoatRudder() const { return boat_ ? boat_->rudder : 0.0f; }

bool CPhysicsBind::IsBoatAfloat() const { return boat_ && boat_->afloat; }

void CPhysicsBind::DriveBoat(float seconds) {
  if (!boat_) return;
  boat_->afloat = boat_->wet;
  boat_->wet = false;
  if (!boat_->afloat || bodies_.empty() || !(seconds > 0.0f)) return;
  const mtx43 frame = GetBodyTransform(0);
  const vec3 forward = boat_bind::Flat(frame.GetRow(2));
  const vec3 left = boat_bind::Flat(frame.GetRow(0));
  if (forward == vec3() || left == vec3()) return;  // on its side: nothing to steer
  const vec3 v = GetBodyVelocity(0);
  const float along = Dot(v, forward);
  const float across = Dot(v, left);
  const float rudder = boat_->rudder * boat_bind::kDegToRad;
  const float drag = (boat_->params[1] + boat_->params[2] * std::fabs(std::sin(rudder))) * along * std::fabs(along);
  const float push = boat_->engineOn ? boat_->thrust : 0.0f;
  const vec3 force = forward * (push - drag) - left * (mass_ * boat_bind::kKeelGrip * across);
  // A right rudder turns the bow to the right, which about +y is negative.
  const float wanted = -along * std::sin(rudder) / boat_->params[0];
  const float turning = GetBodyAngularVelocity(0).y;
  dMass hull;
  dBodyGetMass(bodies_[0], &hull);
  const float torque = static_cast<float>(hull.I[5]) * (wanted - turning) * boat_bind::kRudderResponse;
  if (push != 0.0f && !dBodyIsEnabled(bodies_[0])) dBodyEnable(bodies_[0]);
  AddBodyForce(0, force);
  AddBodyTorque(0, vec3(0.0f, torque, 0.0f));
}

void CPhysicsBind::AppendBoatDebugText(std::string& text) const {
  char line[160];
  std::snprintf(line, sizeof line, "\nboat %s engine %s thrust %.0f rudder %.0f%s", boat_->script.c_str(),
                boat_->engineOn ? "on" : "off", boat_->thrust, boat_->rudder, boat_->afloat ? " afloat" : "");
  text += line;
}
