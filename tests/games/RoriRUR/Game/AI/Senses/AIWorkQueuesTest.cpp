// The level's AI work queues: a full ring grows in service order, the
// served share follows the arrivals of the last period, a brain that goes
// leaves its waiting requests behind as empty slots, and the sight search
// queue spreads a few searches over its period.
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"

#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "tests/games/RoriRUR/Game/AI/Senses/SensesFixture.h"

namespace senses_test {
namespace {

// Two probe brains stand in for real AI, so serving a request shows up as the body's name and the
// request's number in a log. Some tests call ServeRequest themselves and see only the ring; others
// step frames and leave the rate to the queue. Queues built with Make stand beside the level's own
// and have a period the test picks.
class AIWorkQueuesTest : public SensesTest {
 protected:
  void LoadProbes() {
    // The log is attached only after the load, so nothing from the load's settling time gets into
    // it.
    ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}, {"B", vec3(500, 0, 0)}}, "ProbeBrain"));
    ProbeBrain::s_Log = &events;
    a = dynamic_cast<AIController*>(Person("A")->GetAIControllerObject());
    b = dynamic_cast<AIController*>(Person("B")->GetAIControllerObject());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
  }
  std::vector<std::pair<std::string, int>> events;
  AIController* a = nullptr;
  AIController* b = nullptr;
};

TEST_F(AIWorkQueuesTest, TheFirstBrainOfALevelMakesTheNoiseQueueAndTheFiftyFirstRequestDoublesTheRingInOrder) {
  LoadProbes();
  NoiseManager* noises = GetLevelNoiseManager();
  ASSERT_NE(noises, nullptr);
  EXPECT_EQ(noises->GetLevel(), level);
  EXPECT_EQ(level->GetObjectsOfClass(&NoiseManager::s_RTTI).size(), 1u) << "one for the level, not one per brain";
  EXPECT_EQ(noises->GetCapacity(), 50);
  // Half served first, so that the ring's oldest request is not in slot 0 when it grows.
  for (int i = 0; i < 20; ++i) noises->AddRequest(a, 100 + i);
  // With 20 served, the ring starts at slot 20: requests 0 to 29 fill slots 20 to 49, 30 to 49
  // wrap to 0 to 19, and the 51st finds no room. Growth that copied slots in index order would
  // serve 30 first.
  for (int i = 0; i < 20; ++i) noises->ServeRequest();
  events.clear();
  // Brains alternate with the number's parity, so a request that lost its own brain while being
  // moved would show a wrong name below.
  for (int i = 0; i < 51; ++i) noises->AddRequest(i % 2 ? b : a, i);
  EXPECT_EQ(noises->GetCapacity(), 100);
  EXPECT_EQ(noises->GetPending(), 51);
  for (int i = 0; i < 51; ++i) noises->ServeRequest();
  ASSERT_EQ(events.size(), 51u);
  for (int i = 0; i < 51; ++i) {
    EXPECT_EQ(events[i].second, i) << "served oldest first";
    EXPECT_EQ(events[i].first, i % 2 ? "B" : "A");
  }
  // Serving an empty ring must neither log anything nor take the count below zero.
  noises->ServeRequest();
  EXPECT_EQ(events.size(), 51u) << "nothing waits";
  EXPECT_EQ(noises->GetPending(), 0);
}

TEST_F(AIWorkQueuesTest, APeriodWithoutRequestsServesNoneUntilAPeriodThatSawRequestsHasEnded) {
  LoadProbes();
  NoiseManager* noises = Make<NoiseManager>(1.0f);
  CalcManager* calc = Make<CalcManager>(0.6f);
  ASSERT_NE(noises, nullptr);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(noises->GetServesPerFrame(), 1) << "a new queue serves one a frame";
  // Seventy frames pass the end of the first period, 61 frames for the noise queue, and no request
  // arrived in it, so the rate drops from 1 to 0.
  Frames(70);
  EXPECT_EQ(noises->GetServesPerFrame(), 0);
  EXPECT_EQ(calc->GetServesPerFrame(), 0);
  noises->AddRequest(a, 5);
  noises->AddRequest(b, 6);
  // This reaches frame 100, still inside the second period, which ends near frame 122; the next 30
  // frames cross that end.
  Frames(30);
  EXPECT_EQ(noises->GetPending(), 2) << "the quiet period's rate holds";
  EXPECT_TRUE(events.empty());
  Frames(30);
  EXPECT_EQ(noises->GetPending(), 0) << "the period that saw them ended";
  const std::vector<std::pair<std::string, int>> expected = {{"A", 5}, {"B", 6}};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(noises->GetServesPerFrame(), 1) << "ceil(2 / 61 frames)";
}

