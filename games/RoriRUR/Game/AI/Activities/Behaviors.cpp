/*
 * Gives the editor's waypoint behaviours their editable fields, the scenarios allowed to carry
 * them out and the short work done when they start and end. Constructors put scenario indexes into
 * the mask, and the scenarios do the lasting work, so the methods here mostly stop tracking, list
 * clips to load or answer questions about the target and the animation. Three behaviours also see
 * to it that the AI moves on: hiding sets one delayed step, while waiting for an enemy and playing
 * random animations check at intervals and then tell the brain to go to the next activity. Those
 * checks are scheduled and cancelled through the method records defined near the top.
 */
#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"

#include <algorithm>

#include "games/RoriRUR/Game/AI/Activities/ActivityFields.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Condition.h"

extern const CRTTIVoidMethod g_AICPerformNextWaypointActivity;

// Expands to the type record of one behaviour: the class name doubles as the registered name, and
// BrimelBehavior is the parent. A class deriving from something else could not use it.
#define ZX_BEHAVIOR_RECORD(name, fields) \
  CRTTIGameScript<name> name::s_RTTI(#name, name::kClassId, fields, &BrimelBehavior::s_RTTI)
ZX_BEHAVIOR_RECORD(bhv_AimAt, &bhv_AimAt::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_LookAt, &bhv_LookAt::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_Duel, &bhv_Duel::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_ShootAt, &bhv_ShootAt::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_Hide, &bhv_Hide::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_WaitForEnemy, &bhv_WaitForEnemy::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_OpenDoor, &bhv_OpenDoor::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_KickDoorOut, &bhv_KickDoorOut::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_InvokeActions, &bhv_InvokeActions::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_MovieFight, &bhv_MovieFight::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_SitOnGround, &bhv_SitOnGround::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_ThrowGrenade, &bhv_ThrowGrenade::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_ThrowLamp, &bhv_ThrowLamp::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_PlayAnimation, &bhv_PlayAnimation::RegisterFields);
ZX_BEHAVIOR_RECORD(bhv_PlayRandomAnim, &bhv_PlayRandomAnim::RegisterFields);
#undef ZX_BEHAVIOR_RECORD

// The handle by which the timer calls know CheckCondition. Scheduling and cancelling have to pass
// this same record, since it is what identifies the call.
const CRTTIVoidMethod g_BhvPlayRandomAnimCheckCondition(&bhv_PlayRandomAnim::s_RTTI, "CheckCondition",
                                                        &ScriptMethod<bhv_PlayRandomAnim,
                                                                      &bhv_PlayRandomAnim::CheckCondition>);
// The same kind of handle for the enemy check. The timer runs on the behaviour, not on the AI or
// its controller.
const CRTTIVoidMethod g_BhvWaitForEnemyCheckForEnemy(&bhv_WaitForEnemy::s_RTTI, "CheckForEnemy",
                                                     &ScriptMethod<bhv_WaitForEnemy, &bhv_WaitForEnemy::CheckForEnemy>);

namespace {

using namespace EditorScenarioIndex;

// Three states rather than a checkbox, so that a designer can leave the physics alone as well as
// switch it off or on.
const std::vector<RTTIEnumValue> kDisablePhysicsValues = {{0, "EDisablePhysics::NO_CHANGE", ""},
                                                          {1, "EDisablePhysics::DISABLE", ""},
                                                          {2, "EDisablePhysics::ENABLE", ""}};

NewAI* BehaviorPawnOf(AIController* controller) { return controller ? controller->GetPawn() : nullptr; }

// Registers the end condition under one field name for the behaviours that have one; the
// descriptor alone differs, as it carries the editor category.
template <typename T>
void EndCondition(RTTIFields<T>& f, Condition* T::*member, const char* descriptor) {
  MtRef(f, member, Condition::s_RTTI, "cEndCondition", descriptor);
}

// The animation files of the named clips for every human AI of the level.
void AddAnimationFiles(std::initializer_list<const qrv::string*> names, qrv::vector<qrv::string>& resources) {
  // Files are looked up for the human AI class and not for a particular AI, so no performer has to
  // exist yet. If the class is not registered, nothing is added.
  CRTTI* humanAI = engine::rtti::FindClassByName(AnimObject::kHumanAIClass);
  if (!humanAI) return;
  for (const qrv::string* name : names)
    if (!name->empty()) CollectAnimationFiles(nullptr, humanAI, name->c_str(), resources);
}

void StopTracking(AIController* controller) {
  if (NewAI* ai = BehaviorPawnOf(controller)) ai->StopTrackingObject();
}

// The sequence a behaviour picked from a set; -1 when it names its clip.
int SequenceOf(const AnimsSet* set) { return set ? set->GetSequence() : -1; }

}  // namespace

// ---- bhv_AimAt ----

void bhv_AimAt::RegisterFields() {
  using B = bhv_AimAt;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:LOOK AT;d:Object to look at;");
  EndCondition(f, &B::cEndCondition, "f:EDIT;c:LOOK AT;d:Condition to stop this behavior;");
  // The start clip and the loop clip can each be given in two ways, as an entry of a set or as a
  // plain sequence name.
  MtRef(f, &B::cStartAnimFromSet, AnimsSet::s_RTTI, "cStartAnimFromSet",
        "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name from enum;");
  f.String<qrv::string, &B::sStartAnimName>("sStartAnimName", "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name;");
  MtRef(f, &B::cLoopAnimFromSet, AnimsSet::s_RTTI, "cLoopAnimFromSet",
        "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name from enum;");
  f.String<qrv::string, &B::sLoopAnimName>("sLoopAnimName", "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name;");
}

bhv_AimAt::bhv_AimAt() { m_ScenarioMask.Set(kAimAt); }

// Takes the AI's tracking off the target, which would otherwise outlast the behaviour. A missing
// controller or pawn is passed over.
void bhv_AimAt::End(AIController* controller) { StopTracking(controller); }

// Lists the clips that are named outright. Those chosen through cStartAnimFromSet and
// cLoopAnimFromSet are not added here.
void bhv_AimAt::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddAnimationFiles({&sStartAnimName, &sLoopAnimName}, resources);
}

