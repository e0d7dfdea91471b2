/*
 * Implements three level objects and registers their editable fields with the script type system.
 * RagdollTest sets itself up as a ragdoll on creation and repeats the drop on a key press.
 * FakeTarget is a target for the AI whose rendering, collision and presence at the start are
 * switched by its fields. DuelStarter holds a list of actions and runs it when asked. The objects
 * share no state with each other.
 */
#include "games/RoriRUR/Game/Weapons/TargetObjects.h"

#include <cstdio>

#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<RagdollTest> RagdollTest::s_RTTI("RagdollTest", RagdollTest::kClassId, &RagdollTest::RegisterFields,
                                                 &Pawn::s_RTTI);
void RagdollTest::RegisterFields() {
  RTTIFields<RagdollTest> fields(s_RTTI);
  fields.String<qrv::string, &RagdollTest::m_sDeadPhysicsScript>("m_sDeadPhysicsScript",
                                                                 "f:EDIT;e:BROWSE_FILE;c:PHYSICS;p:all;");
}

CRTTIGameScript<FakeTarget> FakeTarget::s_RTTI("FakeTarget", FakeTarget::kClassId, &FakeTarget::RegisterFields,
                                               &BrimelActor::s_RTTI);
void FakeTarget::RegisterFields() {
  RTTIFields<FakeTarget> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&FakeTarget::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;e:CHECKBOX;c:FakeTarget;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&FakeTarget::bDisableRendering, "bDisableRendering", "f:EDIT;e:CHECKBOX;c:FakeTarget;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&FakeTarget::bDisableCollision, "bDisableCollision", "f:EDIT;e:CHECKBOX;c:FakeTarget;")
      .Compress<bool>(4, false, true, 2, "bool");
}

CRTTIGameScript<DuelStarter> DuelStarter::s_RTTI("DuelStarter", DuelStarter::kClassId, &DuelStarter::RegisterFields,
                                                 &GameObject::s_RTTI);
void DuelStarter::RegisterFields() {
  RTTIFields<DuelStarter> fields(s_RTTI);
  fields.Pointers<ActionList, Action>(&DuelStarter::cAction, Action::s_RTTI, "cAction",
                                      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run on init object;");
}

namespace {

// DirectInput key codes.
constexpr int kKeyLeftControl = 29, kKeyLeftShift = 42, kKeyRightShift = 54, kKeyRightControl = 157;
constexpr int kKeyPad7 = 71, kKeyPad1 = 79;
constexpr int kPhysicsOff = 0, kPhysicsRagdoll = 2;

constexpr uint32_t kRagdollControlFlags = 0x100000 | 0x10000000 | 1 | 8 | 32;
constexpr int kRagdollTraceCollisionType = 3;
// What a hidden target stops drawing.
constexpr uint32_t kFakeTargetRenderFlags = 0x440be000;

}  // namespace

// ---- RagdollTest ---------------------------------------------------------------------

RagdollTest::RagdollTest() { m_sMeshName = qrv::string("selvanor_brigand.msh"); }

void RagdollTest::OnCreate() {
  Pawn::OnCreate();
  SetFlag(kRagdollControlFlags);
  SetCollType(kRagdollTraceCollisionType);
  // The flags and the collision type are in place before the first drop, and keys are asked for
  // last, once there is a ragdoll to act on.
  ActivateOnModule();
  DropRagdoll();
  RegisterKeyRequest();
}

void RagdollTest::DropRagdoll() {
  SetPhysicsType(kPhysicsRagdoll, m_sDeadPhysicsScript.c_str(), true);
  // The bind is used through a pointer below, so a pawn that has none after the change of type
  // stops here.
  if (!HasPhysicsBind()) return;
  OdePhysicsBind()->SetVector(vec3(0.0f, 0.0f, 1.0f));
  OdePhysicsBind()->Enable(true);
}

// Every tuning object hears the keys, so none keeps them.
bool RagdollTest::OnInputKey(int key, bool pressed) {
  // The four modifier slots follow the key both ways, 1 while it is held and 0 after its release.
  // The two keypad commands act on the press alone; without that test one keystroke would drop the
  // ragdoll twice.
  const uint8_t value = pressed ? 1 : 0;
  switch (key) {
    case kKeyLeftShift: m_KeyStates[0] = value; break;
    case kKeyRightShift: m_KeyStates[1] = value; break;
    case kKeyLeftControl: m_KeyStates[2] = value; break;
    case kKeyRightControl: m_KeyStates[3] = value; break;
    case kKeyPad7:
      if (pressed) DeactivateOnModule();
      break;
    case kKeyPad1:
      if (!pressed) break;
      // Physics is switched off first, so DropRagdoll starts from another type and sets the
      // ragdoll up afresh with the current script.
      SetPhysicsType(kPhysicsOff, "", true);
      DropRagdoll();
      break;
    default: break;
  }
  return false;
}

// ---- FakeTarget ----------------------------------------------------------------------

FakeTarget::FakeTarget() {
  // Large enough that ordinary damage hardly counts: a thousand hits of 100 would add up to 1e5, a
  // hundred-thousandth of it.
  fHealth = 1e10f;
  bIsAITarget = true;
  fTargetImportance = 100.0f;
}

void FakeTarget::OnCreate() {
  Actor::OnCreate();
  // The constructor turns bIsAITarget on, but the flag is set only here, so a value changed before
  // creation still decides.
  if (bIsAITarget) SetFlag(kAITargetControlFlag);
  if (bDisableRendering) {
    ClearFlag(kFakeTargetRenderFlags);
    EnableRendering(false);
  }
  if (bDisableCollision) ClearFlag(kControlFlagCollision);
  // Comes last, so a target that starts out hidden already has its rendering and collision
  // settings for a later Appear.
  if (bDisappearOnStart) Disappear(nullptr);
}

void FakeTarget::Appear(IGSObject* reference) {
  BrimelActor::Appear(reference);
  // Appearing must not reveal a target meant to stay unseen. Rendering is switched on for the
  // ordinary case and straight off again when bDisableRendering is set, which is the default.
  EnableRendering(true);
  if (bDisableRendering) EnableRendering(false);
}

void FakeTarget::DescribeState(std::string& out) {
  char text[64];
  // The longest text, "target visible=1 disabled", has 25 characters, well within the buffer.
  std::snprintf(text, sizeof(text), "target visible=%d%s", IsRenderingEnabled() ? 1 : 0, m_Disabled ? " disabled" : "");
  out = text;
}

// ---- DuelStarter ---------------------------------------------------------------------

void DuelStarter::RunActions() { RunActionChain(cAction); }

void DuelStarter::DescribeState(std::string& out) {
  int actions = 0;
  // Counts only the filled entries, those RunActions would run: a list of three with one empty
  // entry reports "actions=2".
  for (const Action* action : cAction) actions += action ? 1 : 0;
  out = "actions=" + std::to_string(actions);
}
