// Throws by a townsman of the running Frontier, driven by his throwing
// clips' events: a lamp made unseen in his hand shows on the clip's first
// event and flies at the mark on the next; broken off before it showed it
// is gone, after it falls from the hand; a held lamp leaves the hand as the
// swing starts and a late break-off leaves it on its way; and a dynamite
// throw with no stick to make throws nothing, keeps the count and ends on
// its deadline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "platform/engine/core/object_manager.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

// Open ground south of the start line, away from the town and the track.
const vec3 kThrowerSpot(30000.0f, 0.0f, 6000.0f);
const vec3 kMark = kThrowerSpot - vec3(0.0f, 0.0f, 1200.0f);

class FrontierThrowTasksGameTest : public FrontierGameFixture {
 protected:
  void SetUp() override {
    FrontierGameFixture::SetUp();
    BootFrontier(600);
    m_Thrower = Place<NewAIHuman>("Thrower", kThrowerSpot);
    m_Target = Place<NewAIHuman>("Target", kMark);
    Frames(10);
    m_Brain = m_Thrower ? dynamic_cast<AIControllerHuman*>(m_Thrower->GetBrain()) : nullptr;
    ASSERT_TRUE(m_Brain && m_Target);
  }
  template <class Body>
  Body* Place(const char* name, const vec3& at) {
    auto* body = dynamic_cast<Body*>(Module()->CreateObjectUncreated(&Body::s_RTTI, name));
    if (!body) return nullptr;
    body->m_sMeshName = "frontier_townsman_human.msh";
    body->bDisappearOnStart = false;
    body->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, -1), at);
    body->CompleteCreation(true);
    body->Appear(nullptr);
    return body;
  }
  template <class T>
  T* Start(T* task) {
    m_Brain->ClearTasks(0);
    m_Brain->InsertTaskAt(task, 0);
    EXPECT_TRUE(m_Brain->PerformNextTask());
    return task;
  }
  bool Running(const Task* task) const { return m_Brain->GetCurrentTask() == task; }
  static bool Alive(int id) { return engine::ObjectManager().FindObjectByID(id) != nullptr; }
  float FromThrower(const IControlObject& object) const {
    const vec3 d = object.GetWorldPosition() - kThrowerSpot;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }

  NewAIHuman* m_Thrower = nullptr;
  NewAIHuman* m_Target = nullptr;
  AIControllerHuman* m_Brain = nullptr;
};

TEST_F(FrontierThrowTasksGameTest, ALampShowsOnTheFirstEventAndFliesAtTheMarkOnTheNext) {
  auto* task = Start(new TaskThrowLamp(m_Target, 300.0f, true));
  Lamp* lamp = task->GetLamp();
  ASSERT_NE(lamp, nullptr);
  const int id = lamp->GetID();
  EXPECT_TRUE(lamp->bLighted) << "the lamp is lit as asked";
  EXPECT_EQ(lamp->GetParent(), m_Thrower) << "made in his hand";
  EXPECT_FALSE(lamp->IsRenderingEnabled()) << "unseen until the clip shows it";
  Seconds(0.3);
  EXPECT_TRUE(lamp->IsRenderingEnabled());
  EXPECT_TRUE(task->IsShown());
  EXPECT_FALSE(task->IsThrown());
  Seconds(0.7);
  ASSERT_TRUE(Alive(id));
  EXPECT_EQ(lamp->GetParent(), nullptr) << "out of the hand";
  Frames(2);
  EXPECT_FALSE(Running(task)) << "the throw ends with the release";
  // It heads for the mark, south of him; the glass breaks where it lands.
  float farthest = 0.0f;
  for (int frame = 0; frame < 240 && Alive(id) && !lamp->IsBroken(); ++frame) {
    farthest = std::max(farthest, FromThrower(*lamp));
    Frames(1);
  }
  ASSERT_TRUE(Alive(id));
  EXPECT_TRUE(lamp->IsBroken()) << "down within four seconds";
  EXPECT_GT(farthest, 300.0f) << "thrown, not dropped";
  EXPECT_LT(lamp->GetWorldPosition().z, kThrowerSpot.z - 250.0f) << "towards the mark";
  EXPECT_LT(std::abs(lamp->GetWorldPosition().x - kThrowerSpot.x), 100.0f) << "straight at it";
}