// ---- bhv_LookAt ----

void bhv_LookAt::RegisterFields() {
  using B = bhv_LookAt;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:LOOK AT;d:Object to look at;");
  MtBool(f, &B::bLookCanTurn, "bLookCanTurn", "f:EDIT;c:LOOK AT;d:When true, AI can turn around to track object;");
  MtBool(f, &B::bForceTurnToDest, "bForceTurnToDest",
         "f:EDIT;c:LOOK AT;d:When true, AI turns to object before looking (overrides bLookCanTurn and "
         "cEndCondition);");
  EndCondition(f, &B::cEndCondition, "f:EDIT;c:LOOK AT;d:Condition to stop this behavior;");
  f.String<qrv::string, &B::sForcedLoopAnimName>(
      "sForcedLoopAnimName",
      "f:EDIT;e:ADVANCED;c:LOOK AT;d:Forced animation sequence name (overrides idle and turn anims);");
  f.String<qrv::string, &B::sPreExecuteAnimName>(
      "sPreExecuteAnimName", "f:EDIT;e:ADVANCED;c:LOOK AT;d:Animation that will be played just before look starts;");
}

bhv_LookAt::bhv_LookAt() { m_ScenarioMask.Set(kLookAt); }

void bhv_LookAt::End(AIController* controller) {
  // The base end comes first so that an extinguisher call set at start is dropped as well; then
  // the tracking stops.
  BrimelBehavior::End(controller);
  StopTracking(controller);
}

IGSObject* bhv_LookAt::GetLookTarget(AIController* controller) const {
  (void)controller;
  return cTarget;
}

int bhv_LookAt::GetStatusEditor(const char* field) const {
  // The null test has to stay in front, because a string_view cannot be built from a null pointer.
  // Questions about fields other than cTarget get 0.
  return field && std::string_view(field) == "cTarget" && !cTarget ? 2 : 0;
}

void bhv_LookAt::Validate() {
  CValidator& validator = engine::GetValidator();
  // The missing target is reported with level 0 and the missing end condition below with level 1,
  // and only the target has a matching error mark in GetStatusEditor.
  if (!cTarget) validator.Report(0, this, "!cTarget", "Null target to look at");
  if (!cEndCondition) validator.Report(1, this, "!cEndCondition", "No end condition set for a behavior");
}

