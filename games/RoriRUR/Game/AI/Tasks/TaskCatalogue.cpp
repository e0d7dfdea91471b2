/*
 * Carries out the small steps of a scenario: a Perform changes a value on the AI's brain or body,
 * or has the brain move on, and then sees to it that the task finishes. Most steps call EndTask in
 * that same Perform; a few set the brain's task timer to zero and end through OnNotice, and the
 * waiting ones end on a notice or from Update. Pointers kept to world objects are dropped in
 * OnObjectGone, so a later Perform sees null instead of a dead object. Save and Load, where a task
 * has them, must list the same values in the same order.
 */
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"

#include <cmath>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimal.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Orders/TacticalAdvisor.h"
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/scheduler.h"

// The unqualified kClassId in these definitions is looked up in the class whose static member is
// being defined, so each record gets its own class's id although the lines read alike.
CRTTINative<TaskTerminator> TaskTerminator::s_RTTI("TaskTerminator", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskDriveStop> TaskDriveStop::s_RTTI("TaskDriveStop", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskOrderEnd> TaskOrderEnd::s_RTTI("TaskOrderEnd", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskStartDuel> TaskStartDuel::s_RTTI("TaskStartDuel", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskWaitForExternalNotice> TaskWaitForExternalNotice::s_RTTI("TaskWaitForExternalNotice", kClassId,
                                                                         &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetWantedHorseSpeed> TaskSetWantedHorseSpeed::s_RTTI("TaskSetWantedHorseSpeed", kClassId,
                                                                     &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetConfusionState> TaskSetConfusionState::s_RTTI("TaskSetConfusionState", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);
CRTTINative<TaskSetCanFire> TaskSetCanFire::s_RTTI("TaskSetCanFire", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskHeadTrack> TaskHeadTrack::s_RTTI("TaskHeadTrack", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskWaitFire> TaskWaitFire::s_RTTI("TaskWaitFire", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskEnableBiting> TaskEnableBiting::s_RTTI("TaskEnableBiting", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskAppear> TaskAppear::s_RTTI("TaskAppear", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskSetAlarmLevel> TaskSetAlarmLevel::s_RTTI("TaskSetAlarmLevel", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskScream> TaskScream::s_RTTI("TaskScream", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskTeamMsg> TaskTeamMsg::s_RTTI("TaskTeamMsg", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskMTMoveEnd> TaskMTMoveEnd::s_RTTI("TaskMTMoveEnd", kClassId, &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskEditorActivityEnd> TaskEditorActivityEnd::s_RTTI("TaskEditorActivityEnd", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);
CRTTINative<TaskMotionStateChange> TaskMotionStateChange::s_RTTI("TaskMotionStateChange", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);
CRTTINative<TaskChangeWaypoint> TaskChangeWaypoint::s_RTTI("TaskChangeWaypoint", kClassId, &NoRTTIFields,
                                                           &Task::s_RTTI);
CRTTINative<TaskCurrWaypointInProcess> TaskCurrWaypointInProcess::s_RTTI("TaskCurrWaypointInProcess", kClassId,
                                                                         &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskCannonControl> TaskCannonControl::s_RTTI("TaskCannonControl", TaskCannonControl::kClassId,
                                                         &NoRTTIFields, &Task::s_RTTI);
CRTTINative<TaskEnableHitReaction> TaskEnableHitReaction::s_RTTI("TaskEnableHitReaction", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);
CRTTINative<TaskSetCanEngageFight> TaskSetCanEngageFight::s_RTTI("TaskSetCanEngageFight", kClassId, &NoRTTIFields,
                                                                 &Task::s_RTTI);
CRTTINative<TaskEnableRendering> TaskEnableRendering::s_RTTI("TaskEnableRendering", kClassId, &NoRTTIFields,
                                                             &Task::s_RTTI);

namespace {


// The position in this table is the speed number: 0 is SPEED_STILL, 5 is SPEED_RUN, 13 is
// SPEED_LADDER. Inserting a name in the middle would shift the text of those after it.
constexpr const char* kSpeedNames[] = {"SPEED_STILL",      "SPEED_SWIM",       "SPEED_CRAWL",       "SPEED_DUCK",
                                       "SPEED_WALK",       "SPEED_RUN",        "SPEED_HIDEOUT_RUN", "SPEED_LAY",
                                       "SPEED_HORSE_STILL", "SPEED_HORSE_WALK", "SPEED_HORSE_TROT",  "SPEED_HORSE_GALLOP",
                                       "SPEED_HORSE_CANTER", "SPEED_LADDER"};

// Gives the text for a speed number, for descriptions only. The bound 14 is the length of
// kSpeedNames and must grow with it. Numbers outside the table are legal input: the default -1 of
// TaskSetWantedHorseSpeed gives "incorrect value: -1".
std::string SpeedName(int speed) {
  if (speed >= 0 && speed < 14) return kSpeedNames[speed];
  return "incorrect value: " + std::to_string(speed);
}


}  // namespace

// ---- ends and waits ----

void TaskTerminator::Perform() {
  // The base Perform runs before the task's own work and EndTask comes last, the shape the
  // one-step tasks below share.
  Task::Perform();
  // Only the request to the brain depends on there being one; the task ends either way.
  if (AIController* brain = GetController()) brain->RequestEvent(AIController::kEventScenarioEnd, false);
  EndTask();
}

// Touches neither brain nor body: it begins and ends in the same call.
void TaskDriveStop::Perform() {
  Task::Perform();
  EndTask();
}

void TaskOrderEnd::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) brain->EndOrder();
  EndTask();
}

void TaskStartDuel::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  // Two things can leave the module null, a missing brain or a level that is not a BrimelModule.
  // In both cases no duel is started and the task still ends.
  if (auto* module = brain ? dynamic_cast<BrimelModule*>(brain->GetLevel()) : nullptr) module->StartDuel();
  EndTask();
}

// This class adds no Perform of its own, so this one notice is its own way to end; other notices
// are ignored.
void TaskWaitForExternalNotice::OnNotice(int notice) {
  if (notice == AIController::kNoticeWaitForExternal) EndTask();
}

void TaskWaitFire::Perform() {
  // Set before the base Perform runs, just as TaskCannonControl sets its update interval first.
  SetFollowUp(0.2f);
  Task::Perform();
}

void TaskWaitFire::Update() {
  const AIController* brain = GetController();
  // The last shot time is read afresh at each update, so a shot fired meanwhile starts the wait
  // over. With m_Time 2 and a last shot at level time 10, the task ends at the first update later
  // than 12; a shot at 11 moves that to later than 13. Without a brain this check never ends the
  // task.
  if (brain && Task::LevelTimeOf(*brain) - brain->GetLastShotTime() > m_Time) EndTask();
}

void TaskWaitFire::Save(ISaveFile* file) {
  // The value sits in a nested chunk under the class's own kSaveChunkId; Load has to ask for the
  // same id.
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteFloat(m_Time); });
}

void TaskWaitFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Time = in.ReadFloat(); });
}

// ---- values on the brain ----

// In the saddle the wanted speed is the pace the rider goes at.
void TaskSetWantedHorseSpeed::Perform() {
  Task::Perform();
  // The brain is given the value as it stands, even -1; the tests for a usable speed below concern
  // the body alone.
  if (AIController* brain = GetController()) brain->SetWantedHorseSpeed(m_Speed);
  // The body changes pace only when it is riding, the speed is not negative and the request
  // differs from what is already asked for. A rider at 9 (SPEED_HORSE_WALK) told 10 gets the new
  // request and a motion update; told 10 again, he is left as he is.
  if (m_Owner && m_Owner->IsRiding() && m_Speed >= 0 && m_Owner->RequestedMotion().SpeedKind != m_Speed) {
    m_Owner->RequestedMotion().SpeedKind = m_Speed;
    // Has to follow the assignment, since the new request is what the update is meant to pick up.
    m_Owner->UpdateMotionIfChanged();
  }
  EndTask();
}

void TaskSetWantedHorseSpeed::GetDescription(std::string& out) const {
  out = "TaskSetWantedHorseSpeed(" + SpeedName(m_Speed) + ")";
}

void TaskSetWantedHorseSpeed::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteInt(m_Speed); });
}

void TaskSetWantedHorseSpeed::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Speed = in.ReadInt(); });
}

void TaskSetConfusionState::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) brain->SetConfusionState(m_State);
  EndTask();
}

