#include "games/RoriRUR/Game/Actors/PhysicsTestObjects.h"

#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<TestAPO> TestAPO::s_RTTI("TestAPO", TestAPO::kClassId, &NoRTTIFields, &ActorSinglePhysics::s_RTTI);
CRTTIGameScript<CollisionTest> CollisionTest::s_RTTI("CollisionTest", CollisionTest::kClassId, &NoRTTIFields,
                                                     &ActorSinglePhysics::s_RTTI);
CRTTIGameScript<TestODEPhysicsPlant> TestODEPhysicsPlant::s_RTTI("TestODEPhysicsPlant", TestODEPhysicsPlant::kClassId,
                                                                 &TestODEPhysicsPlant::RegisterFields, &Actor::s_RTTI);

namespace {

// Keyboard scan codes the test objects answer.
constexpr int kKeyG = 34, kKeyH = 35;
constexpr int kKeyPadEnter = 156, kKeyRightControl = 157;

// A key pair drives one value: the first key of the pair gives +amount.
struct KeyPair {
  int plus, minus;
};

float PairValue(const KeyPair& pair, int key, bool pressed, float amount) {
  if (!pressed) return 0.0f;
  return key == pair.plus ? amount : -amount;
}

}  // namespace

// Every test object in the room hears the same keys: none of them keeps a
// key from the others, so each answers false.

// ---- TestAPO: physics switched off (G) and on (H) ----

TestAPO::TestAPO() {
  m_bWakeUpEnabled = false;
  m_bEnableOnStart = false;
}

void TestAPO::OnCreate() {
  ActorSinglePhysics::OnCreate();
  RegisterKeyRequest();
}

bool TestAPO::OnInputKey(int key, bool pressed) {
  if (!pressed) return false;
  if (key == kKeyG) {
    SetPhysicsType(0, "", true);
    // Off means off: the body keeps its place and steps no more.
    if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  } else if (key == kKeyH) {
    m_bWakeUpEnabled = true;
    m_bEnableOnStart = true;
    RecreatePhysics();
    OdePhysicsBind()->Enable(true);
  }
  return false;
}

// ---- CollisionTest: grabbed in front of the camera, steered on the pad ----

void CollisionTest::OnCreate() {
  ActorSinglePhysics::OnCreate();
  RegisterKeyRequest();
}

void CollisionTest::SteerKey(int key, bool pressed) {
  const float step = OdePhysicsBind()->GetStepTime();
  const float linear = step * linearSpeed;
  const float angular = step * angularSpeed;
  static constexpr KeyPair kMoveX{75, 77}, kMoveY{80, 82}, kMoveZ{72, 76};
  static constexpr KeyPair kTurnX{210, 211}, kTurnY{207, 199}, kTurnZ{209, 201};
  const auto is = [key](const KeyPair& pair) { return key == pair.plus || key == pair.minus; };
  if (is(kMoveX)) move.x = PairValue(kMoveX, key, pressed, linear);
  else if (is(kMoveY)) move.y = PairValue(kMoveY, key, pressed, linear);
  else if (is(kMoveZ)) move.z = PairValue(kMoveZ, key, pressed, linear);
  else if (is(kTurnX)) rotateX = PairValue(kTurnX, key, pressed, angular);
  else if (is(kTurnY)) rotateY = PairValue(kTurnY, key, pressed, angular);
  else if (is(kTurnZ)) rotateZ = PairValue(kTurnZ, key, pressed, angular);
}

bool CollisionTest::OnInputKey(int key, bool pressed) {
  if (key == kKeyRightControl) {
    fine = pressed;
    return false;
  }
  if (grabbed) SteerKey(key, pressed);
  if (key == kKeyPadEnter && pressed) ToggleGrab();
  return false;
}

vec3 CollisionTest::GetGrabPoint() const {
  ILevel* level = GetLevel();
  IBaseCamera* view = level ? level->GetViewCamera(0) : nullptr;
  if (!dynamic_cast<Camera*>(view)) return vec3();
  return view->GetPosition() - view->GetForwardVector() * kGrabDistance;
}