void bhv_LookAt::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddAnimationFiles({&sForcedLoopAnimName, &sPreExecuteAnimName}, resources);
}

// ---- bhv_Duel ----

void bhv_Duel::RegisterFields() {
  using B = bhv_Duel;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:DUEL;d:Opponent;");
  MtBool(f, &B::bCanTrick, "bCanTrick", "f:EDIT;c:DUEL;d:True is can try to trick player;");
  MtFloat(f, &B::fTrickTimeMin, "fTrickTimeMin", "f:EDIT;c:DUEL;d:Min time when AI can do the trick;");
  MtFloat(f, &B::fTrickTimeMax, "fTrickTimeMax", "f:EDIT;c:DUEL;d:Max time when AI can do the trick;");
  constexpr const char* kDelay = "f:EDIT;c:DUEL;d:AI will get the weapon faster or slower depending on this param;";
  MtFloat(f, &B::fStartDelayMin, "fStartDelayMin", kDelay);
  MtFloat(f, &B::fStartDelayMax, "fStartDelayMax", kDelay);
  EndCondition(f, &B::cEndCondition, "f:EDIT;c:DUEL;d:Condition to stop this behavior;");
}

bhv_Duel::bhv_Duel() { m_ScenarioMask.Set(kDuel); }

void bhv_Duel::End(AIController* controller) { StopTracking(controller); }

// The stream is seeded at the first draw and the flag keeps later calls from seeding it again.
// Without the flag each draw would start the sequence over, and the trick time and the start delay
// would come from the same first number.
RandomStream& bhv_Duel::Random() {
  // The duel's own stream, seeded by the object: a draw never moves the race's.
  if (!m_RandomSeeded) m_Random = RandomStream(GetStableSeed());
  m_RandomSeeded = true;
  return m_Random;
}

// A call makes a fresh draw, so a caller that needs one fixed moment has to keep the result. The
// start delay uses the same stream, which means the order of the two calls affects both values.
float bhv_Duel::GetTrickTime() { return Random().FloatInRange(fTrickTimeMin, fTrickTimeMax); }

float bhv_Duel::GetStartDelay() { return Random().FloatInRange(fStartDelayMin, fStartDelayMax); }

// ---- bhv_ShootAt ----

void bhv_ShootAt::RegisterFields() {
  using B = bhv_ShootAt;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:SHOOT AT;d:Object to shoot;");
  // A list of targets beside the single cTarget. The angle limit and the look target below use
  // cTarget alone.
  f.Pointers<DestroyTargetList, IDestroyTarget>(&B::aTargets, IDestroyTarget::s_RTTI, "aTargets",
                                                "f:EDIT;e:BROWSE_OBJECT;c:SHOOT AT;d:Objects to shoot;");
  f.Value<CRTTIFieldInt>(&B::iMaxBullets, "iMaxBullets", "f:EDIT;c:SHOOT AT;d:number of bullets to fired;");
  EndCondition(f, &B::cEndCondition, "f:EDIT;e:BROWSE_OBJECT;c:SHOOT AT;d:Condition to stop this behavior;");
  MtBool(f, &B::bCanShoot, "bCanShoot", "f:EDIT;c:SHOOT AT;d:if AI can shoot;");
  MtBool(f, &B::bMustHit, "bMustHit", "f:EDIT;c:SHOOT AT;");
  MtBool(f, &B::bReload, "bReload", "f:EDIT;c:SHOOT AT;d:Shall AI do reloads;");
  MtBool(f, &B::bShootIfTargetNotVisible, "bShootIfTargetNotVisible", "f:EDIT;c:SHOOT AT;");
  MtBool(f, &B::bDontShootAtCloseObstacles, "bDontShootAtCloseObstacles", "f:EDIT;c:SHOOT AT;");
  f.EnumValue(&B::cSpeed, "cSpeed", "f:EDIT;c:MT_MOVE;d:Movement speed;", MotionSpeedValues());
  MtBool(f, &B::bCanChangeMotionSpeed, "bCanChangeMotionSpeed", "f:EDIT;c:MT_MOVE;");
  MtFloat(f, &B::fMaxTimeDuck, "fMaxTimeDuck", "f:EDIT;c:MT_MOVE;d:maximum duck time;");
  MtFloat(f, &B::fMinTimeDuck, "fMinTimeDuck", "f:EDIT;c:MT_MOVE;d:minimum duck time;");
  MtFloat(f, &B::fMaxTimeWalk, "fMaxTimeWalk", "f:EDIT;c:MT_MOVE;d:maximum walk time;");
  MtFloat(f, &B::fMinTimeWalk, "fMinTimeWalk", "f:EDIT;c:MT_MOVE;d:minimum walk time;");
}

