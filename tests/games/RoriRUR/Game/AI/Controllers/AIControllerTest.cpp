// The brain an AI body makes for itself: its name, the queue run one task
// at a time with the re-entry guard, the notices, kept tasks through a
// clear, the finished set, freezing and death, and the scenario choice.
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

// Fixture for the brain of the body called Walker. The brain pointer is borrowed, not owned, so a
// test that has the brain deleted must set it to null and not use it again.
class AIControllerTest : public AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    ASSERT_TRUE(LoadPeople({"Walker", ""}));
    brain = Brain();
    ASSERT_NE(brain, nullptr);
  }
  // Reads the queue front to back. The cast is unchecked, so call this only while every queued
  // task is a ProbeTask; a TaskTerminator or TaskOrderEnd in the queue would be read as the wrong
  // type.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < brain->GetTasks().Size(); ++i)
      names.push_back(static_cast<ProbeTask*>(brain->GetTasks().At(i))->m_Name);
    return names;
  }
  AIController* brain = nullptr;
};

TEST_F(AIControllerTest, EveryBodyGetsABrainNamedAfterItAndAnUnnamedBodyGivesThePrefixAlone) {
  EXPECT_STREQ(brain->GetName(), "Controller_of_Walker");
  EXPECT_EQ(brain->GetPawn(), Person("Walker"));
  AIController* unnamed = Brain("");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->GetName(), "Controller_of_");
  std::string line;
  brain->DescribeState(line);
  // The whole line is compared, so a change of wording, order or spacing in DescribeState fails
  // here, even if the state itself is right.
  EXPECT_EQ(line, "alarm calm scenario NONE! task none queue 0 activity none enemy none enemies 0 friends 0 waypoint none avoidance 0");
}

TEST_F(AIControllerTest, AnAwakeBrainKeepsTheAlarmLevelAndASleepingOneTakesAScriptsLevelWhenItWakes) {
  NewAI* walker = Person("Walker");
  brain->SetAlarmLevel(1);
  EXPECT_EQ(walker->GetAlarmLevel(), 1) << "the body shows its brain's level";
  // The body must be asleep before the pending level is given. The two then disagree on purpose,
  // body 2 and brain 1, until Activate hands the 2 over.
  walker->Deactivate();
  walker->SetPendingAlarmLevel(2);
  EXPECT_EQ(walker->GetAlarmLevel(), 2) << "kept by the body while the brain sleeps";
  EXPECT_EQ(brain->GetAlarmLevel(), 1);
  walker->Activate();
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << "its first order when it wakes";
  EXPECT_EQ(walker->GetAlarmLevel(), 2);
}

// The queue operations, each on [A, B] with X inserted.
TEST_F(AIControllerTest, TheQueueOperationsPutTasksWhereTheyBelong) {
  // The operations are plain function pointers, so the lambdas can capture nothing and get the
  // brain and the tasks as arguments.
  struct Case {
    const char* what;
    void (*apply)(AIController&, Task* a, Task* x, Task* stranger);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"add", [](AIController& c, Task*, Task* x, Task*) { c.AddTask(x); }, {"A", "B", "X"}},
      {"after A", [](AIController& c, Task* a, Task* x, Task*) { c.InsertTaskAfter(x, a); }, {"A", "X", "B"}},
      {"after a stranger appends",
       [](AIController& c, Task*, Task* x, Task* s) { c.InsertTaskAfter(x, s); }, {"A", "B", "X"}},
      {"range after a stranger prepends",
       [](AIController& c, Task*, Task* x, Task* s) { c.InsertTasksAfter(s, {x}); }, {"X", "A", "B"}},
      {"at 1", [](AIController& c, Task*, Task* x, Task*) { c.InsertTaskAt(x, 1); }, {"A", "X", "B"}},
      {"replace A", [](AIController& c, Task* a, Task* x, Task*) { c.ReplaceTask(a, x); }, {"X", "B"}},
  };
  for (const Case& c : cases) {
    // Nothing queued here is a kept task, so this clear leaves each case an empty queue to build A
    // and B on.
    brain->ClearTasks(0);
    Task* a = Probe("A");
    brain->AddTask(a);
    brain->AddTask(Probe("B"));
    // A task that is never in the queue, for the cases whose anchor cannot be found. It lives on
    // the stack, so it may only be passed as the anchor and never be queued.
    ProbeTask stranger("S", nullptr);
    Task* x = Probe("X");
    // The log runs on through all the cases, so only the change within this case says whether its
    // A was deleted.
    const int deletedBefore = Count(log, "A.deleted");
    c.apply(*brain, a, x, &stranger);
    EXPECT_EQ(Names(), c.expected) << c.what;
    if (std::string(c.what) == "add") {
      EXPECT_EQ(x->GetOwner(), Person("Walker"));
    }
    // A range insert leaves the owner unset, unlike AddTask, which makes the body the owner. A
    // caller of InsertTasksAfter cannot count on GetOwner.
    if (std::string(c.what) == "range after a stranger prepends") {
      EXPECT_EQ(x->GetOwner(), nullptr) << "owners not set";
    }
    // True for the replace case alone; in the other five A is still queued. The replaced task has
    // to outlive the call and goes in the frame run below.
    if (brain->GetTasks().IndexOf(a) < 0) {
      EXPECT_EQ(Count(log, "A.deleted"), deletedBefore) << "replaced, not yet deleted";
    }
    Frames(1);
  }
  // Six cases give six deletions: the first five A's go through the clear that opens the next
  // case, the last through its replacement. The replace case must therefore stay last, or the
  // final A would still be queued and the count would be five.
  EXPECT_EQ(Count(log, "A.deleted"), static_cast<int>(std::size(cases))) << "every replaced or cleared A went";
}

