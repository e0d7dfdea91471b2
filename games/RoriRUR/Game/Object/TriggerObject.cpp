/*
 * Turns a model into something an actor can use. Use is the entry point: it forwards the request
 * when this copy has no authority, waits out a timed use if one is configured, then checks
 * CanUseNow and runs the aOnExecute actions. StopUse ends the use and runs the aOnStopExecute
 * actions. Users and proxies are kept as object ids and looked up on each access, so a stored
 * pointer can never dangle. A separate chain of ExecutionInfo steps, owned by the trigger, is
 * handed to the player one step at a time by BeginSteps and ContinueSteps.
 */
#include "games/RoriRUR/Game/Object/TriggerObject.h"

#include <cmath>
#include <cstdlib>

#include "foundation/TextUtils.h"
#include "games/RoriRUR/Game/Object/ExecutionInfo.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/World/PhysicsMovie.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<TriggerObject> TriggerObject::s_RTTI("TriggerObject", TriggerObject::kClassId,
                                                     &TriggerObject::RegisterFields, &ModelObject::s_RTTI);

namespace {

// Until the actor and action classes are registered, any game object may
// stand in those fields; the fields callback runs on first use, by which time
// the classes of a full game have all registered.
CRTTI& TriggerFieldTarget(CRTTI* record) { return record ? *record : GameObject::s_RTTI; }

// The progress user as the engine sees the field: an object, though the
// trigger keeps only its id.
class TriggerProgressUserField final : public CRTTIFieldPtr {
 public:
  explicit TriggerProgressUserField(CRTTI* target) : CRTTIFieldPtr(target) {}
  // Looks the user up from the id on each read, so the engine gets null when the trigger has no
  // user or the object can no longer be found.
  CRTTIObject* GetObject(const CRTTIObject* owner) const override {
    const auto* trigger = dynamic_cast<const TriggerObject*>(owner);
    return trigger ? dynamic_cast<CRTTIObject*>(trigger->GetProgressUser()) : nullptr;
  }

 protected:
  void Store(CRTTIObject* owner, CRTTIObject* value) const override {
    // A null value, or one that is not an IUsingActor, casts to null and so resets the stored id
    // to 0.
    if (auto* trigger = dynamic_cast<TriggerObject*>(owner)) trigger->SetProgressUser(dynamic_cast<IUsingActor*>(value));
  }
};

}  // namespace

