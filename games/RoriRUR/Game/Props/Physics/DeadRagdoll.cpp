/*
 * Keeps a corpse in one of three physics states: a live ragdoll, a ragdoll that is set up but
 * disabled, or no physics at all. Creation and Appear both go through Hang, which sets the joint
 * and then the physics as the level's fields ask; Start, Stop and Toggle switch between live and
 * off. Disappear takes the physics away before the corpse is hidden, and Appear can build it again
 * from the same fields. The editor sets up the same ragdoll but always leaves it disabled.
 */
#include "games/RoriRUR/Game/Props/Physics/DeadRagdoll.h"

#include <cstdio>

#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<DeadRagdoll> DeadRagdoll::s_RTTI("DeadRagdoll", DeadRagdoll::kClassId, &DeadRagdoll::RegisterFields,
                                                 &BrimelActor::s_RTTI);

// The numbers listed for m_JointType must match EDeadRagdollJoint, since they are what the field
// holds.
void DeadRagdoll::RegisterFields() {
  RTTIFields<DeadRagdoll> fields(s_RTTI);
  fields.Interface(iact_StartStop::s_RTTI);
  fields.String<qrv::string, &DeadRagdoll::m_PhysicsScript>(
      "m_PhysicsScript", "f:EDIT;e:FILE_BROWSER;c:RAGDOLL;d:Ragdoll physics script (*.scr, *.phx);");
  fields.Value<CRTTIFieldBool>(&DeadRagdoll::m_EnableWakeUp, "m_EnableWakeUp",
                               "f:EDIT;e:CHECKBOX;c:RAGDOLL;d:whether physics could be woken up at all;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&DeadRagdoll::m_EnableOnAppear, "m_EnableOnAppear",
                               "f:EDIT;e:CHECKBOX;c:RAGDOLL;d:whether physics should be enabled on start/appear;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&DeadRagdoll::m_DisappearOnStart, "m_DisappearOnStart",
                               "f:EDIT;e:CHECKBOX;c:RAGDOLL;d:whether object dissapears on level start;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.EnumValue<EDeadRagdollJoint>(&DeadRagdoll::m_JointType, "m_JointType",
                                      "f:EDIT;e:COMBO;c:RAGDOLL;d:Type of joint used to hang/nail ragdoll;",
                                      {{0, "EDeadRagdollJoint::NONE", ""},
                                       {1, "EDeadRagdollJoint::TO_STATIC_ENVIRONMENT", ""}});
  fields.String<qrv::string, &DeadRagdoll::m_JointBone>(
      "m_JointBone", "f:EDIT;e:ELEMENT_BROWSER;c:RAGDOLL;d:Bone which will be used as joint anchor;");
  fields.Value<CRTTIFieldVec3>(&DeadRagdoll::m_JointBoneLocalShift, "m_JointBoneLocalShift",
                               "f:EDIT;e:EDIT|EXPANDABLE;c:RAGDOLL;d:shift of joint anchor in joint bone's local "
                               "coordinates;");
}

// The type, the script and the ragdoll switch are set even when enable is false: the corpse is
// then a ragdoll whose physics stands still until something enables it.
void DeadRagdoll::SetRagdollPhysics(bool enable) {
  SetPhysicsType(kRagdollPhysicsType, m_PhysicsScript.c_str(), true);
  SetRagdollOn(true);
  OdePhysicsBind()->Enable(enable);
}

// The type is dropped first, and the rest is done only if a binding is still there, so calling
// this on a corpse without physics does no harm.
void DeadRagdoll::SwitchPhysicsOff() {
  SetPhysicsType(0, "", true);
  if (!HasPhysicsBind()) return;
  SetRagdollOn(false);
  OdePhysicsBind()->Enable(false);
}

// Without a joint the binding is still told: an empty bone lets go of any
// bone an earlier hanging fixed.
void DeadRagdoll::ApplyFixing() {
  if (m_JointType == EDeadRagdollJoint::TO_STATIC_ENVIRONMENT) {
    FixRagdollBoneToStaticEnvironment(m_JointBone.c_str(), m_JointBoneLocalShift);
  } else {
    FixRagdollBoneToStaticEnvironment("", vec3());
  }
}