TEST_F(AIControllerTest, ATaskEndingInItsOwnPerformNeverNestsTheNextPerform) {
  brain->AddTask(Probe("A", ProbeEnd::InPerform));
  brain->AddTask(Probe("B", ProbeEnd::RequestNextInPerform));
  brain->AddTask(Probe("C"));
  EXPECT_TRUE(brain->PerformNextTask());
  // A ends inside its Perform and B asks for the next inside its own: each
  // switch waits until the running Perform has returned.
  const std::vector<std::string> expected = {"A.perform", "A.performed", "A.stop",     "B.perform",
                                             "B.performed", "B.stop",    "C.perform", "C.performed"};
  // The order of the whole log is the proof. A nested switch would put B.perform between A.perform
  // and A.performed.
  EXPECT_EQ(log, expected);
  EXPECT_EQ(static_cast<ProbeTask*>(brain->GetCurrentTask())->m_Name, "C");
  EXPECT_EQ(Count(log, "A.deleted"), 0) << "finished tasks wait for the frame's end";
  Frames(1);
  EXPECT_EQ(Count(log, "A.deleted"), 1);
  EXPECT_EQ(Count(log, "B.deleted"), 1);
  // The finished set is shared by all brains, so zero means that no brain has a finished task left
  // waiting.
  EXPECT_EQ(AIController::FinishedTaskCount(), 0u);
}

TEST_F(AIControllerTest, TwoRequestsInOneUpdateSwitchOnceAndNoticesReachTheRunningTask) {
  auto* a = Probe("A");
  a->SetFollowUp(0.1f);
  brain->AddTask(a);
  brain->AddTask(Probe("B"));
  brain->AddTask(Probe("C"));
  brain->PerformNextTask();
  Seconds(0.25f);
  ASSERT_GE(Count(log, "A.update"), 1) << "updates come every 0.1 s";
  // Two requests from inside one update: one switch, after the update.
  struct Doubler : ProbeTask {
    using ProbeTask::ProbeTask;
    void Update() override {
      GetController()->PerformNextTask();
      GetController()->PerformNextTask();
    }
  };
  // Takes away A, B and C, so that D is the first task to run and E and F are the only ones behind
  // it.
  brain->ClearTasks(0);
  auto* doubler = new Doubler("D", &log);
  doubler->SetFollowUp(0.1f);
  brain->AddTask(doubler);
  brain->AddTask(Probe("E"));
  brain->AddTask(Probe("F"));
  brain->PerformNextTask();
  // Long enough for one update of D at 0.1 s but not for a second at 0.2 s. If its two requests
  // counted separately, E would be passed over at once and F would have started too.
  Seconds(0.15f);
  EXPECT_EQ(Count(log, "E.perform"), 1);
  EXPECT_EQ(Count(log, "F.perform"), 0);
  brain->OnNotice(AIController::kNoticeAnimEnd);
  // The probe logs a notice by its number, so this also holds kNoticeAnimEnd to 101.
  EXPECT_EQ(Count(log, "E.notice101"), 1);
}