void TaskSetConfusionState::GetDescription(std::string& out) const {
  out = "TaskSetCofusionState(" + std::to_string(m_State) + ")";
}

void TaskSetConfusionState::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteInt(m_State); });
}

void TaskSetConfusionState::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_State = in.ReadInt(); });
}

void TaskSetCanFire::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) brain->EnableFiring(m_CanFire);
  EndTask();
}

void TaskSetCanFire::GetDescription(std::string& out) const {
  out = std::string("SetCanFire(") + BoolText(m_CanFire) + ")";
}

void TaskSetCanFire::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_CanFire); });
}

void TaskSetCanFire::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_CanFire = in.ReadBool(); });
}

void TaskHeadTrack::Perform() {
  Task::Perform();
  if (AIController* brain = GetController()) {
    // The object wins over the point when both are set.
    if (IGSObject* object = m_Object.Get()) {
      brain->HeadTrackObject(object);
    } else if (m_Position != vec3()) {
      brain->HeadTrackPosition(m_Position);
    } else {
      brain->HeadStopTracking();
    }
  }
  EndTask();
}

void TaskHeadTrack::Cancel(int reason) {
  (void)reason;
  // Perform leaves the head tracking after the task has ended, so a cancel has to switch it off
  // explicitly.
  if (AIController* brain = GetController()) brain->HeadStopTracking();
  Stop();
}