TEST_F(FrontierThrowTasksGameTest, ALampBrokenOffBeforeItShowedIsGoneAndAfterItFallsFromTheHand) {
  auto* early = Start(new TaskThrowLamp(m_Target, 300.0f, false));
  ASSERT_NE(early->GetLamp(), nullptr);
  const int unseen = early->GetLamp()->GetID();
  Seconds(0.1);
  // Broken off as the brain breaks off a task: a new plan clears the queue.
  m_Brain->ClearTasks(0);
  Frames(2);
  EXPECT_FALSE(Alive(unseen)) << "a lamp nobody saw goes with the throw";

  auto* late = Start(new TaskThrowLamp(m_Target, 300.0f, false));
  Lamp* lamp = late->GetLamp();
  ASSERT_NE(lamp, nullptr);
  const int shown = lamp->GetID();
  Seconds(0.4);
  ASSERT_TRUE(late->IsShown());
  late->Cancel(0);
  Frames(2);
  ASSERT_TRUE(Alive(shown)) << "a lamp seen in the hand falls from it";
  EXPECT_EQ(lamp->GetParent(), nullptr);
  EXPECT_LT(FromThrower(*lamp), 200.0f) << "at his feet, not thrown";
  Seconds(1.0);
  ASSERT_TRUE(Alive(shown));
  EXPECT_LT(FromThrower(*lamp), 200.0f) << "the clip's release, still to come, sends nothing";
}

TEST_F(FrontierThrowTasksGameTest, AHeldObjectLeavesTheHandAsTheSwingStartsAndALateBreakOffLeavesItFlying) {
  auto* lamp = dynamic_cast<Lamp*>(Module()->CreateObject(&Lamp::s_RTTI, true, "HeldLamp"));
  ASSERT_NE(lamp, nullptr);
  ASSERT_TRUE(m_Thrower->AttachChildToMeshElement(lamp, m_Thrower->GetRightHandElement(), false));
  auto* task = Start(new TaskThrowObject(m_Target, lamp));
  Seconds(0.3);
  EXPECT_EQ(lamp->GetParent(), m_Thrower) << "held until the swing";
  Seconds(0.3);
  EXPECT_EQ(lamp->GetParent(), nullptr);
  EXPECT_EQ(task->GetObject(), nullptr) << "the object is on its way";
  const int id = lamp->GetID();
  Frames(6);
  const float out = FromThrower(*lamp);
  task->Cancel(0);
  Frames(12);
  ASSERT_TRUE(Alive(id));
  EXPECT_GT(FromThrower(*lamp), out + 50.0f) << "a cancel after the release does not touch it";
}

TEST_F(FrontierThrowTasksGameTest, DynamiteWithNoStickToMakeThrowsNothingKeepsTheCountAndEndsOnTheDeadline) {
  ASSERT_EQ(engine::rtti::FindClassByName(TaskThrowGrenade::kGrenadeClass), nullptr)
      << "this game has no dynamite weapon class yet; the throw looks it up by name";
  m_Thrower->nGrenades = 3;
  auto* task = Start(new TaskThrowGrenade(m_Target, 300.0f));
  const float clip = m_Thrower->GetSlotAnimLength(TaskThrowGrenade::kAnimSlot);
  ASSERT_GT(clip, 0.0f);
  EXPECT_FLOAT_EQ(task->GetDeadline() - Task::LevelTimeOf(*m_Brain), clip + 2.0f);
  Seconds(clip + 0.2f);
  EXPECT_EQ(task->GetGrenade(), nullptr);
  EXPECT_FALSE(task->IsThrown()) << "the release event finds nothing in the hand";
  EXPECT_TRUE(Running(task)) << "the clip's end does not end the throw";
  Seconds(1.6);
  EXPECT_TRUE(Running(task)) << "0.2 s short of the deadline";
  Seconds(0.4);
  EXPECT_FALSE(Running(task));
  EXPECT_EQ(m_Thrower->nGrenades, 3) << "no stick was thrown";
}

}  // namespace
}  // namespace frontier_test
