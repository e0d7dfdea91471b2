// Before and around a fight: raising and lowering the guard, looking at
// something strange or at a suspect, holding still, and the animals' and
// aircraft's own choices.
#include <cmath>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/Animal/NewAIAnimal.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"

namespace {

using namespace scenario_geometry;

// False for a missing pawn as well as for an empty right hand. A caller that gets false must
// therefore still test the pawn before using it.
bool WeaponReady(const AIController* brain) { return brain->GetPawn() && brain->GetPawn()->GetActiveRightWeapon(); }

}  // namespace

// Raises the guard of a body with no active weapon in its right hand. An armed body gets no steps
// of its own here and goes straight on to the base class. An unarmed one changes its motion state,
// then turns to the best target it knows: the active enemy first, then a dangerous object, then
// the last suspect position.
class AlarmLevelIncrease : public Scenario {
  ZX_SCENARIO_CLASS(AlarmLevelIncrease)
 public:
  AlarmLevelIncrease() { m_Priority = 40.0f; }
  const char* GetShortName() const override { return "ALI"; }
  // The event of a rising alarm level is among those held off, together with three about the
  // enemy, so a further rise or a change of enemy does not cut into this reaction.
  bool BlocksEvent(AIController*, int event) override {
    return event == _EV_ACTIVE_ENEMY_CHANGED || event == _EV_ACTIVE_ENEMY_VISIBLE_FROM_GUN_CHANGE ||
           event == _EV_ALARM_LEVEL_INCREASED || event == _EV_ENEMY_RECOGNIZED;
  }
  void Perform(AIController* brain) override {
    // Done before the weapon test, so the change counts as handled even when the body is armed and
    // no steps are added.
    brain->ClearAlarmLevelChange();
    if (!WeaponReady(brain)) {
      NewAI* ai = brain->GetPawn();
      IGSObject* enemy = brain->GetActiveEnemy();
      const vec3 suspect = brain->GetLastSuspectPos();
      const bool maxOnShot = ai && ai->bMaxAlarmLevelOnShot;
      Keep(brain, new TaskMotionStateChange(6, true, false, -1.0f, true));
      // The turn is kept while the head track is queued: an event that cuts the plan short can
      // drop the look, but the body still comes round to the enemy.
      if (enemy) {
        Keep(brain, new TaskTurnAtObject(enemy, 2, false, 0.0f));
        Queue(brain, new TaskHeadTrack(enemy));
      } else {
        IGSObject* danger = brain->GetDangerousObject();
        // An explosive is left out on purpose: hearing one makes the body turn to the suspect
        // position, if there is one, and not to the explosive itself.
        if (brain->JustHeardDangerousObject() && danger && !dynamic_cast<WeaponExplosive*>(danger))
          Keep(brain, new TaskTurnAtObject(danger, 2, false, 0.0f));
        // A zero vector stands for no known position. For a body with bMaxAlarmLevelOnShot that
        // has just heard an enemy shot, this turn and its head track are left out, and the block
        // below adds the turn on its own.
        if (!IsZero(suspect) && (!maxOnShot || !brain->JustHeardEnemyShot())) {
          Keep(brain, new TaskTurnAtPos(suspect, -1.0f, false));
          Queue(brain, new TaskHeadTrack(suspect));
        }
      }
      // For bodies with this setting a turn is kept after the steps above. With no enemy, a
      // suspect position and a shot just heard, it is the one turn toward that position; with an
      // enemy it follows the kept turn at him.
      if (maxOnShot) {
        if (enemy) {
          Keep(brain, new TaskTurnAtObject(enemy, 2, false, 0.0f));
        } else if (!IsZero(suspect)) {
          Keep(brain, new TaskTurnAtPos(suspect, -1.0f, false));
        }
      }
      // Given neither an object nor a point, and kept as the last step added here, so it follows
      // the head tracks queued above and still comes when the plan is cut short.
      Keep(brain, new TaskHeadTrack());
    }
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(AlarmLevelIncrease, Scenario, 139977);

// The counterpart of AlarmLevelIncrease, with the same priority. It adds steps when the level has
// come down to 0; a drop from 2 to 1 merely clears the change and goes on to the base class.
class AlarmLevelDecrease : public Scenario {
  ZX_SCENARIO_CLASS(AlarmLevelDecrease)
 public:
  AlarmLevelDecrease() { m_Priority = 40.0f; }
  const char* GetShortName() const override { return "ALD"; }
  // Blocks its own kind of event, so a second drop does not break into the steps for the first.
  bool BlocksEvent(AIController*, int event) override { return event == _EV_ALARM_LEVEL_DECREASED; }
  void Perform(AIController* brain) override {
    brain->ClearAlarmLevelChange();
    if (brain->GetAlarmLevel() == 0) {
      Keep(brain, new TaskMotionStateChange(4, true, false, -1.0f, true));
      Keep(brain, new TaskHeadTrack());
    }
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(AlarmLevelDecrease, Scenario, 139976);

class ReactOnSuspectSpotted : public Scenario {
  ZX_SCENARIO_CLASS(ReactOnSuspectSpotted)
 public:
  const char* GetShortName() const override { return "RoSS"; }
  void Perform(AIController* brain) override {
    // Without a suspect the whole plan is the short closing wait below.
    if (IGSObject* suspect = brain->GetSuspect()) {
      Queue(brain, new TaskTurnAtObject(suspect, 2, false, 0.0f));
      Queue(brain, new TaskWait(RandomFloatInRange(0.5f, 1.0f), 0, 0.2f));
      // In three cases out of ten the body changes its motion state at once, otherwise it goes on
      // watching. On the watching path the waits add up to between 5.6 and 7.0: 0.5 to 1.0, then
      // 5.0, then 0.1 to 1.0.
      if (RandomChancePercent(30)) {
        Queue(brain, new TaskMotionStateChange(4, true, false, -1.0f, true));
      } else {
        Queue(brain, new TaskWait(5.0f, 0, 0.2f));
      }
    }
    // Stands outside the suspect test so that the plan has a step even when the suspect is gone by
    // now.
    Queue(brain, new TaskWait(RandomFloatInRange(0.1f, 1.0f), 0, 0.2f));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(ReactOnSuspectSpotted, Scenario, 140003);

// Two looks toward the last suspect position, each a little off the true direction, with pauses
// between them. The first look is planned outright; the second, with its pauses, is wrapped in a
// condition about the active enemy.
class ReactOnSthStrangeNoticed : public Scenario {
  ZX_SCENARIO_CLASS(ReactOnSthStrangeNoticed)
 public:
  ReactOnSthStrangeNoticed() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "RSSN"; }
  void Perform(AIController* brain) override {
    const vec3 strange = brain->GetLastSuspectPos();
    NewAI* ai = brain->GetPawn();
    // With no position to look at or no body to turn, a short random wait takes the place of the
    // looks, and the base class is still called as on the full path.
    if (IsZero(strange) || !ai) {
      Queue(brain, new TaskWait(RandomFloatInRange(0.2f, 0.8f), 0, 0.2f));
      Scenario::Perform(brain);
      return;
    }
    // Lifts a calm body to level 1 and leaves a higher level as it is, so noticing something odd
    // can't lower the guard.
    if (brain->GetAlarmLevel() == 0) brain->ChangeAlarmLevel(1);
    Queue(brain, new TaskTrackingStop());
    // The wary stance, looped: gun raised when it is in hand.
    Queue(brain, new TaskPlayAnim(WeaponReady(brain) ? kWaryWithGunSlot : 0, -1, TaskPlayAnim::kEndWhenLoopStarts,
                                  -1.0f, 1.0f));
    const vec3 from = ai->GetWorldPosition();
    vec3 direction = strange - from;
    // Normalize returns the old length and leaves a unit vector. The distance is held on to so
    // that each swung direction can be turned back into a point as far away as the real one.
    const float distance = direction.Normalize();
    direction = TurnedAboutUp(direction, RandomFloatInRange(-10.0f, 10.0f));
    Queue(brain, new TaskTurnAtPos(from + direction * distance, -1.0f, false));
    Queue(brain, new TaskWait(RandomFloatInRange(0.5f, 1.0f), 0, 0.2f));
    // The second look goes once an enemy has shown up.
    auto whileNoEnemy = [](Task* task) -> Task* {
      return task ? new TaskConditionalAddTask(task, TaskConditionalAddTask::kNoActiveEnemy, false) : nullptr;
    };
    Queue(brain, whileNoEnemy(new TaskWait(RandomFloatInRange(1.3f, 1.8f), 0, 0.2f)));
    // Swings the direction already swung for the first look, so the two offsets add up. A first
    // draw of 6 and a second of 8 end 14 off the true direction; the largest possible error is 20
    // either way.
    direction = TurnedAboutUp(direction, RandomFloatInRange(-10.0f, 10.0f));
    Queue(brain, whileNoEnemy(new TaskTurnAtPos(from + direction * distance, -1.0f, false)));
    Queue(brain, whileNoEnemy(new TaskWait(RandomFloatInRange(1.6f, 2.2f), 0, 0.2f)));
    Scenario::Perform(brain);
  }

 private:
  static constexpr int kWaryWithGunSlot = 319;
};
ZX_SCENARIO_REGISTER(ReactOnSthStrangeNoticed, Scenario, 140002);

class WaitForEnemyAction : public Scenario {
  ZX_SCENARIO_CLASS(WaitForEnemyAction)
 public:
  const char* GetShortName() const override { return "WfEA"; }
  void Perform(AIController* brain) override {
    // The flag is false for a body that sits on a carrier. Otherwise this matches StopAndWait
    // below, with a wait twice as long.
    Queue(brain, new TaskGoToFinished(!brain->SitsOnCarrier()));
    Queue(brain, new TaskWait(2.0f, 0, 0.2f));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(WaitForEnemyAction, Scenario, 140206);

class StopAndWait : public Scenario {
  ZX_SCENARIO_CLASS(StopAndWait)
 public:
  const char* GetShortName() const override { return "SAW"; }
  void Perform(AIController* brain) override {
    Queue(brain, new TaskGoToFinished(true));
    Queue(brain, new TaskWait(1.0f, 0, 0.2f));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(StopAndWait, Scenario, 140000);

// Each call plans one of four things: flight for an animal that can't bite, a turn toward the
// enemy, a bite, or a run at the enemy. The choice is made afresh from the positions at each call,
// so a full attack takes several rounds of this scenario. Without an enemy or a pawn no steps are
// added here.
class AnimalAttack : public Scenario {
  ZX_SCENARIO_CLASS(AnimalAttack)
 public:
  const char* GetShortName() const override { return "AA"; }
  void Perform(AIController* brain) override {
    NewAI* animal = brain->GetPawn();
    IGSObject* enemy = brain->GetActiveEnemy();
    // Tested before direction and range, so an animal without an attack never reaches the biting
    // branches.
    if (enemy && animal && !CanBite(animal)) {
      RunFrom(brain, animal, enemy);
    } else if (enemy && animal) {
      // Keeps its full length for the turn task, while the copy is normalized for the cosine. The
      // cosine takes height into account; the range test below measures flat distance.
      const vec3 toEnemy = PositionOf(enemy) - animal->GetWorldPosition();
      vec3 unit = toEnemy;
      unit.Normalize();
      const vec3 forward = animal->GetForwardVector();
      const float cosine = unit.x * forward.x + unit.y * forward.y + unit.z * forward.z;
      // The cosine of 30 radians, as the animals have always turned.
      if (cosine < std::cos(30.0f)) {
        Queue(brain, new TaskTurnAtDir(toEnemy, false, -1.0f, false, 0.0f));
      } else if (vec3::DistanceXZ(PositionOf(enemy), animal->GetWorldPosition()) <= brain->GetAttackRange() ||
                 (brain->GetPrevScenarioIndex() == s_Index && !brain->CanMove())) {
        // Reached in range, or out of range when the previous scenario was this one and the animal
        // can't move. With a range of 200, an enemy 180 away is bitten at once; at 500 the animal
        // runs first, and bites at the air if it then finds itself unable to move.
        Bite(brain, animal, enemy);
      } else {
        Queue(brain, new TaskMotionStateChange(5, true, false, -1.0f, true));
        // In a race the player is a quad, which offers no place to attack
        // from: the animal runs for where it is.
        if (enemy == brain->GetPlayer())
          Queue(brain,
                new TaskGoToPos(vec3(), vec3(), PositionOf(enemy), 1.0f, 100.0f, false, true, false, true, true));
        else
          Queue(brain, new TaskGoToObject(vec3(), enemy, 1.0f, 100.0f, true, -1.0f, false, true, true, false, 0));
      }
    }
    Scenario::Perform(brain);
  }

 private:
  static constexpr float kFleeDistance = 1000.0f;
  static constexpr int kAttackSlot = 12;
  static constexpr int kAttackEndSlot = 13;
  // Facing the enemy, jaws open after the bite delay, through the attack clip
  // (and its second part where the species has one); kept steps close the
  // jaws and let go of the enemy whatever ends the attack.
  static void Bite(AIController* brain, NewAI* animal, IGSObject* enemy) {
    Queue(brain, new TaskTrackingStart(enemy, false, true));
    Queue(brain, new TaskEnableBiting(true, brain->GetBiteDelay()));
    const int attack = animal->GetSlotAnimId(kAttackSlot);
    const int attackEnd = animal->GetSlotAnimId(kAttackEndSlot);
    // A second clip counts when its id is at least 1 and differs from the first. Ids 40 and 41
    // give two clips, while 40 and 0, or 40 twice, give one. Whichever clip comes last is the kept
    // one.
    if (attackEnd >= 1 && attackEnd != attack) {
      Queue(brain, new TaskPlayAnim(kAttackSlot, 1, 6, -1.0f, 1.0f));
      Keep(brain, new TaskPlayAnim(kAttackEndSlot, 1, 6, -1.0f, 1.0f));
    } else {
      Keep(brain, new TaskPlayAnim(kAttackSlot, 1, 6, -1.0f, 1.0f));
    }
    // Follows the last clip, so the jaws stay open through it. The delay of 0 closes them without
    // waiting.
    Keep(brain, new TaskEnableBiting(false, 0.0f));
    Keep(brain, new TaskTrackingStop());
  }
  // An animal that never comes near enough to bite (the hare) has no attack:
  // it runs from what it fears instead of at it.
  static bool CanBite(const NewAI* animal) {
    // A pawn that is not a NewAIAnimal counts as able to bite. RunFrom relies on this: a false
    // result proves the pawn is a NewAIAnimal.
    const auto* beast = dynamic_cast<const NewAIAnimal*>(animal);
    return !beast || beast->GetAttackDistance() > 0.0f;
  }
  void RunFrom(AIController* brain, NewAI* animal, IGSObject* enemy) {
    const vec3 here = animal->GetWorldPosition();
    vec3 away = here - PositionOf(enemy);
    // Flattened before it is measured, so height counts neither for the sight range nor for the
    // direction of flight.
    away.y = 0.0f;
    // The unchecked cast holds because Perform comes here after CanBite returned false, which
    // takes a successful dynamic_cast. Another caller would have to make the same test first.
    const auto* beast = static_cast<const NewAIAnimal*>(animal);
    // Out of its sight it stops and watches; met head-on it turns tail.
    if (away.Length() > beast->fSightRange) {
      Queue(brain, new TaskWait(1.0f, 0, 0.2f));
      return;
    }
    // Standing almost on top of the enemy gives no usable direction, so the animal runs opposite
    // to its own facing. Normalize both returns the distance for this test and makes the vector
    // unit length for the goal below.
    if (away.Normalize() <= 0.001f) away = -animal->GetForwardVector();
    Queue(brain, new TaskMotionStateChange(5, true, false, -1.0f, true));
    // The goal is measured from the animal and not from the enemy: an enemy at x = 0 and an animal
    // at x = 300 give a goal at x = 1300.
    Queue(brain, new TaskGoToPos(vec3(), vec3(), here + away * kFleeDistance, 1.0f, 100.0f, false, true, false,
                                 true, true));
  }
};
ZX_SCENARIO_REGISTER(AnimalAttack, Scenario, 140651);

class LookAroundAlarmed_Animal : public Scenario {
  ZX_SCENARIO_CLASS(LookAroundAlarmed_Animal)
 public:
  const char* GetShortName() const override { return "LAA"; }
  void Perform(AIController* brain) override {
    const float now = static_cast<float>(brain->GetTime());
    vec3 look;
    // Picks what to look at. Steps just heard win. Otherwise a noise no more than 10 old is used,
    // and once it is older, an enemy shot less than 30 old takes its place: a noise 12 ago and a
    // shot 20 ago turn the animal toward the shot.
    if (brain->JustHeardEnemySteps()) {
      if (const vec3* heard = brain->GetLastNoisePos()) look = *heard;
    } else if (now - brain->GetLastNoiseTime() > 10.0f) {
      if (now - brain->GetLastEnemyShotTime() < 30.0f) look = brain->GetLastEnemyShotPos();
    } else {
      if (const vec3* heard = brain->GetLastNoisePos()) look = *heard;
    }
    Queue(brain, new TaskTurnAtPos(look, -1.0f, false));
    Queue(brain, new TaskPlayAnim(kLookAroundSlot, 1, TaskPlayAnim::kPlayFlag | TaskPlayAnim::kEndWhenLoopStarts,
                                  -1.0f, 1.0f));
    Scenario::Perform(brain);
  }

 private:
  static constexpr int kLookAroundSlot = 2;
};
ZX_SCENARIO_REGISTER(LookAroundAlarmed_Animal, Scenario, 140652);

class AvoidDangerousObject : public Scenario {
  ZX_SCENARIO_CLASS(AvoidDangerousObject)
 public:
  AvoidDangerousObject() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "ADO"; }
  void Perform(AIController* brain) override {
    NewAI* aircraft = brain->GetPawn();
    // The cast gives null both for no danger and for an object that is not an IControlObject; in
    // either case no move is planned.
    const auto* danger = dynamic_cast<const IControlObject*>(brain->GetDangerousObject());
    if (aircraft && danger) {
      const vec3 forward = danger->GetForwardVector();
      const float d = RandomFloatInRange(400.0f, 500.0f);
      vec3 side(forward.z, 0.0f, -forward.x);  // up x forward
      side.Normalize();
      const vec3 away = aircraft->GetWorldPosition() - danger->GetWorldPosition();
      // The sign tells on which side of the danger's line of travel the aircraft is. With forward
      // (0, 0, 1) the side is (1, 0, 0), and an aircraft 50 to the negative x gets s = -50 and
      // moves further that way. Exactly on the line s is 0, and the positive side is taken.
      float s = away.x * side.x + away.y * side.y + away.z * side.z;
      if (s == 0.0f) s = 1.0f;
      // Starts from the aircraft's own position, and side has no vertical part, so the height of
      // the goal stays that of the aircraft.
      const vec3 target = aircraft->GetWorldPosition() + side * (s > 0.0f ? d : -d);
      Queue(brain, new TaskGoToPos(vec3(), vec3(), target, 10.0f, 200.0f, false, true, false, true, true));
    }
    // Stamped even when no move was planned, so an attempt that found nothing to avoid also counts
    // as the latest one.
    brain->SetLastAvoidTime(static_cast<float>(brain->GetTime()));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(AvoidDangerousObject, Scenario, 139748);