void TaskHeadTrack::OnObjectGone(IGSObject* object) {
  // If the object goes before Perform runs, a task made from an object has neither object nor
  // point left, and Perform then stops the tracking.
  if (object == m_Object.Get()) m_Object = nullptr;
}

void TaskHeadTrack::GetDescription(std::string& out) const {
  out = std::string("TaskHeadTrack(") + (m_Object.Get() ? m_Object.Get()->GetName() : "<null>") + ")";
}

// Only the object is saved: a point to look at is a moment's business.
void TaskHeadTrack::Save(ISaveFile* file) {
  // The cast gives null both for no object and for one that is not an ISaveGame, so the two are
  // saved alike.
  SaveNested(file, kSaveChunkId,
             [this](ISaveFile& chunk, ISGChunk&) { SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Object.Get())); });
}

void TaskHeadTrack::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId,
             [this](ISaveFile& chunk, ISGChunk&) { m_Object = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)); });
}

void TaskEnableBiting::Perform() {
  Task::Perform();
  if (auto* animal = dynamic_cast<NewAIAnimal*>(m_Owner)) animal->EnableBiting(m_Enable, m_Delay);
  EndTask();
}

void TaskEnableBiting::GetDescription(std::string& out) const {
  out = std::string("EnableBiting(") + BoolText(m_Enable) + ")";
}

void TaskAppear::Perform() {
  Task::Perform();
  // A body without the iact_Appear interface is left as it is. The reference handed over may be
  // null, either from the start or because OnObjectGone cleared it.
  if (auto* appearing = dynamic_cast<iact_Appear*>(m_Owner)) {
    if (m_Appear) {
      appearing->Appear(m_Reference.Get());
    } else {
      appearing->Disappear(m_Reference.Get());
    }
  }
  EndTask();
}

void TaskAppear::OnObjectGone(IGSObject* object) {
  if (object == m_Reference.Get()) m_Reference = nullptr;
}

void TaskAppear::Save(ISaveFile* file) {
  // The reference goes through the save file and the flag through the chunk, reference first; Load
  // takes them back in that order.
  SaveNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Reference.Get()));
    out.WriteBool(m_Appear);
  });
}

void TaskAppear::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Reference = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Appear = in.ReadBool();
  });
}

// ---- the second half ----

void TaskSetAlarmLevel::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  if (brain && m_Level > 0) brain->RaiseAlarmLevel(m_Level);
  EndTask();
}

void TaskSetAlarmLevel::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteInt(m_Level); });
}

void TaskSetAlarmLevel::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Level = in.ReadInt(); });
}

void TaskScream::Perform() {
  Task::Perform();
  // Cleared before the early ways out, so a task performed again does not keep the result of its
  // last run when there is no brain, the manager refuses or m_Skip is set.
  m_Played = false;
  AIController* brain = GetController();
  // Without a brain there is no timer to end the task later, so it ends here.
  if (!brain) {
    EndTask();
    return;
  }
  const float now = Task::LevelTimeOf(*brain);
  // A missing manager counts as a refusal. That is also why the manager can be used further down
  // without another null test.
  const bool allowed = g_pTeamScreamManager && g_pTeamScreamManager->CanScream(m_Type, now);
  if (!allowed || m_Skip != 0) {
    // A shout that is refused or skipped still ends by way of the timer and OnNotice, not by
    // EndTask.
    brain->SetTaskTimer(0.0f);
    return;
  }
  // Only a shout that goes ahead is noted with the manager; a refused or skipped one leaves its
  // record for this type untouched.
  g_pTeamScreamManager->SetScreamTime(m_Type, now);
  m_Played = true;
  // The shout's own length comes with the AI's speech; until then it is
  // over as soon as it starts.
  const float length = 0.0f;
  brain->SetTaskTimer(m_Wait ? length : 0.0f);
}

