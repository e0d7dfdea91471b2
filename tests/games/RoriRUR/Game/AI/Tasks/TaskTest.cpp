// The task base: the three pools by item size, blocks freed with the last
// task of a pool, the pending subtasks and how they reach the brain's
// queue, the plain task's description and its chunk 1088.
#include "games/RoriRUR/Game/AI/Tasks/Task.h"

#include <gtest/gtest.h>

#include "foundation/FixedPool.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {

// The one definition of the probe's class record. Naming Task's record as its base makes the probe
// a task to the type system.
CRTTINative<ProbeTask> ProbeTask::s_RTTI("AITestProbeTask", 0x2E7A0, &NoRTTIFields, &Task::s_RTTI);

namespace {

TEST(TaskPoolTest, EachSizeTakesTheFirstPoolItFitsAndPastTheLargestThereIsNone) {
  struct Case {
    size_t size;
    int pool;
  };
  // The sizes stand on both sides of each limit: 64 still fits pool 0 and 65 moves to pool 1, 128
  // fits pool 1 and 129 moves to pool 2.
  for (const Case& c : {Case{1, 0}, Case{64, 0}, Case{65, 1}, Case{128, 1}, Case{129, 2}, Case{256, 2}}) {
    // Calling the operator directly gives raw memory with no constructor run, so the size can be
    // chosen freely.
    void* memory = Task::operator new(c.size);
    ASSERT_NE(memory, nullptr) << c.size;
    for (int pool = 0; pool < 3; ++pool)
      EXPECT_EQ(Task::PoolLiveCount(pool), pool == c.pool ? 1u : 0u) << c.size << " bytes, pool " << pool;
    // No size is passed back, so the pool has to be found from the address. Giving the memory back
    // here also keeps the counts at zero for the next case.
    Task::operator delete(memory);
  }
  EXPECT_EQ(Task::operator new(257), nullptr);
  EXPECT_EQ(Task::PoolLiveCount(0) + Task::PoolLiveCount(1) + Task::PoolLiveCount(2), 0u);
}

TEST(TaskPoolTest, TheLastTaskBackFreesThePoolsBlocksAndTheNextTakesAFreshOne) {
  std::vector<Task*> tasks;
  // 101 plain tasks fill the first block of the 64- or 128-byte pool and start a second.
  for (int i = 0; i < 101; ++i) tasks.push_back(new Task());
  // Which pool a plain task lands in depends on its size in this build, so the live counts decide
  // it.
  const int pool = Task::PoolLiveCount(0) ? 0 : 1;
  // With blocks of equal size, two blocks for 101 tasks mean 51 to 100 tasks in each, and three
  // mean 34 to 50.
  EXPECT_EQ(Task::PoolBlockCount(pool), pool == 0 ? 2u : 3u);
  // Starts at 1 to keep the first task alive: the blocks may go only with the last one.
  for (size_t i = 1; i < tasks.size(); ++i) delete tasks[i];
  EXPECT_GT(Task::PoolBlockCount(pool), 0u) << "one task still lives";
  delete tasks[0];
  EXPECT_EQ(Task::PoolBlockCount(pool), 0u);
  Task* fresh = new Task();
  EXPECT_EQ(Task::PoolBlockCount(pool), 1u);
  delete fresh;
  // Memory no pool handed out is left alone.
  std::vector<std::byte> stranger(64);
  void* foreign = stranger.data();
  // The operator must recognise that the address lies in none of its blocks. The vector still owns
  // these bytes and frees them itself.
  Task::operator delete(foreign);
  EXPECT_EQ(Task::PoolBlockCount(pool), 0u);
}

TEST(TaskPoolTest, APlainTaskDescribesItselfAndItsCloneCarriesTheBase) {
  Task task;
  std::string text;
  task.GetDescription(text);
  EXPECT_EQ(text, "Task() {generic info}");
  task.SetFollowUp(0.5f);
  task.SetDone();
  Task* copy = task.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsDone());
  EXPECT_TRUE(copy->HasFollowUp());
  EXPECT_FLOAT_EQ(copy->GetFollowUpInterval(), 0.5f);
  delete copy;
}

// ---- subtasks ----

// Queues the given subtasks in its Perform, then commits them behind itself.
class ExpandingTask : public ProbeTask {
 public:
  using ProbeTask::ProbeTask;
  void Perform() override {
    // Goes past ProbeTask's own Perform straight to the base, so this task leaves no ".perform"
    // entry in the log.
    Task::Perform();
    for (Task* task : subtasks) AddSubtask(task);
    // The pointers now belong to the pending list, so they are dropped here and cannot be added
    // twice.
    subtasks.clear();
    CommitSubtasks(commitAfter ? commitAfter : this);
    // Ending comes after the commit, so the subtasks already stand in the queue when the brain
    // looks for its next task.
    EndTask();
  }
  std::vector<Task*> subtasks;
  Task* commitAfter = nullptr;
};