TEST_F(AIWorkQueuesTest, AGoneBrainsRequestsArePassedOverEvenInAnExactlyFullRing) {
  LoadProbes();
  NoiseManager* noises = Make<NoiseManager>(1.0f);
  for (int i = 0; i < 50; ++i) noises->AddRequest(i % 2 ? b : a, i);
  EXPECT_EQ(noises->GetCapacity(), 50) << "exactly full, not grown";
  // B holds the odd slots, 25 of the 50. Its requests are emptied in place, so a serve call is
  // still spent on each one, and 50 calls yield just A's 25 events.
  Person("B")->DestroyAIController();
  EXPECT_EQ(noises->GetPending(), 50) << "cancelled slots stay counted";
  for (int i = 0; i < 50; ++i) noises->ServeRequest();
  ASSERT_EQ(events.size(), 25u);
  for (const auto& [name, event] : events) {
    EXPECT_EQ(name, "A");
    EXPECT_EQ(event % 2, 0);
  }
  EXPECT_EQ(noises->GetPending(), 0);
  EXPECT_TRUE(noises->GetRing().Slots()[1].m_Object == nullptr);
}

TEST_F(AIWorkQueuesTest, TheSearchQueueServesOneAtOnceThenOneEveryThirtyFramesAfterANinetyFramePeriodOfThree) {
  ASSERT_TRUE(LoadSensing({{"A", vec3(0, 0, 0)}}));
  AIControllerHuman* brain = Human("A");
  ASSERT_NE(brain, nullptr);
  ObjectsSense* sight = brain->GetObjectsSense();
  ASSERT_NE(sight, nullptr);
  // The sense's own timers would queue more: frozen, it asks for nothing.
  sight->Freeze();
  // At 60 frames a second 89 frames make 1.483 s and 90 make 1.5 s, so a period of 1.49 s ends on
  // frame 90 with room for rounding on both sides.
  GridManager* grid = Make<GridManager>(1.49f);
  ASSERT_NE(grid, nullptr);
  Frames(89);
  EXPECT_EQ(grid->GetPending(), 0);
  // Queued before frame 90, the three requests count as arrivals of the first period and give 3 /
  // 90, one serve in 30 frames.
  for (int i = 0; i < 3; ++i) grid->AddRequest(sight);
  std::vector<int> served;
  // The loop stops at frame 160, before the second period can end at frame 180 and set a new rate.
  for (int frame = 90; frame <= 160; ++frame) {
    const int before = grid->GetPending();
    Frames(1);
    if (grid->GetPending() < before) served.push_back(frame);
    if (frame == 90) {
      EXPECT_NEAR(grid->GetRate(), 3.0f / 90.0f, 1e-6f);
    }
  }
  const std::vector<int> expected = {90, 120, 150};
  EXPECT_EQ(served, expected);
}

TEST_F(AIWorkQueuesTest, ALoadedGameGivesTheNoiseQueueItsGrownRingAndWaitingEventsBack) {
  LoadProbes();
  NoiseManager* noises = GetLevelNoiseManager();
  ASSERT_NE(noises, nullptr);
  for (int i = 0; i < 52; ++i) noises->AddRequest(i % 2 ? b : a, i);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Ten are served after the save, so the live queue holds 42 and a count of 52 can come only from
  // the image.
  for (int i = 0; i < 10; ++i) noises->ServeRequest();
  events.clear();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // The queue is looked up again, and neither the old pointer nor a and b are used after the load.
  NoiseManager* loaded = GetLevelNoiseManager();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetCapacity(), 100);
  EXPECT_EQ(loaded->GetPending(), 52);
  for (int i = 0; i < 52; ++i) loaded->ServeRequest();
  ASSERT_EQ(events.size(), 52u) << "every body comes back as the same body";
  EXPECT_EQ(events.front(), std::make_pair(std::string("A"), 0));
  EXPECT_EQ(events.back(), std::make_pair(std::string("B"), 51));
}

}  // namespace
}  // namespace senses_test
