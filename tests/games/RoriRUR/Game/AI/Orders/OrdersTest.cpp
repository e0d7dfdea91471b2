// The order kinds' time limits and clocks, and the queue's ownership.
#include "games/RoriRUR/Game/AI/Orders/Orders.h"

#include <gtest/gtest.h>

#include <memory>

#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

// A wait order that reports its own destruction, so a test can tell when a queue has deleted it.
class CountedWait : public odr_Wait {
 public:
  explicit CountedWait(int* deletions) : m_Deletions(deletions) {}
  ~CountedWait() override { ++*m_Deletions; }
  // The counter lives outside the order so that it can be read after the order is gone; it must
  // outlive every order that points to it.
  int* m_Deletions;
};

// A fatal failure in SetUp keeps the test body from running, so the tests use brain without
// checking it again.
class OrdersTest : public AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    ASSERT_TRUE(LoadPeople({"Walker", "Friend"}));
    brain = Brain();
    ASSERT_NE(brain, nullptr);
  }
  AIController* brain = nullptr;
};

TEST_F(OrdersTest, EachKindNamesItsScenarioAndACoveringOrderLastsFromItsFirstBatch) {
  odr_Wait wait;
  odr_CoveringFire made;
  odr_ThrowGrenade grenade;
  const struct {
    const Order* order;
    const char* name;
    const char* scenario;
    float limit;
  } kinds[] = {
      {&wait, "odr_Wait", "OrderWait", -1.0f},
      {&made, "odr_CoveringFire", "OrderCoveringFire", 7.0f},
      {&grenade, "odr_ThrowGrenade", "OrderThrowGrenade", -1.0f},
  };
  for (const auto& kind : kinds) {
    EXPECT_STREQ(kind.order->GetOrderName(), kind.name);
    EXPECT_EQ(kind.order->GetScenarioIndex(), scenario_index::Take(kind.scenario)) << kind.name;
    EXPECT_FLOAT_EQ(kind.order->m_TimeLimit, kind.limit) << kind.name;
  }
  // The caller owns the order Given returns. It carries a limit of 3 s, where a directly
  // constructed covering order has 7 s.
  std::unique_ptr<odr_CoveringFire> given(odr_CoveringFire::Given(Person("Friend")));
  EXPECT_FLOAT_EQ(given->m_TimeLimit, 3.0f);
  EXPECT_EQ(given->GetTarget(), Person("Friend"));

  EXPECT_FALSE(given->IsExpired(brain)) << "not started: it cannot run out";
  Seconds(5.0f);
  EXPECT_FALSE(given->IsExpired(brain)) << "the time it waited does not count";
  // The clock belongs to the brain, not to the order, so this one call starts the time for both
  // covering orders. After 2.9 s neither has run out, at 3.1 s the 3 s order has, and at 7.1 s the
  // 7 s one has too. A limit of -1 does not run out at all.
  brain->SetOrderTimer(static_cast<float>(brain->GetTime()));
  Seconds(2.9f);
  EXPECT_FALSE(given->IsExpired(brain));
  EXPECT_FALSE(made.IsExpired(brain));
  Seconds(0.2f);
  EXPECT_TRUE(given->IsExpired(brain));
  EXPECT_FALSE(made.IsExpired(brain)) << "the factory's order lasts 7 s";
  Seconds(4.0f);
  EXPECT_TRUE(made.IsExpired(brain));
  EXPECT_FALSE(wait.IsExpired(brain)) << "no limit, no end";
}

TEST_F(OrdersTest, TheQueueOwnsItsOrdersAndAnEmptyEntryAtTheHeadIsNoOrder) {
  int deletions = 0;
  {
    OrdersQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    // Popping an empty queue must be harmless; the adds that follow show that it still works.
    queue.PopFront();
    auto* first = new CountedWait(&deletions);
    queue.Add(first);
    queue.Add(new CountedWait(&deletions));
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.Front(), first);
    queue.PopFront();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(queue.GetCount(), 1);
    queue.Add(nullptr);
    // This takes out the second wait and leaves just the null entry. IsEmpty counts entries, so a
    // null Front() does not prove that the queue is empty.
    queue.PopFront();
    EXPECT_EQ(queue.Front(), nullptr) << "the empty entry a load left counts as no order";
    EXPECT_FALSE(queue.IsEmpty());
  }
  EXPECT_EQ(deletions, 2) << "the queue deletes what it still holds";
  // An empty entry at the head of a brain's queue is no current order.
  brain->GetOrders().Add(nullptr);
  EXPECT_EQ(brain->GetCurrentOrder(), nullptr);
  // PopOrder reports success for a null entry as well and removes it, so such an entry cannot
  // block the queue for good.
  EXPECT_TRUE(brain->PopOrder());
  EXPECT_EQ(brain->GetOrderCount(), 0);
}

}  // namespace
}  // namespace ai_task_test