class TaskSubtaskTest : public AITaskTest {};

TEST_F(TaskSubtaskTest, CommittedSubtasksRunRightAfterTheirTaskAndBeforeWhatWasQueued) {
  ASSERT_TRUE(LoadPeople({"Walker"}));
  AIController* brain = Brain();
  ASSERT_NE(brain, nullptr);
  auto* expanding = new ExpandingTask("E", &log);
  expanding->subtasks = {Probe("S1", ProbeEnd::InPerform), Probe("S2", ProbeEnd::InPerform)};
  brain->AddTask(expanding);
  brain->AddTask(Probe("Later", ProbeEnd::InPerform));
  brain->PerformNextTask();
  const std::vector<std::string> performed = [&] {
    std::vector<std::string> out;
    for (const std::string& entry : log)
      if (entry.ends_with(".perform")) out.push_back(entry);
    return out;
  }();
  // One PerformNextTask runs the whole queue, since each probe ends inside its own Perform.
  EXPECT_EQ(performed, (std::vector<std::string>{"S1.perform", "S2.perform", "Later.perform"}));
  EXPECT_EQ(Task::PendingCount(), 0u);
}

TEST_F(TaskSubtaskTest, ACommitBehindATaskNotQueuedPutsThemFirstAndAnEmptyListChangesNothing) {
  ASSERT_TRUE(LoadPeople({"Walker"}));
  AIController* brain = Brain();
  ASSERT_NE(brain, nullptr);
  brain->AddTask(Probe("Queued"));
  // Lives on the stack and is never queued. It still needs an owner, through whom the commit finds
  // the brain's queue.
  Task outsider;
  outsider.SetOwner(Person("Walker"));
  outsider.CommitSubtasks(&outsider);
  EXPECT_EQ(brain->GetTasks().Size(), 1) << "nothing pending, nothing asked";
  outsider.AddSubtask(Probe("First"));
  outsider.AddSubtaskDone(Probe("Second"));
  outsider.CommitSubtasks(&outsider);
  ASSERT_EQ(brain->GetTasks().Size(), 3);
  // The new ones go in front as a group and keep their own order: First, Second, Queued.
  EXPECT_EQ(static_cast<ProbeTask*>(brain->GetTasks().At(0))->m_Name, "First");
  EXPECT_EQ(static_cast<ProbeTask*>(brain->GetTasks().At(1))->m_Name, "Second");
  EXPECT_TRUE(brain->GetTasks().At(1)->IsDone()) << "a done subtask is kept";
  EXPECT_EQ(brain->GetTasks().At(0)->GetOwner(), Person("Walker"));
}

TEST_F(TaskSubtaskTest, FiftyOneSubtasksSetTheLatchThatACommitLeaves) {
  ASSERT_TRUE(LoadPeople({"Walker"}));
  // The latch is shared by all tasks and outlives a test, so it is cleared before and after.
  Task::ResetPendingOverflow();
  Task owner;
  owner.SetOwner(Person("Walker"));
  for (int i = 0; i < 50; ++i) owner.AddSubtask(new Task());
  // Fifty pending subtasks fit without a mark, and the next one sets it. The commit empties the
  // list but leaves the latch standing, and the brain's own list shows its latch as well.
  EXPECT_FALSE(Task::PendingOverflowed());
  owner.AddSubtask(new Task());
  EXPECT_TRUE(Task::PendingOverflowed());
  owner.CommitSubtasks(&owner);
  EXPECT_EQ(Task::PendingCount(), 0u);
  EXPECT_TRUE(Task::PendingOverflowed());
  EXPECT_TRUE(Brain()->GetTasks().m_bOverflowLatch);
  Task::ResetPendingOverflow();
}

TEST_F(TaskSubtaskTest, SubtasksLeftUncommittedAreDeletedWhenTheNextTaskStartsOrATaskGoes) {
  ASSERT_TRUE(LoadPeople({"Walker"}));
  Task owner;
  owner.SetOwner(Person("Walker"));
  owner.AddSubtask(Probe("Orphan"));
  Brain()->AddTask(Probe("Next"));
  Brain()->PerformNextTask();
  EXPECT_NE(std::find(log.begin(), log.end(), "Orphan.deleted"), log.end()) << "not leaked by the next Perform";
  EXPECT_EQ(Task::PendingCount(), 0u);
  {
    // The pending list is shared, not kept per task: `owner` adds the orphan, yet it is the end of
    // `doomed` at the closing brace that deletes it.
    Task doomed;
    owner.AddSubtask(Probe("Second orphan"));
  }
  EXPECT_NE(std::find(log.begin(), log.end(), "Second orphan.deleted"), log.end());
}

}  // namespace
}  // namespace ai_task_test
