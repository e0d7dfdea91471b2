/*
 * Runs a boat from arrow keys, lends its level a chase view and lets a free camera trail it.
 * CreatePhysics makes the body binding, and the key handler, the camera follow and the state text
 * work through that binding once HasPhysicsBind confirms it. EnterView remembers the view it
 * replaces and LeaveView puts it back, so the two belong in pairs; m_iPrevViewId is -1 while no
 * view is borrowed. The boat's own camera and view are made at the first need and used again
 * afterwards.
 */
#include "games/RoriRUR/Game/World/ODEBoat.h"

#include <cmath>
#include <cstdio>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<ODEBoat> ODEBoat::s_RTTI("ODEBoat", ODEBoat::kClassId, &ODEBoat::RegisterFields, &Actor::s_RTTI);

namespace ode_boat {
namespace {

const CRTTIVoidMethod g_ODEBoatTakeLevelViewMethod(&ODEBoat::s_RTTI, "TakeLevelView",
                                                   &ScriptMethod<ODEBoat, &ODEBoat::TakeLevelView>);
const CRTTIVoidMethod g_ODEBoatGiveBackLevelViewMethod(&ODEBoat::s_RTTI, "GiveBackLevelView",
                                                       &ScriptMethod<ODEBoat, &ODEBoat::GiveBackLevelView>);

// Scan codes of the arrow keys.
constexpr int kKeyUp = 200, kKeyLeft = 203, kKeyRight = 205, kKeyDown = 208;
// The hull's parameters as the boat sets them on its body binding.
constexpr float kTurningLength = 200.0f;
constexpr float kKeelDrag = 0.04f;
constexpr float kRudderDrag = 0.04f;

// The free camera's chase of the boat.
constexpr float kFollowDistance = 700.0f;
constexpr float kFollowHeight = 200.0f;
// The share of the old look and place kept at each physics update. With a fixed target, a gap of
// 100 shrinks to 70, then 49; the pace follows the number of updates, not the time passed.
constexpr float kKeepLook = 0.7f;
constexpr float kKeepPlace = 0.7f;

vec3 Unit(vec3 v) {
  v.Normalize();
  return v;
}

}  // namespace
}  // namespace ode_boat

void ODEBoat::RegisterFields() {
  RTTIFields<ODEBoat> fields(s_RTTI);
  fields.String<qrv::string, &ODEBoat::m_sPhysicsScript>("m_sPhysicsScript",
                                                         "f:EDIT;e:EDIT|BROWSE_FILE;c:TROLLEY;p:all;");
}

void ODEBoat::OnCreate() {
  Actor::OnCreate();
  CreatePhysics();
  RegisterKeyRequest();
}

// The editor gets the physics too, but no key request, so the arrow keys are asked for only by a
// boat made through OnCreate.
void ODEBoat::OnCreateEditor() {
  EnableHierarchySerialization(false);
  CreatePhysics();
}

void ODEBoat::CreatePhysics() {
  // The type must be set before the binding is fetched, since the hull's parameters are written to
  // that binding. The script path is read here, so a later change to the field has no effect until
  // this runs again.
  SetPhysicsType(kPhysicsTypeBoat, m_sPhysicsScript.c_str(), true);
  IOdePhysicsBind* bind = OdePhysicsBind();
  bind->SetBoatParam(0, ode_boat::kTurningLength);
  bind->SetBoatParam(1, ode_boat::kKeelDrag);
  bind->SetBoatParam(2, ode_boat::kRudderDrag);
}

// Every key reaches the others that listen too: the boat keeps none.
bool ODEBoat::OnInputKey(int key, bool pressed) {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind) return false;
  switch (key) {
    case ode_boat::kKeyUp:
    case ode_boat::kKeyDown:
      bind->SetBoatEngine(pressed);
      // The last key event wins. With Up held, pressing Down changes the thrust from 8000 to
      // -3000, and releasing either key sets it to 0 and switches the engine off.
      bind->SetBoatThrust(pressed ? (key == ode_boat::kKeyUp ? kThrustAhead : kThrustAstern) : 0.0f);
      break;
    case ode_boat::kKeyLeft:
    case ode_boat::kKeyRight:
      bind->SetBoatRudder(pressed ? (key == ode_boat::kKeyRight ? kRudder : -kRudder) : 0.0f);
      break;
    default: break;
  }
  return false;
}

// Returns the boat's camera, making it when there is none; null when the class is not found or the
// object cannot be created.
IGSObject* ODEBoat::EnsureCamera() {
  // A level going away may have taken the camera with it.
  if (m_pCamera && engine::ObjectManager().FindObjectByID(m_iCameraId) == m_pCamera) return m_pCamera;
  m_pCamera = nullptr;
  // The old view belonged to the lost camera; -1 makes EnterView add a new view for the new one.
  m_iOwnViewId = -1;
  CRTTI* record = FindGameClass(kCameraClassName);
  IGSObject* camera = record ? CreateObject(record, true, nullptr) : nullptr;
  if (!camera) return nullptr;
  m_pCamera = camera;
  m_iCameraId = camera->GetID();
  if (auto* chase = dynamic_cast<IChaseCamera*>(camera)) chase->SetChaseTarget(this);
  camera->InitObject(this);
  return camera;
}