// Melee is allowed beside shooting, so the AI can strike at close quarters without ending the
// behaviour.
bhv_ShootAt::bhv_ShootAt() {
  m_ScenarioMask.Set(kShootAt);
  m_ScenarioMask.Set(kMeleeAttack);
}

void bhv_ShootAt::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  NewAI* ai = BehaviorPawnOf(controller);
  // Selects the motion clip anew for the requested motion, as the fight-node attack does, but
  // without asking for an active right weapon.
  if (AIAnimations* set = ai ? ai->GetAnimations() : nullptr) set->SelectMotionAnimation(ai->RequestedMotion());
}

int bhv_ShootAt::GetShootAngleLimit(AIController* controller) const {
  NewAI* ai = BehaviorPawnOf(controller);
  // Without a cTarget the answer is -1, even when aTargets has entries.
  return ai && cTarget ? ShootAngleLimitToward(*ai, cTarget) : -1;
}

IGSObject* bhv_ShootAt::GetLookTarget(AIController* controller) const {
  (void)controller;
  return cTarget;
}

// ---- bhv_Hide ----

void bhv_Hide::RegisterFields() {
  using B = bhv_Hide;
  RTTIFields<B> f(s_RTTI);
  MtFloat(f, &B::fTime, "fTime", "f:EDIT;c:HIDE;d:Hideout time;");
  EndCondition(f, &B::cEndCondition, "f:EDIT;e:BROWSE_OBJECT;c:HIDE;d:Condition to stop this behavior;");
  f.EnumValue(&B::cSpeed, "cSpeed", "f:EDIT;c:MT_MOVE;d:Movement speed;", MotionSpeedValues());
}

bhv_Hide::bhv_Hide() { m_ScenarioMask.Set(kHide); }

void bhv_Hide::Start(AIController* controller) {
  // The delayed step is set on the controller, which then leaves this behaviour by itself. A time
  // of 4 moves on after 4 seconds, and a time of 0 still schedules the step, with no wait.
  BrimelBehavior::Start(controller);
  // A negative time hides until something else ends it.
  if (controller && fTime >= 0.0f) controller->CallMethodIn(&g_AICPerformNextWaypointActivity, fTime);
}

// ---- bhv_WaitForEnemy ----

void bhv_WaitForEnemy::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  // Remembered because the timer calls CheckForEnemy without arguments. There is room for one AI,
  // and a later start puts its own pawn here.
  m_AI = BehaviorPawnOf(controller);
  // Cancelled before it is scheduled, so a second start does not add another running check.
  DisableCallMethod(&g_BhvWaitForEnemyCheckForEnemy);
  CallMethodEvery(&g_BhvWaitForEnemyCheckForEnemy, kCheckInterval, kCheckInterval);
}

void bhv_WaitForEnemy::End(AIController* controller) {
  BrimelBehavior::End(controller);
  DisableCallMethod(&g_BhvWaitForEnemyCheckForEnemy);
}

// Polls the brain instead of being told: as long as there is no active enemy it returns, and the
// timer asks again after kCheckInterval. A missing AI or brain also just waits for the next round.
void bhv_WaitForEnemy::CheckForEnemy() {
  auto* controller = m_AI ? m_AI->GetBrain() : nullptr;
  if (!controller || !controller->GetActiveEnemy()) return;
  // The check is cancelled before the AI moves on. If the next step started this behaviour again,
  // cancelling afterwards would take away the timer of that new start.
  DisableCallMethod(&g_BhvWaitForEnemyCheckForEnemy);
  controller->PerformNextWaypointActivity();
}

