// The scenario classes, the judges of the choice and the alarm, reaction
// and waiting scenarios, on townspeople of a small level stepped by the
// engine's frames; the human's and the animal's lists are the ones their
// brains build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "tests/games/RoriRUR/Game/AI/Scenarios/BrainQueue.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace scenario_judges_test {
namespace {

using ai_task_test::AITaskTest;

TEST(ScenarioClassesTest, EveryScenarioTakesItsOwnIndexShortNameAndPriority) {
  struct Row {
    const char* name;
    const char* shortName;
    float priority;
  };
  const Row rows[] = {{"StandShoot", "SS", 10},          {"SeekEnemy", "SE", 30},
                      {"RunAway", "RA", 30},             {"ThrowGrenade", "TG", 20},
                      {"ReactOnEnemyPresence", "RoEP", 30}, {"AlarmLevelIncrease", "ALI", 40},
                      {"AlarmLevelDecrease", "ALD", 40}, {"ReactOnSuspectSpotted", "RoSS", 10},
                      {"ReactOnSthStrangeNoticed", "RSSN", 30}, {"WaitForEnemyAction", "WfEA", 10},
                      {"StopAndWait", "SAW", 10},        {"AvoidDangerousObject", "ADO", 30},
                      {"AnimalAttack", "AA", 10},        {"LookAroundAlarmed_Animal", "LAA", 10},
                      {"MeleeFight", "MF", 200},         {"ShootDownObject", "SDE", 30},
                      {"ThrowBack", "TB", 40},           {"StandAttack", "SA", 10}};
  ScenarioSet taken;
  for (const Row& row : rows) {
    CRTTI* record = engine::rtti::FindClassByName(row.name);
    ASSERT_NE(record, nullptr) << row.name;
    EXPECT_TRUE(record->FromClass(&Scenario::s_RTTI)) << row.name;
    CRTTIObject* made = record->CreateNativeInstance();
    auto* scenario = dynamic_cast<IAIScenario*>(made);
    ASSERT_NE(scenario, nullptr) << row.name;
    EXPECT_STREQ(scenario->GetShortName(), row.shortName);
    EXPECT_EQ(scenario->GetPriority(), row.priority) << row.name;
    EXPECT_EQ(scenario->GetWeight(), 1.0f) << row.name;
    EXPECT_STREQ(scenario->GetScenarioClassName(), row.name);
    const int index = scenario->GetScenarioIndex();
    EXPECT_TRUE(index >= 0 && index < ScenarioSet::kSize) << row.name;
    EXPECT_FALSE(taken.Test(index)) << row.name << " shares index " << index;
    taken.Set(index);
    EXPECT_FALSE(scenario_index::EditorSet().Test(index)) << row.name;
    delete made;
  }
  Scenario base;
  EXPECT_EQ(base.GetScenarioIndex(), -1);
  EXPECT_STREQ(base.GetShortName(), "Scen");
  // The designer's scenarios: 31 of them, the cannon's and the follow's not
  // among them; the orders' three.
  int editors = 0;
  for (int n = scenario_index::EditorSet().Next(0); n >= 0; n = scenario_index::EditorSet().Next(n + 1)) ++editors;
  EXPECT_EQ(editors, 31);
  EXPECT_FALSE(scenario_index::EditorSet().Test(scenario_index::Take("EditorCannon")));
  EXPECT_FALSE(scenario_index::EditorSet().Test(scenario_index::Take("EditorFollow")));
  for (const char* order : {"OrderWait", "OrderCoveringFire", "OrderThrowGrenade"})
    EXPECT_TRUE(scenario_index::OrderSet().Test(scenario_index::Take(order))) << order;
  EXPECT_STREQ(AIEventName(0), "_EV_UNDEFINED");
  EXPECT_STREQ(AIEventName(33), "_EV_STOPPED_BURNING");
  EXPECT_STREQ(AIEventName(34), "<Unknown value>");
  EXPECT_STREQ(AIEventName(-1), "<Unknown value>");
}

class ScenarioJudgesTest : public AITaskTest {
 protected:
  // A townsman on a side of the fight, judged as a human brain judges.
  AIController* Human(const char* name, EConflictSide side = EConflictSide::_PRO_PLAYER) {
    NewAI* ai = Person(name);
    AIController* brain = Brain(name);
    if (!ai || !brain) return nullptr;
    ai->cConflictSide = side;
    brain->DeleteGenerators();
    for (const char* generator : AIControllerHuman::kGeneratorClasses)
      if (IScenarioGenerator* made = AIController::CreateGenerator(generator, brain)) brain->AddGenerator(made);
    return brain;
  }
  static std::string Current(AIController* brain) { return brain_queue::CurrentScenario(brain); }
  static std::vector<std::string> Queue(AIController* brain) { return brain_queue::QueuedClasses(brain); }
  static bool Queued(AIController* brain, const char* name) { return brain_queue::IsQueued(brain, name); }
};

TEST_F(ScenarioJudgesTest, WithNothingAllowedAHumanKeepsWhatHeWasGivenAndOtherwiseWaitsForTheEnemyForGood) {
  ASSERT_TRUE(LoadPeople({"Guard", "Townsman"}));
  AIController* guard = Human("Guard");
  AIController* townsman = Human("Townsman", EConflictSide::_NEUTRAL);
  ASSERT_TRUE(guard && townsman);
  // What a level script hands him goes on: no scenario breaks into it.
  guard->AppendTask(Probe("Scripted"));
  guard->RequestEvent(_EV_START, false);
  EXPECT_EQ(Current(guard), "NONE!");
  EXPECT_EQ(Queue(guard), (std::vector<std::string>{"AITestProbeTask"}));
  guard->ClearTasks(0);
  townsman->SetAlarmLevel(1);
  EXPECT_EQ(Current(townsman), "NONE!") << "a neutral side keeps to its own activities";
  guard->SetAlarmLevel(1);
  EXPECT_EQ(Current(guard), "ALI");
  std::string line;
  guard->DescribeState(line);
  EXPECT_NE(line.find("scenario ALI"), std::string::npos) << line;
  // Once the answer is over and nothing else is allowed he waits; handed
  // nothing, he goes on waiting batch after batch (each lasts 2 s) and
  // never stands without a scenario.
  int waitedFrames = 0;
  for (int frame = 0; frame < 60 * 7; ++frame) {
    Frames(1);
    ASSERT_NE(Current(guard), "NONE!") << "frame " << frame;
    if (Current(guard) != "WfEA") continue;
    ++waitedFrames;
    EXPECT_TRUE(Queued(guard, "TaskWait") || Queued(guard, "TaskGoToFinished") || Queued(guard, "TaskTerminator"));
  }
  EXPECT_GT(waitedFrames, 60 * 5) << "the wait is taken again as each batch ends";
}

TEST_F(ScenarioJudgesTest, TheAlarmRisingAndFallingIsAnsweredOnceAndTheGuardGoesDownOnlyAtCalm) {
  ASSERT_TRUE(LoadPeople({"Guard"}));
  AIController* brain = Human("Guard");
  ASSERT_NE(brain, nullptr);
  brain->SetAlarmLevel(2);
  EXPECT_EQ(Current(brain), "ALI");
  EXPECT_EQ(brain->AlarmLevelChange(), 0) << "answered";
  EXPECT_TRUE(Queued(brain, "TaskMotionStateChange")) << "no weapon ready: the guard goes up";
  Seconds(1.0f);
  EXPECT_EQ(Current(brain), "WfEA") << "once answered, the change is not answered again";
  EXPECT_EQ(brain->GetAlarmLevel(), 2);
  brain->SetAlarmLevel(1);
  EXPECT_EQ(Current(brain), "ALD");
  EXPECT_EQ(brain->AlarmLevelChange(), 0);
  EXPECT_FALSE(Queued(brain, "TaskMotionStateChange")) << "still upset: nothing to stand down";
  Seconds(1.0f);
  brain->SetAlarmLevel(0);
  EXPECT_EQ(Current(brain), "ALD");
  EXPECT_TRUE(Queued(brain, "TaskMotionStateChange") && Queued(brain, "TaskHeadTrack")) << "back at calm";
  bool keptMotion = false;
  for (int i = 0; i < brain->GetTasks().Size(); ++i) {
    auto* change = dynamic_cast<TaskMotionStateChange*>(brain->GetTasks().At(i));
    if (change) keptMotion = change->IsKept() && change->m_Kind == 4;
  }
  if (auto* change = dynamic_cast<TaskMotionStateChange*>(brain->GetCurrentTask()))
    keptMotion = change->IsKept() && change->m_Kind == 4;
  EXPECT_TRUE(keptMotion) << "the walk back survives whatever breaks in";
}

TEST_F(ScenarioJudgesTest, SomethingStrangeIsLookedAtAndRaisesCalmToUpsetButNeverHigher) {
  ASSERT_TRUE(LoadPeople({"Guard"}));
  AIController* brain = Human("Guard");
  NewAI* guard = Person("Guard");
  ASSERT_TRUE(brain && guard);
  struct Case {
    int alarm;
    const char* chosen;
    int after;
  };
  // From calm the raise itself is answered next, once the look is queued;
  // alarmed, nothing strange is looked at and he waits for the enemy.
  for (const Case& c : {Case{0, "ALI", 1}, Case{1, "RSSN", 1}, Case{2, "WfEA", 2}}) {
    brain->SetAlarmLevel(c.alarm);
    Seconds(1.0f);
    const vec3 strange = guard->GetWorldPosition() + vec3(800, 0, 300);
    brain->SetLastSuspectPos(strange);
    brain->RequestEvent(_EV_NOISE_STEPS, false);
    EXPECT_EQ(Current(brain), c.chosen) << "at alarm " << c.alarm;
    EXPECT_EQ(brain->GetAlarmLevel(), c.after) << "at alarm " << c.alarm;
    if (c.alarm != 1) continue;
    // Its looks turn toward it, give or take 10 degrees each; the second
    // waits inside its no-enemy condition.
    TaskTurnAtPos* turn = nullptr;
    for (int i = 0; !turn && i < brain->GetTasks().Size(); ++i) {
      auto* held = dynamic_cast<TaskConditionalAddTask*>(brain->GetTasks().At(i));
      turn = dynamic_cast<TaskTurnAtPos*>(held ? held->m_Task : brain->GetTasks().At(i));
    }
    ASSERT_NE(turn, nullptr);
    vec3 look = turn->m_Position - guard->GetWorldPosition();
    vec3 toward = strange - guard->GetWorldPosition();
    look.Normalize();
    toward.Normalize();
    EXPECT_GT(look.x * toward.x + look.z * toward.z, std::cos(20.01f * 0.0174533f));
    // The whole batch, as queued before any of it runs: head tracking off
    // and the wary stance looped (unarmed, so the plain one) before the looks.
    brain->ClearTasks(0);
    brain->GetCurrScenario()->Start(brain);
    EXPECT_EQ(Queue(brain),
              (std::vector<std::string>{"TaskTrackingStop", "TaskPlayAnim", "TaskTurnAtPos", "TaskWait",
                                        "TaskConditionalAddTask", "TaskConditionalAddTask", "TaskConditionalAddTask",
                                        "TaskTerminator"}));
    auto* stance = dynamic_cast<TaskPlayAnim*>(brain->GetTasks().At(1));
    ASSERT_NE(stance, nullptr);
    EXPECT_EQ(stance->GetSlot(), 0);
    EXPECT_EQ(stance->GetCount(), -1);
  }
}

TEST_F(ScenarioJudgesTest, HumansNeverGetTheStandingAttackTheStandingShotOrTheClimbs) {
  ASSERT_TRUE(LoadPeople({"Guard"}));
  AIController* brain = Human("Guard");
  ASSERT_NE(brain, nullptr);
  const char* never[] = {"StandAttack", "StandShoot", "EditorClimb", "EditorJumpDown", "AnimalAttack",
                         "LookAroundAlarmed_Animal", "AvoidDangerousObject"};
  auto check = [&](const char* situation) {
    brain->EvaluateGenerators();
    const ScenarioSet allowed = brain->RecalcGenerators();
    for (const char* name : never) EXPECT_FALSE(allowed.Test(scenario_index::Take(name))) << name << ", " << situation;
  };
  check("calm");
  brain->SetLastSuspectPos(Person("Guard")->GetWorldPosition() + vec3(500, 0, 0));
  check("something strange");
  brain->SetAlarmLevel(2);
  check("alarmed");
}

TEST_F(ScenarioJudgesTest, AnAnimalThatHeardABlastLooksAroundWithoutTurningAndThenWaits) {
  ASSERT_TRUE(LoadPeople({"Wolf", "Hunter"}));
  AIController* brain = Brain("Wolf");
  ASSERT_NE(brain, nullptr);
  Person("Wolf")->cConflictSide = EConflictSide::_COUNTER_ALL;
  brain->DeleteGenerators();
  for (const char* generator : scenario_generators::kAnimal)
    if (IScenarioGenerator* made = AIController::CreateGenerator(generator, brain)) brain->AddGenerator(made);
  // Nothing left once a look is over: the wait, though no animal filter admits it.
  brain->OnNoise(Person("Hunter"), 3000.0f, 7, false);
  brain->RequestEvent(_EV_NOISE_EXPLOSION, false);
  ASSERT_EQ(Current(brain), "LAA");
  Seconds(6.0f);
  EXPECT_EQ(Current(brain), "WfEA");
  brain->OnNoise(Person("Hunter"), 3000.0f, 7, false);
  brain->RequestEvent(_EV_NOISE_EXPLOSION, false);
  EXPECT_EQ(Current(brain), "LAA");
  // No steps, no shot: its look is queued on no point, so it looks about
  // where it stands.
  brain->ClearTasks(0);
  brain->GetCurrScenario()->Start(brain);
  TaskTurnAtPos* turn = nullptr;
  for (int i = 0; !turn && i < brain->GetTasks().Size(); ++i) turn = dynamic_cast<TaskTurnAtPos*>(brain->GetTasks().At(i));
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->m_Position, vec3());
  // Then its look-around clip, once, and the batch's end.
  EXPECT_EQ(Queue(brain), (std::vector<std::string>{"TaskTurnAtPos", "TaskPlayAnim", "TaskTerminator"}));
  auto* look = dynamic_cast<TaskPlayAnim*>(brain->GetTasks().At(1));
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetSlot(), 2);
  EXPECT_EQ(look->GetCount(), 1);
}

}  // namespace
}  // namespace scenario_judges_test
