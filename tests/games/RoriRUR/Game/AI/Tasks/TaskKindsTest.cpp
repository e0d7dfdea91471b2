// The task kinds on a standing townsman's brain: going to a point and its
// time limit, waiting, the three turns, the conditional insertion, and the
// small kinds of the catalogue, each the way a scenario queues them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {

// Turns at 45 degrees a second whatever its motion, so a quarter turn takes 2 s.
class AITestSlowTurner : public NewAI {
 public:
  static CRTTIGameScript<AITestSlowTurner> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  float GetTurnSpeed(const AIMotionState&, bool) const override { return 45.0f; }
};
// The level text in TurnAtObjectTest creates its turner by this name, so the two strings must
// match.
CRTTIGameScript<AITestSlowTurner> AITestSlowTurner::s_RTTI("AITestSlowTurner", 0x2E7A1, &NoRTTIFields, &NewAI::s_RTTI);

namespace {

// Each test gets two bodies on the same spot: the walker, whose brain runs the tasks, and Post,
// which serves as a target once it is moved.
class TaskKindsTest : public AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    ASSERT_TRUE(LoadPeople({"Walker", "Post"}));
    walker = Person("Walker");
    brain = Brain();
    ASSERT_TRUE(walker && brain);
    walker->RequestedMotion().SpeedKind = 4;  // _WALK: 180 degrees a second
  }
  // Runs `task` as the next task, followed by a probe that shows when it ended.
  void Run(Task* task) {
    // A task that ends in its own Perform lets the probe perform before Run returns, which is why
    // many tests check Ended without stepping a frame. The probe never ends by itself and stays
    // the current task.
    brain->AddTask(task);
    brain->AddTask(Probe("Next"));
    brain->PerformNextTask();
  }
  // Wants exactly one entry, so the log must be cleared before another Run; a second
  // "Next.perform" would make this false.
  bool Ended() const { return Count(log, "Next.perform") == 1; }
  // The horizontal direction `degrees` off the walker's forward, to its right.
  vec3 Off(float degrees) const {
    // Rotates the forward vector about the vertical axis. Facing (0,0,1), 90 degrees gives (1,0,0)
    // and -90 gives (-1,0,0); 57.29578 is the number of degrees in a radian.
    const vec3 f = walker->GetForwardVector();
    const float r = degrees / 57.29578f;
    return vec3(f.x * std::cos(r) + f.z * std::sin(r), 0.0f, f.z * std::cos(r) - f.x * std::sin(r));
  }
  NewAI* walker = nullptr;
  AIController* brain = nullptr;
};

// ---- going and waiting ----

TEST(TaskGoToPosLimitTest, TheLimitIsFourTimesTheWalkAndUpToASecondToTurn) {
  struct Case {
    vec3 to;
    float limit;
  };
  const vec3 forward(0.0f, 0.0f, 1.0f);
  // At speed 5, a distance of 10 is a 2 s walk, so 8 s. A target straight behind adds a full
  // second (9), one at the side half a second (8.5). The point straight above has no horizontal
  // distance, so only half a second for turning is left.
  for (const Case& c : {Case{vec3(0, 0, 10), 8.0f}, Case{vec3(0, 0, -10), 9.0f}, Case{vec3(10, 0, 0), 8.5f},
                        Case{vec3(0, 10, 0), 0.5f}}) {
    EXPECT_FLOAT_EQ(TaskGoToPos::ComputeTimeLimit(forward, c.to, 5.0f), c.limit) << c.to.x << "," << c.to.z;
  }
  // The zero speed is raised to 0.1: a distance of 1 then takes 10 s, times four.
  EXPECT_FLOAT_EQ(TaskGoToPos::ComputeTimeLimit(forward, vec3(0, 0, 1), 0.0f), 40.0f) << "speed at least 0.1";
}