void TaskScream::GetDescription(std::string& out) const {
  out = "Scream(" + std::to_string(m_Type) + ", " + BoolText(m_Wait) + ", " + std::to_string(m_Skip) + ")";
}

void TaskScream::Save(ISaveFile* file) {
  // m_Played is left out because Perform sets it anew.
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Type);
    out.WriteBool(m_Wait);
    out.WriteInt(m_Skip);
  });
}

void TaskScream::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Type = in.ReadInt();
    m_Wait = in.ReadBool();
    m_Skip = in.ReadInt();
  });
}

// Message 8 (kCallForCover) gives scream 19 and message 6 gives 21. The -1 for the rest is what
// Perform tests for, so those messages leave LastScream at its earlier value.
int TaskTeamMsg::ScreamOf(int message) {
  if (message == kCallForCover) return 19;
  if (message == 6) return 21;
  return -1;
}

void TaskTeamMsg::Perform() {
  Task::Perform();
  // The shout's sound comes with the AI's speech; the record keeps what it
  // last shouted. Other messages say nothing.
  const int type = ScreamOf(m_Message);
  if (type >= 0 && m_Owner && m_Owner->GetAIData()) m_Owner->GetAIData()->LastScream = type;
  // A call for cover is the level advisor's to answer: a friend near the
  // caller is given the order to cover it.
  if (m_Message == kCallForCover && m_Owner)
    if (TacticalAdvisor* advisor = TacticalAdvisor::GetCurrent())
      advisor->Notify(m_Owner, TacticalAdvisor::kAskForCover);
  // Ends whether or not an advisor was there to be notified; the task does not wait for a friend
  // to come.
  EndTask();
}

void TaskTeamMsg::Save(ISaveFile* file) {
  // Tasks without a kSaveChunkId of their own write through the base chunk helper. Save and Load
  // must use the matching pair, base with base and nested with nested.
  SaveInBaseChunk(file, [this](ISaveFile&, ISGChunk& out) { out.WriteInt(m_Message); });
}

void TaskTeamMsg::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile&, ISGChunk& in) { m_Message = in.ReadInt(); });
}

void TaskMTMoveEnd::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  // A target that is not an IControlObject becomes null here and is treated like a missing one.
  auto* target = dynamic_cast<IControlObject*>(m_Target.Get());
  // Reset first so that each early return below reports the body as not there.
  m_Reached = false;
  if (!brain || !m_Owner) {
    EndTask();
    return;
  }
  // Set before the target and distance are looked at, so the task ends on the timer in each of the
  // cases below, reached or not.
  brain->SetTaskTimer(0.0f);
  if (!target) return;
  vec3 offset = target->GetWorldPosition() - m_Owner->GetWorldPosition();
  // Dropping the height makes this a distance on the ground. An offset of (3, 10, 4) becomes (3,
  // 0, 4) with length 5: a radius of 5 counts as reached, since only a greater length returns, and
  // a radius of 4.9 does not.
  offset.y = 0.0f;
  if (offset.Length() > m_Radius) return;
  m_Reached = true;
  // The brain takes up the next activity only when the target was reached; otherwise the
  // waypoint's activities stay where they are.
  brain->PerformNextWaypointActivity();
}

void TaskMTMoveEnd::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Target.Get()));
    out.WriteFloat(m_Radius);
  });
}

void TaskMTMoveEnd::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Target = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_Radius = in.ReadFloat();
  });
}

void TaskMTMoveEnd::OnObjectGone(IGSObject* object) {
  if (object == m_Target.Get()) m_Target = nullptr;
}

void TaskMTMoveEnd::GetDescription(std::string& out) const {
  char radius[32];
  // Formatted by hand to get one decimal: a radius of 2.5 reads "2.5", where std::to_string would
  // give "2.500000".
  std::snprintf(radius, sizeof radius, "%.1f", static_cast<double>(m_Radius));
  out = std::string("TaskMTMoveEnd(") + (m_Target.Get() ? m_Target.Get()->GetName() : "") + ", " + radius + ")";
}