void bhv_WaitForEnemy::Save(ISaveFile* file) {
  BrimelBehavior::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  // The AI is stored as an object reference, since a pointer has no meaning in a later session.
  if (chunk) SgSaveObjectRef(&chunk, m_AI);
}

void bhv_WaitForEnemy::Load(ISaveFile* file) {
  BrimelBehavior::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves m_AI unchanged, while a reference to something that is no NewAI
  // sets it to null.
  if (chunk.GetID() == kSaveChunkId) m_AI = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
}

// ---- doors ----

void bhv_OpenDoor::RegisterFields() {
  RTTIFields<bhv_OpenDoor> f(s_RTTI);
  MtRef(f, &bhv_OpenDoor::m_Door, ControlObject::s_RTTI, "m_Door", "f:EDIT;e:BROWSE_OBJECT;c:OPEN DOOR;");
}

bhv_OpenDoor::bhv_OpenDoor() { m_ScenarioMask.Set(kOpenDoor); }

void bhv_KickDoorOut::RegisterFields() {
  RTTIFields<bhv_KickDoorOut> f(s_RTTI);
  MtRef(f, &bhv_KickDoorOut::m_Door, ControlObject::s_RTTI, "m_Door", "f:EDIT;e:BROWSE_OBJECT;c:KICK DOOR OUT;");
}

bhv_KickDoorOut::bhv_KickDoorOut() { m_ScenarioMask.Set(kKickDoorOut); }

void bhv_KickDoorOut::End(AIController* controller) {
  NewAI* ai = BehaviorPawnOf(controller);
  // Raises the flag on a human pawn once the kick is over. For a pawn with other data the cast
  // gives null and nothing happens.
  if (auto* human = ai ? dynamic_cast<NewAIHumanData*>(ai->GetAIData()) : nullptr) human->RefreshMotionAnim = true;
}

// ---- bhv_InvokeActions ----

void bhv_InvokeActions::RegisterFields() {
  RTTIFields<bhv_InvokeActions> f(s_RTTI);
  f.Pointers<ActionList, Action>(&bhv_InvokeActions::aActions, Action::s_RTTI, "aActions",
                                 "f:EDIT;e:EXPANDABLE;c:INVOKEACTIONS;d:Actions performed when behavior starts;");
}

// The mask names just kNone, as the behaviour has finished its work by the time Start returns.
bhv_InvokeActions::bhv_InvokeActions() { m_ScenarioMask.Set(kNone); }

// The actions run at once, whichever AI arrived and even with no controller. The base start is not
// called, so the saved physics type stays and no extinguisher call is set.
void bhv_InvokeActions::Start(AIController* controller) {
  (void)controller;
  RunActionChain(aActions);
}

// ---- bhv_MovieFight ----

void bhv_MovieFight::RegisterFields() {
  using B = bhv_MovieFight;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;c:MOVIE FIGHT;d:Target to fight with;");
  MtBool(f, &B::bCanFire, "bCanFire", "f:EDIT;c:MOVIE FIGHT;d:Is it firing during fight allowed?;");
  MtBool(f, &B::bTrackTarget, "bTrackTarget", "f:EDIT;c:MOVIE FIGHT;d:Is it body-tracking of current target allowed?;");
  f.String<qrv::string, &B::sAnimName>("sAnimName",
                                       "f:EDIT;c:MOVIE FIGHT;d:Animation to play during fight (sequence name);");
  f.String<qrv::string, &B::sAnimatedElements>(
      "sAnimatedElements",
      "f:EDIT;c:MOVIE FIGHT;d:Meshelements names separated by semicolon for which animation should be played;");
  EndCondition(f, &B::cEndCondition, "f:EDIT;c:MOVIE FIGHT;d:If condition is true the behavior will be ended;");
}

bhv_MovieFight::bhv_MovieFight() { m_ScenarioMask.Set(kMovieFight); }

void bhv_MovieFight::Start(AIController* controller) {
  // Without a target the AI keeps the enemy it had. Otherwise the target is entered among the
  // enemies first and then made the active one, so the active enemy is one the controller already
  // knows.
  if (!controller || !cTarget) return;
  controller->AddEnemyFlagged(cTarget, true);
  controller->SetActiveEnemy(cTarget);
}

