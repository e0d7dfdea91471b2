#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"

#include <algorithm>
#include <cfloat>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Activities/ActivityFields.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/Marker.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

extern const CRTTIVoidMethod g_AICPerformNextWaypointActivity;

CRTTIGameScript<mt_None> mt_None::s_RTTI("mt_None", mt_None::kClassId, &NoRTTIFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Move> mt_Move::s_RTTI("mt_Move", mt_Move::kClassId, &mt_Move::RegisterFields,
                                         &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Fly> mt_Fly::s_RTTI("mt_Fly", mt_Fly::kClassId, &mt_Fly::RegisterFields, &mt_Move::s_RTTI);
CRTTIGameScript<mt_Follow> mt_Follow::s_RTTI("mt_Follow", mt_Follow::kClassId, &mt_Follow::RegisterFields,
                                             &mt_Move::s_RTTI);
CRTTIGameScript<mt_Lead> mt_Lead::s_RTTI("mt_Lead", mt_Lead::kClassId, &mt_Lead::RegisterFields, &mt_Move::s_RTTI);
CRTTIGameScript<mt_Use> mt_Use::s_RTTI("mt_Use", mt_Use::kClassId, &mt_Use::RegisterFields,
                                       &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_HorseRide> mt_HorseRide::s_RTTI("mt_HorseRide", mt_HorseRide::kClassId,
                                                   &mt_HorseRide::RegisterFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_HorseChase> mt_HorseChase::s_RTTI("mt_HorseChase", mt_HorseChase::kClassId,
                                                     &mt_HorseChase::RegisterFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Mount> mt_Mount::s_RTTI("mt_Mount", mt_Mount::kClassId, &mt_Mount::RegisterFields,
                                           &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_GetIn> mt_GetIn::s_RTTI("mt_GetIn", mt_GetIn::kClassId, &mt_GetIn::RegisterFields,
                                           &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_GetOut> mt_GetOut::s_RTTI("mt_GetOut", mt_GetOut::kClassId, &NoRTTIFields,
                                             &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_GetInGatling> mt_GetInGatling::s_RTTI("mt_GetInGatling", mt_GetInGatling::kClassId,
                                                         &mt_GetInGatling::RegisterFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Climb> mt_Climb::s_RTTI("mt_Climb", mt_Climb::kClassId, &NoRTTIFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_JumpDown> mt_JumpDown::s_RTTI("mt_JumpDown", mt_JumpDown::kClassId, &NoRTTIFields,
                                                 &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Appear> mt_Appear::s_RTTI("mt_Appear", mt_Appear::kClassId, &mt_Appear::RegisterFields,
                                             &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_MeleeAttack> mt_MeleeAttack::s_RTTI("mt_MeleeAttack", mt_MeleeAttack::kClassId,
                                                       &mt_MeleeAttack::RegisterFields, &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Boxing> mt_Boxing::s_RTTI("mt_Boxing", mt_Boxing::kClassId, &mt_Boxing::RegisterFields,
                                             &BrimelMotionType::s_RTTI);
CRTTIGameScript<mt_Destroy> mt_Destroy::s_RTTI("mt_Destroy", mt_Destroy::kClassId, &mt_Destroy::RegisterFields,
                                               &BrimelMotionType::s_RTTI);

namespace {

using namespace EditorScenarioIndex;

const std::vector<RTTIEnumValue> kMtMotionSpeeds = {
    {0, "EMotionSpeeds::_STILL", ""},        {1, "EMotionSpeeds::_SWIM", ""},
    {2, "EMotionSpeeds::_CRAWL", ""},        {3, "EMotionSpeeds::_DUCK", ""},
    {4, "EMotionSpeeds::_WALK", ""},         {5, "EMotionSpeeds::_RUN", ""},
    {6, "EMotionSpeeds::_HIDEOUT_RUN", ""},  {8, "EMotionSpeeds::_HORSE_STILL", ""},
    {9, "EMotionSpeeds::_HORSE_WALK", ""},   {10, "EMotionSpeeds::_HORSE_TROT", ""},
    {11, "EMotionSpeeds::_HORSE_GALLOP", ""}, {12, "EMotionSpeeds::_HORSE_CANTER", ""}};
const std::vector<RTTIEnumValue> kMtFootSpeeds(kMtMotionSpeeds.begin(), kMtMotionSpeeds.begin() + 7);
const std::vector<RTTIEnumValue> kMtHorseSpeeds(kMtMotionSpeeds.begin() + 7, kMtMotionSpeeds.end());
const std::vector<RTTIEnumValue> kMtJumpOver = {
    {0, "EJumpOver::RANDOM", ""},   {1, "EJumpOver::VAULT_1", ""}, {2, "EJumpOver::VAULT_2", ""},
    {3, "EJumpOver::STARLIKE", ""}, {4, "EJumpOver::HORSE", ""},   {5, "EJumpOver::ROLL", ""},
    {6, "EJumpOver::RUN_OVER", ""}, {7, "EJumpOver::STUMBLE", ""}};
const std::vector<RTTIEnumValue> kMtMoveAnims = {{0, "EMoveAnim::NONE", ""},        {1, "EMoveAnim::SNEAK_SLOW", ""},
                                                 {2, "EMoveAnim::SNEAK_FAST", ""},  {3, "EMoveAnim::NORMAL_SLOW", ""},
                                                 {4, "EMoveAnim::NORMAL_FAST", ""}, {5, "EMoveAnim::SNEAK_VERY_SLOW", ""}};
const std::vector<RTTIEnumValue> kMtAlarmLevels = {
    {-1, "EAlarmLevels::_NONE", ""}, {0, "EAlarmLevels::_CALM", ""}, {2, "EAlarmLevels::_ALARMED", ""}};
const std::vector<RTTIEnumValue> kMtDismountAnims = {{0, "EDismountAnim::WithPat", "Animation with pat"},
                                                     {1, "EDismountAnim::WithoutPat", "Animation without pat"}};

// The fields the target-based motion types share, under their own category.
template <typename T>
void MtTargetFields(RTTIFields<T>& f, const char* target, const char* targets, const char* forget) {
  MtRef(f, static_cast<IDestroyTarget* T::*>(&TargetMotionType::cTarget), IDestroyTarget::s_RTTI, "cTarget", target);
  f.template Pointers<DestroyTargetList, IDestroyTarget>(static_cast<DestroyTargetList T::*>(&TargetMotionType::aTargets),
                                                         IDestroyTarget::s_RTTI, "aTargets", targets);
  MtBool(f, static_cast<bool T::*>(&TargetMotionType::bForgetAboutPreviousTargets), "bForgetAboutPreviousTargets",
         forget);
}

NewAI* MtPawnOf(AIController* controller) { return controller ? controller->GetPawn() : nullptr; }

// Only a human's brain boxes; its class comes with the human AI.
bool IsHumanBrain(const AIController* controller) {
  CRTTI* human = FindGameClass("AIControllerHuman");
  return controller && human && controller->GetRTTI()->FromClass(human);
}

}  // namespace

const std::vector<RTTIEnumValue>& MotionSpeedValues() { return kMtMotionSpeeds; }

// ---- mt_None ----

mt_None::mt_None() { m_ScenarioMask.Set(kNone); }

// ---- mt_Move ----

void mt_Move::RegisterFields() {
  using M = mt_Move;
  RTTIFields<M> f(s_RTTI);
  f.EnumValue(&M::cSpeed, "cSpeed", "f:EDIT;e:COMBO;c:MT_MOVE;d:Movement speed;", kMtMotionSpeeds);
  MtBool(f, &M::bCanShoot, "bCanShoot", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:Is shooting allowed during move;");
  MtRef(f, &M::cForcedTarget, ControlObject::s_RTTI, "cForcedTarget", "f:EDIT;e:BROWSE_OBJECT;c:MT_MOVE;");
  MtFloat(f, &M::fRadius, "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_MOVE;d:Maximum distance from waypoint to state it was reached;");
  MtBool(f, &M::bSmoothRun, "bSmoothRun", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:true means slower turning from previous waypoint;");
  MtBool(f, &M::bCanPlayStopAnim, "bCanPlayStopAnim", "f:EDIT;e:CHECKBOX;c:MT_MOVE;");
  MtBool(f, &M::bJumpOver, "bJumpOver", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:shall AI perform jump over in waypoint position;");
  f.EnumValue(&M::eJumpOverType, "eJumpOverType",
              "f:EDIT;e:COMBO;c:MT_MOVE;d:RAND(2,8m)V_1(2,1m)STAR(2,7m)HORSE(2,9m)ROLL(3,3m)RUN_OVER(3,5m)STUM(2,2m)V_2(2,"
              "8m);",
              kMtJumpOver);
  f.EnumValue(&M::eForcedMoveAnim, "eForcedMoveAnim", "f:EDIT;e:COMBO;c:MT_MOVE_COOP;", kMtMoveAnims);
  f.EnumValue(&M::eForcedAlarmLevelForMoveAnim, "eForcedAlarmLevelForMoveAnim", "f:EDIT;e:COMBO;c:MT_MOVE_COOP;",
              kMtAlarmLevels);
  f.Pointers<qrv::vector<Marker*>, Marker>(&M::m_Positions, Marker::s_RTTI, "m_Positions",
                                           "f:EDIT;e:BROWSE_OBJECT;c:MT_MOVE;");
  MtBool(f, &M::bAvoidObstacles, "bAvoidObstacles", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:shall AI avoid obstacles while moving;");
  MtBool(f, &M::bForceDontStop, "bForceDontStop",
         "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:Dont stop even if it's last waypoint in a path;");
  MtBool(f, &M::bForceStop, "bForceStop", "f:EDIT;e:CHECKBOX;c:MT_MOVE;");
}

mt_Move::mt_Move() {
  m_ScenarioMask.Set(kMove);
  m_ScenarioMask.Set(kAttack);
  m_ScenarioMask.Set(kStopAndWait);
  // What a move changes in play (its positions' holders, its own shooting
  // and smoothing) goes into saves.
  SetMarks(SaveMarks::kSaveable);
}

void mt_Move::OnCreate() {
  BrimelMotionType::OnCreate();
  switch (eForcedMoveAnim) {
    case EMoveAnim::SNEAK_FAST:
    case EMoveAnim::NORMAL_FAST:
      cSpeed = EMotionSpeeds::_RUN;
      break;
    case EMoveAnim::SNEAK_SLOW:
    case EMoveAnim::NORMAL_SLOW:
    case EMoveAnim::SNEAK_VERY_SLOW:
      cSpeed = EMotionSpeeds::_WALK;
      break;
    default:
      break;
  }
}

void mt_Move::OnPostCreate() {
  BrimelMotionType::OnPostCreate();
  m_PositionHolders.assign(m_Positions.size(), 0);
}

void mt_Move::Start(AIController* controller) {
  if (eForcedMoveAnim != EMoveAnim::NONE) bCanShoot = false;
  if (bCanShoot) bSmoothRun = false;
  NewAI* pawn = MtPawnOf(controller);
  if (!pawn) return;
  if (!pawn->IsForcedMoveLocked())
    pawn->SetForcedMoveAnim(static_cast<int>(eForcedMoveAnim), static_cast<int>(eForcedAlarmLevelForMoveAnim));
  pawn->SetCanPlayStopAnim(bCanPlayStopAnim);
}

void mt_Move::End(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  if (!pawn) return;
  if (!pawn->IsForcedMoveLocked()) pawn->SetForcedMoveAnim(0, -1);
  pawn->SetCanPlayStopAnim(true);
}

bool mt_Move::IsPositionFree(const Marker* position) const {
  for (uint32_t i = 0; i < m_Positions.size(); ++i) {
    if (m_Positions[i] != position) continue;
    const int id = i < m_PositionHolders.size() ? m_PositionHolders[i] : 0;
    IGSObject* holder = id && g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr;
    if (!holder) return true;
    if (auto* target = dynamic_cast<IDestroyTarget*>(holder); target && target->IsDestroyed()) return true;
    return !holder->IsActiveOnModule();
  }
  return false;
}

bool mt_Move::HoldPosition(const Marker* position, IGSObject* holder) {
  if (m_PositionHolders.size() != m_Positions.size()) m_PositionHolders.resize(m_Positions.size(), 0);
  for (uint32_t i = 0; i < m_Positions.size(); ++i) {
    if (m_Positions[i] != position) continue;
    m_PositionHolders[i] = holder ? holder->GetID() : 0;
    return true;
  }
  return false;
}

void mt_Move::Save(ISaveFile* file) {
  BrimelMotionType::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(static_cast<int>(m_Positions.size()));
  for (Marker* position : m_Positions) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(position));
}

void mt_Move::Load(ISaveFile* file) {
  BrimelMotionType::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  const int count = in->ReadInt();
  if (count < 0 || count > in->DataRemaining()) return;
  m_Positions.clear();
  for (int i = 0; i < count && !in->Failed(); ++i)
    if (auto* position = dynamic_cast<Marker*>(SgLoadObjectRef(&chunk))) m_Positions.push_back(position);
  m_PositionHolders.assign(m_Positions.size(), 0);
}

// ---- the moves of other kinds ----

void mt_Fly::RegisterFields() {
  RTTIFields<mt_Fly> f(s_RTTI);
  MtFloat(f, &mt_Fly::fFlyingSpeed, "fFlyingSpeed", "f:EDIT;c:MT_FLY;d:Flying speed;");
}

mt_Fly::mt_Fly() {
  m_ScenarioMask.Clear(kMove);
  m_ScenarioMask.Set(kFly);
  fRadius = 200.0f;
}

void mt_Follow::RegisterFields() {
  RTTIFields<mt_Follow> f(s_RTTI);
  MtRef(f, &mt_Follow::cObject, ControlObject::s_RTTI, "cObject", "f:EDIT;e:BROWSE_OBJECT;c:MT_FOLLOW;d:Object to follow;");
  MtFloat(f, &mt_Follow::fStopDistance, "fStopDistance",
          "f:EDIT;e:EDIT;c:MT_FOLLOW;d:AI stops when distance to object is <= fStopDistance;");
}

mt_Follow::mt_Follow() {
  m_ScenarioMask.ClearAll();
  m_ScenarioMask.Set(kFollow);
  m_ScenarioMask.Set(kAttack);
}

void mt_Lead::RegisterFields() {
  RTTIFields<mt_Lead> f(s_RTTI);
  MtRef(f, &mt_Lead::cObject, ControlObject::s_RTTI, "cObject", "f:EDIT;e:BROWSE_OBJECT;c:MT_LEAD;d:Object following ai;");
  MtFloat(f, &mt_Lead::fMaxDistance, "fMaxDistance", "f:EDIT;e:EDIT;c:MT_LEAD;d:Maximum alowed distance;");
  MtBool(f, &mt_Lead::bLookAtObjectWhileWaiting, "bLookAtObjectWhileWaiting",
         "f:EDIT;e:CHECKBOX;c:MT_LEAD;d:When true, AI should try to look at cObject while waiting for it;");
  f.Pointers<ActionList, Action>(&mt_Lead::aOnLookAtObject, Action::s_RTTI, "aOnLookAtObject",
                                 "f:EDIT;e:EXPANDABLE;c:MT_LEAD;d:Actions run when AI starts looking at cObject "
                                 "(bLookAtObjectWhileWaiting must be true);");
}

mt_Lead::mt_Lead() {
  m_ScenarioMask.ClearAll();
  m_ScenarioMask.Set(kLead);
}

void mt_Use::RegisterFields() {
  RTTIFields<mt_Use> f(s_RTTI);
  f.EnumValue(&mt_Use::cSpeed, "cSpeed", "f:EDIT;e:COMBO;c:MT_USE;d:Movement speed;", kMtMotionSpeeds);
  MtBool(f, &mt_Use::bCanShoot, "bCanShoot", "f:EDIT;e:CHECKBOX;c:MT_USE;d:Is shooting allowed during move;");
  MtFloat(f, &mt_Use::fRadius, "fRadius",
          "f:EDIT;e:EDIT;c:MT_USE;d:Maximum distance from waypoint to state it was reached;");
  MtRef(f, &mt_Use::cObject, TriggerObject::s_RTTI, "cObject",
        "f:EDIT;e:BROWSE_OBJECT;c:MT_USE;d:Object that use action is to be perform on;");
}

mt_Use::mt_Use() { m_ScenarioMask.Set(kUse); }

void mt_HorseRide::RegisterFields() {
  RTTIFields<mt_HorseRide> f(s_RTTI);
  f.EnumValue(&mt_HorseRide::cSpeed, "cSpeed", "f:EDIT;e:COMBO;c:mt_HorseRide;d:Movement speed;", kMtMotionSpeeds);
  MtBool(f, &mt_HorseRide::bCanShoot, "bCanShoot",
         "f:EDIT;e:CHECKBOX;c:mt_HorseRide;d:Is shooting allowed during move;");
  MtFloat(f, &mt_HorseRide::fRadius, "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseRide;d:Maximum distance from waypoint to state it was reached;");
  MtFloat(f, &mt_HorseRide::m_AccelerationTime, "m_AccelerationTime",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseRide;d:Time to reach set speed;");
}

mt_HorseRide::mt_HorseRide() { m_ScenarioMask.Set(kHorseRide); }

void mt_HorseChase::RegisterFields() {
  using C = mt_HorseChase;
  RTTIFields<C> f(s_RTTI);
  MtFloat(f, &C::fChaseDistance, "fChaseDistance",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseChase;d:Minimal distance that should be kept between AI and chased "
          "target (positive - following, negative - riding in front of target);");
  MtFloat(f, &C::fMaxChaseDistance, "fMaxChaseDistance",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseChase;d:Maximal distance that should be kept between AI and chased "
          "target (positive - following, negative - riding in front of target);");
  MtFloat(f, &C::m_DeadlyDistance, "m_DeadlyDistance",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseChase;d:Distance where AI kills player in few seconds);");
  MtRef(f, &C::cTarget, IChaseTarget::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:LOOK AT;d:Chased object;");
  MtBool(f, &C::bCanShoot, "bCanShoot", "f:EDIT;e:CHECKBOX;c:mt_HorseChase;d:Is shooting allowed during move;");
  MtFloat(f, &C::fRadius, "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:mt_HorseChase;d:Maximum distance from waypoint to state it was reached;");
  f.String<qrv::string, &C::sTargetName>(
      "sTargetName", "f:EDIT;c:LOOK AT;d:Name of the chased object when it is made only as the game runs;");
}

mt_HorseChase::mt_HorseChase() { m_ScenarioMask.Set(kHorseChase); }

IGSObject* mt_HorseChase::FindTarget() const {
  if (cTarget) return dynamic_cast<IGSObject*>(cTarget);
  const ILevel* level = GetLevel();
  IGSObject* named = level && !sTargetName.empty() ? level->GetObjectByName(sTargetName.c_str()) : nullptr;
  return dynamic_cast<IChaseTarget*>(named) ? named : nullptr;
}

void mt_Mount::RegisterFields() {
  using M = mt_Mount;
  RTTIFields<M> f(s_RTTI);
  MtRef(f, &M::cHorse, IHorse::s_RTTI, "cHorse",
        "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:MT_MOUNT;d:Mount if specified, dismount if null;");
  f.EnumValue(&M::cSpeed, "cSpeed", "f:EDIT;e:COMBO;c:MT_MOVE;d:Movement speed (dismounted);", kMtFootSpeeds);
  f.EnumValue(&M::m_MountedSpeed, "m_MountedSpeed", "f:EDIT;e:COMBO;c:MT_MOUNT;d:Mounted movement speed;",
              kMtHorseSpeeds);
  MtBool(f, &M::bCanShoot, "bCanShoot", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:Is shooting allowed during move;");
  MtFloat(f, &M::fRadius, "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_MOVE;d:Maximum distance from waypoint to state it was reached;");
  MtBool(f, &M::bImmediate, "bImmediate", "f:EDIT;e:CHECKBOX;c:MT_MOVE;d:Should be mounted immediately;");
  f.EnumValue(&M::m_DismountAnim, "m_DismountAnim",
              "f:EDIT;e:COMBO;c:MT_MOUNT;d:Dismount anim (important only when dismounting);", kMtDismountAnims);
}

mt_Mount::mt_Mount() { m_ScenarioMask.Set(kMount); }

const char* mt_Mount::GetDismountAnimName() const {
  switch (m_DismountAnim) {
    case EDismountAnim::WithPat:
      return "Horse_N_S_Getoff";
    case EDismountAnim::WithoutPat:
      return "Horse_N_S_Getoff2";
  }
  return "Unknown anim";
}

// ---- seats and guns ----

void mt_GetIn::RegisterFields() {
  RTTIFields<mt_GetIn> f(s_RTTI);
  MtRef(f, &mt_GetIn::cObjectToGetIn, ISeatVehicle::s_RTTI, "cObjectToGetIn", "f:EDIT;e:BROWSE_OBJECT;c:MT_GETIN;");
  MtBool(f, &mt_GetIn::bImmediate, "bImmediate", "f:EDIT;e:CHECKBOX;c:MT_GETIN;");
}

mt_GetIn::mt_GetIn() { m_ScenarioMask.Set(kGetInOut); }

void mt_GetIn::Start(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  if (!controller || controller->IsDead() || !pawn) return;
  controller->AssignSeat(cObjectToGetIn, static_cast<int>(pawn->GetGetInAs()));
}

void mt_GetIn::End(AIController* controller) {
  if (!controller || controller->IsDead() || !cObjectToGetIn) return;
  NewAI* pawn = MtPawnOf(controller);
  if (pawn && cObjectToGetIn->IsSeated(pawn)) return;
  auto* object = dynamic_cast<CRTTIObject*>(cObjectToGetIn);
  controller->SetDriving(object && object->GetRTTI()->FromClass("Car"));
}

mt_GetOut::mt_GetOut() { m_ScenarioMask.Set(kGetInOut); }

void mt_GetOut::Start(AIController* controller) {
  if (!controller || controller->IsDead()) return;
  controller->SetDriving(false);
  controller->SetDrivenVehicle(nullptr);
  // Only a body his brain seated leaves a seat here; out of it, he holds
  // no fight node from before.
  if (!controller->IsInVehicle()) return;
  controller->GotOut();
  if (FightData* data = controller->GetFightData()) data->SetFightNode(nullptr);
}

void mt_GetInGatling::RegisterFields() {
  RTTIFields<mt_GetInGatling> f(s_RTTI);
  MtRef(f, &mt_GetInGatling::m_Gatling, GameObject::s_RTTI, "m_Gatling", "f:EDIT;e:BROWSE_OBJECT;c:mt_GetInGatling;");
  MtBool(f, &mt_GetInGatling::m_Immediate, "m_Immediate", "f:EDIT;e:CHECKBOX;c:mt_GetInGatling;");
  MtRef(f, &mt_GetInGatling::m_ExitCondition, Condition::s_RTTI, "m_ExitCondition", "");
}

mt_GetInGatling::mt_GetInGatling() { m_ScenarioMask.Set(kGetInOutGatling); }

void mt_GetInGatling::Start(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  auto* human = pawn ? dynamic_cast<NewAIHumanData*>(pawn->GetAIData()) : nullptr;
  if (!human) return;
  human->KeptCanEngageFight = pawn->bCanEngageFight;
  pawn->bCanEngageFight = false;
}

void mt_GetInGatling::End(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  auto* human = pawn ? dynamic_cast<NewAIHumanData*>(pawn->GetAIData()) : nullptr;
  if (human) pawn->bCanEngageFight = human->KeptCanEngageFight;
}

// ---- climbing, jumping, appearing ----

mt_Climb::mt_Climb() { m_ScenarioMask.Set(kClimb); }

void mt_Climb::Start(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  if (pawn && pawn->GetAIData()) pawn->GetAIData()->ClimbObject = dynamic_cast<IGSObject*>(pawn->GetCurrentWaypoint());
}

void mt_Climb::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(qrv::string("GH_Ansel_02.wav"));
}

mt_JumpDown::mt_JumpDown() { m_ScenarioMask.Set(kJumpDown); }

void mt_JumpDown::Start(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  if (pawn && pawn->GetAIData())
    pawn->GetAIData()->JumpDownObject = dynamic_cast<IGSObject*>(pawn->GetCurrentWaypoint());
}

void mt_Appear::RegisterFields() {
  RTTIFields<mt_Appear> f(s_RTTI);
  MtBool(f, &mt_Appear::bAppear, "bAppear", "f:EDIT;e:CHECKBOX;c:MT_APPEAR;d:Appear or disappear;");
  MtBool(f, &mt_Appear::bSetPositionOnly, "bSetPositionOnly",
         "f:EDIT;e:CHECKBOX;c:MT_APPEAR;d:Move object to waypoint position w/o activation;");
}

mt_Appear::mt_Appear() { m_ScenarioMask.Set(kAppear); }

void mt_Appear::Start(AIController* controller) {
  NewAI* pawn = MtPawnOf(controller);
  if (!pawn) return;
  IGSObject* waypoint = dynamic_cast<IGSObject*>(pawn->GetCurrentWaypoint());
  if (bSetPositionOnly) {
    pawn->PlaceAt(waypoint);
  } else if (bAppear) {
    pawn->Appear(waypoint);
  } else {
    pawn->Disappear(waypoint);
  }
  controller->CallMethodIn(&g_AICPerformNextWaypointActivity, 0.0f);
}

// ---- targets ----

void TargetMotionType::ResolveTargets() {
  if (!m_Resolved.empty()) return;
  auto add = [this](IDestroyTarget* target) {
    if (target && std::find(m_Resolved.begin(), m_Resolved.end(), target) == m_Resolved.end())
      m_Resolved.push_back(target);
  };
  add(cTarget);
  for (IDestroyTarget* target : aTargets) add(target);
}

std::vector<IDestroyTarget*> TargetMotionType::MembersOf(IDestroyTarget* target) {
  qrv::vector<IDestroyTarget*> list;
  std::vector<IDestroyTarget*> members;
  if (!target || !target->GetTargets(&list)) return members;
  for (IDestroyTarget* member : list)
    if (member) members.push_back(member);
  return members;
}

void TargetMotionType::RegisterMember(AIController* controller, IDestroyTarget* member, bool editor) {
  if (!controller || !member) return;
  auto* object = dynamic_cast<IGSObject*>(member);
  controller->RegisterEditorEnemy(object, editor);
  // The brain takes the target on as an enemy it knows about, seen or not.
  controller->AddEnemyFlagged(object, true);
}

void TargetMotionType::ApplyTargets(AIController* controller, IDestroyTarget* target, bool editor) {
  if (!target) return;
  for (IDestroyTarget* member : MembersOf(target)) RegisterMember(controller, member, editor);
}

void mt_MeleeAttack::RegisterFields() {
  using M = mt_MeleeAttack;
  RTTIFields<M> f(s_RTTI);
  f.EnumValue(&M::cSpeed, "cSpeed", "f:EDIT;e:COMBO;c:MT_MELEEATTACK;d:Movement speed;", kMtMotionSpeeds);
  MtFloat(f, static_cast<float M::*>(&TargetMotionType::fRadius), "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_MELEEATTACK;d:Maximum distance from waypoint to state it was reached;");
  MtTargetFields(f, "f:EDIT;e:BROWSE_OBJECT;c:MT_MELEEATTACK;d:Target to destroy - single AI or single group of AI;",
                 "f:EDIT;e:EXPANDABLE;c:MT_MELEEATTACK;d:List of targets to destroy - member can be either AI or "
                 "AIGroup;",
                 "f:EDIT;e:CHECKBOX;C:MT_MELEEATTACK;d:When true, all previous targets are marked as non-editor;");
  MtBool(f, &M::m_bRandomTargets, "m_bRandomTargets",
         "f:EDIT;e:CHECKBOX;C:MT_MELEEATTACK;d:When true, target is choosed randomly;");
}

mt_MeleeAttack::mt_MeleeAttack() { m_ScenarioMask.Set(kMeleeAttack); }

namespace {

float MtAttractiveness(IDestroyTarget* member) {
  const auto* actor = dynamic_cast<const BrimelActor*>(member);
  return actor ? actor->GetAttractiveness() : 0.0f;
}

}  // namespace

void mt_MeleeAttack::BuildMembers() {
  m_Members.clear();
  for (IDestroyTarget* target : m_Resolved)
    for (IDestroyTarget* member : MembersOf(target)) m_Members.push_back(member);
  std::stable_sort(m_Members.begin(), m_Members.end(), [](IDestroyTarget* a, IDestroyTarget* b) {
    return MtAttractiveness(a) > MtAttractiveness(b);
  });
}

void mt_MeleeAttack::Start(AIController* controller) {
  ResolveTargets();
  if (!controller) return;
  if (bForgetAboutPreviousTargets) controller->ForgetEditorTargets(false);
  BuildMembers();
  for (IDestroyTarget* member : m_Members) RegisterMember(controller, member, true);
  if (m_Members.empty()) return;
  IDestroyTarget* chosen =
      m_bRandomTargets ? m_Members[static_cast<size_t>(RandomInt(static_cast<int>(m_Members.size())))] : m_Members.front();
  controller->SetActiveEnemy(dynamic_cast<IGSObject*>(chosen));
}

void mt_MeleeAttack::End(AIController* controller) {
  if (controller) controller->DisableCallMethod(&g_AICPerformNextWaypointActivity);
}

IGSObject* mt_MeleeAttack::ChooseTarget(IGSObject* candidate) {
  ResolveTargets();
  BuildMembers();
  if (m_Members.empty()) return nullptr;
  for (IDestroyTarget* member : m_Members)
    if (dynamic_cast<IGSObject*>(member) == candidate && candidate) return candidate;
  return dynamic_cast<IGSObject*>(m_Members.front());
}

void mt_Boxing::RegisterFields() {
  using B = mt_Boxing;
  RTTIFields<B> f(s_RTTI);
  MtFloat(f, static_cast<float B::*>(&TargetMotionType::fRadius), "fRadius",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Maximum distance from waypoint to state it was reached;");
  MtTargetFields(f, "f:EDIT;e:BROWSE_OBJECT;c:MT_BOXING;d:Target to destroy - single AI or single group of AI;",
                 "f:EDIT;e:EXPANDABLE;c:MT_BOXING;d:List of targets to destroy - member can be either AI or AIGroup;",
                 "f:EDIT;e:CHECKBOX;C:MT_BOXING;d:When true, all previous targets are marked as non-editor;");
  MtFloat(f, &B::fMaxWalkingSpeedReduction, "fMaxWalkingSpeedReduction",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Max walking speed reduction (%);");
  MtFloat(f, &B::fMaxHitSpeedReduction, "fMaxHitSpeedReduction",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Max hit speed reduction (%);");
  MtFloat(f, &B::fMaxRestTimeWhenInjured, "fMaxRestTimeWhenInjured",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Max time for rest before hits (s);");
  MtFloat(f, &B::fMinTimeBtwCombos, "fMinTimeBtwCombos",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Min additional time between hits (s);");
  MtFloat(f, &B::fMaxTimeBtwCombos, "fMaxTimeBtwCombos",
          "f:EDIT;e:EDIT|ADVANCED;c:MT_BOXING;d:Max additional time between hits (s);");
}

mt_Boxing::mt_Boxing() { m_ScenarioMask.Set(kMeleeAttack); }

void mt_Boxing::Start(AIController* controller) {
  ResolveTargets();
  if (!controller) return;
  if (bForgetAboutPreviousTargets) controller->ForgetEditorTargets(false);
  for (IDestroyTarget* target : m_Resolved) ApplyTargets(controller, target, true);
  if (!m_Resolved.empty()) {
    NewAI* pawn = MtPawnOf(controller);
    const bool blocked = pawn && pawn->bBlockAlarmLevelChange;
    if (pawn) pawn->bBlockAlarmLevelChange = false;
    controller->SetActiveEnemy(dynamic_cast<IGSObject*>(dynamic_cast<BrimelActor*>(m_Resolved.front())));
    if (pawn) pawn->bBlockAlarmLevelChange = blocked;
  }
  if (IsHumanBrain(controller)) controller->SetBoxingMode(true);
}

void mt_Boxing::End(AIController* controller) {
  if (!controller) return;
  controller->DisableCallMethod(&g_AICPerformNextWaypointActivity);
  if (IsHumanBrain(controller)) controller->SetBoxingMode(false);
}

void mt_Destroy::RegisterFields() {
  using D = mt_Destroy;
  RTTIFields<D> f(s_RTTI);
  MtTargetFields(f, "f:EDIT;e:BROWSE_OBJECT;c:MT_DESTROY;d:Target to destroy - single AI or single group of AI;",
                 "f:EDIT;e:EXPANDABLE;c:MT_DESTROY;d:List of targets to destroy - member can be either AI or AIGroup;",
                 "f:EDIT;e:CHECKBOX;C:MT_DESTROY;d:When true, all previous targets are marked as non-editor;");
  MtFloat(f, &D::fTime, "fTime", "f:EDIT;e:EDIT;c:MT_DESTROY;d:Max time for searching target(ai) or attack time(flying);");
  MtBool(f, &D::bEditorTargets, "bEditorTargets",
         "f:EDIT;e:CHECKBOX|ADVANCED;C:MT_DESTROY;d:Not-editor targets can be lost (editor targets not);");
}

mt_Destroy::mt_Destroy() {
  bForgetAboutPreviousTargets = true;
  m_ScenarioMask.SetAll();
  const ScenarioMask editor = EditorSet();
  for (int n = editor.Next(0); n >= 0; n = editor.Next(n + 1)) m_ScenarioMask.Clear(n);
  SetMarks(SaveMarks::kSaveable);
}

void mt_Destroy::OnCreate() { TargetMotionType::OnCreate(); }

void mt_Destroy::Start(AIController* controller) {
  ResolveTargets();
  if (!controller) return;
  if (bForgetAboutPreviousTargets) controller->ForgetEditorTargets(false);
  for (IDestroyTarget* target : m_Resolved) ApplyTargets(controller, target, bEditorTargets);
  if (fTime < 0.0f) fTime = FLT_MAX;
  controller->CallMethodIn(&g_AICPerformNextWaypointActivity, fTime);
}

void mt_Destroy::End(AIController* controller) {
  if (controller) controller->DisableCallMethod(&g_AICPerformNextWaypointActivity);
}

void mt_Destroy::Save(ISaveFile* file) {
  TargetMotionType::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteInt(m_Resolved.empty() ? -1 : static_cast<int>(m_Resolved.size()));
  for (IDestroyTarget* target : m_Resolved) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(target));
}

void mt_Destroy::Load(ISaveFile* file) {
  TargetMotionType::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  const int count = in->ReadInt();
  m_Resolved.clear();
  if (count < 0 || count > in->DataRemaining()) return;
  for (int i = 0; i < count && !in->Failed(); ++i)
    if (auto* target = dynamic_cast<IDestroyTarget*>(SgLoadObjectRef(&chunk))) m_Resolved.push_back(target);
}
