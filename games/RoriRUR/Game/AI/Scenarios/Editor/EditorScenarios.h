#pragma once
// The scenarios that carry out a level designer's activities. Each batch
// reads the activity the brain performs now, queues the tasks that do it
// and closes with the terminator, so the brain chooses again and the same
// scenario queues the next batch for as long as the activity stays current.
// A batch that finds the activity done queues the kept end task carrying the
// scenario's number: run while that scenario is still the brain's, it moves
// the brain on to the waypoint's next activity.

#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"

class Condition;
class GameObject;
class IWaypoint;
class mt_Move;
class NewAI;
class PathPosInfo;

// One row of the family's table: every class the family has, whether this
// game builds it yet or not.
struct EditorScenarioEntry {
  const char* name;
  int index;
  int typeId;
  const char* shortName;
  // Whether the class is one the scenario choice keeps for activities.
  bool inEditorSet;
};

namespace editor_scenarios {
// The dot product of the body's facing with the way to its goal below which
// it turns before it sets off (about 25 degrees off).
inline constexpr float kFacingThreshold = 0.9f;
// The 33 classes, in the order of their numbers.
const EditorScenarioEntry* Catalogue(int& count);
const EditorScenarioEntry* Find(const char* className);

// How a scenario of the family lets events through while it runs.
enum class Blocking {
  kNever,
  kCriticalNoActivityBlocks,
  kCritical,
  kCriticalMicroBehaviorEndAllowed,
  kCriticalBurningStopAllowed,
  kCriticalScenarioEndAllowed,
  kCriticalBurningStopAndScenarioEndAllowed,
  kAllButScenarioEnd,
};
bool Blocks(Blocking variant, AIController* controller, int event);

// A task whose class may not be in the game yet: null until it is.
Task* MakeTaskNamed(const char* className);
// The kept end task for the scenario's number.
void KeepEnd(AIController* controller, int scenarioIndex);
// The kept end task, queued only once the body stands within the
// waypoint's radius.
void KeepEndAtWaypoint(AIController* controller, int scenarioIndex);
// The kept end task, then the terminator: the activity is done.
void QueueEndAndClose(AIController* controller, int scenarioIndex);
// The behaviour the brain performs now, as the scenario's own class.
GameObject* CurrentBehaviorOf(AIController* controller);
template <class T>
T* BehaviorOf(AIController* controller) {
  return dynamic_cast<T*>(CurrentBehaviorOf(controller));
}
// Whether the brain ran this same scenario for the batch before.
bool IsRepeatedBatch(const AIController* controller, int scenarioIndex);
// An activity ends when it has no end condition or the condition holds for
// its body.
bool EndConditionHolds(Condition* condition, GameObject* context);
// What the attacks from fight nodes, on foot and flown, keep out while they
// run: the start, pain and the fight's noises.
bool BlocksNodeFightEvent(int event);
}  // namespace editor_scenarios

// Stops walking and ends the activity.
class EditorNone : public Scenario {
  ZX_SCENARIO_CLASS(EditorNone)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EN"; }
};

// The appearing is the motion type's own work: nothing is queued, not even
// the terminator.
class EditorAppear : public Scenario {
  ZX_SCENARIO_CLASS(EditorAppear)
  void Perform(AIController* controller) override { (void)controller; }
  const char* GetShortName() const override { return "EA"; }
};

// Gets into the seat the brain was given, walking to the seat's entry
// first, or out of the vehicle it sits in; then ends the activity.
class EditorGetInOut : public Scenario {
  ZX_SCENARIO_CLASS(EditorGetInOut)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EGIO"; }
};

// Mans the gatling the waypoint names, for as long as its exit condition
// lets him, then ends the activity.
class EditorGetInOutGatling : public Scenario {
  ZX_SCENARIO_CLASS(EditorGetInOutGatling)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EGIOG"; }
};

// Gets the body on the waypoint's horse, walking to the side of it nearer to
// him first, or off the horse it rides at the waypoint.
class EditorMount : public Scenario {
  ZX_SCENARIO_CLASS(EditorMount)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EMT"; }

 private:
  void PerformImmediate(AIController* controller, bool mounting);
  void PerformDismount(AIController* controller);
  void PerformMount(AIController* controller);
};

// Rides to the waypoint at the motion's pace, batch after batch.
class EditorHorseRide : public Scenario {
  ZX_SCENARIO_CLASS(EditorHorseRide)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EHR"; }
};

// Rides to the waypoint chasing the motion's target.
class EditorHorseChase : public Scenario {
  ZX_SCENARIO_CLASS(EditorHorseChase)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EHC"; }
};

// Keeps a gunner at his gun until he is told to get out.
class EditorCannon : public Scenario {
  ZX_SCENARIO_CLASS(EditorCannon)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EC"; }
};

// Walks to the waypoint, or to a free one of the move's positions.
class EditorMove : public Scenario {
  ZX_SCENARIO_CLASS(EditorMove)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EM"; }

 private:
  void PerformInVehicle(AIController* controller);
  // The walk's goal: the nearest free position (which the pawn then holds)
  // or the current waypoint.
  static IGSObject* ChooseDestination(mt_Move& move, NewAI& pawn, IGSObject* waypoint);
  static int ChooseSpeedKind(const mt_Move& move, NewAI& pawn);
  static bool ShouldTurnFirst(AIController& controller, NewAI& pawn, const vec3& destination, bool stop, int speed);
  void PerformAtScriptedTarget(AIController* controller, NewAI& pawn, IGSObject* waypoint);
  void QueueAiming(AIController* controller, IGSObject* target);
};