void bhv_MovieFight::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // sAnimatedElements is left out because it holds mesh element names, not clips.
  AddAnimationFiles({&sAnimName}, resources);
}

// ---- bhv_SitOnGround ----

void bhv_SitOnGround::RegisterFields() {
  using B = bhv_SitOnGround;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cSitPositionObject, ControlObject::s_RTTI, "cSitPositionObject",
        "f:EDIT;e:BROWSE_OBJECT;c:SitOnGround;d:Object position and Z vector will be used as params;");
  EndCondition(f, &B::cEndCondition,
               "f:EDIT;e:BROWSE_OBJECT;c:SitOnGround;d:If condition is true the behavior will be ended;");
  MtRef(f, &B::cAnimFromSet, AnimsSet::s_RTTI, "cAnimFromSet",
        "f:EDIT;c:SitOnGround;d:Animation sequence name from enum;");
  f.String<qrv::string, &B::sAnimName>("sAnimName", "f:EDIT;c:SitOnGround;d:Sitting animation sequence name;");
  f.String<qrv::string, &B::sSitDownAnimName>("sSitDownAnimName",
                                              "f:EDIT;c:SitOnGround;d:Sitting down animation sequence name;");
  f.String<qrv::string, &B::sStandUpAnimName>("sStandUpAnimName",
                                              "f:EDIT;c:SitOnGround;d:Standing up animation sequence name;");
  MtFloat(f, &B::fSitDuration, "fSitDuration", "f:EDIT;c:SitOnGround;d:How long will the AI sit (in seconds);");
  // Stored as one of the three values in kDisablePhysicsValues, so 0 leaves the physics as it is.
  f.EnumValue(&B::cDisablePhysics, "cDisablePhysics", "f:EDIT;c:SitOnGround;d:Should disable physics;",
              kDisablePhysicsValues);
}

bhv_SitOnGround::bhv_SitOnGround() { m_ScenarioMask.Set(kSitOnGround); }

void bhv_SitOnGround::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  // Sitting down, sitting and standing up are separate clips, and the empty ones are skipped by
  // the helper. A clip picked through cAnimFromSet is not part of this list.
  AddAnimationFiles({&sAnimName, &sSitDownAnimName, &sStandUpAnimName}, resources);
}

// An entry from a set is asked for first; -1 tells the caller to turn to GetAnimName.
int bhv_SitOnGround::GetAnimIndex(AIController* controller) const {
  (void)controller;
  return SequenceOf(cAnimFromSet);
}

std::string bhv_SitOnGround::GetAnimName(AIController* controller) const {
  (void)controller;
  // Goes through c_str because the field is a qrv::string and the interface returns std::string.
  // The caller receives its own copy, and an empty field gives an empty string.
  return sAnimName.c_str();
}

// ---- throws ----

void bhv_ThrowGrenade::RegisterFields() {
  using B = bhv_ThrowGrenade;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget",
        "f:EDIT;e:BROWSE_OBJECT;c:THROW_GRENADE;d:Target object for grenade;");
  // A list beside the single cTarget, with bChooseNearestTarget as the designer's switch for
  // choosing by distance.
  f.Pointers<DestroyTargetList, IDestroyTarget>(&B::aTargets, IDestroyTarget::s_RTTI, "aTargets",
                                                "f:EDIT;e:BROWSE_OBJECT;c:THROW_GRENADE;");
  MtBool(f, &B::bChooseNearestTarget, "bChooseNearestTarget", "f:EDIT;e:CHECKBOX;c:THROW_GRENADE;");
  MtFloat(f, &B::fDelayAfterThrow, "fDelayAfterThrow", "f:EDIT;c:THROW_GRENADE;");
  MtFloat(f, &B::fHeight, "fHeight", "f:EDIT;c:THROW_GRENADE;d:Trajectory maximum height;");
}

bhv_ThrowGrenade::bhv_ThrowGrenade() { m_ScenarioMask.Set(kThrowGrenade); }

