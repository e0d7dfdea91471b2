// The filters and checks of the scenario choice, and their registration by
// class name for the brains' lists.
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"

// Works out which scenarios an AI may pick from, with one generator for each question asked about
// its situation. A constructor fixes m_Mask once; after that Evaluate refreshes m_Condition from
// the owner, and Generate turns mask and condition into m_Result. Evaluate has to run before
// Generate, or the result follows the condition of an earlier round. The macros declare each class
// and register it by name, so a brain can build its generators from a plain list of strings. The
// last grenade time is the one piece of state here that is shared between brains.
CRTTINative<Generator> Generator::s_RTTI("Generator", 0x3A210, &NoRTTIFields, nullptr);

// Derived classes call this first for the debug line and then overwrite m_Result. The name is
// padded to 22 characters so that what follows it lines up from one generator to the next.
void Generator::Generate() {
  m_Result = Full();
  if (AIDebugSwitch::IsOnFor(nullptr)) AppendAIDebugText(nullptr, PadRight(std::string(GetGeneratorName()) + ": ", 22).c_str());
}

namespace {

// Gives an empty string for a null object, so callers can pass the result straight to strcmp or
// strncmp.
const char* ClassOf(const CRTTIObject* object) { return object ? object->GetRTTI()->GetClassNameA() : ""; }
// Compares the exact class name: an object of a derived class does not match its base's name, and
// null matches nothing.
bool ClassIs(const CRTTIObject* object, const char* name) { return object && std::strcmp(ClassOf(object), name) == 0; }

bool IsNeutral(const AIController& brain) { return brain.IsOnNeutralSide(); }

float Now(const AIController& brain) { return static_cast<float>(brain.GetTime()); }

bool HoldsWeapon(const AIController& brain) { return brain.GetPawn() && brain.GetPawn()->GetActiveRightWeapon(); }

// A missing pawn, or an object without a world position, counts as 1e30 away. Callers that ask for
// "closer than" a limit, such as 400 in EnemySpotted or 1000 in RunAwayCheck, therefore get a
// plain no.
float DistanceTo(const AIController& brain, const IGSObject* object) {
  const auto* placed = dynamic_cast<const IControlObject*>(object);
  if (!placed || !brain.GetPawn()) return 1e30f;
  return (placed->GetWorldPosition() - brain.GetPawn()->GetWorldPosition()).Length();
}

// Registers a generator class with the reflection and with the brains'
// lookup by name.
template <class T>
struct GeneratorClass {
  // Runs while the program's globals are being constructed, since the macro below makes one global
  // object per class. The factory hands out a new generator on each call, bound to the brain that
  // asked. Generator::s_RTTI is the parent and is defined further up in the same file, so it is
  // constructed before these objects.
  GeneratorClass(const char* name, int classId) : rtti(name, classId, &NoRTTIFields, &Generator::s_RTTI) {
    AIController::RegisterGeneratorClass(name, [](AIController* owner) -> IScenarioGenerator* { return new T(owner); });
  }
  CRTTINative<T> rtti;
};

// Declares a generator class and its registration object; the constructor, Evaluate and Generate
// must be defined after each use. The forward declaration and the extern are needed because
// GetRTTI names g_Class.rtti before that object is defined. The string in a brain's list has to
// equal the class name exactly, because #Class is the registered key.
#define ZX_GENERATOR(Class, ClassId)                               \
  class Class;                                                     \
  extern GeneratorClass<Class> g_##Class;                          \
  class Class : public Generator {                                 \
   public:                                                         \
    explicit Class(AIController* owner = nullptr);                 \
    CRTTI* GetRTTI() const override { return &g_##Class.rtti; }    \
    void Evaluate() override;                                      \
    void Generate() override;                                      \
  };                                                               \
  GeneratorClass<Class> g_##Class(#Class, ClassId)

// ---- filters ----

ZX_GENERATOR(ScenariosFilterHuman, 0x3A211);
ZX_GENERATOR(ScenariosFilterAnimal, 0x3A212);
ZX_GENERATOR(ScenariosFilterAircraft, 0x3A213);

// The climb and the jump down are admitted too: their own checks keep them
// out unless the activity is a climb or a jump, and without them a human's
// ledge on its path could never be taken.
ScenariosFilterHuman::ScenariosFilterHuman(AIController* owner) : Generator(owner) {
  // A human scenario that is absent here cannot be chosen by a brain using this filter, whatever
  // the other checks leave, because the results are ANDed. A new human scenario has to be added to
  // this list as well as to its own check.
  Admits({"AlarmLevelDecrease", "AlarmLevelIncrease", "EditorAimAt", "EditorAppear", "EditorAttack", "EditorCannon",
          "EditorClimb", "EditorDrive", "EditorDuel", "EditorFollow", "EditorGetInOut", "EditorGetInOutGatling",
          "EditorHide", "EditorJumpDown",
          "EditorHorseChase", "EditorHorseRide", "EditorKickDoorOut", "EditorLead", "EditorLookAt",
          "EditorMeleeAttack", "EditorMount", "EditorMove", "EditorMovieFight", "EditorNone", "EditorOpenDoor",
          "EditorPlayAnim", "EditorPlayRandomAnims", "EditorScripted", "EditorShootAt", "EditorSitOnGround",
          "EditorThrowGrenade", "EditorThrowLamp", "EditorUse", "Lean", "MeleeFight", "OrderCoveringFire",
          "OrderThrowGrenade", "OrderWait", "ReactOnEnemyPresence", "ReactOnSthStrangeNoticed",
          "ReactOnSuspectSpotted", "RunAway", "SeekEnemy", "ShootDownObject", "StandAttack", "StopAndWait",
          "ThrowBack", "ThrowGrenade", "WaitForEnemyAction"});
}
ScenariosFilterAnimal::ScenariosFilterAnimal(AIController* owner) : Generator(owner) {
  // Being admitted is not enough: with the kAnimal list, AnimalAttack also has to pass
  // CanAttack_Animal, and LookAroundAlarmed_Animal its own alarm check.
  Admits({"AnimalAttack", "EditorAppear", "EditorMove", "EditorPlayAnim", "EditorPlayRandomAnims",
          "LookAroundAlarmed_Animal"});
}
ScenariosFilterAircraft::ScenariosFilterAircraft(AIController* owner) : Generator(owner) {
  Admits({"AvoidDangerousObject", "EditorAppear", "EditorAttackAircraft", "EditorFly", "EditorNone"});
}
// A filter has no condition, so the three Evaluate overrides do nothing and the result is the same
// in every situation.
void ScenariosFilterHuman::Evaluate() {}
void ScenariosFilterAnimal::Evaluate() {}
void ScenariosFilterAircraft::Evaluate() {}
void ScenariosFilterHuman::Generate() {
  Generator::Generate();
  // Replaces the full set the base has just written; the base is called for its debug output only.
  m_Result = m_Mask;
}
void ScenariosFilterAnimal::Generate() {
  Generator::Generate();
  m_Result = m_Mask;
}
void ScenariosFilterAircraft::Generate() {
  Generator::Generate();
  m_Result = m_Mask;
}

// ---- checks ----

#define ZX_GATE_CHECK(Class, ClassId, ...)                      \
  ZX_GENERATOR(Class, ClassId);                                 \
  Class::Class(AIController* owner) : Generator(owner) { Governs({__VA_ARGS__}); } \
  void Class::Generate() {                                      \
    Generator::Generate();                                      \
    Gate();                                                     \
  }

// Defines a check that, once its condition holds, leaves its own scenario and nothing else;
// otherwise it removes just that scenario. Evaluate is written after each use. Two such checks met
// in the same list have no scenario in common, so their ANDed result is empty: their conditions
// should not hold together.
#define ZX_EXCLUSIVE_CHECK(Class, ClassId, Scenario)            \
  ZX_GENERATOR(Class, ClassId);                                 \
  Class::Class(AIController* owner) : Generator(owner) { Governs({Scenario}); } \
  void Class::Generate() {                                      \
    Generator::Generate();                                      \
    Exclusive(scenario_index::Take(Scenario));                  \
  }

ZX_GENERATOR(CanAttack_Animal, 0x3A214);
CanAttack_Animal::CanAttack_Animal(AIController* owner) : Generator(owner) { Governs({"AnimalAttack"}); }
// The condition is inverted here: true means there is no active enemy. Generate matches this by
// applying the mask when the condition is true, so AnimalAttack is removed without an enemy and
// allowed with one. Change both or neither.
void CanAttack_Animal::Evaluate() { m_Condition = !m_Owner->GetActiveEnemy(); }
void CanAttack_Animal::Generate() {
  Generator::Generate();
  m_Result = m_Condition ? m_Mask : Full();
}

// The noise flags count only while there is no active enemy; one of the five heard events is then
// enough.
ZX_GATE_CHECK(LookAroundAlarmedCheck_Animal, 0x3A215, "LookAroundAlarmed_Animal")
void LookAroundAlarmedCheck_Animal::Evaluate() {
  const AIController& brain = *m_Owner;
  m_Condition = !brain.GetActiveEnemy() && (brain.JustHeardEnemySteps() || brain.JustHeardScream() ||
                                            brain.JustHeardEnemyShot() || brain.JustHeardExplosion() ||
                                            brain.JustHeardRicochet());
}

// Governs two scenarios but leaves at most one. Out of both kinds of vehicle, the mask removes
// EditorCannon and EditorDrive together.
ZX_GENERATOR(InVehicle, 0x3A216);
InVehicle::InVehicle(AIController* owner) : Generator(owner) { Governs({"EditorCannon", "EditorDrive"}); }
void InVehicle::Evaluate() {
  // Being inside a vehicle that is neither a cannon nor a car does not meet the condition.
  m_Condition = m_Owner->InsideCannon() || (m_Owner->InsideVehicle() && m_Owner->IsInCar());
}
void InVehicle::Generate() {
  Generator::Generate();
  // The cannon is asked first, so it wins if both tests hold. The name matters only when the
  // condition is met, as Exclusive falls back to the mask otherwise.
  Exclusive(scenario_index::Take(m_Owner && m_Owner->InsideCannon() ? "EditorCannon" : "EditorDrive"));
}

ZX_EXCLUSIVE_CHECK(MustStopAndWait, 0x3A217, "StopAndWait")
void MustStopAndWait::Evaluate() {
  // The lock overrides the wish to stop, and StopAndWait is then removed like any scenario whose
  // condition fails.
  m_Condition = m_Owner->ShouldStopAndWait() && !m_Owner->IsStopAndWaitLocked();
}

// Leaning out of cover: an AI already leaning goes on; choosing a new lean
// spot comes with the lean itself.
ZX_GATE_CHECK(CanLean, 0x3A218, "Lean")
void CanLean::Evaluate() {
  AIController& brain = *m_Owner;
  FightData* fight = brain.GetFightData();
  const NewAI* ai = brain.GetPawn();
  m_Condition = false;
  // Comes before the test for a lean in progress, so this weapon type rules leaning out even for
  // an AI that is already leaning.
  if (!fight || brain.IsRightWeaponType12()) return;
  // A lean in progress skips the node, enemy and timing tests below. The Lean scenario has to stay
  // available so that it can queue its own way back; it makes its own tests for ending.
  if (fight->m_bLeaning) {
    m_Condition = true;
    return;
  }
  IGSObject* enemy = brain.GetActiveEnemy();
  auto* node = dynamic_cast<FightNode*>(fight->GetFightNode());
  // A route that is not empty must end at the held node. An AI whose route leads to some other
  // node is on its way elsewhere and does not start a lean here.
  if (!ai || !ai->bCanLean || !enemy || !node || (!fight->m_Route.empty() && fight->m_Route.back() != node)) return;
  // bForceLean skips both the node's bCanLean and the distance test. Otherwise the nearest enemy
  // must be more than 1500 away; both sides are squared, which spares a square root.
  if (!node->bForceLean && !(node->bCanLean && node->GetNearestEnemyDistance2(&brain) > 1500.0f * 1500.0f)) return;
  // The Lean scenario stamps m_fLeanTime when a lean begins, so the 20 s run from the start of the
  // last lean and not from its end. With a lean begun at 100, a new one is refused at 115 and
  // possible at 121, unless the node forces it.
  const LeanSpot* spot = brain.UpdateLeanSpot(node, scenario_geometry::PositionOf(enemy));
  m_Condition = spot && (node->bForceLean || Now(brain) - fight->m_fLeanTime > 20.0f);
}

ZX_GATE_CHECK(EnemySpotted, 0x3A219, "ReactOnEnemyPresence")
void EnemySpotted::Evaluate() {
  const AIController& brain = *m_Owner;
  IGSObject* enemy = brain.GetActiveEnemy();
  // The enemy has to be within 400, and a dangerous object just heard takes precedence over the
  // reaction.
  m_Condition = HoldsWeapon(brain) && brain.JustSpottedEnemy() && !brain.JustHeardDangerousObject() && enemy &&
                DistanceTo(brain, enemy) < 400.0f && !brain.InsideVehicle();
  // With another AI within 1500 the reaction is left to a coin toss, so a group does not react as
  // one. The toss is made anew on each Evaluate.
  if (m_Condition && brain.HasAIWithin(1500.0f)) m_Condition = RandomChancePercent(50);
}

// Every AI's last grenade: no two thrown within 5 s of each other.
float g_LastGrenadeTime = -100.0f;

// The start value of -100 lets the first grenade through at time 0, as 0 - (-100) is well over 5.
ZX_GATE_CHECK(CanThrowGrenade, 0x3A21A, "ThrowGrenade")
void CanThrowGrenade::Evaluate() {
  AIController& brain = *m_Owner;
  // An explicit order bypasses the shared 5 s pause as well as the tests for grenades left,
  // leaning and movement.
  if (ClassIs(dynamic_cast<const CRTTIObject*>(brain.GetCurrentOrder()), "odr_ThrowGrenade")) {
    m_Condition = true;
    return;
  }
  const FightData* fight = brain.GetFightData();
  m_Condition = Now(brain) - g_LastGrenadeTime > 5.0f && brain.GetGrenadesLeft() > 0 && !(fight && fight->m_bLeaning) &&
                brain.CanThrowGrenadeNow() && !brain.IsMoving();
}

ZX_GATE_CHECK(WaitForEnemyActionCheck, 0x3A21B, "WaitForEnemyAction")
void WaitForEnemyActionCheck::Evaluate() {
  const AIController& brain = *m_Owner;
  const NewAI* ai = brain.GetPawn();
  // An AI that is able to seek and has a seek chance above zero does not wait, even if the roll in
  // SeekEnemyCheck goes against it.
  const bool maySeek = ai && ai->bCanSeekEnemy && brain.GetSeekChance() > 0;
  const float known = brain.GetLastEnemyKnownPosTime();
  // A known time of -100 means no enemy position was ever recorded. It has to be excluded by name,
  // because Now - (-100) would pass the 6 s test.
  m_Condition = !brain.ShouldPerformEditorActivity() && brain.GetActiveEnemy() && !maySeek &&
                !brain.IsObservingEnemy() && known != -100.0f && Now(brain) - known > 6.0f &&
                !brain.JustHeardDangerousObject();
}

ZX_GENERATOR(AlarmLevelChanged, 0x3A21C);
AlarmLevelChanged::AlarmLevelChanged(AIController* owner) : Generator(owner) {
  Governs({"AlarmLevelIncrease", "AlarmLevelDecrease"});
}
void AlarmLevelChanged::Evaluate() { m_Condition = m_Owner->AlarmLevelChange() != 0 && m_Owner->ShouldReactOnAlarmLevelChange(); }
void AlarmLevelChanged::Generate() {
  Generator::Generate();
  // Generate touches m_Owner only past this point. A met condition implies an owner, because Reset
  // skips Evaluate without one.
  if (!m_Condition) {
    m_Result = m_Mask;
    return;
  }
  m_Result = Full();
  // Removes the opposite direction: a change of +1 clears AlarmLevelDecrease and leaves
  // AlarmLevelIncrease. Zero cannot get here, as Evaluate demands a change.
  m_Result.Clear(scenario_index::Take(m_Owner->AlarmLevelChange() > 0 ? "AlarmLevelDecrease" : "AlarmLevelIncrease"));
}

// No mission failure is ever judged here: the attack from where the AI
// stands is left to the level designer's activities.
ZX_EXCLUSIVE_CHECK(MissionFailed, 0x3A21D, "StandAttack")
void MissionFailed::Evaluate() { Generator::Evaluate(); }

// Tied to the class of the current activity; an activity derived from bhv_EditorAttack would not
// match.
ZX_GATE_CHECK(EngageFightCheck, 0x3A21E, "EditorAttack")
void EngageFightCheck::Evaluate() { m_Condition = ClassIs(m_Owner->GetCurrActivity(), "bhv_EditorAttack"); }

ZX_GATE_CHECK(MeleeFightCheck, 0x3A21F, "MeleeFight")
void MeleeFightCheck::Evaluate() {
  m_Condition = m_Owner->GetActiveEnemy() && m_Owner->CanMelee() && m_Owner->IsActiveEnemyInMeleeRange();
}

// Starts with all scenarios except the order ones, found by walking the order set until Next
// returns a negative index. Generate then puts back at most one of them.
ZX_GENERATOR(PerformOrder, 0x3A220);
PerformOrder::PerformOrder(AIController* owner) : Generator(owner) {
  m_Mask = Full();
  const ScenarioSet& orders = scenario_index::OrderSet();
  for (int n = orders.Next(0); n >= 0; n = orders.Next(n + 1)) m_Mask.Clear(n);
}
void PerformOrder::Evaluate() {
  const CRTTIObject* order = dynamic_cast<const CRTTIObject*>(m_Owner->GetCurrentOrder());
  m_Condition = m_Owner->GetCurrentOrder() != nullptr;
  // Covering fire on the move is dropped on a quarter of the rolls, so the AI does not hold to the
  // order rigidly while moving. Other orders stay in force for as long as they are current.
  if (m_Condition && ClassIs(order, "odr_CoveringFire") && m_Owner->IsMoving()) m_Condition = !RandomChancePercent(25);
}
void PerformOrder::Generate() {
  Generator::Generate();
  m_Result = m_Mask;
  if (!m_Condition) return;
  // An order's class "odr_X" is carried out by the scenario "OrderX".
  const char* name = ClassOf(dynamic_cast<const CRTTIObject*>(m_Owner->GetCurrentOrder()));
  // Skips the four characters of "odr_": "odr_ThrowGrenade" becomes "OrderThrowGrenade". An order
  // class without the prefix adds nothing, and the mask stands as it is. A new order class
  // therefore needs a scenario named to match.
  if (std::strncmp(name, "odr_", 4) == 0) m_Result.Set(scenario_index::Take((std::string("Order") + (name + 4)).c_str()));
}

ZX_EXCLUSIVE_CHECK(SuspectSpotted, 0x3A221, "ReactOnSuspectSpotted")
void SuspectSpotted::Evaluate() {
  // Holds only at alarm level 0. Because the check is exclusive, a valid suspect then pushes aside
  // whatever else the brain could have done.
  m_Condition = m_Owner->GetAlarmLevel() == 0 && m_Owner->IsSuspectValid() && !m_Owner->ShouldPerformEditorActivity() &&
                !m_Owner->InsideCannon();
}

// Throwing an explosive back needs one within reach; the reach test comes
// with the throw itself.
ZX_GATE_CHECK(CanThrowBack, 0x3A222, "ThrowBack")
void CanThrowBack::Evaluate() { m_Condition = m_Owner->CanThrowBackNow(); }

// Settles how far the level designer's activity may steer the choice. Its mask removes the editor
// scenarios and leaves the rest.
ZX_GENERATOR(PerformEditorActivity, 0x3A223);
PerformEditorActivity::PerformEditorActivity(AIController* owner) : Generator(owner) {
  m_Mask = Full();
  const ScenarioSet& editor = scenario_index::EditorSet();
  for (int n = editor.Next(0); n >= 0; n = editor.Next(n + 1)) m_Mask.Clear(n);
}
void PerformEditorActivity::Evaluate() { m_Condition = m_Owner->ShouldPerformEditorActivity(); }
void PerformEditorActivity::Generate() {
  Generator::Generate();
  // Needs an owner even when the condition is false, unlike the checks that read only m_Condition.
  AIController& brain = *m_Owner;
  const bool neutral = IsNeutral(brain);
  auto only = [this](const char* name) {
    m_Result.ClearAll();
    m_Result.Set(scenario_index::Take(name));
  };
  GameObject* current = brain.GetCurrActivity();
  // A vehicle outranks the activity's own mask: just one scenario is left, with the car asked
  // before the cannon and getting in or out as the remaining case.
  if (m_Condition && brain.InsideVehicle()) {
    only(brain.IsInCar() ? "EditorDrive" : brain.InsideCannon() ? "EditorCannon" : "EditorGetInOut");
  } else if (m_Condition) {
    auto* activity = dynamic_cast<IAIActivity*>(current);
    if (!activity) {
      m_Result = Full();
    } else if (ScenarioSet* own = activity->GetScenarioMask()) {
      // The merge writes into the activity's own set, not into a copy, and so lasts beyond this
      // call; repeating it changes nothing. It adds the scenarios that are not editor ones, so the
      // AI can still react during the activity. A neutral AI in a critical activity is denied this
      // and keeps to what the activity itself lists.
      if (!(neutral && activity->IsCritical())) {
        own->flags.words[0] |= m_Mask.flags.words[0];
        own->flags.words[1] |= m_Mask.flags.words[1];
      }
      m_Result = *own;
    } else if (neutral) {
      // A neutral AI with nothing listed for it gets an empty set, where one that takes sides
      // keeps its ordinary behaviour.
      m_Result.ClearAll();
    } else {
      m_Result = m_Mask;
    }
  } else if (neutral) {
    m_Result.ClearAll();
  } else {
    m_Result = m_Mask;
  }
  // Applies to the outcome of all the branches above. Only m_Result loses the scenario, so the
  // activity's own set keeps it.
  if (!ClassIs(current, "mt_Follow")) m_Result.Clear(scenario_index::Take("EditorFollow"));
}

// Two seconds must pass after the last avoidance before another is allowed, so one lingering
// danger does not restart the swerve at once.
ZX_GENERATOR(AvoidDangerousObjectCheck, 0x3A224);
AvoidDangerousObjectCheck::AvoidDangerousObjectCheck(AIController* owner) : Generator(owner) {
  Governs({"AvoidDangerousObject"});
}
void AvoidDangerousObjectCheck::Evaluate() {
  const AIController& brain = *m_Owner;
  const NewAI* ai = brain.GetPawn();
  m_Condition = ai && ai->bCanRunAwayFromDangerousObjects && brain.IsDangerousObjectStillValid() &&
                brain.GetActiveEnemy() && brain.JustHeardDangerousObject() &&
                Now(brain) - brain.GetLastAvoidTime() > 2.0f;
}
// The aircraft may still raise or lower its guard while it swerves.
void AvoidDangerousObjectCheck::Generate() {
  Generator::Generate();
  if (!m_Condition) {
    m_Result = m_Mask;
    return;
  }
  m_Result.ClearAll();
  for (const char* name : {"AvoidDangerousObject", "AlarmLevelDecrease", "AlarmLevelIncrease"})
    m_Result.Set(scenario_index::Take(name));
}

ZX_GATE_CHECK(SomethingStrangeNoticed, 0x3A225, "ReactOnSthStrangeNoticed")
void SomethingStrangeNoticed::Evaluate() {
  const AIController& brain = *m_Owner;
  // Limited to alarm levels below 2 with no level change pending, so this reaction does not
  // compete with the alarm scenarios.
  m_Condition = !IsNeutral(brain) && !brain.GetActiveEnemy() && brain.JustNoticedSomethingStrange() &&
                brain.AlarmLevelChange() == 0 && brain.GetAlarmLevel() < 2;
}

// A foe's explosive flying at the AI, far enough off to be shot down.
ZX_GATE_CHECK(CanShootDownExplosives, 0x3A226, "ShootDownObject")
void CanShootDownExplosives::Evaluate() {
  const AIController& brain = *m_Owner;
  // Any single-body physics object, a dynamite stick or a lamp among them;
  // the class's own name would let none of them through.
  const auto* body = dynamic_cast<const ControlObject*>(brain.GetDangerousObject());
  // The validity test stands before the calls on the object itself. A null or unsuitable object
  // fails the cast and ends the test there.
  m_Condition = brain.IsDangerousObjectStillValid() && brain.JustHeardDangerousObject() && body &&
                body->IsActorSinglePhysics() && CanShootDownExplosive(&brain, brain.GetDangerousObject());
}

// Climbing depends purely on the current activity being of class mt_Climb; the body's surroundings
// are not looked at here.
ZX_GATE_CHECK(CanClimb, 0x3A227, "EditorClimb")
void CanClimb::Evaluate() { m_Condition = ClassIs(m_Owner->GetCurrActivity(), "mt_Climb"); }

ZX_GATE_CHECK(CanJumpDown, 0x3A228, "EditorJumpDown")
void CanJumpDown::Evaluate() { m_Condition = ClassIs(m_Owner->GetCurrActivity(), "mt_JumpDown"); }

ZX_GATE_CHECK(CanShoot, 0x3A229, "StandShoot")
void CanShoot::Evaluate() {
  const AIController& brain = *m_Owner;
  // A missing pawn, an empty weapon or a blocked line from the gun each removes StandShoot.
  m_Condition = HoldsWeapon(brain) && brain.GetWeaponAmmo(0) > 0 && brain.GetActiveEnemy() &&
                brain.ActiveEnemyVisibleFromGun();
}

ZX_GATE_CHECK(SeekEnemyCheck, 0x3A22A, "SeekEnemy")
void SeekEnemyCheck::Evaluate() {
  AIController& brain = *m_Owner;
  const NewAI* ai = brain.GetPawn();
  m_Condition = false;
  const float enemyTime = brain.GetLastEnemyKnownPosTime();
  const float suspectTime = brain.GetLastSuspectPosTime();
  // The more recent of the two sightings is taken, and a tie goes to the enemy. An enemy seen at
  // 40 and a suspect at 55 give the suspect's position.
  const vec3 target = enemyTime >= suspectTime ? brain.GetLastKnownEnemyPos() : brain.GetLastSuspectPos();
  const float height = ai ? target.y - ai->GetWorldPosition().y : -1.0f;
  // Stored before any test can return, so the brain's seek target is refreshed even when seeking
  // is refused.
  brain.SetSeekTarget(target, height);
  if (!ai || !ai->bCanSeekEnemy) return;
  // Rolled on each Evaluate, so a refusal now can turn into a search in a later round.
  if (!RandomChancePercent(brain.GetSeekChance())) return;
  if (brain.AlarmLevelChange() != 0 || brain.JustNoticedSomethingStrange()) return;
  // With no active enemy, this and the test below leave only alarm levels above 0 and below 2.
  // With an active enemy the upper bound falls away.
  if (!brain.GetActiveEnemy() && brain.GetAlarmLevel() >= 2) return;
  if (!(height < 500.0f) || IsNeutral(brain) || brain.GetAlarmLevel() <= 0) return;
  // A known enemy has to be out of contact for longer than the delay: last known at 40 with a
  // delay of 10, the search can start after 50. Without one, any recorded suspect position will
  // do, and there is no delay.
  m_Condition = enemyTime != -100.0f ? Now(brain) - enemyTime > ai->GetSeekEnemyDelay() : suspectTime != -100.0f;
}

// Running from an explosive thrown at the AI: only when it is coming close
// and cannot be thrown back.
ZX_GATE_CHECK(RunAwayCheck, 0x3A22B, "RunAway")
void RunAwayCheck::Evaluate() {
  const AIController& brain = *m_Owner;
  const NewAI* ai = brain.GetPawn();
  m_Condition = false;
  IGSObject* danger = brain.GetDangerousObject();
  if (!ai || !ai->bCanRunAwayFromDangerousObjects || !brain.IsDangerousObjectStillValid() ||
      !brain.JustHeardDangerousObject() || !(DistanceTo(brain, danger) < 1000.0f))
    return;
  auto* explosive = dynamic_cast<WeaponExplosive*>(danger);
  // An explosive that can be shot down is not run from, which leaves it to ShootDownObject. One
  // whose thrower is not hostile is ignored.
  if (!explosive || CanShootDownExplosive(&brain, danger) || !brain.IsThrowerHostile(explosive)) return;
  // Whether it is still closing in is the brain's flight test.
  m_Condition = brain.IsExplosiveClosingIn(explosive) || !brain.CanThrowBackNow();
}

}  // namespace

// Returns a reference so that code outside can both stamp a throw and reset the time; the variable
// itself is visible only in this file.
float& scenario_generators::LastGrenadeTime() { return g_LastGrenadeTime; }
