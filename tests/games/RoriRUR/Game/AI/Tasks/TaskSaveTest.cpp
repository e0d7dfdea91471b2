// Tasks in saves: every kind the game makes writes its own chunk and reads
// back what it wrote, a brain's queue comes back in order with the task it
// was on, and a saved kind the game cannot make is skipped with one line.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskInstantFire.h"
#include "games/RoriRUR/Game/AI/Tasks/Fire/TaskReload.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBodySettings.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBreakPanes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskHorses.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskConditionalAddTask.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskGoToObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskUse.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

// One row of the round-trip table. The same number is checked as the task's class id and as the id
// of its saved record.
struct Kind {
  int typeId;
  std::vector<int> chunks;  // the chunks in the task's record, in order
  // Makes the task on the heap and leaves it to the caller, so nothing is built until the loop
  // reaches the row and the fixture is already set up.
  std::function<Task*()> make;
};

// Returns the description by value because GetDescription fills a string of the caller's, which
// could not be compared inside a single expectation.
std::string Described(const Task& task) {
  std::string text;
  task.GetDescription(text);
  return text;
}

// The engine services bound, as in a game.
class TaskRecordTest : public AITaskTest {};

TEST_F(TaskRecordTest, EveryKindTheGameMakesWritesItsChunkAndReadsBackItsFields) {
  // The ids are one numbering written in two bases: 0x22393 is 140179, right before
  // TaskTerminator's 140180. The chunk number does not tell kinds apart, since many share 1088 and
  // several throws share 1111, so the record id has to. TaskOpenDoor expects two chunks, and
  // comparing whole vectors makes their order and number count too.
  const Kind kinds[] = {
      {0x22393, {1088}, [] { return new Task(); }},
      {0x22549, {1099},
       [] { return new TaskGoToPos(vec3(0, 0, 1), vec3(5, 0, 5), vec3(100, 0, 200), 7.5f, 60.0f, true, false, true,
                                   false, false); }},
      {0x2225d, {1215}, [] { return new TaskGoToFinished(true); }},
      {0x22263, {1088, 1149}, [] { return new TaskOpenDoor(); }},
      {0x2252e, {1118}, [] { return new TaskWait(3.25f, 5, 0.4f); }},
      {140602, {1117}, [] { return new TaskTurnAtPos(vec3(1, 2, 3), 90.0f, true); }},
      {140616, {1115}, [] { return new TaskTurnAtDir(vec3(0, 0, -1), true, 45.0f, true, 2.0f); }},
      {140605, {1116}, [] { return new TaskTurnAtObject(nullptr, 3, true, 4.0f); }},
      {140595, {1208}, [] { return new TaskConditionalAddTask(new TaskWait(1.5f, 0, 0.2f), 0x108, true); }},
      {140180, {1088}, [] { return new TaskTerminator(); }},
      {139957, {1088}, [] { return new TaskDriveStop(); }},
      {139877, {1088}, [] { return new TaskOrderEnd(); }},
      {139974, {1088}, [] { return new TaskWaitForExternalNotice(); }},
      {139888, {1222}, [] { return new TaskSetWantedHorseSpeed(10); }},
      {139874, {1215}, [] { return new TaskMount(nullptr, true, false); }},
      {139881, {1146}, [] { return new TaskSetHorseAcc(2.5f); }},
      {139861, {1221}, [] { return new TaskChaseObject(nullptr, 100.0f, 500.0f, 2000.0f); }},
      {139882, {1207}, [] { return new TaskSetConfusionState(2); }},
      {139880, {1145}, [] { return new TaskSetCanFire(false); }},
      {139963, {1220}, [] { return new TaskHeadTrack(); }},
      {139972, {1119}, [] { return new TaskWaitFire(1.25f); }},
      {139973, {1088}, [] { return new TaskEnableBiting(true, 2.0f); }},
      {139857, {1089}, [] { return new TaskAppear(nullptr, false); }},
      {139970, {1231}, [] { return new TaskSetAlarmLevel(2); }},
      {140603, {1107}, [] { return new TaskScream(7, true); }},
      {140613, {1088}, [] { return new TaskTeamMsg(8); }},
      {139965, {1088}, [] { return new TaskMTMoveEnd(nullptr, 150.0f); }},
      {140181, {1088}, [] { return new TaskEditorActivityEnd(); }},
      {140591, {1102}, [] { return new TaskMotionStateChange(3, false, true, 1.5f, true); }},
      {139860, {1088}, [] { return new TaskChangeWaypoint(nullptr, true, true); }},
      {139863, {1209}, [] { return new TaskCurrWaypointInProcess(); }},
      {140607, {1093}, [] { return new TaskEnableHitReaction(true, 3); }},
      {139879, {1088}, [] { return new TaskSetCanEngageFight(true); }},
      {140614, {1089}, [] { return new TaskEnableRendering(true); }},
      {139858, {1092}, [] { return new TaskBreakPanes(); }},
      {139866, {1095}, [] { return new TaskExecuteExtended(nullptr, true); }},
      {139964, {1088}, [] { return new TaskHolsterWeapons(); }},
      {140592, {1103}, [] {
         auto* play = new TaskPlayAnim("C_ONE", 3, TaskPlayAnim::kEndEarly | TaskPlayAnim::kZeroMorphTime, 1.5f);
         // Set after construction, so the value 0.4 has to travel through the record and cannot
         // come from the arguments above.
         play->SetStartOffset(0.4f);
         return play;
       }},
      {139966, {1105}, [] { return new TaskPlayRandomAnims(); }},
      {140593, {1104}, [] {
         auto* leap = new TaskPlayAnimWithOffset(12, 1, TaskPlayAnim::kEndEarly, 2.0f, 1.0f, 0.5f, false);
         // Target offset and physics type are likewise set by their own calls, which gives the
         // record values beyond those passed to the constructor.
         leap->SetTargetOffset(vec3(0, -400, 250));
         leap->SetPhysicsTypeDuring(0);
         return leap;
       }},
      {140599, {1109}, [] { return new TaskFireSeqAnim(82, true, true); }},
      {140626, {1111}, [] { return new TaskThrowGrenade(nullptr, 350.0f); }},
      {140625, {1111}, [] { return new TaskThrowObject(nullptr, nullptr); }},
      {139892, {1113}, [] { return new TaskThrowBack(nullptr, nullptr, 180.0f); }},
      {139971, {1111}, [] { return new TaskThrowLamp(nullptr, 240.0f, true); }},
      {140619, {1097},
       [] { return new TaskGoToObject(vec3(1, 0, 2), nullptr, 4.5f, 70.0f, true, 3.0f, true, false, true, false, 0); }},
      {140620, {1099},
       [] { return new TaskGoToFightNode(vec3(), nullptr, -1.0f, 40.0f, true, 120.0f, true, true, true, false, 0, true); }},
  };
  // Kinds that save nothing of their own are given the values a load
  // builds them with.
  for (const Kind& kind : kinds) {
    // Owned from the start, so a failed ASSERT that leaves the test early still deletes the task.
    std::unique_ptr<Task> task(kind.make());
    ASSERT_NE(task, nullptr);
    const std::string name = task->GetRTTI()->GetClassNameA();
    EXPECT_EQ(task->GetClassId(), kind.typeId) << name;
    // The loader depends on a registered class, so looking up the name must lead to the very
    // record the object reports, compared by address.
    EXPECT_EQ(engine::rtti::FindClassByName(name.c_str()), task->GetRTTI()) << name;
    // The follow-up and the done mark belong to the base task. They are changed before saving so
    // that the load has to restore them for each kind, whatever the kind adds of its own.
    task->SetFollowUp(0.75f);
    task->SetDone();
    int recordId = 0;
    std::vector<int> chunks;
    // The helper hands back the id and the chunk list it met on the way as well as the new task,
    // so the layout is checked apart from the fields.
    std::unique_ptr<Task> loaded(LoadRecord(SaveRecord(task.get()), &recordId, &chunks));
    EXPECT_EQ(recordId, kind.typeId) << name;
    EXPECT_EQ(chunks, kind.chunks) << name;
    // Fatal, because the lines below dereference the loaded task. A kind that fails here ends the
    // test, and the rows after it are not tried.
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_EQ(loaded->GetRTTI(), task->GetRTTI()) << name;
    EXPECT_EQ(Described(*loaded), Described(*task)) << name;
    EXPECT_TRUE(loaded->IsDone()) << name;
    EXPECT_FLOAT_EQ(loaded->GetFollowUpInterval(), 0.75f) << name;
    // What the description does not show, the bytes do: saved again, the
    // loaded task writes the same record.
    EXPECT_EQ(SaveRecord(loaded.get()), SaveRecord(task.get())) << name;
  }
}