vec3 CollisionTest::GetCentre() const {
  vec3 lo, hi;
  GetMeshExtentsInWorld(lo, hi);
  return (lo + hi) * 0.5f;
}

// Held, the body keeps its place against gravity and contacts and moves
// only as the pad steers it; let go, it falls as any prop does.
void CollisionTest::ToggleGrab() {
  if ((GetCentre() - GetGrabPoint()).Length() > kGrabReach) return;
  grabbed = !grabbed;
  if (grabbed) {
    CreatePhysics(true);
    OdePhysicsBind()->SetVector(vec3(0.0f, 0.0f, -1.0f));
    OdePhysicsBind()->Enable(true);
    OdePhysicsBind()->SetBodyHeld(0, true);
    return;
  }
  move = vec3();
  rotateX = rotateY = rotateZ = 0.0f;
  ChangePhysicsType(0);
  CreatePhysics(true);
  OdePhysicsBind()->SetBodyHeld(0, false);
  OdePhysicsBind()->Enable(true);
}

void CollisionTest::SteerBody(float factor) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  mtx43 frame = bind->GetBodyTransform(0);
  bool changed = false;
  if (move != vec3()) {
    frame.SetRow(3, frame.GetRow(3) + move * factor);
    changed = true;
  }
  const struct {
    float degrees;
    vec3 axis;
  } turns[] = {{rotateX, vec3(1, 0, 0)}, {rotateY, vec3(0, 1, 0)}, {rotateZ, vec3(0, 0, 1)}};
  for (const auto& turn : turns) {
    if (turn.degrees == 0.0f || !g_pTools) continue;
    for (int row = 0; row < 3; ++row) {
      frame.SetRow(row, g_pTools->RotateVectorAroundAxis(frame.GetRow(row), turn.degrees * factor, turn.axis));
    }
    changed = true;
  }
  if (changed) bind->SetBodyTransform(0, frame);
}

void CollisionTest::OnODEPreStep(float step) {
  ActorSinglePhysics::OnODEPreStep(step);
  if (!grabbed || !HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return;
  SteerBody(fine ? 0.1f : 1.0f);
}

void CollisionTest::OnODEPostUpdate() {
  ActorSinglePhysics::OnODEPostUpdate();
  if (!grabbed || !HasPhysicsBind() || !OdePhysicsBind()->HasBody(0)) return;
  // Whatever the step did to it, a held body rests where the pad put it.
  OdePhysicsBind()->SetBodyVelocity(0, vec3());
  OdePhysicsBind()->SetBodyAngularVelocity(0, vec3());
}

void CollisionTest::DescribeState(std::string& out) {
  ActorSinglePhysics::DescribeState(out);
  out += grabbed ? " grabbed" : " free";
}

// ---- TestODEPhysicsPlant: plant physics off (G) and on (H) ----

void TestODEPhysicsPlant::RegisterFields() {
  RTTIFields<TestODEPhysicsPlant> fields(s_RTTI);
  fields.String<qrv::string, &TestODEPhysicsPlant::m_sPhysicsScript>("m_sPhysicsScript",
                                                                     "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
}

void TestODEPhysicsPlant::OnCreate() {
  Actor::OnCreate();
  RegisterKeyRequest();
}

bool TestODEPhysicsPlant::OnInputKey(int key, bool pressed) {
  if (pressed && (key == kKeyG || key == kKeyH)) SetPlantPhysics(key == kKeyH);
  return false;
}

void TestODEPhysicsPlant::SetPlantPhysics(bool on) {
  SetPhysicsType(on ? kPhysicsTypePlant : 0, on ? m_sPhysicsScript.c_str() : "", true);
  if (on) OdePhysicsBind()->Enable(true);
}

void TestODEPhysicsPlant::DescribeState(std::string& out) {
  const bool plant = HasPhysicsBind() && OdePhysicsBind()->IsPlant();
  char text[64];
  std::snprintf(text, sizeof text, "physics=%d plant=%s", GetPhysicsType(), plant ? "on" : "off");
  out += text;
}