TEST_F(AIControllerTest, AClearKeepsKeptTasksOfALivingBodyAndDropsThemAllWhenItIsDead) {
  brain->AddKeptTask(Probe("T1"));
  brain->AddTask(Probe("T2"));
  brain->AddKeptTask(Probe("T3"));
  brain->ClearTasks(0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"T1", "T3"}));
  // T2 never ran, so it is told of a discard; a cancel is for the task that is running.
  EXPECT_EQ(Count(log, "T2.discard"), 1);
  // The running task goes with a cancel unless it is kept.
  brain->AddTask(Probe("T4"));
  // The queue is now T1, T3, T4, so the kept T1 becomes the running task and the next clear has a
  // kept task to spare.
  brain->PerformNextTask();
  ASSERT_EQ(static_cast<ProbeTask*>(brain->GetCurrentTask())->m_Name, "T1");
  brain->ClearTasks(0);
  EXPECT_NE(brain->GetCurrentTask(), nullptr) << "a kept current task keeps running";
  EXPECT_EQ(Count(log, "T1.cancel"), 0);

  Person("Walker")->TakeDamageToKill();
  ASSERT_TRUE(Person("Walker")->IsDead());
  EXPECT_TRUE(brain->IsDead()) << "the body's death reaches its brain";
  // The same call that spared T1 and T3 a moment ago now empties the queue; the only difference is
  // that the brain is dead.
  brain->ClearTasks(0);
  EXPECT_EQ(brain->GetTasks().Size(), 0);
  Frames(1);
  EXPECT_EQ(Count(log, "T3.deleted"), 1);
}

TEST_F(AIControllerTest, ATaskGivenTwiceToTheFinishedSetIsDeletedOnce) {
  Task* task = Probe("Twice");
  // The task was never queued: handing it over is enough for the set to delete it. The second call
  // must find it already there, or the frame's end would delete it twice.
  brain->AddFinishedTask(task);
  brain->AddFinishedTask(task);
  EXPECT_EQ(AIController::FinishedTaskCount(), 1u);
  Frames(1);
  EXPECT_EQ(Count(log, "Twice.deleted"), 1);
}

TEST_F(AIControllerTest, TheEndOfATaskThatMayNotChainWaitsForTheNextFrame) {
  brain->AddTask(new TaskTerminator());
  brain->AddTask(Probe("After"));
  brain->PerformNextTask();
  EXPECT_EQ(Count(log, "After.perform"), 0) << "not in the same call";
  Frames(1);
  EXPECT_EQ(Count(log, "After.perform"), 1);
}

TEST_F(AIControllerTest, FreezingTwiceThenOnceUnfreezesAndHoldsTheTaskTimer) {
  auto* waiting = Probe("Waiting");
  brain->AddTask(waiting);
  brain->PerformNextTask();
  brain->SetTaskTimer(1.0f);
  brain->Freeze();
  // Freezing is a flag and not a count, so the single Unfreeze below is enough to undo both calls.
  brain->Freeze();
  Seconds(2.0f);
  EXPECT_EQ(Count(log, "Waiting.notice105"), 0) << "a frozen brain's timers stand";
  brain->Unfreeze();
  EXPECT_FALSE(brain->IsFrozen());
  // The full second is still to run after the thaw. At 0.9 s nothing may have come, and at 1.1 s
  // the notice must have come, once.
  Seconds(0.9f);
  EXPECT_EQ(Count(log, "Waiting.notice105"), 0);
  Seconds(0.2f);
  EXPECT_EQ(Count(log, "Waiting.notice105"), 1) << "the second left when frozen comes after the thaw";
}

TEST_F(AIControllerTest, DeathWhileFrozenCancelsTheTimersKeepsTheFlagAndIgnoresEvents) {
  auto* waiting = Probe("Waiting");
  brain->AddTask(waiting);
  brain->PerformNextTask();
  brain->SetTaskTimer(0.5f);
  brain->Freeze();
  brain->SetDead();
  EXPECT_TRUE(brain->IsFrozen());
  EXPECT_TRUE(brain->IsDead());
  // Thawed first, so that the silence of the next second cannot be put down to the freeze. That
  // second is twice the 0.5 s the timer was set for.
  brain->Unfreeze();
  Seconds(1.0f);
  EXPECT_EQ(Count(log, "Waiting.notice105"), 0) << "cancelled by the death";
  brain->ClearDead();
  EXPECT_FALSE(brain->IsDead());
}