void TaskEditorActivityEnd::Perform() {
  Task::Perform();
  AIController* brain = GetController();
  IGSObject* activity = m_Activity.Get();
  // A scenario number of 0 or more decides alone and the activity is not looked at: with
  // m_ScenarioIndex 2 the brain must be in scenario 2. With -1 the activity decides, and it must
  // not be null, or a lost activity would match a brain that has no current one. The cast brings
  // both sides to IGSObject so the same kind of pointer is compared.
  const bool current = m_ScenarioIndex >= 0
                           ? brain && brain->GetCurrScenarioIndex() == m_ScenarioIndex
                           : brain && activity && dynamic_cast<IGSObject*>(brain->GetCurrActivity()) == activity;
  // Stale by now: the brain has moved on to something else, so its activities are not advanced.
  if (!current) {
    EndTask();
    return;
  }
  // The brain needs no null test here, because current is true only when there is one.
  brain->SetTaskTimer(0.0f);
  brain->PerformNextWaypointActivity();
}

void TaskEditorActivityEnd::OnObjectGone(IGSObject* object) {
  // With the pointer cleared, and no scenario number set, Perform finds the activity not current
  // and only finishes.
  if (object == m_Activity.Get()) m_Activity = nullptr;
}

void TaskEditorActivityEnd::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Activity.Get()));
    out.WriteInt(m_ScenarioIndex);
  });
}

void TaskEditorActivityEnd::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Activity = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
    m_ScenarioIndex = in.ReadInt();
  });
}

void TaskMotionStateChange::Perform() {
  Task::Perform();
  if (!m_Owner) {
    EndTask();
    return;
  }
  // Read before the new kind is requested, and from the target motion, not the requested one, so
  // it tells what the body was heading for until now.
  m_PreviousKind = m_Owner->GetTargetMotion().SpeedKind;
  m_Owner->RequestedMotion().SpeedKind = m_Kind;
  // Leaves early when no full update is wanted, or when the kind is unchanged and the change need
  // not be instant. From 4 (walk) to 5 (run) with m_MotionUpdate set goes on to UpdateMotion; from
  // 5 to 5 ends here, unless m_Instant is set, which forces the update even for the same kind.
  if (!m_MotionUpdate || (!m_Instant && m_PreviousKind == m_Kind)) {
    // Matters when m_MotionUpdate is off: a different kind still gets the conditional update,
    // while an unchanged one gets none.
    if (m_PreviousKind != m_Kind) m_Owner->UpdateMotionIfChanged();
    EndTask();
    return;
  }
  m_Owner->UpdateMotion();
  // The body changes its motion at once; the transition's length comes
  // with the AI's animations.
  if (AIController* brain = GetController()) {
    brain->SetTaskTimer(0.0f);
  } else {
    // No brain means no task timer to send the closing notice, so the task must end itself.
    EndTask();
  }
}

// With the defaults and kind 5 the text is "TaskMotionStateChange(SPEED_RUN, time mul=-1.00)";
// with m_MotionUpdate off, "NoUpdateMotion" stands between the two.
void TaskMotionStateChange::GetDescription(std::string& out) const {
  char multiplier[32];
  std::snprintf(multiplier, sizeof multiplier, "%.2f", static_cast<double>(m_TimeMultiplier));
  out = "TaskMotionStateChange(" + SpeedName(m_Kind) + (m_MotionUpdate ? ", " : ", NoUpdateMotion, ") + "time mul=" +
        multiplier + ")";
}

void TaskMotionStateChange::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteInt(m_Kind);
    out.WriteInt(m_PreviousKind);
    out.WriteBool(m_MotionUpdate);
    out.WriteBool(m_Instant);
    out.WriteFloat(m_TimeMultiplier);
    out.WriteBool(m_SlowDuck);
  });
}

void TaskMotionStateChange::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Kind = in.ReadInt();
    m_PreviousKind = in.ReadInt();
    m_MotionUpdate = in.ReadBool();
    m_Instant = in.ReadBool();
    m_TimeMultiplier = in.ReadFloat();
    m_SlowDuck = in.ReadBool();
  });
}

void TaskChangeWaypoint::Perform() {
  Task::Perform();
  if (auto* walker = dynamic_cast<iact_ChangeWaypoint*>(m_Owner))
    walker->SetWaypoint(m_Waypoint, m_StopActivity, m_Instant);
  EndTask();
}

void TaskChangeWaypoint::OnObjectGone(IGSObject* object) {
  // m_Waypoint is a plain pointer, not a LiveObjectRef, so clearing it here is what keeps Perform
  // and Save from using a waypoint that is gone. An object that is no waypoint casts to null,
  // which can only match a pointer that is null already.
  if (dynamic_cast<IWaypoint*>(object) == m_Waypoint) m_Waypoint = nullptr;
}