TEST_F(TaskKindsTest, AGoToInsideTheRadiusEndsInItsPerformAndAFarOneWalksThereAndEnds) {
  // The target is 30 away, inside the 100 passed as the radius, so there is nothing to walk and no
  // frame is needed.
  Run(new TaskGoToPos(vec3(), vec3(), walker->GetWorldPosition() + vec3(30, 0, 0), 0.0f, 100.0f, false, true, true,
                      true, true));
  EXPECT_TRUE(Ended()) << "already there";
  brain->ClearTasks(0);
  log.clear();
  const vec3 target = walker->GetWorldPosition() + walker->GetForwardVector() * 800.0f;
  auto* go = new TaskGoToPos(vec3(), vec3(), target, 0.0f, 0.0f, false, true, true, true, true);
  Run(go);
  EXPECT_FALSE(Ended());
  // Worked out before any frame runs, while the position, direction and speed are still those the
  // task saw when it was performed.
  const float expected = TaskGoToPos::ComputeTimeLimit(walker->GetForwardVector(), target - walker->GetWorldPosition(),
                                                       walker->GetMotionSpeed(walker->RequestedMotion()));
  EXPECT_FLOAT_EQ(brain->GetTaskTimerDuration(), expected);
  std::string text;
  go->GetDescription(text);
  // Only the start and the tail of the description are compared.
  EXPECT_EQ(text.rfind("GoToPos(", 0), 0u) << text;
  EXPECT_NE(text.find(",0.0,true)"), std::string::npos) << text;
  Seconds(8.0f);
  EXPECT_TRUE(Ended()) << "the walk's arrival ends it";
  EXPECT_LT(vec3::DistanceXZ(walker->GetWorldPosition(), target), 60.0f);
  EXPECT_EQ(walker->GetDestination(), vec3());
}

TEST_F(TaskKindsTest, AWaitEndsAfterItsTimeOrAtTheFirstUpdateItsConditionHolds) {
  Run(new TaskWait(2.0f, 0, 0.2f));
  // 1.9 s and then 0.2 s more put the two checks on either side of the 2 s limit.
  Seconds(1.9f);
  EXPECT_FALSE(Ended());
  EXPECT_EQ(brain->GetTaskUpdatePeriod(), -1.0f) << "no updates without a condition";
  Seconds(0.2f);
  EXPECT_TRUE(Ended());
  brain->ClearTasks(0);
  log.clear();
  // Bit 4: over as soon as the enemy cannot be hit from the gun (there is none).
  Run(new TaskWait(5.0f, TaskWait::kEndWhenEnemyOutOfGun, 0.2f));
  // 0.3 s is far short of the 5 s wait, so only the condition can have ended it.
  Seconds(0.3f);
  EXPECT_TRUE(Ended());
}

// ---- turning ----

TEST_F(TaskKindsTest, TurnsEndOnArrivalAtOnceForNothingToTurnAndNoWaitLeavesTheBodyTurning) {
  Run(new TaskTurnAtPos(vec3()));
  EXPECT_TRUE(Ended()) << "zero position";
  EXPECT_FALSE(walker->IsTurning());
  brain->ClearTasks(0);
  log.clear();
  Run(new TaskTurnAtDir(Off(0.5f)));
  EXPECT_TRUE(Ended()) << "under a degree, in the same frame";
  brain->ClearTasks(0);
  log.clear();
  Run(new TaskTurnAtDir(Off(90.0f), true));
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(walker->IsTurning()) << "noWait: the body turns on";
  Seconds(1.0f);
  brain->ClearTasks(0);
  log.clear();
  // Off reads the forward vector as it is now, so the second stepped above first lets the noWait
  // turn run on.
  const vec3 left = Off(-90.0f);
  // A body that stops to turn stands still, and still bodies do not turn by
  // themselves: the turn gives its own rate.
  Run(new TaskTurnAtPos(walker->GetWorldPosition() + left * 300.0f, 180.0f));
  ASSERT_TRUE(walker->IsTurning());
  // The task lasts exactly the body's turn: never over while it turns.
  int frames = 0;
  // The cap of 240 frames (4 s) stops the loop if the body never finishes. Ended is checked before
  // each step while the body still turns and once more right after the loop, so the task must end
  // in the same frame as the turn.
  for (; frames < 240 && walker->IsTurning(); ++frames) {
    EXPECT_FALSE(Ended()) << "frame " << frames;
    Frames(1);
  }
  EXPECT_GT(frames, 5);
  EXPECT_TRUE(Ended());
  // At 180 degrees a second one frame turns the body 3 degrees, so the tolerance is just over one
  // frame's turn.
  EXPECT_NEAR(walker->AngleTo(left), 0.0f, 3.5f) << "faces the point";
}

TEST_F(TaskKindsTest, AnEarlyFinishEndsAThreeSecondTurnAfterTwoPointFour) {
  // 180 degrees at 60 a second take 3 s, and the early finish cuts the task to 2.4 s, four fifths
  // of that. The checks fall at 2.35 s and 2.45 s.
  Run(new TaskTurnAtDir(Off(180.0f), false, 60.0f, true, 0.0f));
  Seconds(2.35f);
  EXPECT_FALSE(Ended());
  Seconds(0.1f);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(walker->IsTurning()) << "the body itself turns to the end";
}