// ---- the scenario choice ----

class ScriptedScenario : public IAIScenario {
 public:
  ScriptedScenario(int index, float priority, float weight, const char* name)
      : m_Index(index), m_Priority(priority), m_Weight(weight), m_Name(name) {}
  float GetPriority() const override { return m_Priority; }
  float GetWeight() const override { return m_Weight; }
  bool HandlesEvent(AIController*, int) override { return false; }
  void Initialize() override {}
  // Each start leaves a mark in the count and one task in the queue. The task has to be a
  // ProbeTask because the tests read names by an unchecked cast, and with a null log it adds
  // nothing to the fixture's log.
  void Start(AIController* controller) override {
    ++starts;
    controller->AddTask(new ProbeTask(m_Name, nullptr));
  }
  int GetScenarioIndex() const override { return m_Index; }
  const char* GetShortName() const override { return m_Name; }
  const char* GetScenarioClassName() const override { return m_ClassName; }
  int m_Index;
  float m_Priority;
  float m_Weight;
  const char* m_Name;
  const char* m_ClassName = "ScriptedScenario";
  int starts = 0;
};

class ScenarioChoiceTest : public AIControllerTest {
 protected:
  // The scenario list belongs to the class and not to one brain, and it points at locals of the
  // test body. It is dropped after every test so that the next one does not meet scenarios that
  // are gone.
  void TearDown() override {
    AIController::DeleteScenarios();
    AIControllerTest::TearDown();
  }
  // Each number is a scenario's index, which in these tests is also its place in the installed
  // list.
  static ScenarioMask Mask(std::initializer_list<int> numbers) {
    ScenarioMask mask;
    for (int n : numbers) mask.Set(n);
    return mask;
  }
};

TEST_F(ScenarioChoiceTest, TheHighestPriorityWinsAndTiesGoByWeight) {
  ScriptedScenario first(0, 5.0f, 1.0f, "First");
  ScriptedScenario second(1, 7.0f, 1.0f, "Second");
  ScriptedScenario third(2, 7.0f, 3.0f, "Third");
  ScriptedScenario later(3, 9.0f, 1.0f, "Later");
  AIController::InstallScenariosForTest({&first, &second, &third, &later});
  int wins[3] = {};
  // A fixed seed makes the 400 draws the same on every run, so the share checked below cannot fail
  // by chance.
  RandomSetSeed(7);
  for (int draw = 1; draw <= 400; ++draw) {
    const int chosen = brain->ChooseScenario(Mask({0, 1, 2}));
    // Stops the test before the count is touched if the choice is -1, which would index outside
    // the array.
    ASSERT_GE(chosen, 1) << "the lower priority never wins";
    ++wins[chosen];
  }
  EXPECT_EQ(wins[0], 0);
  // Second and Third tie at priority 7 with weights 1 and 3, so Third should win 3 / (1 + 3) =
  // 0.75 of the draws. The tolerance of 0.06 lets it win from 276 to 324 of the 400.
  EXPECT_NEAR(wins[2] / 400.0, 0.75, 0.06) << "three in four";
  EXPECT_EQ(brain->ChooseScenario(Mask({0, 1, 2, 3})), 3) << "a higher priority later in the mask takes all";
  EXPECT_EQ(brain->ChooseScenario(ScenarioMask()), -1);
  // The count is one past the last valid index, so both ends of the range are checked to give
  // null.
  EXPECT_EQ(brain->GetScenario(AIController::GetScenarioCount()), nullptr);
  EXPECT_EQ(brain->GetScenario(-1), nullptr);
}

