/*
 * Defines the runtime type records of the activity base classes, registers the fields they share
 * and supplies the start and end steps common to behaviours. The records form a chain from
 * GameObject through AIActivity to MotionType or Behavior and then to the Brimel layer that holds
 * the scenario mask. A behaviour's start clears the physics type saved on a human pawn and may set
 * a repeating extinguisher call on the pawn, which its end takes away again. Derived behaviours
 * that replace these steps have to call them if they want that effect.
 */
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "platform/engine/core/rtti_field.h"
#include "scripting/LevelScript/Condition.h"

extern const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod;

CRTTIInterface ICritical::s_RTTI("ICritical");
CRTTIInterface IAIActivity::s_RTTI("IAIActivity");
CRTTIAbstract<AIActivity> AIActivity::s_RTTI("AIActivity", AIActivity::kClassId, &AIActivity::RegisterFields,
                                             &GameObject::s_RTTI);
CRTTIAbstract<MotionType> MotionType::s_RTTI("MotionType", MotionType::kClassId, &MotionType::RegisterFields,
                                             &AIActivity::s_RTTI);
CRTTIAbstract<Behavior> Behavior::s_RTTI("Behavior", Behavior::kClassId, &Behavior::RegisterFields,
                                         &AIActivity::s_RTTI);
CRTTIAbstract<BrimelMotionType> BrimelMotionType::s_RTTI("BrimelMotionType", BrimelMotionType::kClassId,
                                                         &NoRTTIFields, &MotionType::s_RTTI);
CRTTIAbstract<BrimelBehavior> BrimelBehavior::s_RTTI("BrimelBehavior", BrimelBehavior::kClassId, &NoRTTIFields,
                                                     &Behavior::s_RTTI);

namespace EditorScenarioIndex {

// The list is written out by hand, so an index added to the namespace does not join the set by
// itself. kStopAndWait is left out along with kCannon and kFollow.
ScenarioMask EditorSet() {
  ScenarioMask set;
  for (int index : {kPlayAnim, kAttack, kScripted, kAimAt, kGetInOutGatling, kHorseRide, kShootAt, kThrowGrenade,
                    kThrowLamp, kKickDoorOut, kNone, kHorseChase, kMount, kOpenDoor, kMove, kGetInOut, kSitOnGround,
                    kAppear, kJumpDown, kLead, kPlayRandomAnims, kClimb, kMeleeAttack, kMovieFight, kLookAt, kFly,
                    kAttackAircraft, kHide, kUse, kDuel, kDrive})
    set.Set(index);
  return set;
}

}  // namespace EditorScenarioIndex

void AIActivity::RegisterFields() {
  RTTIFields<AIActivity> f(s_RTTI);
  f.Interface(ICritical::s_RTTI);
  f.Interface(IAIActivity::s_RTTI);
  s_RTTI.SetFlags(kRecordFlags);
}

void MotionType::RegisterFields() {
  RTTIFields<MotionType> f(s_RTTI);
  // The flag is stored in AIActivity. Casting the member pointer to the derived class lets
  // MotionType and Behavior each list the same storage under their own category and description.
  f.Value<CRTTIFieldBool>(static_cast<bool MotionType::*>(&AIActivity::bCritical), "bCritical",
                          "f:EDIT;e:CHECKBOX;c:MOTIONTYPE;d:Can current MotionType be interrupted (and resumed later);")
      .Compress<bool>(4, false, true, 2, "bool");
}

void Behavior::RegisterFields() {
  RTTIFields<Behavior> f(s_RTTI);
  f.Pointer<Condition>(&Behavior::cCondition, Condition::s_RTTI, "cCondition",
                       "f:EDIT;c:BEHAVIOR;d:Condition to start the behavior;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(static_cast<bool Behavior::*>(&AIActivity::bCritical), "bCritical",
                          "f:EDIT;c:BEHAVIOR;d:Can current Behavior be interrupted (and resumed later);")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&Behavior::bFailedConditionSkipsBehavior, "bFailedConditionSkipsBehavior",
                          "f:EDIT;c:BEHAVIOR;d:Behavior is skipped when condition is not satisfied and this field is "
                          "true;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// The owned condition is deleted before the base teardown. An override in a derived class has to
// call this one, or the condition is left behind.
void Behavior::OnDestroy() {
  Condition::DeleteOwned(cCondition);
  AIActivity::OnDestroy();
}

void BrimelBehavior::Start(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  if (!pawn) return;
  // -1 means that no physics type is saved. bhv_PlayAnimation reads the value before it calls this
  // start and writes its own afterwards.
  if (auto* human = dynamic_cast<NewAIHumanData*>(pawn->GetAIData())) human->SavedPhysicsType = -1;
  if (!ExtinguishesFire()) return;
  // A call still scheduled from an earlier start is dropped first, so starting again leaves a
  // single repeating call at an interval of 1.5.
  pawn->DisableCallMethod(&g_NewAIUpdateExtinguisherMethod);
  pawn->CallMethodEvery(&g_NewAIUpdateExtinguisherMethod, 1.5f, 0.0f);
}

void BrimelBehavior::End(AIController* controller) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  // The call keeps running on a pawn whose own bEnableExtinguishFire is set, because it is then
  // wanted beyond this behaviour.
  if (!pawn || !ExtinguishesFire() || pawn->bEnableExtinguishFire) return;
  pawn->DisableCallMethod(&g_NewAIUpdateExtinguisherMethod);
}

// IAIActivity does not derive from IGSObject, so a run-time cast across the object's bases is
// needed. A null object gives null.
IAIActivity* AsActivity(IGSObject* object) { return dynamic_cast<IAIActivity*>(object); }