// Stands on the plain fixture because TaskKindsTest loads its own level in SetUp, and this test
// needs a body of another class.
class TurnAtObjectTest : public AITaskTest {};

TEST_F(TurnAtObjectTest, ASequenceShorterThanTheTurnIsSlowedToItAndEndsTheTask) {
  const std::wstring mesh = L"ai_turner.msh";
  // Post stands 500 along +x while the turner is at the origin facing +z, which makes the quarter
  // turn checked below. LoadPeople cannot write this level, as it gives no class or position.
  std::wstring text =
      L"!object(s, s)\n!bool(s, i)\n!text(s, s)\n!position(v3)\n"
      L"object(\"AITestSlowTurner\", \"Turner\") {\n  text(\"m_sMeshName\", \"ai_turner.msh\")\n"
      L"  bool(\"bDisappearOnStart\", 0)\n}\n"
      L"object(\"NewAI\", \"Post\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n  bool(\"bDisappearOnStart\", 0)\n"
      L"  position([500, 0, 0])\n}\n";
  level = static_cast<rorirur_test::TestLevel*>(
      engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "ai.lvl"));
  ASSERT_NE(level, nullptr);
  Seconds(0.2f);
  NewAI* turner = Person("Turner");
  AIController* brain = Brain("Turner");
  ASSERT_TRUE(turner && brain);
  const vec3 toPost = Person("Post")->GetWorldPosition() - turner->GetWorldPosition();
  ASSERT_NEAR(std::fabs(turner->AngleTo(toPost)), 90.0f, 0.5f);
  brain->AddTask(new TaskTurnAtObject("look_round", Person("Post")));
  brain->AddTask(Probe("Next"));
  brain->PerformNextTask();
  const int clip = turner->GetAnimID("look_round");
  ASSERT_GE(clip, 0);
  // A quarter turn at 45 degrees a second takes 2 s and the sequence 1.5 s, so the clip runs at
  // three quarters of its own rate. The task's timer stays at 1.5 s, between the checks at 1.45 s
  // and 1.55 s.
  EXPECT_NEAR(turner->GetAnimSpeed(), turner->GetAnimFreq(clip) * 1.5f / 2.0f, 1e-3f) << "slowed to the 2 s turn";
  EXPECT_FLOAT_EQ(brain->GetTaskTimerDuration(), 1.5f);
  Seconds(1.45f);
  EXPECT_EQ(Count(log, "Next.perform"), 0);
  Seconds(0.1f);
  EXPECT_EQ(Count(log, "Next.perform"), 1) << "ends with the sequence";
}

// ---- conditional insertion ----

TEST_F(TaskKindsTest, TheConditionPicksTheThenOrElseTasksAndTheyRunBeforeWhatWasQueued) {
  struct Case {
    unsigned mask;
    bool then;
  };
  // Mask 0 always holds; a body that rides nothing fails 0x100; away from
  // its walk's end, 0x200000 fails whatever else is asked.
  walker->GoTo(walker->GetWorldPosition() + walker->GetForwardVector() * 1000.0f, vec3(), vec3(), nullptr, 0.0f,
               false, true, false);
  // The last case asks for two things of which one holds: the body rides nothing, but it is not at
  // its destination. One failing bit is enough to pick the else task.
  for (const Case& c : {Case{0, true}, Case{TaskConditionalAddTask::kRiding, false},
                        Case{TaskConditionalAddTask::kAtDestination, false},
                        Case{TaskConditionalAddTask::kAtDestination | TaskConditionalAddTask::kNotRiding, false}}) {
    log.clear();
    brain->ClearTasks(0);
    // The conditional owns all four probes from here on, both the ones it hands to the brain and
    // the ones it does not pick.
    auto* conditional = new TaskConditionalAddTask({Probe("Then1"), Probe("Then2"), Probe("Then3")},
                                                   {Probe("Else")}, c.mask, false);
    Run(conditional);
    std::vector<std::string> performed;
    for (const std::string& entry : log)
      if (entry.ends_with(".perform")) performed.push_back(entry);
    ASSERT_FALSE(performed.empty()) << c.mask;
    EXPECT_EQ(performed.front(), c.then ? "Then1.perform" : "Else.perform") << c.mask;
    // Probes wait to be finished, so each pass ends the current one and thereby performs the next:
    // Then1, Then2, Then3, then Next for mask 0. The static cast holds because the conditional
    // itself has already ended and only probes are left. The loop stops with Next still current.
    while (brain->GetCurrentTask()) {
      static_cast<ProbeTask*>(brain->GetCurrentTask())->Finish();
      if (Ended()) break;
    }
    performed.clear();
    for (const std::string& entry : log)
      if (entry.ends_with(".perform")) performed.push_back(entry);
    const std::vector<std::string> expected =
        c.then ? std::vector<std::string>{"Then1.perform", "Then2.perform", "Then3.perform", "Next.perform"}
               : std::vector<std::string>{"Else.perform", "Next.perform"};
    EXPECT_EQ(performed, expected) << c.mask;
  }
  // Ended tasks are deleted later than they end, so one frame is stepped before counting. Four
  // cases each made one Then1 and one Else, hence four deletions of each.
  Frames(1);
  EXPECT_EQ(Count(log, "Then1.deleted"), 4) << "every carried task went, taken or not";
  EXPECT_EQ(Count(log, "Else.deleted"), 4);
}