// Keeps near an object; never ends the activity by itself.
class EditorFollow : public Scenario {
  ZX_SCENARIO_CLASS(EditorFollow)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EF"; }
};

// Where along the route the led object is, as the last search found it.
class PathPosInfo {
 public:
  IWaypoint* m_NearestWaypoint = nullptr;
  float m_SquaredDistance = 0.0f;
  bool m_Behind = false;
};

// Walks ahead of an object along the route and waits when it falls behind.
class EditorLead : public Scenario {
  ZX_SCENARIO_CLASS(EditorLead)
  ~EditorLead() override;
  void Initialize() override;
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "ELea"; }
  virtual bool IsLedObjectBehind(AIController* controller, IGSObject* ledObject);
  virtual bool FindPathPosition(PathPosInfo* info, IGSObject* ledObject, IWaypoint* currentWaypoint,
                                IWaypoint* firstWaypoint);

 private:
  // Shared by every brain that leads: two leading at once within the
  // cache's life use each other's search.
  PathPosInfo* m_Cache = nullptr;
  float m_CacheTime = 0.0f;
};

// Flies an aircraft to the waypoint.
class EditorFly : public Scenario {
  ZX_SCENARIO_CLASS(EditorFly)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EF"; }
};

// ---- scripted sequences and staged fights (EditorScripted.cpp) ----
class bhv_MovieFight;

// Moves a scripted behaviour on by one step each time the step before has
// finished; ends the activity once its end condition holds or, without a
// loop, after the last step.
class EditorScripted : public Scenario {
  ZX_SCENARIO_CLASS(EditorScripted)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EScr"; }
};

// A staged fight: the animation starts on the named elements once, then
// half-second batches track and fire at the target until the end condition.
class EditorMovieFight : public Scenario {
  ZX_SCENARIO_CLASS(EditorMovieFight)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EMF"; }
  virtual void StartMovieFight(AIController* controller, bhv_MovieFight* behavior);
  virtual void EndMovieFight(AIController* controller, bhv_MovieFight* behavior);
  virtual void PlayOnElements(AIController* controller, const qrv::string& animation, const qrv::string& elements);
};
// ---- end of scripted sequences and staged fights ----

// ---- throwing and the duel (EditorThrowDuel.cpp) ----

// Throws one stick of dynamite at one of the activity's targets; the throw
// steps are kept, so the throw completes whatever breaks in.
class EditorThrowGrenade : public Scenario {
  ZX_SCENARIO_CLASS(EditorThrowGrenade)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "ETG"; }
  // The activity's targets as the throw chooses among them: the one target
  // first, then the list.
  static IGSObject* ChooseTarget(AIController* controller);
};

// Throws one lamp, lit or not, at the activity's target.
class EditorThrowLamp : public Scenario {
  ZX_SCENARIO_CLASS(EditorThrowLamp)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "ETL"; }
};

// Stands ready for the duel, draws when it starts and holds until the
// duel's own logic takes the gunman over.
class EditorDuel : public Scenario {
  ZX_SCENARIO_CLASS(EditorDuel)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "ED"; }
  // Seconds from now until the gunman draws: the duel's start, his own
  // delay and the activity's, never below 0.
  static float GetDrawWait(AIController* controller, float startDelay);
};

// ---- the attack from fight nodes (EditorAttack.cpp) ----
class FightNode;

// Fights the active enemy from fight nodes until the attack's end condition
// holds; each batch is one step at or towards the current node.
class EditorAttack : public Scenario {
  ZX_SCENARIO_CLASS(EditorAttack)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EATT"; }

  // Which of the body's fire flags say what (the body refreshes the smoke
  // flag itself, at most once a second).
  static constexpr int kNearFireFlag = 0;
  static constexpr int kSmokeFlag = 1;

  virtual void EngageFromNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void BeginStay(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void HoldNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void ApproachNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual bool MayOpenFire(AIController* controller, IGSObject* enemy);
  // Whether the body is still on its first way with its first fire held.
  bool HoldsFirstFire(AIController* controller, IGSObject* enemy);
  virtual bool ChangeNode(AIController* controller);
  virtual void SwitchToNode(AIController* controller, FightNode* next);
  virtual FightNode* NextPlannedNode(AIController* controller, FightNode* node);
  virtual void OverthrowHideout(AIController* controller, FightNode* node);
  virtual void FireFromNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void LookAroundAndWait(AIController* controller, float base, float spread);

 private:
  // At the node with a firing position kept from before: it is dropped and
  // the body settles on the node, crouching behind low cover.
  void SettleAtNode(AIController* controller, FightNode* node, IGSObject* enemy);
  // Without an enemy: the walk back to the node, turning first when needed.
  void WalkToNodeCalm(AIController* controller, FightNode* node);
};

// The attack from fight nodes for an aircraft: it flies to its node and
// circles it in legs for the stay (EditorAttackAircraft.cpp).
class AIControllerAircraft;
class EditorAttackAircraft : public Scenario {
  ZX_SCENARIO_CLASS(EditorAttackAircraft)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EATT(A)"; }

  virtual void EngageFromNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void BeginStay(AIController* controller, FightNode* node, IGSObject* enemy, float now);
  virtual void HoldNode(AIController* controller, FightNode* node, IGSObject* enemy, float now);
  virtual void ApproachNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void FlyLegAroundNode(AIControllerAircraft* controller, FightNode* node);
  virtual void StayAtNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void FlyToNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual FightNode* NextPlannedNode(AIController* controller, FightNode* node, IGSObject* enemy);
  virtual void LeaveNode(AIController* controller, FightNode* node, IGSObject* enemy, float now);
};
// ---- end of the attack from fight nodes ----
