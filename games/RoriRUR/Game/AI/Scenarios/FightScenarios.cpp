// The fight scenarios a human AI chooses on its own: shooting from where
// it stands, seeking the enemy it lost, running from a thrown explosive,
// throwing a grenade and reacting to an enemy just spotted.
#include <cmath>
#include <cstring>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"

namespace {

using namespace scenario_geometry;

// Builds the batches with which a human AI acts on what its brain remembers: the active enemy, the
// last known or suspected position, a dangerous object or an order. Each Perform reads that memory
// once, queues steps from it and normally closes through the base class, so a change in the world
// is taken up by the next batch and not by the running one. Directions and goals are therefore
// fixed while the batch is built, before the body has moved. Steps that must not be lost when the
// batch is broken, such as ending fire or finishing a throw, go in with Keep.
Task* GoTo(const vec3& point, float timeLimit) {
  return new TaskGoToPos(vec3(), vec3(), point, timeLimit, -1.0f, false, true, false, true, true);
}

// Events that never stop a batch which must run to its end.
bool AllButEnd(int event) { return event != _EV_SCENARIO_END; }

}  // namespace

// Fires at the active enemy from the spot for one to three seconds a batch, with a shout in about
// one batch of five.
class StandShoot : public Scenario {
  ZX_SCENARIO_CLASS(StandShoot)
 public:
  const char* GetShortName() const override { return "SS"; }
  void Perform(AIController* brain) override {
    IGSObject* enemy = brain->GetActiveEnemy();
    Queue(brain, new TaskTrackingStart(enemy, false, true));
    Queue(brain, new TaskMotionStateChange(6, false, false, -1.0f, true));
    Queue(brain, new TaskSetCanFire(true));
    if (RandomChancePercent(20)) Queue(brain, new TaskScream(3, false));
    Queue(brain, new TaskFire(enemy, false, true, false, -1));
    Queue(brain, new TaskWait(RandomFloatInRange(1.0f, 3.0f), 0, 0.2f));
    // Fire stays allowed through the wait above and is withdrawn here. Both closing steps are
    // kept, so a scenario that breaks in does not inherit a body that still tracks and may fire.
    Keep(brain, new TaskSetCanFire(false));
    Keep(brain, new TaskTrackingStop());
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(StandShoot, Scenario, 140211);

class SeekEnemy : public Scenario {
  ZX_SCENARIO_CLASS(SeekEnemy)
 public:
  SeekEnemy() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "SE"; }
  void Perform(AIController* brain) override {
    NewAI* ai = brain->GetPawn();
    if (!ai) return Scenario::Perform(brain);
    const float enemyTime = brain->GetLastEnemyKnownPosTime();
    const float suspectTime = brain->GetLastSuspectPosTime();
    // The fresher of the two memories wins, and a tie goes to the known enemy. At time 50, with
    // the enemy last known at 30 and a suspicion from 42, the body heads for the suspected place
    // and the memory is 8 seconds old, still under the limit of 10.
    const vec3 target = enemyTime >= suspectTime ? brain->GetLastKnownEnemyPos() : brain->GetLastSuspectPos();
    const float since = static_cast<float>(brain->GetTime()) - (enemyTime >= suspectTime ? enemyTime : suspectTime);
    // Given up below the full alarm: the guard goes down, and the alarm's
    // own event makes the next choice.
    if (since > m_GiveUpTime && brain->GetAlarmLevel() < 2) {
      brain->ChangeAlarmLevel(-1);
      return;
    }
    const vec3 at = ai->GetWorldPosition();
    // Within 80 units, or when the body cannot move, there is no walk: it looks around from where
    // it stands, beginning with the way it faces.
    if (brain->CanMove() && (target - at).Length() > 80.0f) {
      Queue(brain, new TaskHeadTrack());
      Queue(brain, new TaskMotionStateChange(4, false, false, -1.0f, true));
      Queue(brain, GoTo(target, -1.0f));
      vec3 direction = target - at;
      direction.y = 0.0f;
      direction.Normalize();
      // The looks are queued now but run after the walk, so they start from the goal and not from
      // the present position. The first one carries on in the direction of the walk.
      LookAround(brain, target, direction);
    } else {
      LookAround(brain, at, ai->GetForwardVector());
    }
    Scenario::Perform(brain);
  }
  // Three looks from the origin, each turned 45 to 70 degrees from the last.
  virtual void LookAround(AIController* brain, const vec3& origin, vec3 direction) {
    for (int look = 0; look < 3; ++look) {
      Queue(brain, new TaskHeadTrack(origin + direction * 1000.0f));
      Queue(brain, new TaskWait(RandomFloatInRange(1.0f, 2.0f), 0, 0.2f));
      Queue(brain, new TaskHeadTrack());
      // The side is drawn afresh each time, so turns can cancel out: 60 degrees one way and then
      // 50 back leave the third look only 10 degrees from the first.
      const float turn = 45.0f + RandomFloatInRange(0.0f, 25.0f);
      direction = TurnedAboutUp(direction, RandomChancePercent(50) ? turn : -turn);
    }
  }

 private:
  float m_GiveUpTime = 10.0f;
};
ZX_SCENARIO_REGISTER(SeekEnemy, Scenario, 139992);

class RunAway : public Scenario {
  ZX_SCENARIO_CLASS(RunAway)
 public:
  RunAway() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "RA"; }
  void Perform(AIController* brain) override {
    NewAI* ai = brain->GetPawn();
    IGSObject* danger = brain->GetDangerousObject();
    if (ai && danger) {
      // Height is dropped so that the body flees level. From a danger at the origin, a body at
      // (300, 50, 0) with 800 drawn runs to (1100, 50, 0).
      vec3 away = ai->GetWorldPosition() - PositionOf(danger);
      away.y = 0.0f;
      away.Normalize();
      const vec3 run = away * RandomFloatInRange(700.0f, 1000.0f);
      auto* explosive = dynamic_cast<WeaponExplosive*>(danger);
      // The shout is only for an explosive thrown by a hostile; any other danger is fled from
      // without it.
      if (explosive && brain->IsThrowerHostile(explosive)) Queue(brain, new TaskScream(15, false));
      Queue(brain, new TaskMotionStateChange(5, true, false, -1.0f, true));
      Queue(brain, new TaskHeadTrack());
      Queue(brain, new TaskTurnAtDir(run, false, 1000.0f, false, 0.0f));
      // The limit of 1.5 seconds can stop the run short of its goal; the next batch then measures
      // again from wherever the danger is by that time.
      Queue(brain, GoTo(ai->GetWorldPosition() + run, 1.5f));
    }
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(RunAway, Scenario, 140004);

class ThrowGrenade : public Scenario {
  ZX_SCENARIO_CLASS(ThrowGrenade)
 public:
  ThrowGrenade() { m_Priority = 20.0f; }
  const char* GetShortName() const override { return "TG"; }
  // Even a critical hit is held off here, unlike in ReactOnEnemyPresence.
  bool BlocksEvent(AIController*, int event) override { return AllButEnd(event); }
  void Perform(AIController* brain) override {
    // Both times are noted while the batch is built, before the throw takes place, so they count
    // even if it comes to nothing.
    scenario_generators::LastGrenadeTime() = static_cast<float>(brain->GetTime());
    if (FightData* fight = brain->GetFightData()) fight->m_fNextGrenadeCheck = brain->GetNextGrenadeTime();
    Queue(brain, new TaskMotionStateChange(6, true, false, -1.0f, true));
    Queue(brain, new TaskSetCanFire(false));
    // Kept: once the stick is lit the throw ends, whatever breaks into it.
    const auto* human = dynamic_cast<const AIControllerHuman*>(brain);
    Keep(brain, new TaskThrowGrenade(brain->GetActiveEnemy(),
                                     human ? human->GetThrowArcHeight() : TaskThrowObject::kDefaultHeight));
    Keep(brain, new TaskEnableHitReaction(true, -1));
    // An order to throw ends with the throw, whatever breaks into it.
    const auto* order = dynamic_cast<const CRTTIObject*>(brain->GetCurrentOrder());
    // The class name must match exactly, so any other order the brain is carrying out stays in
    // force after the throw.
    if (order && std::strcmp(order->GetRTTI()->GetClassNameA(), "odr_ThrowGrenade") == 0)
      Keep(brain, new TaskOrderEnd());
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(ThrowGrenade, Scenario, 140207);

// ---- orders ----
// An order to throw is a throw: at the order's target, ending the order.
class OrderThrowGrenade : public ThrowGrenade {
  ZX_SCENARIO_CLASS(OrderThrowGrenade)
 public:
  // The batch and the event blocking are inherited, so the target is the brain's active enemy here
  // too. What differs is the priority, 100 against 20 for a throw of the AI's own choice.
  OrderThrowGrenade() { m_Priority = 100.0f; }
  const char* GetShortName() const override { return "OdTG"; }
};
ZX_SCENARIO_REGISTER(OrderThrowGrenade, ThrowGrenade, 139831);
// ---- end of orders ----

class ReactOnEnemyPresence : public Scenario {
  ZX_SCENARIO_CLASS(ReactOnEnemyPresence)
 public:
  ReactOnEnemyPresence() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "RoEP"; }
  // A critical hit may cut the shout short; everything else except the scenario's end waits until
  // it is over.
  bool BlocksEvent(AIController*, int event) override {
    return event != _EV_SCENARIO_END && event != _EV_CRITICAL_HIT;
  }
  void Perform(AIController* brain) override {
    // Queued and not kept, since nothing has to be undone if the shout is lost.
    Queue(brain, new TaskScream(3, false));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(ReactOnEnemyPresence, Scenario, 140001);