TEST_F(TaskKindsTest, AConditionalTaskNeverPerformedDeletesWhatItCarries) {
  // No brain is involved here: the destructor alone must delete both lists, the then tasks before
  // the else tasks, as the log at the end shows.
  delete new TaskConditionalAddTask({Probe("Then")}, {Probe("Else")}, 0, true);
  auto* single = new TaskConditionalAddTask(Probe("Single"), 0, true);
  std::string text;
  single->GetDescription(text);
  EXPECT_EQ(text, "TaskConditionalAddTask(0)");
  delete single;
  EXPECT_EQ(log, (std::vector<std::string>{"Then.deleted", "Else.deleted", "Single.deleted"}));
}

// ---- the small kinds ----

TEST_F(TaskKindsTest, SmallKindsSetTheirValueOnTheBrainAndEndAtOnce) {
  Run(new TaskSetWantedHorseSpeed(14));
  EXPECT_TRUE(Ended());
  // The setter keeps 14 as it is; only the description calls the value incorrect.
  EXPECT_EQ(brain->GetWantedHorseSpeed(), 14) << "set even out of range";
  std::string text;
  TaskSetWantedHorseSpeed(14).GetDescription(text);
  EXPECT_EQ(text, "TaskSetWantedHorseSpeed(incorrect value: 14)");
  TaskSetWantedHorseSpeed(9).GetDescription(text);
  EXPECT_EQ(text, "TaskSetWantedHorseSpeed(SPEED_HORSE_WALK)");

  struct Case {
    const char* what;
    Task* task;
    // A plain function pointer, so the lambdas below cannot capture anything and get the brain as
    // their argument.
    bool (*holds)(const AIController&);
  };
  // Head tracking is switched on first, so that the task with neither a position nor an object has
  // something to stop.
  brain->HeadTrackPosition(vec3(1, 2, 3));
  // The rows depend on their order: the alarm level must still be 0 for the first two, is raised
  // to 2 by the third, and the fourth shows that a request for 1 leaves it at 2. All tasks are
  // created with the table, and each passes to the brain when its row is run.
  const Case cases[] = {
      {"alarm 0 changes nothing", new TaskSetAlarmLevel(0), [](const AIController& c) { return c.GetAlarmLevel() == 0; }},
      {"loaded -1 changes nothing", new TaskSetAlarmLevel(), [](const AIController& c) { return c.GetAlarmLevel() == 0; }},
      {"alarm 2 raises", new TaskSetAlarmLevel(2), [](const AIController& c) { return c.GetAlarmLevel() == 2; }},
      {"alarm 1 never lowers", new TaskSetAlarmLevel(1), [](const AIController& c) { return c.GetAlarmLevel() == 2; }},
      {"head track neither stops", new TaskHeadTrack(), [](const AIController& c) { return !c.IsHeadTracking(); }},
      {"confusion", new TaskSetConfusionState(2), [](const AIController& c) { return c.GetConfusionState() == 2; }},
      {"can fire", new TaskSetCanFire(true), [](const AIController& c) { return c.GetCanFireFlag(); }},
      {"team message 3 plays nothing", new TaskTeamMsg(3), [](const AIController&) { return true; }},
  };
  for (const Case& c : cases) {
    log.clear();
    Run(c.task);
    EXPECT_TRUE(Ended()) << c.what;
    EXPECT_TRUE(c.holds(*brain)) << c.what;
    brain->ClearTasks(0);
  }
  // Has to be checked before the shouts below, which set LastScream.
  EXPECT_EQ(walker->GetAIData()->LastScream, -1) << "message 3 shouted nothing";
  struct Shout {
    int message;
    int scream;
  };
  // The message number is not the scream number: message 8 gives scream 19 and message 6 gives 21.
  for (const Shout& shout : {Shout{8, 19}, Shout{6, 21}}) {
    log.clear();
    Run(new TaskTeamMsg(shout.message));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(walker->GetAIData()->LastScream, shout.scream) << shout.message;
    brain->ClearTasks(0);
  }
}