void bhv_ThrowLamp::RegisterFields() {
  using B = bhv_ThrowLamp;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cTarget, ControlObject::s_RTTI, "cTarget",
        "f:EDIT;e:BROWSE_OBJECT;c:THROW_LAMP;d:Target object for lamp;");
  MtFloat(f, &B::fHeight, "fHeight", "f:EDIT;c:THROW LAMP;d:Trajectory maximum height;");
  MtBool(f, &B::bLampLighted, "bLampLighted", "f:EDIT;c:LAMP;d:Should lamp be lighted when thrown;");
}

bhv_ThrowLamp::bhv_ThrowLamp() { m_ScenarioMask.Set(kThrowLamp); }

// The same entry is added whatever the fields say, so both skins are available whether
// bLampLighted is set or not.
void bhv_ThrowLamp::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(qrv::string("lamp_a.msh;skins=Standard,Standard_light"));
}

// ---- bhv_PlayAnimation ----

void bhv_PlayAnimation::RegisterFields() {
  using B = bhv_PlayAnimation;
  RTTIFields<B> f(s_RTTI);
  MtRef(f, &B::cAnimFromSet, AnimsSet::s_RTTI, "cAnimFromSet",
        "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name from enum;");
  f.String<qrv::string, &B::sAnimName>("sAnimName", "f:EDIT;c:PLAY ANIMATION;d:Animation sequence name;");
  f.Value<CRTTIFieldInt>(&B::nCount, "nCount", "f:EDIT;c:PLAY ANIMATION;d:Repeat count;");
  MtBool(f, &B::bBackToLastLoop, "bBackToLastLoop", "f:EDIT;c:PLAY ANIMATION;d:Return to last loop after playing anim;");
  MtBool(f, &B::bNoMorph, "bNoMorph", "f:EDIT;c:PLAY ANIMATION;d:Disable morphing on start;");
  MtRef(f, &B::cPositionObject, ControlObject::s_RTTI, "cPositionObject",
        "f:EDIT;e:BROWSE_OBJECT;c:SitOnGround;d:Object position and Z vector will be used as params;");
  EndCondition(f, &B::cEndCondition,
               "f:EDIT;e:BROWSE_OBJECT;c:PLAY ANIMATION;d:If condition is true the behavior will be ended;");
  MtBool(f, &B::m_DisablePhysics, "m_DisablePhysics",
         "f:EDIT;c:PLAY ANIMATION;d:Disable physics for duration of animation;");
  MtBool(f, &B::bTakePosition, "bTakePosition", "f:EDIT;c:PLAY ANIMATION;d:Take position from position object;");
  MtBool(f, &B::bTakeRotation, "bTakeRotation", "f:EDIT;c:PLAY ANIMATION;d:Take rotation from position object;");
  MtBool(f, &B::bTurnAtPositionObject, "bTurnAtPositionObject",
         "f:EDIT;c:PLAY ANIMATION;d:Turn at position object before playing anim, otherwise turn at position's object "
         "forward;");
  MtBool(f, &B::bWaitForTurnEnd, "bWaitForTurnEnd", "f:EDIT;c:PLAY ANIMATION;");
  // Copied to the human data at the start and again at the end of the behaviour.
  MtFloat(f, &B::m_MorphTime, "m_MorphTime", "f:EDIT;c:PLAY ANIMATION;");
}

bhv_PlayAnimation::bhv_PlayAnimation() { m_ScenarioMask.Set(kPlayAnim); }

void bhv_PlayAnimation::Start(AIController* controller) {
  NewAI* ai = BehaviorPawnOf(controller);
  auto* human = ai ? dynamic_cast<NewAIHumanData*>(ai->GetAIData()) : nullptr;
  // The base start forgets the saved physics type; this one keeps it.
  const int saved = human ? human->SavedPhysicsType : -1;
  // The base start writes -1 into the same human data, which is why the value had to be read
  // before this call. A pawn that is not human still gets the base start and then leaves.
  BrimelBehavior::Start(controller);
  if (!human) return;
  // A saved type of 2 stays 2, while -1 means nothing was saved and takes the pawn's working type.
  // Keeping the older value matters when one animation follows another: the working type may by
  // then be the one set for the animation, and the original would be lost.
  human->SavedPhysicsType = saved < 0 ? ai->GetWorkingPhysicsType() : saved;
  human->AnimMorphTime = m_MorphTime;
}