void TaskChangeWaypoint::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& out) {
    SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Waypoint));
    out.WriteBool(m_StopActivity);
    out.WriteBool(m_Instant);
  });
}

void TaskChangeWaypoint::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile& chunk, ISGChunk& in) {
    m_Waypoint = dynamic_cast<IWaypoint*>(SgLoadObjectRef(&chunk));
    m_StopActivity = in.ReadBool();
    m_Instant = in.ReadBool();
  });
}

void TaskCurrWaypointInProcess::Perform() {
  Task::Perform();
  // A null waypoint is passed on as well, whether it was never given or was cleared when its
  // object went.
  if (AIController* brain = GetController()) brain->SetWaypointInProcess(m_Waypoint);
  EndTask();
}

void TaskCurrWaypointInProcess::OnObjectGone(IGSObject* object) {
  if (dynamic_cast<IWaypoint*>(object) == m_Waypoint) m_Waypoint = nullptr;
}

void TaskCurrWaypointInProcess::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId,
             [this](ISaveFile& chunk, ISGChunk&) { SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(m_Waypoint)); });
}

void TaskCurrWaypointInProcess::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId,
             [this](ISaveFile& chunk, ISGChunk&) { m_Waypoint = dynamic_cast<IWaypoint*>(SgLoadObjectRef(&chunk)); });
}

void TaskCannonControl::Perform() {
  // Comes before the base Perform, so the interval is in place when the task starts.
  SetUpdateInterval(0.5f);
  Task::Perform();
  // Paired with Stop, which turns the reactions on again. There is no EndTask here: the gunner is
  // held until kNoticeGetOut.
  if (m_Owner) m_Owner->SetHitReactionEnabled(false);
}

void TaskCannonControl::OnNotice(int notice) {
  if (notice == kNoticeGetOut) EndTask();
}

void TaskCannonControl::Stop() {
  Task::Stop();
  // Switches the reactions on outright. The state before the task is not remembered, so reactions
  // that were off earlier, for instance through TaskEnableHitReaction, are on after this.
  if (m_Owner) m_Owner->SetHitReactionEnabled(true);
}

void TaskEnableHitReaction::Perform() {
  Task::Perform();
  if (m_Owner) m_Owner->SetHitReactionEnabled(m_Enable);
  EndTask();
}

void TaskEnableHitReaction::GetDescription(std::string& out) const {
  out = std::string("EnableHitReaction(") + BoolText(m_Enable) + ")";
}

void TaskEnableHitReaction::Save(ISaveFile* file) {
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) {
    out.WriteBool(m_Enable);
    out.WriteInt(m_Value);
  });
}

void TaskEnableHitReaction::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) {
    m_Enable = in.ReadBool();
    m_Value = in.ReadInt();
  });
}

void TaskSetCanEngageFight::Perform() {
  Task::Perform();
  // Written straight to the body, not the brain, so it takes effect even for a body without a
  // controller.
  if (m_Owner) m_Owner->bCanEngageFight = m_CanEngage;
  EndTask();
}

void TaskSetCanEngageFight::GetDescription(std::string& out) const {
  out = std::string("TaskSetCanEngageFight(") + BoolText(m_CanEngage) + ")";
}

void TaskSetCanEngageFight::Save(ISaveFile* file) {
  SaveInBaseChunk(file, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_CanEngage); });
}

void TaskSetCanEngageFight::Load(ISaveFile* file) {
  LoadInBaseChunk(file, [this](ISaveFile&, ISGChunk& in) { m_CanEngage = in.ReadBool(); });
}

void TaskEnableRendering::Perform() {
  Task::Perform();
  if (m_Owner) {
    m_Owner->EnableRendering(m_Show);
    // Flag 8 is kept in step with the rendering: set when shown, cleared when hidden. Changing one
    // without the other would let them disagree.
    if (m_Show) {
      m_Owner->SetFlag(8);
    } else {
      m_Owner->ClearFlag(8);
    }
  }
  EndTask();
}

void TaskEnableRendering::Save(ISaveFile* file) {
  // TaskAppear uses the same chunk id, 1089, but puts a reference before its bool; the id alone
  // therefore does not tell the layout, and the class has to be known.
  SaveNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& out) { out.WriteBool(m_Show); });
}

void TaskEnableRendering::Load(ISaveFile* file) {
  LoadNested(file, kSaveChunkId, [this](ISaveFile&, ISGChunk& in) { m_Show = in.ReadBool(); });
}