TEST_F(TaskKindsTest, AMotionKindTheBodyHasEndsAtOnceAndANewOneChangesIt) {
  walker->RequestedMotion().SpeedKind = 4;
  // Carries the request over to the target motion, so the first task asks for the kind the body
  // already has and ends inside Run.
  walker->UpdateMotion();
  ASSERT_EQ(walker->GetTargetMotion().SpeedKind, 4);
  Run(new TaskMotionStateChange(4, true, false, 2.0f, false));
  EXPECT_TRUE(Ended());
  brain->ClearTasks(0);
  log.clear();
  Run(new TaskMotionStateChange(5, true, false, -1.0f, false));
  // A new kind is not checked straight after Run as the known one was: a frame is stepped first.
  Frames(1);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(walker->GetTargetMotion().SpeedKind, 5);
  std::string text;
  TaskMotionStateChange(3, false, false, 1.0f, false).GetDescription(text);
  EXPECT_EQ(text, "TaskMotionStateChange(SPEED_DUCK, NoUpdateMotion, time mul=1.00)");
}

TEST_F(TaskKindsTest, AWaitForFireEndsAtTheFirstUpdateAfterAShot) {
  Run(new TaskWaitFire(0.0f));
  // The noted time lies 10 s ahead, so the updates in the next half second must not take it for a
  // shot already fired. Noting the present time instead ends the wait.
  brain->NoteShot(Task::LevelTimeOf(*brain) + 10.0f);
  Seconds(0.5f);
  EXPECT_FALSE(Ended()) << "the shot is still to come";
  brain->NoteShot(Task::LevelTimeOf(*brain));
  Seconds(0.25f);
  EXPECT_TRUE(Ended());
}

TEST_F(TaskKindsTest, ARefusedScreamEndsAfterAZeroTimerWithoutASound) {
  auto* screams = dynamic_cast<TeamScreamManager*>(level->CreateObject(&TeamScreamManager::s_RTTI, true, "Screams"));
  ASSERT_NE(screams, nullptr);
  // Marks scream 3 as shouted just now, so the manager refuses it to the task that follows.
  screams->SetScreamTime(3, Task::LevelTimeOf(*brain));
  auto* scream = new TaskScream(3, true);
  Run(scream);
  // Even a zero timer is not served inside Perform, so the next task comes one frame later.
  EXPECT_FALSE(Ended()) << "ends through the timer";
  EXPECT_FALSE(scream->m_Played);
  Frames(1);
  EXPECT_TRUE(Ended());
  brain->ClearTasks(0);
  log.clear();
  // Lets the team's clock for scream 3 run out, so the same scream is allowed this time.
  Seconds(3.1f);
  auto* allowed = new TaskScream(3, false);
  Run(allowed);
  EXPECT_TRUE(allowed->m_Played);
  EXPECT_FALSE(screams->CanScream(3, Task::LevelTimeOf(*brain))) << "the team's clock started";
}

TEST_F(TaskKindsTest, AMoveEndCountsTheTargetReachedWhateverItsHeight) {
  NewAI* post = Person("Post");
  // Post is put exactly above the walker. The distance passed is 0, so the target counts as
  // reached only if the height difference of 1 is ignored.
  post->SetWorldPosition(walker->GetWorldPosition() + vec3(0.0f, 1.0f, 0.0f));
  auto* end = new TaskMTMoveEnd(post, 0.0f);
  Run(end);
  EXPECT_TRUE(end->m_Reached);
  Frames(1);
  EXPECT_TRUE(Ended());
}

}  // namespace
}  // namespace ai_task_test