TEST_F(ScenarioChoiceTest, TheSameScenarioKeepsTheQueueExceptForPainEndsCriticalHitsOrForce) {
  ScriptedScenario only(0, 1.0f, 1.0f, "Only");
  AIController::InstallScenariosForTest({&only});
  brain->RequestEvent(AIController::kEventStart, false);
  ASSERT_EQ(only.starts, 1);
  ASSERT_EQ(brain->GetCurrScenarioIndex(), 0);
  struct Case {
    int event;
    bool force;
    bool restarts;
  };
  // Event 25 stands first and last, so force is all that differs between those rows: no restart
  // without it, one with it. Events 6, 8 and 29 restart the running scenario unforced.
  for (const Case& c : {Case{25, false, false}, Case{6, false, true}, Case{8, false, true}, Case{29, false, true},
                        Case{25, true, true}}) {
    // A marker for the queue: it is still there if the scenario was left running and gone if the
    // restart cleared the queue.
    brain->AddTask(Probe("Queued"));
    const int before = only.starts;
    brain->RequestEvent(c.event, c.force);
    EXPECT_EQ(only.starts - before, c.restarts ? 1 : 0) << c.event;
    const std::vector<std::string> names = [&] {
      std::vector<std::string> out;
      for (int i = 0; i < brain->GetTasks().Size(); ++i)
        out.push_back(static_cast<ProbeTask*>(brain->GetTasks().At(i))->m_Name);
      return out;
    }();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Queued"), c.restarts ? 0 : 1) << c.event;
    // Also needed after the last row, whose restart leaves the scenario's own task queued; the
    // check for an empty queue below would fail on it.
    brain->ClearTasks(0);
  }
  brain->Freeze();
  brain->RequestEvent(AIController::kEventPain, true);
  EXPECT_EQ(brain->GetTasks().Size(), 0) << "a frozen brain ignores events";
  brain->Unfreeze();
}

TEST_F(ScenarioChoiceTest, NothingAllowedOrNoWeightStartsTheWaitForTheEnemyOnceAScenarioRan) {
  ScriptedScenario weightless(0, 3.0f, 0.0f, "Weightless");
  ScriptedScenario wait(1, 0.0f, 0.0f, "Wait");
  ScriptedScenario busy(2, 1.0f, 1.0f, "Busy");
  wait.m_ClassName = "WaitForEnemyAction";
  AIController::InstallScenariosForTest({&weightless, &wait, &busy});
  // A generator that allows what the test says.
  struct Allowed : IScenarioGenerator {
    // Recalculating changes nothing here, so the mask the test assigns is still the one in force
    // when the brain chooses.
    void Reset() override {}
    void Recalc() override {}
    const ScenarioMask& GetMask() const override { return mask; }
    const char* GetGeneratorName() const override { return "Allowed"; }
    ScenarioMask mask;
  };
  auto* allowed = new Allowed();
  // Weightless has the higher priority, 3 against 0, but no weight, so the draw gives nothing
  // although two scenarios are allowed.
  allowed->mask.Set(0);
  allowed->mask.Set(1);
  brain->AddGenerator(allowed);
  brain->AddTask(Probe("Given"));
  brain->RequestEvent(AIController::kEventStart, false);
  EXPECT_EQ(brain->GetCurrScenarioIndex(), -1) << "nothing chosen, nothing running: what it was given goes on";
  EXPECT_EQ(brain->GetTasks().Size(), 1);
  // Makes Busy the running scenario. The mask of 0 and 1 set after it is the same as the first
  // one, yet it now ends in the wait, because a scenario has run.
  allowed->mask = Mask({2});
  brain->RequestEvent(AIController::kEventStart, false);
  ASSERT_EQ(busy.starts, 1);
  allowed->mask = Mask({0, 1});
  brain->RequestEvent(AIController::kEventScenarioEnd, false);
  EXPECT_EQ(brain->GetCurrScenarioIndex(), 1) << "all-zero weights choose nothing";
  EXPECT_EQ(wait.starts, 1);
  EXPECT_EQ(weightless.starts, 0);
  // Allowing nothing: the same.
  allowed->mask = Mask({2});
  // Back to Busy, so that the wait is not already the current scenario when it has to start a
  // second time.
  brain->RequestEvent(AIController::kEventStart, false);
  allowed->mask = ScenarioMask();
  // With weights above zero, only the empty mask can explain that nothing is chosen. Weightless
  // now leads in both priority and weight and still must not start, so the fallback is no ordinary
  // draw.
  wait.m_Weight = 1.0f;
  weightless.m_Weight = 5.0f;
  brain->RequestEvent(AIController::kEventPain, false);
  EXPECT_EQ(wait.starts, 2);
  EXPECT_EQ(weightless.starts, 0);
}