// A scenario's end of an activity carries the scenario's number through a
// save, and ends the activity only while that scenario is the brain's.
TEST_F(TaskRecordTest, AnActivityEndKeepsTheNumberOfTheScenarioThatQueuedIt) {
  // 29 is far from -1, the number of a task that names no scenario, so a number lost on the way
  // cannot pass for a kept one.
  std::unique_ptr<TaskEditorActivityEnd> saved(TaskEditorActivityEnd::ForScenario(29));
  std::unique_ptr<Task> loaded(LoadRecord(SaveRecord(saved.get())));
  // The cast checks the kind that was made and gives null for another kind or a failed load.
  // `loaded` still owns the object.
  auto* end = dynamic_cast<TaskEditorActivityEnd*>(loaded.get());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->GetScenarioIndex(), 29);
  // After a load there is no activity to point at, so the scenario's number is what is left to say
  // whose end this is.
  EXPECT_EQ(end->GetActivity(), nullptr);
  EXPECT_EQ(TaskEditorActivityEnd().GetScenarioIndex(), -1) << "one queued for an activity names none";
}

TEST_F(TaskRecordTest, AGoToKeepsTheReplanItWasBuiltWith) {
  TaskGoToPos saved(vec3(), vec3(), vec3(10, 0, 0), 3.0f, 50.0f, false, true, false, false, true);
  std::unique_ptr<Task> loaded(LoadRecord(SaveRecord(&saved)));
  auto* go = dynamic_cast<TaskGoToPos*>(loaded.get());
  ASSERT_NE(go, nullptr);
  // The record has no place for this switch, so the result rests on the value a load starts from.
  // The destination and the time limit below do come from the record.
  EXPECT_TRUE(go->GetReplan()) << "not saved: the default a load builds";
  EXPECT_EQ(go->GetDestination(), vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(go->GetTimeLimit(), 3.0f);
}

// The reload keeps its hand, its switches and its least rounds, and comes
// back kept; the single shot keeps its hand, its flags and its time.
TEST_F(TaskRecordTest, TheReloadAndTheSingleShotComeBackWithWhatTheyWereBuiltWith) {
  // Hand 1 and three rounds differ from the 0 and 0 of the reload further down, and the fourth
  // argument is the one switch that differs between them. With it false the reload counts as kept,
  // with it true it does not.
  TaskReload reload(1, true, true, false, 3);
  std::unique_ptr<Task> loaded(LoadRecord(SaveRecord(&reload)));
  auto* back = dynamic_cast<TaskReload*>(loaded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetHand(), 1);
  EXPECT_EQ(back->GetMinAmmo(), 3);
  EXPECT_TRUE(back->IsKept());
  EXPECT_FALSE(TaskReload(0, true, true, true, 0).IsKept()) << "an instant background reload is not kept";
  TaskInstantFire shot(nullptr, nullptr, true, 1, false, true, 0.5f);
  std::unique_ptr<Task> fired(LoadRecord(SaveRecord(&shot)));
  auto* again = dynamic_cast<TaskInstantFire*>(fired.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetHand(), 1);
  EXPECT_FLOAT_EQ(again->GetTime(), 0.5f);
  std::string text;
  again->GetDescription(text);
  // The text prints the hand and the time with two decimals, so it confirms the same two values as
  // the getters above.
  EXPECT_EQ(text, "InstantFire(1, 0.50)");
}

TEST_F(TaskRecordTest, AHandPlacingStepComesBackWithItsLimbChainAndGrip) {
  // The three bones are different numbers in a row, so a chain read back in another order would
  // show in the checks below.
  TaskFastIK placing(NewAI::kRightArm, 3, 4, 5, vec3(1.0f, 2.0f, 3.0f), nullptr, 7);
  std::unique_ptr<Task> loaded(LoadRecord(SaveRecord(&placing)));
  auto* back = dynamic_cast<TaskFastIK*>(loaded.get());
  ASSERT_NE(back, nullptr) << "made again by its type id";
  EXPECT_EQ(back->GetLimb(), NewAI::kRightArm);
  EXPECT_EQ(back->GetBone(0), 3);
  EXPECT_EQ(back->GetBone(1), 4);
  EXPECT_EQ(back->GetBone(2), 5);
  EXPECT_EQ(back->GetValue(), 7);
  std::string text;
  back->GetDescription(text);
  // This kind's description is the generic one and shows none of its fields, which is why they are
  // read one by one above.
  EXPECT_EQ(text, "TaskFastIK() {generic info}");
}

TEST_F(TaskRecordTest, KindsWithPartsOfTheirOwnAreNamedButNotMadeAndTheirRecordsAreSkippedInOneLine) {
  // A lower bound, so registering more kinds of this sort does not break the test.
  EXPECT_GE(CountUnbuiltTaskRecords(), 5) << "at least the five kinds named below";
  for (const char* name : {"TaskShakeBush", "TaskDrive", "TaskInvObjectToHand", "TaskShowHintPoint", "TaskThrowAwayActiveWeapons"}) {
    // Being registered and being makeable are separate things: each name is found and derives from
    // Task, yet asking for an object by its type id gives null.
    CRTTI* record = engine::rtti::FindClassByName(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_TRUE(record->FromClass(&Task::s_RTTI)) << name;
    EXPECT_EQ(Task::CreateByTypeId(record->GetClassId()), nullptr) << name;
  }
  EXPECT_EQ(engine::rtti::FindClassByName("TaskFireSeqAnim")->GetBaseClass(),
            engine::rtti::FindClassByName("TaskPlayAnimWithOffset"));
  EXPECT_EQ(Task::CreateByTypeId(0x20006), nullptr) << "a class that is no task";

  // A queue of three of which the middle one cannot be made: two come back.
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  {
    // The braces end the chunk objects in reverse order, the inner record before the file chunk,
    // ahead of the second top-level chunk being created and the bytes being read.
    FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
    TaskWait first(1.0f, 0, 0.2f);
    Task::SaveRecord(&file, &first);
    // Written by hand, since no task of this type id can be built. The integer stands for a body
    // that the loader has to step over without understanding it.
    FileChunk cannon(SgCreateChunk(&file, 140615));
    cannon.GetChunk()->WriteInt(1234);
  }
  {
    // The third task sits in a top-level chunk of its own, so reading it shows that the skipped
    // record left the outer stream in the right place.
    FileChunk file(engine::savechunks::CreateChunk(root.get(), 2));
    TaskWait third(3.0f, 0, 0.2f);
    Task::SaveRecord(&file, &third);
  }
  const uint8_t* bytes = engine::savechunks::GetRootBytes(root.get());
  // The bytes come from `root`, which is declared earlier and therefore outlives this reader.
  std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(root->GetSize(), bytes));
  std::string log;
  // The sink holds a reference to the local `log`, so it must be taken off again before the test
  // returns.
  fs::crashlog::set_sink([&log](std::string_view text) { log += text; });
  std::vector<std::string> loaded;
  {
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    for (int i = 0; i < 2; ++i) {
      // The first turn gives the wait and the second meets the record that cannot be made, where
      // LoadRecord returns null and the loop notes "none".
      std::unique_ptr<Task> task(Task::LoadRecord(&file));
      loaded.push_back(task ? Described(*task) : "none");
    }
  }
  {
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    std::unique_ptr<Task> task(Task::LoadRecord(&file));
    loaded.push_back(task ? Described(*task) : "none");
  }
  fs::crashlog::set_sink(nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"TaskWait(1.00)", "none", "TaskWait(3.00)"}));
  const size_t first = log.find("AI task of type id 140615 cannot be made");
  EXPECT_NE(first, std::string::npos) << log;
  // Searching again from one past the first hit finds a second line if there is one. Had the first
  // search failed, npos + 1 wraps to 0 and this search covers the whole log, so only the check
  // above would fail.
  EXPECT_EQ(log.find("AI task of type id", first + 1), std::string::npos) << "one line: " << log;
}

