/*
 * Perform starts the kick clip and sets the task timer to its length, Update pushes the object
 * once enough of the clip has played, and the timer's notice ends the task. Update measures from
 * the start time Perform stores, and m_Pushed, which is saved too, keeps it to one push. The
 * object may go away in between; the clip then plays on without a push.
 */
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskMakeRoomForShot.h"

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTINative<TaskMakeRoomForShot> TaskMakeRoomForShot::s_RTTI("TaskMakeRoomForShot", kClassId, &NoRTTIFields,
                                                             &Task::s_RTTI);

namespace {
constexpr int kPhysicsDynamic = 4;
constexpr float kPushShare = 0.4f;
}  // namespace

void TaskMakeRoomForShot::Perform() {
  // The interval varies by 15% around the moment of the push, 0.4 s, or 0.5 s for a back kick. An
  // update can therefore come too early: one at 0.36 s does nothing and a later one pushes.
  SetUpdateInterval(m_KickBack ? RandomFloatInRange(0.425f, 0.575f) : RandomFloatInRange(0.34f, 0.46f));
  Task::Perform();
  AIController* brain = GetController();
  IGSObject* object = m_Object.Get();
  const bool far = object && (scenario_geometry::PositionOf(object) - m_Owner->GetWorldPosition()).Length() > kReach;
  if (!brain || !m_Owner || far) {
    EndTask();
    return;
  }
  m_Owner->ApplyMotionState();
  m_Owner->PlayAnimByIndex(kKickSlot, 1, false, -1, "", 0.0f, true, 1.0f);
  m_StartTime = LevelTimeOf(*m_Owner);
  brain->SetTaskTimer(m_Owner->GetSlotAnimLength(kKickSlot));
}

void TaskMakeRoomForShot::Update() {
  if (m_Pushed || !m_Owner) return;
  if (LevelTimeOf(*m_Owner) - m_StartTime < (m_KickBack ? 0.5f : 0.4f)) return;
  // Set before the object is looked up, so a kick whose object is gone counts as done and is not
  // tried again.
  m_Pushed = true;
  IGSObject* object = m_Object.Get();
  if (!object) return;
  const auto* body = dynamic_cast<const ActorSinglePhysics*>(object);
  const float mass = body ? body->GetMass() : 1.0f;
  vec3 left = static_cast<const IControlObject*>(m_Owner)->GetLeftVector();
  if (m_KickBack) left = left * -1.0f;
  // Mass is a factor so that light and heavy objects are thrown alike: with the default force a
  // mass of 10 gives 10 * 85000 * 0.4 = 340000. Objects of other classes count as mass 1.
  m_PushVector = left * (mass * m_Force * kPushShare);
  ApplyPush(object, m_PushVector);
}

void TaskMakeRoomForShot::ApplyPush(IGSObject* object, const vec3& vector) {
  auto* control = dynamic_cast<ControlObject*>(object);
  if (!control) return;
  control->ChangePhysicsType(kPhysicsDynamic);
  if (IOdePhysicsBind* physics = static_cast<IControlObject*>(control)->OdePhysicsBind())
    physics->AddBodyForce(0, vector);
}

void TaskMakeRoomForShot::Cancel(int reason) {
  Task::Cancel(reason);
  if (m_Owner) m_Owner->StopCurrentAnimation(false);
}

void TaskMakeRoomForShot::OnObjectGone(IGSObject* object) {
  if (object && m_Object.Get() == object) m_Object = nullptr;
}

void TaskMakeRoomForShot::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Object.Get()));
    out.WriteFloat(m_StartTime);
    out.WriteBool(m_Pushed);
    out.WriteFloat(m_Force);
    // An empty reference holds a place in the chunk. Load reads and drops one at the same point,
    // so both must change together.
    SgSaveObjectRef(&chunk, nullptr);
    out.WriteBool(m_KickBack);
  });
}

void TaskMakeRoomForShot::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_StartTime = in.ReadFloat();
    m_Pushed = in.ReadBool();
    m_Force = in.ReadFloat();
    SgLoadObjectRef(&chunk);
    m_KickBack = in.ReadBool();
  });
}
