/*
 * Implements small level script actions: running another action or chain, evaluating a script,
 * changing time and weather, reporting bubble boundaries, switching occluders and fixing a horse's
 * reins. Each registers its fields and does its work in InvokeAction, and several return without
 * effect when an object they need is absent. act_RandomAction also carries state between runs:
 * OnCreate builds its bag, InvokeAction draws from it, and Save and Load carry it through a saved
 * game. The two actions that start others hold a NestedActionRun meanwhile and go ahead only if it
 * has not refused.
 */
#include "scripting/LevelScript/Params/UtilityActions.h"

#include <string>
#include <utility>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

CRTTIGameScript<act_RandomAction> act_RandomAction::s_RTTI("act_RandomAction", act_RandomAction::kClassId,
                                                           &act_RandomAction::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Run> act_Run::s_RTTI("act_Run", act_Run::kClassId, &act_Run::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Script> act_Script::s_RTTI("act_Script", act_Script::kClassId, &act_Script::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_TimeAndWeather> act_TimeAndWeather::s_RTTI("act_TimeAndWeather", act_TimeAndWeather::kClassId,
                                                               &act_TimeAndWeather::RegisterFields, &Action::s_RTTI);
CRTTIGameScript<act_Bubble> act_Bubble::s_RTTI("act_Bubble", act_Bubble::kClassId, &act_Bubble::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_OccluderActivity> act_OccluderActivity::s_RTTI("act_OccluderActivity",
                                                                   act_OccluderActivity::kClassId,
                                                                   &act_OccluderActivity::RegisterFields,
                                                                   &Action::s_RTTI);
CRTTIGameScript<act_MountHorseReins> act_MountHorseReins::s_RTTI("act_MountHorseReins", act_MountHorseReins::kClassId,
                                                                 &act_MountHorseReins::RegisterFields,
                                                                 &Action::s_RTTI);

// ---- act_RandomAction ----

void act_RandomAction::RegisterFields() {
  RTTIFields<act_RandomAction> fields(s_RTTI);
  List(fields, &act_RandomAction::aActions, Action::s_RTTI, "aActions", "f:EDIT;e:EXPANDABLE;");
  Flag(fields, &act_RandomAction::bUseRandomOrder, "bUseRandomOrder",
       "f:EDIT;e:CHECKBOX;d:Use random order mode (every action from array used only once if there are still not "
       "used actions);");
}

// The bag holds byte indices; a longer list in random order draws uniformly
// instead, so every entry can still run.
void act_RandomAction::OnCreate() {
  Action::OnCreate();
  const int count = static_cast<int>(aActions.size());
  // The bag is built whether or not random order is on. NextIndex compares its count with the
  // list, and Load compares a saved bag against it, so the size given here matters to both.
  m_Bag = std::make_unique<OrderRandomizerByte>(count <= OrderRandomizerByte::kMaxSize ? count : -1);
  // The warning is limited to random order because without it NextIndex does not touch the bag.
  if (bUseRandomOrder && count > OrderRandomizerByte::kMaxSize) {
    CrashLogWarning(
        "[act_RandomAction::OnCreate] %s: %d actions are more than random order keeps apart (%d); drawing "
        "each run at random\n",
        GetName(), count, OrderRandomizerByte::kMaxSize);
  }
}

void act_RandomAction::OnDestroy() {
  Action::OnDestroy();
  // NextIndex and Save both check for a missing bag, so either can still be called after this.
  m_Bag.reset();
}

int act_RandomAction::NextIndex() {
  const int count = static_cast<int>(aActions.size());
  // The counts are compared on each draw, so a bag made for 5 actions is not used once the list
  // holds 6.
  if (bUseRandomOrder && m_Bag && m_Bag->GetCount() == count) {
    const int drawn = m_Bag->Draw();
    if (drawn < count) return drawn;
  }
  // InvokeAction has already returned for an empty list, so count is at least 1 here. Draws made
  // this way are independent, and the same action may come up twice running.
  return RandomInt(count);
}

// The chosen action runs with whatever next action it already has: the list
// is never linked.
void act_RandomAction::InvokeAction() {
  if (aActions.empty()) return;
  const int index = NextIndex();
  // This also covers a negative index, which NextIndex would pass on from the bag.
  if (index < 0 || index >= static_cast<int>(aActions.size())) return;
  Action* chosen = aActions[index];
  // An empty entry uses up its draw: nothing runs this time and no other entry is picked instead.
  if (!chosen) return;
  // The guard is a named local so that it lasts until the chosen action's Invoke has returned.
  NestedActionRun run(this, "act_RandomAction");
  if (!run.Refused()) chosen->Invoke();
}

void act_RandomAction::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Action::Save(&chunk);
  // With no bag an empty one is written, because Load reads a bag from the chunk every time and
  // the layout has to stay the same.
  OrderRandomizerByte empty(-1);
  (m_Bag ? *m_Bag : empty).Save(*chunk.GetChunk());
}

void act_RandomAction::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves both the base state and the bag as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  // The base part is read first because Save wrote it first.
  Action::Load(&chunk);
  // Gives the count comparison below something to read when no bag exists yet.
  if (!m_Bag) m_Bag = std::make_unique<OrderRandomizerByte>(-1);
  // A bag of another size than the list would hand out indices it lacks.
  auto loaded = std::make_unique<OrderRandomizerByte>(-1);
  // Reading goes into a separate bag, so a failed read or a wrong size leaves m_Bag as it was. A
  // bag saved for 4 actions is dropped if the current one was built for 5.
  if (!loaded->Load(*chunk.GetChunk()) || loaded->GetCount() != m_Bag->GetCount()) {
    CrashLogWarning("[act_RandomAction::Load] %s: saved random order does not fit; keeping the current one\n",
                    GetName());
    return;
  }
  m_Bag = std::move(loaded);
}

// ---- act_Run ----

void act_Run::RegisterFields() {
  RTTIFields<act_Run> fields(s_RTTI);
  Ref(fields, &act_Run::cChain, ActionChain::s_RTTI, "cChain", "f:EDIT;e:BROWSE_OBJECT;");
}

void act_Run::InvokeAction() {
  if (!cChain) return;
  // The guard stays alive while the chain's Run executes, as in act_RandomAction.
  NestedActionRun run(this, "act_Run");
  if (!run.Refused()) cChain->Run();
}

// An empty chain raises the status to 2 when the question is about cChain or, with a null name,
// about the whole action. Questions about other fields get the base answer. The null test has to
// come before the comparison, since a std::string cannot be built from null.
int act_Run::GetStatusEditor(const char* fieldName) {
  const int status = Action::GetStatusEditor(fieldName);
  if (status == 2) return 2;
  const bool chainField = !fieldName || std::string(fieldName) == "cChain";
  return chainField && !cChain ? 2 : status;
}

void act_Run::Validate() {
  if (cChain) return;
  // The id goes into the text so that the report points to one action in the level. The string is
  // a local that outlives the Report call, which keeps its c_str valid throughout.
  const std::string message = "act_Run id:" + std::to_string(GetID()) + " has no actions to run";
  engine::GetValidator().Report(0, this, "!cChain", message.c_str());
}

// ---- act_Script ----

void act_Script::RegisterFields() {
  RTTIFields<act_Script> fields(s_RTTI);
  fields.String<qrv::string, &act_Script::sScript>("sScript", "f:EDIT;");
}

// The text is evaluated again on each run, and no result is passed on.
void act_Script::InvokeAction() { EvaluateExpression(sScript.c_str()); }

// ---- act_TimeAndWeather ----

void act_TimeAndWeather::RegisterFields() {
  RTTIFields<act_TimeAndWeather> fields(s_RTTI);
  Float(fields, &act_TimeAndWeather::m_DayTime, "m_DayTime", "f:EDIT;e:EDIT;");
  Float(fields, &act_TimeAndWeather::m_Weather, "m_Weather", "f:EDIT;e:EDIT;");
  Float(fields, &act_TimeAndWeather::m_Time, "m_Time", "f:EDIT;e:EDIT;");
}

namespace {

// Returns the first object of the controller class that also offers the interface. Null covers
// three cases: no level, a class that is not registered, and a level without such an object. The
// caller looks it up on each run and stores no pointer.
ITimeAndWeatherTransition* FindTimeAndWeather(ILevel* level) {
  CRTTI* record = level ? engine::rtti::FindClassByName(ITimeAndWeatherTransition::kControllerClass) : nullptr;
  if (!record) return nullptr;
  for (IGSObject* object : level->GetObjectsOfClass(record)) {
    if (auto* controller = dynamic_cast<ITimeAndWeatherTransition*>(object)) return controller;
  }
  return nullptr;
}

}  // namespace

void act_TimeAndWeather::InvokeAction() {
  // Here -1 means keep the current value and is compared exactly, with no tolerance. If both are
  // kept there is nothing to move towards, and m_Time alone starts nothing.
  if (m_DayTime == -1.0f && m_Weather == -1.0f) return;
  ITimeAndWeatherTransition* controller = FindTimeAndWeather(GetLevel());
  if (!controller) return;
  // StartTransition needs both end values, so a kept one is filled from the controller's present
  // state. With m_DayTime 18, m_Weather -1 and m_Time 10 it gets 18, the current weather and 10.
  const float dayTime = m_DayTime == -1.0f ? controller->GetDayTime() : m_DayTime;
  const float weather = m_Weather == -1.0f ? controller->GetWeather() : m_Weather;
  controller->StartTransition(dayTime, weather, m_Time);
}

// ---- act_Bubble ----

void act_Bubble::RegisterFields() {
  RTTIFields<act_Bubble> fields(s_RTTI);
  fields.String<qrv::string, &act_Bubble::m_Name>("m_Name", "f:EDIT;d:Bubble name;");
  fields.EnumValue<EBubbleBoundary>(&act_Bubble::m_BoundaryType, "m_BoundaryType",
                                    "f:EDIT;d:Bubble boundary type (start or end);",
                                    {{0, "EBubbleBoundary::START", ""}, {1, "EBubbleBoundary::END", ""}});
}

// Puts InvokeAction on act_Bubble's record under that name. It has to stay below the definition of
// s_RTTI, since statics in one source file are constructed in order of definition.
const CRTTIVoidMethod g_ActBubbleInvokeActionMethod(&act_Bubble::s_RTTI, "InvokeAction",
                                                    &ScriptMethod<act_Bubble, &act_Bubble::InvokeAction>);

void act_Bubble::InvokeAction() {
  if (!g_pGame) return;
  // At most one of the two tests holds, so a run reports either an entry or an exit. The names in
  // a start and an end action have to match for the pair to speak of one bubble.
  if (m_BoundaryType == EBubbleBoundary::START) g_pGame->OnBubbleEnter(m_Name.c_str());
  if (m_BoundaryType == EBubbleBoundary::END) g_pGame->OnBubbleLeave(m_Name.c_str());
}

// ---- act_OccluderActivity ----

void act_OccluderActivity::RegisterFields() {
  RTTIFields<act_OccluderActivity> fields(s_RTTI);
  fields.EnumValue<EAppear>(&act_OccluderActivity::cType, "cType", "f:EDIT;d:Type of action;",
                            {{1, "EAppear::_APPEAR", ""}, {2, "EAppear::_DISAPPEAR", ""}});
  fields.Value<CRTTIFieldInt>(&act_OccluderActivity::iOccluderID, "iOccluderID", "f:EDIT;d:occluder IDl;");
}

void act_OccluderActivity::InvokeAction() {
  ILevel* level = GetLevel();
  // An id of 0 counts as no occluder chosen and is not passed on. Anything other than _APPEAR
  // switches the occluder off.
  if (level && iOccluderID != 0) level->EnableOccluder(iOccluderID, cType == EAppear::_APPEAR);
}

// ---- act_MountHorseReins ----

void act_MountHorseReins::RegisterFields() {
  RTTIFields<act_MountHorseReins> fields(s_RTTI);
  Ref(fields, &act_MountHorseReins::m_HorseRider, Actor::s_RTTI, "m_HorseRider",
      "f:EDIT;e:BROWSE_OBJECT;d:Horse rider which will hold horse's reins;");
  Ref(fields, &act_MountHorseReins::m_Horse, Actor::s_RTTI, "m_Horse",
      "f:EDIT;e:BROWSE_OBJECT;d:Horse with reins to synchro with horse rider;");
  Flag(fields, &act_MountHorseReins::m_Mount, "m_Mount", "f:EDIT;d:1 to mount, 0 to dismount;");
  fields.EnumValue<EMountReinsToHand>(&act_MountHorseReins::m_RidersHand, "m_RidersHand",
                                      "f:EDIT;d:Which hand do you want to mount;",
                                      {{0, "EMountReinsToHand::BOTH", ""},
                                       {1, "EMountReinsToHand::LEFT", ""},
                                       {2, "EMountReinsToHand::RIGHT", ""}});
}

void act_MountHorseReins::InvokeAction() {
  // Dismounting needs both set as well, although ReleaseRein works on the horse alone.
  if (!m_HorseRider || !m_Horse) return;
  // Each row is left out only when the other hand alone is chosen, so BOTH keeps both rows. With
  // LEFT the first row is used and the second is not.
  const struct Rein {
    bool used;
    const char* cloth;
    const char* hand;
  } reins[] = {{m_RidersHand != EMountReinsToHand::RIGHT, "HorseAReinL", "bip01 l finger22"},
               {m_RidersHand != EMountReinsToHand::LEFT, "HorseAReinR", "bip01 r finger22"}};
  for (const Rein& rein : reins) {
    if (!rein.used) continue;
    if (m_Mount) {
      MountRein(rein.cloth, rein.hand);
    } else {
      ReleaseRein(rein.cloth);
    }
  }
}

// A rider without the hand element lets the rein go rather than pin it nowhere.
void act_MountHorseReins::MountRein(const char* cloth, const char* hand) {
  // The hand is looked up on the rider and the rein on the horse. A horse without this rein ends
  // the method first, since there would be nothing to pin or release.
  const int element = m_HorseRider->GetElementID(hand);
  const int part = m_Horse->FindMeshPartCloth(cloth);
  if (part < 0) return;
  if (element < 0) {
    ReleaseRein(cloth);
    return;
  }
  // Ties one node of the rein to the rider's hand, then halves its stretch multiplier. ReleaseRein
  // has to undo both, so a change to either call belongs in both methods.
  m_Horse->MPC_FixNodePos(part, 0, kReinNode, m_HorseRider, element);
  m_Horse->MPC_SetRuntimeStretchMul(cloth, 0.5f);
}

void act_MountHorseReins::ReleaseRein(const char* cloth) {
  const int part = m_Horse->FindMeshPartCloth(cloth);
  if (part < 0) return;
  m_Horse->MPC_SetRuntimeStretchMul(cloth, 1.0f);
  // A null holder with element -1 clears the tie that MountRein made with the rider and the hand.
  // The multiplier has already gone back to 1.0 by then, the reverse of the mounting order.
  m_Horse->MPC_FixNodePos(part, 0, kReinNode, nullptr, -1);
}