void TriggerObject::RegisterFields() {
  RTTIFields<TriggerObject> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  // Looked up by name, so this code needs no link to the actor class; the fallback above covers a
  // lookup that finds nothing.
  CRTTI& actors = TriggerFieldTarget(engine::rtti::FindClassByName("Actor"));
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&TriggerObject::bActiveTrigger, "bActiveTrigger",
                               "f:EDIT|S_REPLICATE;e:CHECKBOX;c:TRIGGER;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.String<qrv::string, &TriggerObject::ActiveElement>("ActiveElement", "f:EDIT;e:EDIT|ADVANCED;c:TRIGGER;");
  fields.String<qrv::string, &TriggerObject::m_CustomTip>(
      "m_CustomTip", "f:EDIT;e:EDIT|ADVANCED;c:TRIGGER;d:Will override tip displayed from IconUse;");
  fields.Pointers<ActionList, Action>(&TriggerObject::aOnExecute, actions, "aOnExecute",
                                          "f:EDIT;e:EXPANDABLE;c:TRIGGER;");
  fields.Value<CRTTIFieldInt>(&TriggerObject::nOnExecuteTimes, "nOnExecuteTimes", "f:EDIT;e:EDIT|ADVANCED;c:TRIGGER;");
  fields.Pointers<ActionList, Action>(&TriggerObject::aOnStopExecute, actions, "aOnStopExecute",
                                          "f:EDIT;e:EXPANDABLE;c:TRIGGER;");
  fields.Value<CRTTIFieldInt>(&TriggerObject::nOnStopExecuteTimes, "nOnStopExecuteTimes",
                              "f:EDIT;e:EDIT|ADVANCED;c:TRIGGER;");
  fields.Value<CRTTIFieldBool>(&TriggerObject::bForceWholeObjectCollision, "bForceWholeObjectCollision",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:TRIGGER;")
      .Compress<bool>(4, false, true, 2, "bool");
  // These numbers are matched by hand in TriggerIconText, so a value added or renumbered here
  // needs the same change there.
  fields.EnumValue<EIconUse>(&TriggerObject::eIconUse, "eIconUse",
                             "f:EDIT;c:TRIGGER;d:Icon shown when trigger is highlighted;",
                             {{-1, "EIconUse::NONE", ""},           {0, "EIconUse::DEFAULT", "use"},
                              {1, "EIconUse::GET", ""},             {2, "EIconUse::OPEN", ""},
                              {3, "EIconUse::CLOSE", ""},           {4, "EIconUse::UNLOCK", ""},
                              {5, "EIconUse::LOCK", ""},            {6, "EIconUse::CARRY_OBJECT", ""},
                              {7, "EIconUse::HEAL", ""},            {8, "EIconUse::HORSE_PAT", ""},
                              {9, "EIconUse::HORSE_MOUNT", ""},     {10, "EIconUse::HORSE_UNMOUNT", ""},
                              {11, "EIconUse::HORSE_SADDLE", ""},   {12, "EIconUse::HORSE_UNTIE", ""},
                              {13, "EIconUse::ENTER_LADDER", ""},   {14, "EIconUse::ENTER_LIFT", ""},
                              {15, "EIconUse::GET_IN", ""},         {16, "EIconUse::REMOVE_BODY", ""},
                              {17, "EIconUse::PLANT_BOMB", ""},     {18, "EIconUse::DISARM_BOMB", ""},
                              {19, "EIconUse::HARE", ""},           {20, "EIconUse::CANTUSE", ""},
                              {21, "EIconUse::PASSOUT", ""},        {22, "EIconUse::TRANSFER", ""},
                              {23, "EIconUse::USE", ""},            {24, "EIconUse::TALK", ""},
                              {27, "EIconUse::PUSH", ""},           {28, "EIconUse::PULL", ""},
                              {29, "EIconUse::THROW", ""},          {30, "EIconUse::CAST", "cast away"},
                              {31, "EIconUse::ACCEPT", ""},         {32, "EIconUse::DISMISS", ""},
                              {33, "EIconUse::RELOAD", ""},         {34, "EIconUse::UNLOAD", ""}});
  fields.Value<CRTTIFieldBool>(
            &TriggerObject::m_ExecuteProgress, "m_ExecuteProgress",
            "f:EDIT;e:CHECKBOX|ADVANCED;c:TRIGGER_PROGRESS;d:True if execute takes time and progress bar is shown;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&TriggerObject::m_ExecuteProgressTime, "m_ExecuteProgressTime",
                                "f:EDIT|S_REPLICATE;e:EDIT|ADVANCED;c:TRIGGER_PROGRESS;d:Amount of time that player "
                                "needs to hold 'use' to execute. Used only when m_ExecuteProgress = true;");
  fields.Custom(new TriggerProgressUserField(&actors), "m_ExecutorWithProgress", "f:S_REPLICATE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &TriggerObject::m_ActiveVisibleElementsParam>(
      "m_ActiveVisibleElementsParam",
      "f:EDIT;e:EDIT|ADVANCED;c:TRIGGER;d:Active and visible elements for check by player (element_name,dist,flags);");
}

TriggerObject::~TriggerObject() { DeleteSteps(); }

// Id 0 stands for no user. The result may be null even with an id set, when the object manager is
// absent, no longer finds the object, or finds one that is not an IUsingActor. Callers have to
// test it each time.
IUsingActor* TriggerObject::GetProgressUser() const {
  IGSObject* user = progressUserId != 0 && g_pObjectManager ? g_pObjectManager->FindObjectByID(progressUserId) : nullptr;
  return dynamic_cast<IUsingActor*>(user);
}

void TriggerObject::SetProgressUser(IUsingActor* user) {
  const auto* object = dynamic_cast<const IGSObject*>(user);
  progressUserId = object ? object->GetID() : 0;
}

// Only the id is kept, as with the progress user; passing null removes the proxy.
void TriggerObject::SetUseProxy(TriggerObject* trigger) { useProxyId = trigger ? trigger->GetID() : 0; }

TriggerObject* TriggerObject::GetUseProxy() const {
  IGSObject* proxy = useProxyId != 0 && g_pObjectManager ? g_pObjectManager->FindObjectByID(useProxyId) : nullptr;
  return dynamic_cast<TriggerObject*>(proxy);
}

// The trigger owns its steps, so pointers to them held elsewhere, such as a step a player is
// executing, are invalid after this. Clearing hasStepChain sends BeginSteps back to the plain use.
void TriggerObject::DeleteSteps() {
  for (uint32_t i = 0; i < steps.size(); ++i) delete steps[i];
  steps.clear();
  hasStepChain = false;
}

// Ownership passes to the trigger, which deletes the step later: it must come from new and be
// added only once. A null is ignored. The new step joins the chain only when LinkSteps runs next.
void TriggerObject::AddStep(ExecutionInfo* step) {
  if (step) steps.push_back(step);
}

// ---- creation ----

void TriggerObject::OnCreate() {
  // The model part loads the mesh the elements below are looked up in.
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(64);
  // -1 means no single element is chosen; SelectActiveElement replaces it later.
  activeElement = -1;
  if (!ActiveElement.empty()) {
    FindElementsByPrefix(ActiveElement.c_str(), listedElements, this);
    if (!listedElements.empty()) {
      SetTraceCollType(3);
      visibleElements.clear();
      // Elements found by prefix get a fixed distance of 20 and count as both visible and active.
      // m_ActiveVisibleElementsParam is not read in this case, so the prefix takes precedence over
      // the detailed list.
      for (const int element : listedElements) visibleElements.push_back(VisibleElement{element, 20.0f, true, true});
    } else {
      SetTraceCollType(5);
      ParseVisibleElementsParam();
    }
  }
  // Covers a trigger with no ActiveElement at all. It also runs again after a prefix that matched
  // nothing and a parse that gave no entries, which does no harm since parsing starts by clearing
  // the list.
  if (visibleElements.empty()) ParseVisibleElementsParam();
  SetFlag(1 | 8);
}

// Entries are separated by semicolons and their three parts by commas: element name, distance,
// flags. For example, "door,150,V" looks up the element door, stores the distance 150 and marks it
// visible. An entry with another number of parts, or an unknown element name, is skipped without
// stopping the rest.
void TriggerObject::ParseVisibleElementsParam() {
  visibleElements.clear();
  if (m_ActiveVisibleElementsParam.empty()) return;
  qrv::vector<qrv::string> entries;
  SplitString(entries, m_ActiveVisibleElementsParam, ";", false, false, false);
  for (uint32_t i = 0; i < entries.size(); ++i) {
    qrv::vector<qrv::string> parts;
    SplitString(parts, entries[i], ",", false, true, false);
    if (parts.size() != 3) continue;
    VisibleElement entry;
    // The name "-1" skips the lookup and leaves the entry's element at its default, whereas a name
    // that is looked up and not found drops the entry.
    if (qrv::string("-1") != parts[0]) {
      entry.element = GetElementID(parts[0].c_str());
      if (entry.element < 0) continue;
    }
    entry.distance = static_cast<float>(std::atof(parts[1].c_str()));
    // An empty flags part means both visible and active. Otherwise only the letters V and A count,
    // in either case, and an entry that ends up with neither is not added.
    if (parts[2].empty()) {
      entry.visible = true;
      entry.active = true;
    }
    for (const char flag : parts[2]) {
      if (flag == 'V' || flag == 'v') entry.visible = true;
      if (flag == 'A' || flag == 'a') entry.active = true;
    }
    if (entry.visible || entry.active) visibleElements.push_back(entry);
  }
}

// ---- use ----

int TriggerObject::Use(IUsingActor* player, int type) {
  if (type == kUseTypeNone) return kUseTypeNone;
  // Without authority nothing is run or changed here; the request is only passed on, so the
  // actions and their counters are handled where the authority is.
  if (GetRole() < kRoleAuthority) {
    SendUseRequest(player, type);
    return type;
  }
  if (IsProgressUse()) {
    if (!player) return type;
    // The first call of a timed use only registers the player and starts the use. Both tests
    // matter: another player may have taken over the trigger, or this player may have moved on to
    // another object, and either case starts the use afresh.
    if (GetProgressUser() != player || player->GetUsedObject() != this) {
      SetProgressUser(player);
      player->BeginUsing(this);
      return type;
    }
    // Later calls by the same player return here until the time is up. A progress of -1, meaning
    // no start time yet, also waits.
    if (GetUseProgress() < 1.0f) return type;
  }
  // Holds the type only while this use is being carried out, and is reset below whether or not the
  // use was allowed.
  currentUseType = type;
  if (CanUseNow(player, type)) {
    RunOnExecute(player);
    PerformUse(player, type);
    if (auto* level = dynamic_cast<Level*>(GetLevel())) level->OnObjectUsed(this, dynamic_cast<IGSObject*>(player));
  }
  currentUseType = kUseTypeNone;
  return type;
}

void TriggerObject::StopUse(IUsingActor* player) {
  if (GetRole() < kRoleAuthority) {
    SendStopRequest(player);
    return;
  }
  // Only the player who is using this very trigger can stop it. A late or repeated stop therefore
  // neither runs the actions again nor uses up a count.
  if (!player || player->GetUsedObject() != this) return;
  player->ClearUsedObject();
  if (IsProgressUse()) ClearProgressUser();
  // Zero means the stop actions never run, a negative count means they run without limit, and a
  // positive count falls by one per stop. The player has been released before this check, so an
  // exhausted counter does not keep the player attached.
  if (nOnStopExecuteTimes == 0) return;
  RunActionChain(aOnStopExecute);
  if (nOnStopExecuteTimes > 0) --nOnStopExecuteTimes;
}

// With queryOnly set this answers whether the type could be used, and here the answer is true for
// each type. Without it, only the default type depends on there being execute actions, kUseTypeAny
// is accepted and other types are refused.
bool TriggerObject::HandleUse(IUsingActor* player, int type, bool queryOnly) {
  if (type == kUseTypeAny) return true;
  if (type == kUseTypeDefault) return HasExecuteActions(player, queryOnly);
  return queryOnly;
}

bool TriggerObject::HasExecuteActions(IUsingActor* player, bool queryOnly) {
  (void)player;
  return queryOnly || !aOnExecute.empty();
}

bool TriggerObject::CanUseNow(IUsingActor* player, int type) {
  // A trigger a level script disabled refuses every use, not only the highlight.
  if (!bActiveTrigger || !player || !player->AcceptsUseOf(this, type)) return false;
  return HandleUse(player, type, true);
}

// The counter works as in StopUse: starting at 2, the chain runs twice and is then skipped, while
// -1 never runs out. It drops only after the chain has run, so the actions still see the old
// value. PerformUse is called by Use even when the count is used up.
void TriggerObject::RunOnExecute(IUsingActor* player) {
  (void)player;
  if (nOnExecuteTimes == 0) return;
  RunActionChain(aOnExecute);
  if (nOnExecuteTimes > 0) --nOnExecuteTimes;
}

bool TriggerObject::IsUsableBy(IUsingActor* player) {
  IUsingActor* user = GetProgressUser();
  // A timed use belongs to one player at a time, so others are refused until the progress user is
  // cleared or can no longer be found.
  if (IsProgressUse() && user && user != player) return false;
  return bActiveTrigger;
}

// Returns -1 when nobody is using the trigger or the user has no start time, otherwise the elapsed
// share of m_ExecuteProgressTime. A use started at 10 with a time of 4 gives 0.5 at 12 and 1 at
// 14. The value is not capped, so it goes above 1 if the use is held longer.
float TriggerObject::GetUseProgress() const {
  IUsingActor* user = GetProgressUser();
  if (!user) return -1.0f;
  const float start = user->GetUseStartTime();
  if (!(start > -1.0f)) return -1.0f;
  // A use that takes no time is done as soon as it starts (0/0 would never finish it).
  if (!(m_ExecuteProgressTime > 0.0f)) return 1.0f;
  return (static_cast<float>(GetTime()) - start) / m_ExecuteProgressTime;
}

// ---- place, elements and texts ----

vec3 TriggerObject::GetBackVector() const {
  const vec3 forward = GetForwardVector();
  return vec3(-forward.x, -forward.y, -forward.z);
}

// The negative factor turns the back vector round, so the point lies 70 units in front of the
// trigger. With forward (1, 0, 0), back is (-1, 0, 0), the factor is -70 and the point is the
// position plus (70, 0, 0). Dividing by the length keeps the 70 units when the axes are scaled; a
// near-zero length is not divided by.
vec3 TriggerObject::GetUsePoint() const {
  const vec3 position = GetWorldPosition();
  const vec3 back = GetBackVector();
  const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
  if (length <= 0.001f) return vec3(position.x + back.x, position.y + back.y, position.z + back.z);
  const float along = -70.0f / length;
  return vec3(position.x + back.x * along, position.y + back.y * along, position.z + back.z * along);
}

void TriggerObject::GetPositionAndAxes(vec3& position, vec3* forward, vec3* left) const {
  position = GetWorldPosition();
  if (forward) *forward = GetForwardVector();
  if (left) *left = GetLeftVector();
}

// Measured in all three dimensions between the two objects' positions, not their surfaces, and a
// distance exactly at the limit counts as within. A null player, or one without a place in the
// world, is never within.
bool TriggerObject::IsWithinDistance(IUsingActor* player, float distance) const {
  const auto* placed = dynamic_cast<const IControlObject*>(player);
  if (!placed) return false;
  const vec3 a = GetWorldPosition();
  const vec3 b = placed->GetWorldPosition();
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= distance;
}

bool TriggerObject::GetScreenExtents(const IBaseCamera* camera, vec3& minimum, vec3& maximum) const {
  return IModelObject::GetScreenExtents(camera, activeElement, minimum, maximum);
}

// Returns whether a hit on this element may use the trigger. Without listed elements any hit
// counts and the choice goes back to -1. With elements 4 and 7 listed, a hit on 7 selects 7, while
// a hit on 2 is refused and leaves the earlier choice, unless bForceWholeObjectCollision is set,
// which selects 4.
bool TriggerObject::SelectActiveElement(int element) {
  if (listedElements.empty()) {
    activeElement = -1;
    return true;
  }
  for (const int listed : listedElements) {
    if (listed != element) continue;
    activeElement = element;
    return true;
  }
  if (!bForceWholeObjectCollision) return false;
  activeElement = listedElements[0];
  return true;
}

namespace {

const char* TriggerIconText(int icon) {
  switch (icon) {
    case -1: return "&NONE&";
    case 0: case 23: return "&USE_OBJECT&";
    case 1: return "&PICK_UP_OBJECT&";
    case 2: return "&DOOR_OPEN&";
    case 3: return "&DOOR_CLOSE&";
    case 4: return "&UNLOCK_OBJECT&";
    case 5: return "&LOCK_OBJECT&";
    case 6: return "&carry_object&";
    case 8: return "&HORSE_PAT&";
    case 9: return "&HORSE_MOUNT&";
    case 10: return "&HORSE_UNMOUNT&";
    case 11: return "&HORSE_SADDLE&";
    case 12: return "&HORSE_UNTIE&";
    case 13: return "&ENTER_LADDER&";
    case 14: return "&ENTER_LIFT&";
    case 15: return "&GET_IN&";
    case 16: return "&REMOVE_BODY&";
    case 17: return "&PLANT_BOMB&";
    case 18: return "&DISARM_BOMB&";
    case 19: return "&HARE_OBJECT&";
    case 21: return "&PASSOUT&";
    case 22: return "&TRANSFER&";
    case 24: return "&TALK_TO&";
    case 25: return "&BREAK_OFF&";
    case 26: return "&IS_LOCKED&";
    case 27: return "&PUSH&";
    case 28: return "&PULL&";
    case 29: return "&THROW&";
    case 30: return "&CAST&";
    case 31: return "&ACCEPT&";
    case 32: return "&DISMISS&";
    case 33: return "&RELOAD&";
    case 34: return "&UNLOAD&";
    case 35: return "&BUY&";
    case 36: return "&COUNT_OBJECT&";
    default: return "undefined tip";
  }
}

}  // namespace

qrv::string TriggerObject::GetInteractionText(IUsingActor* player) {
  // A custom tip wins over everything, including the reason a use is refused. CANTUSE is handled
  // before the icon table, since its text depends on the player.
  if (HasCustomTip()) return GetCustomTip();
  const int icon = GetIconUse(player);
  if (icon == static_cast<int>(EIconUse::CANTUSE)) {
    qrv::string reason;
    GetCantUseText(GetCantUseReason(player), reason);
    return reason;
  }
  return qrv::string(TriggerIconText(icon));
}

// ---- step sequences ----

void TriggerObject::LinkSteps() {
  for (uint32_t i = 0; i < steps.size(); ++i) {
    if (steps[i]) steps[i]->next = i + 1 < steps.size() ? steps[i + 1] : nullptr;
  }
  hasStepChain = !steps.empty();
}

void TriggerObject::BeginSteps(IUsingActor* player) {
  if (!hasStepChain) {
    UseDefault(player);
    return;
  }
  // Only the first step is started here; the rest follow through ContinueSteps.
  if (player) player->ExecuteStep(this, GetFirstStep(steps));
}

// Called with the step just finished. A step flagged for the default use triggers it now, before
// the next step starts. After the last step the player is given a null step, so ExecuteStep must
// accept null.
void TriggerObject::ContinueSteps(IUsingActor* player, ExecutionInfo* step) {
  if (!step) return;
  if (step->useFlag == ExecutionInfo::kUseFlagDefaultUse) UseDefault(player);
  if (player) player->ExecuteStep(this, step->next);
}

ExecutionInfo* TriggerObject::GetFirstStep(const qrv::vector<ExecutionInfo*>& list) const {
  return list.empty() ? nullptr : list[0];
}

ExecutionInfo* TriggerObject::GetNextStep(const ExecutionInfo* step) const { return step ? step->next : nullptr; }

void TriggerObject::Disappear(IGSObject* reference) {
  // A hidden trigger must not stay in the simulation; actors manage their own bodies.
  if (IsActiveOnModule() && !IsActor()) OdePhysicsBind()->Enable(false);
  // Goes straight to the group's version, bypassing ModelObject's own Disappear, and then turns
  // off the trigger's rendering itself.
  GroupObject::Disappear(reference);
  EnableRendering(false);
}