// The joint is settled before the physics goes on, so a hanging corpse does not start out loose.
// With m_EnableWakeUp off no ragdoll is set up here, and m_EnableOnAppear has no effect; with the
// defaults the ragdoll is set up but disabled.
void DeadRagdoll::Hang() {
  ApplyFixing();
  if (m_EnableWakeUp) SetRagdollPhysics(m_EnableOnAppear);
}

void DeadRagdoll::Start() { SetRagdollPhysics(true); }

void DeadRagdoll::Stop() { SwitchPhysicsOff(); }

// Asks the working physics type instead of keeping a flag of its own, so it also follows changes
// made through Appear, Disappear or WakeRagdoll.
void DeadRagdoll::Toggle() {
  if (GetWorkingPhysicsType() == kRagdollPhysicsType) return Stop();
  Start();
}

// Physics and joint are restored before the corpse is shown. Rendering comes last, so it is on
// whatever the base class did.
void DeadRagdoll::Appear(IGSObject* reference) {
  Hang();
  BrimelActor::Appear(reference);
  EnableRendering(true);
}

void DeadRagdoll::Disappear(IGSObject* reference) {
  // Comes first, so the body no longer moves or collides once it is hidden.
  SwitchPhysicsOff();
  // Puts out its fires, hides it and stops its burning.
  BrimelActor::Disappear(reference);
}

int DeadRagdoll::WakeRagdoll(int value) {
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Only a binding in state 1 gets its type and script again; one already running is not set up
  // anew.
  if (bind->GetState() == 1) {
    SetPhysicsType(kRagdollPhysicsType, m_PhysicsScript.c_str(), true);
    bind->Enable(true);
  }
  // The switch has to stand on the left of the test: it must run for 0 too, to turn the ragdoll
  // off. The answer is 1 only if a nonzero value was asked for and the switch took it.
  return SetRagdollOn(value != 0) && value != 0 ? 1 : 0;
}

qrv::string DeadRagdoll::GetDebugText() const {
  std::string text = std::string("DeadRagdoll\nname: ") + GetName() + "\n";
  // The cast is needed because this method is const while the binding's accessor is not. Without a
  // binding the text ends after the name.
  if (HasPhysicsBind()) const_cast<DeadRagdoll*>(this)->OdePhysicsBind()->AppendDebugText(text);
  return qrv::string(text.c_str());
}

void DeadRagdoll::OnCreate() {
  BrimelActor::OnCreate();
  if (bIsAITarget) SetFlag(kAITargetControlFlag);
  // The corpse never goes through a death: it is marked dead directly, then gets its flags and the
  // neutral side.
  dead = true;
  SetFlag(kCorpseControlFlags);
  SetTraceCollType(kTraceCollType);
  ActivateOnModule();
  cConflictSide = EConflictSide::_NEUTRAL;
  Hang();
  // Must follow Hang, which would otherwise put back the physics that Disappear removes. A later
  // Appear hangs the corpse again.
  if (m_DisappearOnStart) Disappear(nullptr);
}

// Unlike Hang, this ignores m_EnableWakeUp and m_EnableOnAppear: the ragdoll is set up so that it
// can be seen and placed, and disabled so that it does not fall while the level is edited.
void DeadRagdoll::OnCreateEditor() {
  EnableHierarchySerialization(false);
  EnableHierarchySerialization(true);
  ApplyFixing();
  SetPhysicsType(kRagdollPhysicsType, m_PhysicsScript.c_str(), true);
  SetRagdollOn(true);
  OdePhysicsBind()->Enable(false);
}

// Runs the whole editor setup again, so a changed script, bone or joint shift takes effect at
// once.
void DeadRagdoll::OnUpdateEditorAttributes() {
  EnableHierarchySerialization(true);
  OnCreateEditor();
}

void DeadRagdoll::DescribeState(std::string& out) {
  const bool physics = GetWorkingPhysicsType() == kRagdollPhysicsType;
  char text[160];
  // An empty bone name means no joint and is printed as "none".
  std::snprintf(text, sizeof text, "physics=%s type=%d ragdoll=%s joint=%s %s", physics ? "on" : "off",
                GetPhysicsType(), IsRagdollOn() ? "on" : "off",
                *GetRagdollFixedBone() ? GetRagdollFixedBone() : "none", IsRenderingEnabled() ? "shown" : "hidden");
  out += text;
}