void bhv_PlayAnimation::End(AIController* controller) {
  BrimelBehavior::End(controller);
  NewAI* ai = BehaviorPawnOf(controller);
  // Written again at the end, so that what plays next finds this behaviour's morph time and not a
  // value set in the meantime.
  if (auto* human = ai ? dynamic_cast<NewAIHumanData*>(ai->GetAIData()) : nullptr) human->AnimMorphTime = m_MorphTime;
}

void bhv_PlayAnimation::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  AddAnimationFiles({&sAnimName}, resources);
}

int bhv_PlayAnimation::GetAnimIndex(AIController* controller) const {
  (void)controller;
  return SequenceOf(cAnimFromSet);
}

std::string bhv_PlayAnimation::GetAnimName(AIController* controller) const {
  (void)controller;
  // Given even if a set is chosen too, so a caller has to try GetAnimIndex first.
  return sAnimName.c_str();
}

// ---- bhv_PlayRandomAnim ----

void bhv_PlayRandomAnim::RegisterFields() {
  using B = bhv_PlayRandomAnim;
  RTTIFields<B> f(s_RTTI);
  f.Pointers<qrv::vector<AnimObject*>, AnimObject>(&B::aAnims, AnimObject::s_RTTI, "aAnims",
                                                    "f:EDIT;c:BrimelBehavior;d:Animations to play;");
  EndCondition(f, &B::cEndCondition, "f:EDIT;c:BrimelBehavior;d:If condition is true the behavior will be ended;");
}

bhv_PlayRandomAnim::bhv_PlayRandomAnim() { m_ScenarioMask.Set(kPlayRandomAnims); }

// One behaviour can serve several AIs at a time, kept in m_Performers without repeats. An AI that
// is already listed changes nothing when it starts again.
void bhv_PlayRandomAnim::Start(AIController* controller) {
  BrimelBehavior::Start(controller);
  NewAI* ai = BehaviorPawnOf(controller);
  if (!ai || std::find(m_Performers.begin(), m_Performers.end(), ai) != m_Performers.end()) return;
  m_Performers.push_back(ai);
  // The first performer starts the one timer they share. When a second AI joins, the size is 2 and
  // no further timer is set.
  if (m_Performers.size() == 1) CallMethodEvery(&g_BhvPlayRandomAnimCheckCondition, kCheckInterval, kCheckInterval);
}

void bhv_PlayRandomAnim::CheckCondition() {
  // With no end condition the test passes, and the performers go on at the first check. A
  // condition that is not yet met leaves both the timer and the list alone.
  if (cEndCondition && !cEndCondition->Evaluate(nullptr)) return;
  // Cancelled before anyone moves on, because an AI whose next step is this same behaviour sets
  // the timer anew through Start.
  DisableCallMethod(&g_BhvPlayRandomAnimCheckCondition);
  std::vector<NewAI*> performers;
  // Swapping empties the member before the loop. Moving an AI on can lead back into Start, which
  // adds to m_Performers and would upset a loop over that list; with the copy, a returning AI
  // simply becomes the first entry of a new round.
  performers.swap(m_Performers);
  // Every AI it serves goes on in this one check.
  for (NewAI* ai : performers)
    if (AIController* controller = ai ? ai->GetBrain() : nullptr) controller->PerformNextWaypointActivity();
}

void bhv_PlayRandomAnim::Save(ISaveFile* file) {
  BrimelBehavior::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  // No performers are written as -1 and not as 0. The loop in Load runs zero times for either
  // value.
  out->WriteInt(m_Performers.empty() ? -1 : static_cast<int>(m_Performers.size()));
  for (NewAI* ai : m_Performers) SgSaveObjectRef(&chunk, ai);
}

void bhv_PlayRandomAnim::Load(ISaveFile* file) {
  BrimelBehavior::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  // Cleared first, so loading over a behaviour in use replaces its performers instead of adding to
  // them.
  m_Performers.clear();
  const int count = in->ReadInt();
  // Stops as soon as the chunk reports a failed read, so a count larger than the data does not
  // keep the loop going. References that are no NewAI are dropped, which can leave the list
  // shorter than the count.
  for (int i = 0; i < count && !in->Failed(); ++i)
    if (auto* ai = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk))) m_Performers.push_back(ai);
}
