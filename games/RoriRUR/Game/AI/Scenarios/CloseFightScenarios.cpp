// The fight scenarios at close quarters: a blow at an enemy in reach, a
// flying explosive shot down before it lands, a lit one thrown back, and
// the lean-up attack from where the AI stands. The draws these plans take
// come from the brain's own choice stream, so that one townsman's blow
// moves no other body of the level.
#include <cmath>
#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskWoundedFire.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"

namespace {

using namespace scenario_geometry;

// Animation slots of the human table.
constexpr int kMeleeAttackAnim = 67;
constexpr int kAimAnim = 70;
constexpr int kAimAnimCount = 4;
constexpr int kAimReturnAnim = 148;
// Play once, holding the body's motion clips while it plays.
constexpr int kPlayHeld = TaskPlayAnim::kPlayFlag | TaskPlayAnim::kEndWhenLoopStarts;
// The motion clips a blow holds.
constexpr int kMeleeMotionIndex = 17;
constexpr int kThrowMotionIndex = 10;
// Beyond 30 degrees off its facing the AI turns before it strikes.
constexpr float kStrikeCone = 0.866f;
// A throw-back within this reach is made where the AI stands.
constexpr float kThrowBackReach = 100.0f;
// The time a thrown-back fuse gains, once per explosive.
constexpr float kThrowBackFuseGain = 1.5f;

float ThrowHeight(const AIController* brain) {
  const auto* human = dynamic_cast<const AIControllerHuman*>(brain);
  return human ? human->GetThrowArcHeight() : TaskThrowObject::kDefaultHeight;
}

vec3 FlatDirection(const vec3& from, const vec3& to) {
  vec3 d = to - from;
  d.y = 0.0f;
  d.Normalize();
  return d;
}

}  // namespace