// An order that counts its deletions: the brain's queue owns what it holds.
class CountedOrder : public odr_Wait {
 public:
  explicit CountedOrder(int* deletions = nullptr) : m_Deletions(deletions) {}
  // The counter is written when the order is deleted, so it must outlive the order. Without a
  // counter the deletion goes uncounted.
  ~CountedOrder() override {
    if (m_Deletions) ++*m_Deletions;
  }
  int* m_Deletions;
};

TEST_F(ScenarioChoiceTest, TheFirstOrderAndEveryDroppedOneMakeTheBrainChooseAgain) {
  ScriptedScenario only(0, 1.0f, 1.0f, "Only");
  AIController::InstallScenariosForTest({&only});
  brain->RequestEvent(AIController::kEventStart, false);
  ASSERT_EQ(only.starts, 1);
  int deletions = 0;
  auto* first = new CountedOrder(&deletions);
  auto* second = new CountedOrder(&deletions);
  brain->AddOrder(nullptr);
  EXPECT_EQ(brain->GetOrderCount(), 0);
  EXPECT_EQ(only.starts, 1) << "no order, no event";
  brain->AddOrder(first);
  EXPECT_EQ(only.starts, 2) << "the first order is a forced change of plan, even to the same scenario";
  brain->AddOrder(second);
  EXPECT_EQ(only.starts, 2) << "an order behind another waits its turn without an event";
  EXPECT_EQ(brain->GetCurrentOrder(), first);
  // Any value but -1 would do; it lets the check after the pop show that the timer was reset.
  brain->SetOrderTimer(4.0f);
  EXPECT_TRUE(brain->PopOrder());
  // The first order is gone from here on, so its pointer must not be used again.
  EXPECT_EQ(deletions, 1) << "an order leaving the head is deleted";
  EXPECT_EQ(only.starts, 2) << "popping asks for nothing";
  EXPECT_EQ(brain->GetCurrentOrder(), second);
  EXPECT_FLOAT_EQ(brain->GetOrderTimer(), -1.0f) << "the next order has not started";
  EXPECT_TRUE(brain->DropOrder());
  EXPECT_EQ(only.starts, 3) << "dropping asks for a new plan";
  EXPECT_EQ(brain->GetCurrentOrder(), nullptr);
  EXPECT_FALSE(brain->PopOrder()) << "nothing left to pop";
  EXPECT_FALSE(brain->DropOrder());
  // The starts add up as one for the start event, one for the first order, one for the drop and
  // one for this empty drop. The false returned tells only that no order was held, not that
  // nothing happened.
  EXPECT_EQ(only.starts, 4) << "dropping with nothing held still asks";
  EXPECT_EQ(deletions, 2);
}

TEST_F(AIControllerTest, AnOrdersClosingTaskPopsItAndTheBrainDeletesTheOrdersItStillHolds) {
  int deletions = 0;
  brain->AddOrder(new CountedOrder(&deletions));
  brain->AddOrder(new CountedOrder(&deletions));
  // Set so that the closing task's reset to -1 can be seen.
  brain->SetOrderTimer(1.0f);
  brain->AddTask(new TaskOrderEnd());
  brain->AddTask(Probe("After"));
  brain->PerformNextTask();
  Frames(2);
  EXPECT_EQ(brain->GetOrderCount(), 1) << "the closing task took the current order off";
  EXPECT_FLOAT_EQ(brain->GetOrderTimer(), -1.0f);
  EXPECT_EQ(deletions, 1) << "the finished order went with it";
  std::string description;
  TaskOrderEnd().GetDescription(description);
  EXPECT_EQ(description, "TaskOrderEnd");
  brain->SetScriptFlag(false);
  EXPECT_FALSE(brain->GetScriptFlag());
  brain->DeleteThis();
  // The pointer is cleared at once, as the brain is not to be used after DeleteThis. The frames
  // that follow let the deletion happen while the counter it writes to is still in scope.
  brain = nullptr;
  Frames(2);
  EXPECT_EQ(deletions, 2) << "the order still queued goes with its brain";
}

}  // namespace
}  // namespace ai_task_test
