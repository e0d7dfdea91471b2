/*
 * Sends AI characters to waypoints and changes their alarm level when a level script runs the
 * action. act_ChangeWaypoint flattens its single target, its target list and any AI groups into
 * one list, picks a waypoint for each by mode and hands it over. act_SetAlarmLevel forces the
 * level through an AI's controller, or stores it as pending on an AI that is not activated.
 * Interfaces are found by dynamic_cast, so an object without the needed one is passed over.
 * RegisterFields exposes the settings of both classes to the editor.
 */
#include "scripting/LevelScript/Vehicles/WaypointActions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/level/control_object.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"
#include "scripting/LevelScript/Vehicles/WaypointChoice.h"

// Ties the class name and id to RegisterFields and to Action as the parent type.
CRTTIGameScript<act_ChangeWaypoint> act_ChangeWaypoint::s_RTTI("act_ChangeWaypoint", act_ChangeWaypoint::kClassId,
                                                               &act_ChangeWaypoint::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_SetAlarmLevel> act_SetAlarmLevel::s_RTTI("act_SetAlarmLevel", act_SetAlarmLevel::kClassId,
                                                             &act_SetAlarmLevel::RegisterFields, &Action::s_RTTI);

namespace waypoint_actions {

// Registers a single pointer field with one shared set of compression arguments, so cTarget and
// cNewWaypoint are described alike.
template <typename Owner, typename T>
void Reference(RTTIFields<Owner>& fields, T* Owner::*member, CRTTI& target, const char* name,
               const char* descriptor) {
  fields.Pointer(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

// True for an empty list too, since all_of holds over an empty range; a list of two null entries
// counts the same as no entries.
template <typename T>
bool AllNull(const qrv::vector<T*>& list) {
  return std::all_of(list.begin(), list.end(), [](T* entry) { return entry == nullptr; });
}

// Where a target stands; an AI character is always a placed object.
vec3 PositionOf(iact_ChangeWaypoint& target) {
  // A cross-cast from one interface of the object to another. If it fails, distances are measured
  // from the world origin.
  auto* placed = dynamic_cast<IControlObject*>(&target);
  return placed ? placed->GetWorldPosition() : vec3(0, 0, 0);
}

}  // namespace waypoint_actions

// ---- act_ChangeWaypoint ----

void act_ChangeWaypoint::RegisterFields() {
  using A = act_ChangeWaypoint;
  using waypoint_actions::Reference;
  RTTIFields<A> f(s_RTTI);
  Reference(f, &A::cTarget, GameObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object to change its waypoint;");
  f.Pointers<qrv::vector<GameObject*>, GameObject>(&A::aTargets, GameObject::s_RTTI, "aTargets",
                                                   "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects to change their waypoint;");
  Reference(f, &A::cNewWaypoint, IWaypoint::s_RTTI, "cNewWaypoint",
            "f:EDIT;e:BROWSE_OBJECT;d:Waypoint to set (SINGLE mode);");
  f.Pointers<qrv::vector<IWaypoint*>, IWaypoint>(
      &A::aWaypointsArray, IWaypoint::s_RTTI, "aWaypointsArray",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Array of waypoints to choose in RANDOM/NEAREST mode;");
  // The numbers must equal the values of EChangeWaypointMode. A new mode needs an entry here as
  // well as a case in ChangeOne.
  f.EnumValue<EChangeWaypointMode>(&A::cChangeMode, "cChangeMode", "f:EDIT;d:Type of waypoint change;",
                                   {{1, "EChangeWaypointMode::_SINGLE", "Single"},
                                    {2, "EChangeWaypointMode::_RANDOM", "Random"},
                                    {3, "EChangeWaypointMode::_NEAREST", "Nearest"},
                                    {4, "EChangeWaypointMode::_NEAREST_NOBACKTRACK", "Nearest_NoBacktrack"},
                                    {5, "EChangeWaypointMode::_OVERWRITE", "Overwite"}});
  script_fields::Flag(f, &A::bNoRepetition, "bNoRepetition",
                      "f:EDIT;d:Algorithm will try to set different waypoint for each target;");
  script_fields::Flag(f, &A::bStopCurrActivity, "bStopCurrActivity",
                      "f:EDIT;d:Should this action stop objects waypoint activity (MotionType or Behavior)?;");
  script_fields::Flag(f, &A::bInstant, "bInstant",
                      "f:EDIT;d:Should AI go to new waypoint directly or shall follow waypoints path;");
}

// Lists cTarget first, then aTargets in order, with a group replaced by its members. The result
// may hold null for objects that take no waypoints, so the caller has to test each entry.
// Duplicates stay: an AI listed alone and again through its group is handled twice.
qrv::vector<iact_ChangeWaypoint*> act_ChangeWaypoint::CollectTargets() const {
  qrv::vector<iact_ChangeWaypoint*> targets;
  const auto add = [&targets](IGSObject* entry) {
    if (!entry) return;
    // The group test comes first and returns, so a group is not added as a target itself. Members
    // are not expanded further.
    if (auto* group = dynamic_cast<IAIGroup*>(entry)) {
      for (int i = 0; i < group->GetMemberCount(); ++i)
        targets.push_back(dynamic_cast<iact_ChangeWaypoint*>(group->GetMember(i)));
      return;
    }
    targets.push_back(dynamic_cast<iact_ChangeWaypoint*>(entry));
  };
  add(cTarget);
  for (GameObject* entry : aTargets) add(entry);
  return targets;
}

// Turns the candidates into plain positions for ChooseNearestWaypoint and maps the index it
// returns back to a waypoint. Null when no candidate is left after dropping null entries.
IWaypoint* act_ChangeWaypoint::Nearest(iact_ChangeWaypoint& target, const std::vector<IWaypoint*>& candidates,
                                       bool noBacktrack) const {
  // The two lists grow together, so an index into spots is also valid for present, though not for
  // candidates once a null has been skipped.
  std::vector<WaypointSpot> spots;
  std::vector<IWaypoint*> present;
  for (IWaypoint* candidate : candidates) {
    if (!candidate) continue;
    IWaypoint* next = candidate->GetNextWaypoint();
    WaypointSpot spot{candidate->GetWaypointPosition(), std::nullopt};
    // A waypoint that is its own next one counts as the end of its path. Without a next spot it
    // passes the no-backtrack test.
    if (next && next != candidate) spot.next = next->GetWaypointPosition();
    spots.push_back(spot);
    present.push_back(candidate);
  }
  // On a line with the target at 0, take waypoint A at 1 leading to 0 and B at 5 leading to 6.
  // Plain nearest picks A (squared distance 1 against 25); with noBacktrack A is dropped because
  // its path turns back, and B wins.
  const int chosen = ChooseNearestWaypoint(waypoint_actions::PositionOf(target), spots, noBacktrack);
  return chosen < 0 ? nullptr : present[chosen];
}

IWaypoint* act_ChangeWaypoint::ChangeOne(iact_ChangeWaypoint& target,
                                         const std::vector<IWaypoint*>& candidates) const {
  IWaypoint* chosen = nullptr;
  switch (cChangeMode) {
    case EChangeWaypointMode::_SINGLE:
      // SINGLE and OVERWRITE use cNewWaypoint, ignore the candidates and return early, past the
      // shared SetWaypoint call below. OVERWRITE passes neither bStopCurrActivity nor bInstant.
      target.SetWaypoint(cNewWaypoint, bStopCurrActivity, bInstant);
      return cNewWaypoint;
    case EChangeWaypointMode::_RANDOM:
      // Keeps RandomInt from being asked for an index into an empty list, which happens once
      // bNoRepetition has used up the candidates.
      if (candidates.empty()) return nullptr;
      chosen = candidates[RandomInt(static_cast<int32_t>(candidates.size()))];
      break;
    case EChangeWaypointMode::_NEAREST: chosen = Nearest(target, candidates, false); break;
    case EChangeWaypointMode::_NEAREST_NOBACKTRACK: chosen = Nearest(target, candidates, true); break;
    case EChangeWaypointMode::_OVERWRITE:
      target.OverwriteWaypoint(cNewWaypoint);
      return cNewWaypoint;
  }
  // Null here means a random draw hit a null entry or Nearest found nothing; the target then keeps
  // what it was doing.
  if (chosen) target.SetWaypoint(chosen, bStopCurrActivity, bInstant);
  return chosen;
}

void act_ChangeWaypoint::InvokeAction() {
  // A copy: the level's list stays whole for the next run.
  std::vector<IWaypoint*> candidates(aWaypointsArray.begin(), aWaypointsArray.end());
  // With bNoRepetition, two waypoints and three targets in NEAREST mode, the first target takes
  // one, the second gets the other, and the third finds an empty list and is left alone.
  for (iact_ChangeWaypoint* target : CollectTargets()) {
    if (!target) continue;
    IWaypoint* chosen = ChangeOne(*target, candidates);
    if (!bNoRepetition) continue;
    // Removes one occurrence, so a waypoint listed twice can be given out twice.
    auto used = std::find(candidates.begin(), candidates.end(), chosen);
    if (chosen && used != candidates.end()) candidates.erase(used);
  }
}

bool act_ChangeWaypoint::HasNoTargets() const { return !cTarget && waypoint_actions::AllNull(aTargets); }

bool act_ChangeWaypoint::HasNoWaypoints() const {
  return !cNewWaypoint && waypoint_actions::AllNull(aWaypointsArray);
}

// A status of 2 from the base class stands, and a query about one named field gets the base
// answer. The extra check applies to the query for the whole object, where fieldName is null. It
// looks at whether the arrays are empty, not at whether their entries are null.
int act_ChangeWaypoint::GetStatusEditor(const char* fieldName) {
  const int status = Action::GetStatusEditor(fieldName);
  if (status == 2 || fieldName) return status;
  const bool noTargets = !cTarget && aTargets.empty();
  const bool noWaypoints = !cNewWaypoint && aWaypointsArray.empty();
  return noTargets || noWaypoints ? 2 : status;
}

// The two reports are independent, so an action without targets and waypoints yields both. The
// joined message is a temporary that lives until the Report call returns.
void act_ChangeWaypoint::Validate() {
  const std::string id = "act_ChangeWaypoint id:" + std::to_string(GetID());
  if (HasNoTargets()) engine::GetValidator().Report(0, this, "all_targets_null", (id + " has no targets").c_str());
  if (HasNoWaypoints())
    engine::GetValidator().Report(0, this, "all_wp_null", (id + " has no waypoint assigned").c_str());
}

// ---- act_SetAlarmLevel ----

void act_SetAlarmLevel::RegisterFields() {
  using A = act_SetAlarmLevel;
  RTTIFields<A> f(s_RTTI);
  f.Pointers<qrv::vector<INewAI*>, INewAI>(&A::aTargets, INewAI::s_RTTI, "aTargets",
                                           "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects to change their alarm level;");
  // The number, not the position in this list, is the stored value; it must match EAlarmLevels,
  // because InvokeAction casts the field straight to int.
  f.EnumValue<EAlarmLevels>(&A::cAlarmLevel, "cAlarmLevel", "f:EDIT;d:New alarm level;",
                            {{2, "EAlarmLevels::_ALARMED", ""}, {0, "EAlarmLevels::_CALM", ""},
                             {1, "EAlarmLevels::_UPSET", ""}});
}

void act_SetAlarmLevel::InvokeAction() {
  const int level = static_cast<int>(cAlarmLevel);
  for (INewAI* ai : aTargets) {
    if (!ai) continue;
    // An AI that does not offer this interface cannot be asked whether it is activated and goes on
    // to the controller path.
    auto* walker = dynamic_cast<iact_ChangeWaypoint*>(ai);
    if (walker && !walker->IsActivated()) {
      // A sleeping brain takes no orders: the AI keeps the level for later.
      if (auto* pending = dynamic_cast<IAIPendingAlarm*>(ai)) pending->SetPendingAlarmLevel(level);
      continue;
    }
    // dynamic_cast of a null pointer gives null, so the test below covers an AI without a
    // controller as well as a controller of another kind.
    auto* controller = dynamic_cast<IAIAlarmController*>(ai->GetAIController());
    if (!controller) continue;
    controller->ForceAlarmLevel(level);
    controller->ClearAlarmReason();
  }
}