class MeleeFight : public Scenario {
  ZX_SCENARIO_CLASS(MeleeFight)
 public:
  MeleeFight() { m_Priority = 200.0f; }
  const char* GetShortName() const override { return "MF"; }
  void Perform(AIController* brain) override {
    IGSObject* enemy = brain->GetActiveEnemy();
    NewAI* ai = brain->GetPawn();
    if (!enemy || !ai) {
      Queue(brain, new TaskWait(0.5f, 0, 0.2f));
      return Scenario::Perform(brain);
    }
    const vec3 toEnemy = FlatDirection(ai->GetWorldPosition(), PositionOf(enemy));
    vec3 facing = ai->GetForwardVector();
    facing.y = 0.0f;
    facing.Normalize();
    if (toEnemy.x * facing.x + toEnemy.z * facing.z < kStrikeCone) {
      Queue(brain, new TaskTurnAtDir(toEnemy, false, -1.0f, false, 0.0f));
      return Scenario::Perform(brain);
    }
    Queue(brain, new TaskTrackingStart(enemy, false, true));
    Queue(brain, new TaskMeleeAttack(true));
    // A boxer catches his breath between combos, the longer the more he is hurt.
    if (const mt_Boxing* boxing = brain->GetBoxingMotion()) {
      float rest = brain->ChoiceRandom().FloatInRange(boxing->fMinTimeBtwCombos, boxing->fMaxTimeBtwCombos);
      const float injured = (1.0f - brain->GetBoxingValue()) * boxing->fMaxRestTimeWhenInjured;
      if (injured > 0.0f) rest += injured;
      Queue(brain, new TaskWait(rest, 0, 0.2f));
    }
    Queue(brain, new TaskEnableUpdateMotionAnim(2, kMeleeMotionIndex));
    Queue(brain, new TaskPlayAnim(kMeleeAttackAnim, 1, kPlayHeld, -1.0f, 1.0f));
    Keep(brain, new TaskTrackingStop());
    Keep(brain, new TaskMeleeAttack(false));
    Keep(brain, new TaskEnableUpdateMotionAnim(0, kMeleeMotionIndex));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(MeleeFight, Scenario, 139999);

// Every step holds only while the explosive still flies at least 600 off.
class ShootDownObject : public Scenario {
  ZX_SCENARIO_CLASS(ShootDownObject)
 public:
  ShootDownObject() { m_Priority = 30.0f; }
  const char* GetShortName() const override { return "SDE"; }
  bool BlocksEvent(AIController*, int event) override {
    return event != _EV_SCENARIO_END && event != _EV_NOISE_EXPLOSION;
  }
  void Perform(AIController* brain) override {
    IGSObject* danger = brain->GetDangerousObject();
    const auto* placed = dynamic_cast<const ControlObject*>(danger);
    IGSObject* object = placed && placed->IsActorSinglePhysics() ? danger : nullptr;
    IGSObject* before = brain->GetTarget();
    auto step = [brain](Task* task) {
      if (task) Queue(brain, new TaskConditionalAddTask(task, TaskConditionalAddTask::kDangerAwayOrNone, false));
    };
    step(new TaskSetAnimMorphTime(0.2f, false, true));
    step(new TaskTrackingStart(object, false, true));
    step(new TaskPlayAnim(kAimAnim, 1, kPlayHeld, -1.0f, 1.0f));
    step(new TaskSetTarget(object, false));
    step(new TaskInstantFire(0, true));
    step(new TaskFakeHit(object));
    step(new TaskSetTarget(before, false));
    step(new TaskPlayAnim(kAimReturnAnim, 1, kPlayHeld, -1.0f, 1.0f));
    step(new TaskSetAnimMorphTime(0.4f, false, true));
    step(new TaskTrackingStop());
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(ShootDownObject, Scenario, 140005);

class ThrowBack : public Scenario {
  ZX_SCENARIO_CLASS(ThrowBack)
 public:
  ThrowBack() { m_Priority = 40.0f; }
  const char* GetShortName() const override { return "TB"; }
  bool BlocksEvent(AIController*, int event) override { return event != _EV_SCENARIO_END; }
  void Perform(AIController* brain) override {
    IGSObject* object = brain->GetThrowableObject();
    IGSObject* enemy = brain->GetActiveEnemy();
    NewAI* ai = brain->GetPawn();
    brain->SetThrowBackRunning(true);
    brain->SetObjectBeingThrown(object);
    // However often the choice comes back to it, a fuse gains its time once.
    if (object && object != brain->GetLastThrownBack()) {
      if (auto* explosive = dynamic_cast<WeaponExplosive*>(object))
        explosive->SetFuseTime(explosive->m_TimeToExplosion + kThrowBackFuseGain);
    }
    brain->SetLastThrownBack(object);
    Queue(brain, new TaskTrackingStop());
    Queue(brain, new TaskScream(15, false));
    Queue(brain, new TaskTurnAtObject(object, 2, true, 0.0f));
    if (ai && object && (PositionOf(object) - ai->GetWorldPosition()).Length() > kThrowBackReach) {
      Queue(brain, new TaskMotionStateChange(5, true, false, -1.0f, true));
      Queue(brain, new TaskGoToObject(vec3(), object, 3.0f, 50.0f, true, -1.0f, false, true, true, false, 0));
    }
    Queue(brain, new TaskSetAnimMorphTime(0.2f, true, true));
    Queue(brain, new TaskMotionStateChange(3, true, false, -1.0f, true));
    Keep(brain, new TaskSetAnimMorphTime(0.4f, true, false));
    Queue(brain, new TaskEnableUpdateMotionAnim(2, kThrowMotionIndex));
    Queue(brain, new TaskTrackingStart(enemy, false, true));
    Keep(brain, new TaskThrowBack(object, enemy, ThrowHeight(brain)));
    Keep(brain, new TaskTrackingStop());
    Keep(brain, new TaskEnableUpdateMotionAnim(0, kThrowMotionIndex));
    Keep(brain, new TaskMotionStateChange(6, true, false, -1.0f, true));
    Scenario::Perform(brain);
  }
};
ZX_SCENARIO_REGISTER(ThrowBack, Scenario, 140209);

// The lean-up attack from where the AI stands: up from its cover, a few
// aimed shots with pauses between them, and down again. No judge of the
// choice ever lets it win; it is kept for the activities that name it.
class StandAttack : public Scenario {
  ZX_SCENARIO_CLASS(StandAttack)
 public:
  enum Anim { kHide, kStart, kEnd, kIdle, kFire, kPeek, kAnimCount };
  const char* GetShortName() const override { return "SA"; }
  // Each name is the body's prefix for its alarm level and its weapon,
  // then the base name.
  virtual void BuildAnimNames(AIController* brain) {
    const NewAI* ai = brain->GetPawn();
    const std::string prefix = "A" + std::to_string(brain->GetAlarmLevel()) + "_" +
                               (ai ? std::string(ai->GetWeaponAnimPrefix().c_str()) : std::string());
    for (int n = 0; n < kAnimCount; ++n) m_Built[n] = prefix + m_Base[n];
  }
  virtual float GetMinPause() const { return 2.0f; }
  virtual float GetMaxPause() const { return 5.0f; }
  virtual int GetMinShots(AIController* brain, IGSObject* target) const { return (void)brain, (void)target, 1; }
  virtual int GetMaxShots(AIController* brain) const { return (void)brain, 3; }

  void Perform(AIController* brain) override {
    IGSObject* enemy = brain->GetActiveEnemy();
    RandomStream& random = brain->ChoiceRandom();
    BuildAnimNames(brain);
    Queue(brain, new TaskMotionStateChange(3, true, false, -1.0f, true));
    Queue(brain, new TaskSetAnimMorphTime(m_MorphIn, true, true));
    Queue(brain, new TaskTrackingStart(enemy, false, true));
    Queue(brain, Play(kStart));
    const int least = GetMinShots(brain, enemy);
    const int most = GetMaxShots(brain) + 1;
    const int shots = most > least ? least + random.Int(most - least) : least;
    for (int shot = 0; shot < shots; ++shot) {
      Queue(brain, new TaskPlayAnim(kAimAnim + random.Int(kAimAnimCount), 1, kPlayHeld, -1.0f, 1.0f));
      Queue(brain, new TaskSetTarget(enemy, false));
      Queue(brain, new TaskInstantFire(0, shot == 0));
      // Between shots it looks over its cover while an enemy is there to see.
      if (m_PeekBetweenShots)
        Queue(brain, new TaskConditionalAddTask(Play(kPeek), TaskConditionalAddTask::kNoActiveEnemy, false));
      Queue(brain, new TaskConditionalAddTask(new TaskSetAnimMorphTime(m_MorphBetween, true, true),
                                              TaskConditionalAddTask::kNoActiveEnemy, false));
      Queue(brain, new TaskWait(random.FloatInRange(GetMinPause(), GetMaxPause()), 0, 0.2f));
    }
    Queue(brain, Play(kEnd));
    Queue(brain, Play(kHide));
    Keep(brain, new TaskTrackingStop());
    Keep(brain, new TaskSetAnimMorphTime(0.4f, true, false));
    Keep(brain, new TaskMotionStateChange(6, true, false, -1.0f, true));
    Scenario::Perform(brain);
  }
  const std::string& GetBuiltName(int anim) const { return m_Built[anim]; }

 private:
  Task* Play(Anim anim) const { return new TaskPlayAnim(m_Built[anim].c_str(), 1, kPlayHeld, 1.0f); }
  const char* m_Base[kAnimCount] = {"LeanUp_Hide", "LeanUp_Start", "LeanUp_End",
                                    "LeanUp_Idle", "LeanUp_Fire",  "LeanUp_Peek"};
  std::string m_Built[kAnimCount];
  float m_MorphIn = 0.05f;
  float m_MorphBetween = 0.15f;
  bool m_PeekBetweenShots = true;
};
ZX_SCENARIO_REGISTER(StandAttack, Scenario, 140212);
