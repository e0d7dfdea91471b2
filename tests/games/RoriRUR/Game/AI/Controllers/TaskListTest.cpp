// The brain's task list on its own: the latch past fifty, insertions behind
// the first occurrence or in front, a list that keeps its items for another
// owner, and popping an empty list.
#include "games/RoriRUR/Game/AI/Controllers/TaskList.h"

#include <gtest/gtest.h>

#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

std::vector<std::string> Names(const TaskList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Size(); ++i) names.push_back(static_cast<ProbeTask*>(list.At(i))->m_Name);
  return names;
}

TEST(TaskListTest, TheFiftyFirstTaskSetsTheLatchAndRemovingTasksLeavesIt) {
  TaskList list;
  for (int i = 0; i < 50; ++i) list.Append(new ProbeTask("T", nullptr));
  EXPECT_FALSE(list.m_bOverflowLatch);
  list.Append(new ProbeTask("T", nullptr));
  EXPECT_TRUE(list.m_bOverflowLatch);
  while (Task* task = list.PopFront()) delete task;
  EXPECT_TRUE(list.m_bOverflowLatch);
  EXPECT_EQ(list.PopFront(), nullptr) << "an empty list pops nothing";
  EXPECT_EQ(list.Size(), 0);
}

TEST(TaskListTest, InsertionsGoBehindTheFirstOccurrenceOrInFrontInTheirOrder) {
  TaskList list;
  auto* a = new ProbeTask("A", nullptr);
  list.Append(a);
  list.Append(new ProbeTask("B", nullptr));
  list.Append(a);  // the same task twice
  list.InsertAfter(new ProbeTask("X", nullptr), a);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "X", "B", "A"}));
  ProbeTask stranger("S", nullptr);
  list.InsertRangeAfter(&stranger, {new ProbeTask("P", nullptr), new ProbeTask("Q", nullptr)});
  EXPECT_EQ(Names(list), (std::vector<std::string>{"P", "Q", "A", "X", "B", "A"}));
  list.InsertAfter(nullptr, a);
  list.InsertRangeAfter(a, {});
  EXPECT_EQ(list.Size(), 6) << "null or empty insertions change nothing";
  list.TakeAt(5);  // the list owns each task once
}

TEST(TaskListTest, AListThatKeepsItsItemsEmptiesWithoutDeletingThem) {
  std::vector<std::string> log;
  auto* kept = new ProbeTask("Kept", &log);
  {
    TaskList list;
    list.m_bKeepItems = true;
    list.Append(kept);
    list.Clear();
    EXPECT_EQ(list.Size(), 0);
  }
  EXPECT_TRUE(log.empty()) << "not deleted";
  TaskList owning;
  owning.Append(kept);
  owning.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"Kept.deleted"}));
}

}  // namespace
}  // namespace ai_task_test