void ODEBoat::EnterView(ILevel* level, int viewId) {
  if (!level) return;
  // Noted before anything is switched off, because LeaveView has only these two fields to tell it
  // what to restore.
  m_pPrevViewLevel = level;
  m_iPrevViewId = viewId;
  level->ListenerOnViewActive(viewId, false);
  level->DeactivateView(viewId);
  IGSObject* camera = EnsureCamera();
  if (!camera) return;
  // The view is added once per camera. Later entries only activate it again, so repeated boarding
  // does not pile up views in the level.
  if (m_iOwnViewId == -1)
    m_iOwnViewId = level->AddView(camera->GetName(), dynamic_cast<IBaseCamera*>(camera), 0, 0, 1, 1);
  level->ActivateView(m_iOwnViewId);
  level->ListenerOnViewActive(m_iOwnViewId, true);
}

void ODEBoat::LeaveView() {
  // Without a borrowed view there is nothing to restore, so a second call does nothing.
  if (m_iPrevViewId == -1) return;
  if (ILevel* level = m_pPrevViewLevel) {
    level->ListenerOnViewActive(m_iPrevViewId, true);
    level->ActivateView(m_iPrevViewId);
    level->DeactivateView(m_iOwnViewId);
    level->ListenerOnViewActive(m_iOwnViewId, false);
  }
  m_iPrevViewId = -1;
  m_pPrevViewLevel = nullptr;
}

void ODEBoat::TakeLevelView() {
  ILevel* level = GetLevel();
  // A second take while a view is held would overwrite the remembered one, and LeaveView could no
  // longer bring it back.
  if (!level || m_iPrevViewId != -1) return;
  for (int view = 0; view < level->GetViewCount(); ++view) {
    // Skips the boat's own view, inactive views and views without a camera. If view 0 is inactive
    // and view 1 is active with a camera, view 1 is taken.
    if (view == m_iOwnViewId || !level->IsViewActive(view) || !level->GetViewCamera(view)) continue;
    EnterView(level, view);
    return;
  }
}

void ODEBoat::OnODEPostUpdate() {
  Actor::OnODEPostUpdate();
  FollowWithFreeCamera();
}

// A developer flying the free camera keeps the boat in sight without steering it.
void ODEBoat::FollowWithFreeCamera() {
  ILevel* level = GetLevel();
  // The body count is tested as well because body 0 is read below.
  if (!level || !HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) return;
  IBaseCamera* camera = level->GetViewCamera(0);
  auto* object = dynamic_cast<IGSObject*>(camera);
  // Classes never come or go while the game runs: looked up once.
  static CRTTI* const freeCamera = FindGameClass(kFreeCameraClassName);
  if (!object || !freeCamera || !object->GetRTTI()->FromClass(freeCamera)) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const vec3 p = bind->GetBodyPosition(0);
  const vec3 behind = bind->GetBodyTransform(0).GetRow(2) * -1.0f;
  const vec3 d =
      ode_boat::Unit(camera->GetForwardVector() * ode_boat::kKeepLook + behind * (1.0f - ode_boat::kKeepLook));
  // The target is 700 units from the hull along the blended direction and 200 higher. As that
  // direction turns a little at each update, the target swings round with it.
  const vec3 target = p + d * ode_boat::kFollowDistance + vec3(0.0f, ode_boat::kFollowHeight, 0.0f);
  const vec3 place = camera->GetPosition() * ode_boat::kKeepPlace + target * (1.0f - ode_boat::kKeepPlace);
  camera->FromForwardUpPos(d, vec3(0.0f, 1.0f, 0.0f), place);
}

qrv::string ODEBoat::GetGrabInfo() const {
  std::string text = std::string("ODEBoat\nname: ") + GetName() + "\n";
  // The cast is needed because this method is const and the binding is fetched through a non-const
  // call.
  if (HasPhysicsBind()) const_cast<ODEBoat*>(this)->OdePhysicsBind()->AppendDebugText(text);
  return qrv::string(text.c_str());
}

void ODEBoat::DescribeState(std::string& out) {
  IOdePhysicsBind* bind = HasPhysicsBind() ? OdePhysicsBind() : nullptr;
  if (!bind || !bind->IsBoat()) {
    out += "no boat";
    return;
  }
  const float speed = bind->GetBodyCount() > 0 ? bind->GetBodyVelocity(0).Length() : 0.0f;
  char text[160];
  std::snprintf(text, sizeof text, "boat speed=%.1f rudder=%.0f engine=%s thrust=%.0f%s%s", speed,
                bind->GetBoatRudder(), bind->IsBoatEngineOn() ? "on" : "off", bind->GetBoatThrust(),
                bind->IsBoatAfloat() ? " afloat" : "", m_iPrevViewId != -1 ? " view=own" : "");
  out += text;
}