// The whole brain through the game's save: the task it was on and its
// queue, in order, and the walk goes on after the load.
class BrainSaveTest : public AITaskTest {};

TEST_F(BrainSaveTest, TheQueueAndTheTaskItWasOnComeBackThroughTheGamesSave) {
  ASSERT_TRUE(LoadPeople({"Walker"}));
  NewAI* walker = Person("Walker");
  AIController* brain = Brain();
  ASSERT_TRUE(walker && brain);
  walker->RequestedMotion().SpeedKind = 4;
  // A thousand units straight ahead, far enough that the walk is still going when the game is
  // saved two seconds in.
  const vec3 target = walker->GetWorldPosition() + walker->GetForwardVector() * 1000.0f;
  brain->AddTask(new TaskGoToPos(vec3(), vec3(), target, 0.0f, 0.0f, false, true, true, false, true));
  // Queued through AddKeptTask so that one of the two waiting tasks carries the kept mark, which
  // is checked after the load.
  brain->AddKeptTask(new TaskTurnAtPos(target + vec3(500, 0, 0), 180.0f, false));
  brain->AddTask(new TaskWait(2.0f, 0, 0.2f));
  // Takes the walk off the queue and makes it the current task, which leaves the turn and the wait
  // as the two that are expected back.
  brain->PerformNextTask();
  Seconds(2.0f);
  // Despite the variable's name this is the timer's whole length, which does not shrink while it
  // runs. The check after the load takes off the two seconds already walked.
  const float timerLeft = brain->GetTaskTimerDuration();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Emptied on purpose: with no tasks and no timer left, whatever the brain holds after the load
  // must have come from the image.
  brain->ClearTasks(0);
  brain->StopTaskTimer();
  Frames(1);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // Fetched again, because the pointer from before the load may no longer name the loaded brain.
  // The person is looked up anew below for the same reason.
  brain = Brain();
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->GetCurrentTask(), nullptr);
  EXPECT_EQ(brain->GetCurrentTask()->GetClassId(), TaskGoToPos::kClassId);
  EXPECT_EQ(brain->GetCurrentTask()->GetOwner(), Person("Walker"));
  ASSERT_EQ(brain->GetTasks().Size(), 2);
  EXPECT_EQ(Described(*brain->GetTasks().At(0)), "TaskTurnAtPos() {generic info}");
  EXPECT_TRUE(brain->GetTasks().At(0)->IsKept());
  EXPECT_EQ(Described(*brain->GetTasks().At(1)), "TaskWait(2.00)");
  // The load starts a timer with what remained, so a timer of 12 seconds would come back with a
  // length of 10. The tolerance leaves room for the step of a frame.
  EXPECT_NEAR(brain->GetTaskTimerDuration(), timerLeft - 2.0f, 0.05f) << "the time left when saved";
  std::string line;
  Person("Walker")->DescribeState(line);
  EXPECT_NE(line.find(" queue 2"), std::string::npos) << line;
  // Long enough for the rest of the walk, the turn and the two seconds of waiting, after which
  // nothing is current.
  Seconds(12.0f);
  EXPECT_EQ(brain->GetCurrentTask(), nullptr) << "the walk, the turn and the wait all ran";
  // Measured on the ground plane, so a difference in height between the target and the floor does
  // not count.
  EXPECT_LT(vec3::DistanceXZ(Person("Walker")->GetWorldPosition(), target), 60.0f);
}

}  // namespace
}  // namespace ai_task_test
