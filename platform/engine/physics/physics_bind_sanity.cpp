// The binding's watch on its bodies around each step. The setters refuse
// what they are handed, but a body can still go wrong inside the solver (a
// tuning curve that asks for a spin no step can integrate, a joint pushed
// past what it holds): ODE would pass the NaN on to every body it touches
// and then end the process on its own assertion. A body caught here is put
// back where it last stood sound and left asleep; the race goes on.
#include <ode/ode.h>

#include <cmath>

#include "platform/engine/physics/body_moves.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/world_limits.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_guard.h"
#include "platform/filesystem/crash_log.h"

namespace {

bool SoundVector(const dReal* v) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > engine::physics::kMaxStepVector) return false;
  }
  return true;
}

bool SoundBody(dBodyID body) {
  const dReal* at = dBodyGetPosition(body);
  for (int i = 0; i < 3; ++i) {
    if (!engine::IsWorldCoordinate(static_cast<float>(at[i])) || !std::isfinite(at[i])) return false;
  }
  return !engine::physics::QuaternionFault(dBodyGetQuaternion(body)) && SoundVector(dBodyGetLinearVel(body)) &&
         SoundVector(dBodyGetAngularVel(body));
}

void LogOnce(bool& logged, const IControlObject* owner, int body, const char* what) {
  if (logged) return;
  logged = true;
  const IGSObject* object = owner ? owner->GetGSObject() : nullptr;
  CrashLog("[CPhysicsBind] object %d \"%s\", body %d: %s\n", object ? object->GetID() : 0,
           object ? object->GetName() : "?", body, what);
}

}  // namespace

void CPhysicsBind::KeepStepInputsSound() {
  // Something between two steps (a joint, a game hook) may have spoilt a
  // body already; the step must never see it.
  KeepBodiesSound();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    dBodyID body = bodies_[i];
    if (SoundVector(dBodyGetForce(body)) && SoundVector(dBodyGetTorque(body))) continue;
    dBodySetForce(body, 0, 0, 0);
    dBodySetTorque(body, 0, 0, 0);
    LogOnce(unsoundInputLogged_, owner_, static_cast<int>(i),
            "a force or torque too large to step was dropped (said once for this object)");
  }
}

void CPhysicsBind::KeepBodiesSound() {
  if (soundStates_.size() != bodies_.size()) soundStates_.assign(bodies_.size(), SSoundState{});
  for (size_t i = 0; i < bodies_.size(); ++i) {
    dBodyID body = bodies_[i];
    SSoundState& sound = soundStates_[i];
    if (SoundBody(body)) {
      const dReal* at = dBodyGetPosition(body);
      const dReal* q = dBodyGetQuaternion(body);
      for (int k = 0; k < 3; ++k) sound.position[k] = at[k];
      for (int k = 0; k < 4; ++k) sound.rotation[k] = q[k];
      sound.taken = true;
      continue;
    }
    // Where it stood last; a body never seen sound goes back to its owner's spot.
    if (sound.taken) {
      engine::ode::SetBodyPosition(body, sound.position[0], sound.position[1], sound.position[2]);
      const dQuaternion q = {sound.rotation[0], sound.rotation[1], sound.rotation[2], sound.rotation[3]};
      engine::ode::SetBodyQuaternion(body, q);
    } else {
      const vec3 at = owner_ ? owner_->GetWorldPosition() : vec3();
      engine::ode::SetBodyPosition(body, engine::IsWorldVector(at) ? at.x : 0, engine::IsWorldVector(at) ? at.y : 0,
                       engine::IsWorldVector(at) ? at.z : 0);
      const dQuaternion q = {1, 0, 0, 0};
      engine::ode::SetBodyQuaternion(body, q);
    }
    dBodySetLinearVel(body, 0, 0, 0);
    dBodySetAngularVel(body, 0, 0, 0);
    dBodySetForce(body, 0, 0, 0);
    dBodySetTorque(body, 0, 0, 0);
    dBodyDisable(body);
    LogOnce(unsoundBodyLogged_, owner_, static_cast<int>(i),
            "its state stopped being finite in the step; put back where it last stood, at rest (said once for this "
            "object)");
  }
}
