// Throws by a townsman of the running Frontier, driven by his throwing
// clips' events: a lamp made unseen in his hand shows on the clip's first
// event and flies at the mark on the next; broken off before it showed it
// is gone, after it falls from the hand; a held lamp leaves the hand as the
// swing starts and a late break-off leaves it on its way; and a stick of
// dynamite made in his hand is lit, thrown at the mark and goes off there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponDynamiteStick.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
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
    // A saved game loading in a fresh one boots it from the save instead.
    if (m_Reloading) return;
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

  bool m_Reloading = false;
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
  EXPECT_GT(farthest, 900.0f) << "thrown, not dropped";
  // Sent from a hand inside his own body, it must not meet that body on the way out.
  EXPECT_LT(std::abs(lamp->GetWorldPosition().z - kMark.z), 250.0f) << "down at the mark, not short of it";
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

TEST_F(FrontierThrowTasksGameTest, AStickMadeInTheHandIsLitThrownAtTheMarkAndGoesOffThere) {
  struct Case {
    int grenades;
    float lifeTime;  // the AI's own fuse setting; not above 0 leaves the weapon's
    int grenadesAfter;
    float fuse;
  };
  // The weapon's fuse is its data's three seconds; an unlimited count stays so.
  const Case cases[] = {{3, -1.0f, 2, 3.0f}, {-1, 1.5f, -1, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grenades);
    m_Thrower->nGrenades = c.grenades;
    m_Thrower->fDynamiteLifeTime = c.lifeTime;
    fs::crashlog::Capture log;
    auto* task = Start(new TaskThrowGrenade(m_Target, 300.0f));
    for (int frame = 0; frame < 120 && Running(task) && !task->GetGrenade(); ++frame) Frames(1);
    ASSERT_TRUE(Running(task)) << "the throw goes on until the stick is made";
    WeaponExplosive* stick = task->GetGrenade();
    ASSERT_NE(stick, nullptr) << "the clip makes a stick in his hand";
    EXPECT_STREQ(stick->GetRTTI()->GetClassNameA(), "WeaponDynamiteStick");
    EXPECT_EQ(stick->GetParent(), m_Thrower);
    EXPECT_TRUE(task->IsHolding());
    const int id = stick->GetID();
    // The task may end in the frame the stick leaves the hand: the stick tells.
    auto leftTheHand = [&] { return Alive(id) && stick->GetParent() == nullptr; };
    for (int frame = 0; frame < 120 && !leftTheHand(); ++frame) Frames(1);
    ASSERT_TRUE(leftTheHand()) << "the stick leaves his hand";
    EXPECT_TRUE(stick->IsBurning()) << "lit in the hand, or at the latest as it leaves it";
    EXPECT_LE(stick->m_TimeToExplosion, c.fuse);
    EXPECT_GT(stick->m_TimeToExplosion, c.fuse - 1.0f) << "the fuse it was given";
    EXPECT_EQ(stick->GetParent(), nullptr);
    EXPECT_EQ(m_Thrower->nGrenades, c.grenadesAfter);
    const double released = Task::LevelTimeOf(*m_Brain);
    float farthest = 0.0f;
    vec3 last = stick->GetWorldPosition();
    for (int frame = 0; frame < 300 && log.text().find("explodes at") == std::string::npos; ++frame) {
      last = stick->GetWorldPosition();
      farthest = std::max(farthest, FromThrower(*stick));
      Frames(1);
    }
    const double burnt = Task::LevelTimeOf(*m_Brain) - released;
    ASSERT_NE(log.text().find("WeaponDynamiteStick"), std::string::npos) << log.text();
    EXPECT_LE(burnt, c.fuse + 0.2) << "it goes off when its fuse has burnt";
    EXPECT_GT(farthest, 700.0f) << "thrown, not dropped";
    EXPECT_LT(last.z, kThrowerSpot.z - 700.0f) << "towards the mark";
    EXPECT_LT(std::abs(last.x - kThrowerSpot.x), 300.0f) << "straight at it";
    EXPECT_GT(last.y, -100.0f) << "down on the ground, not through it";
    Seconds(WeaponDynamiteStick::kDeleteAfterBlast + 0.5f);
    EXPECT_FALSE(Alive(id)) << "a stick that went off leaves the level";
  }
}

TEST_F(FrontierThrowTasksGameTest, AGameSavedWhileAThrownStickBurnsLoadsWithItsFuseAndItGoesOffThen) {
  Start(new TaskThrowGrenade(m_Target, 300.0f));
  ILevel* level = engine::world::RunningLevel();
  ASSERT_NE(level, nullptr);
  // The task may end in the frame the stick leaves the hand: the stick tells.
  auto thrown = [&] {
    for (IGSObject* object : level->GetObjectsOfClass(&WeaponDynamiteStick::s_RTTI))
      if (auto* stick = dynamic_cast<WeaponDynamiteStick*>(object); stick && !stick->GetParent()) return true;
    return false;
  };
  for (int frame = 0; frame < 240 && !thrown(); ++frame) Frames(1);
  ASSERT_TRUE(thrown()) << "the stick leaves his hand";
  Seconds(0.5);
  std::vector<IGSObject*> sticks = level->GetObjectsOfClass(&WeaponDynamiteStick::s_RTTI);
  ASSERT_EQ(sticks.size(), 1u);
  const float left = dynamic_cast<WeaponDynamiteStick*>(sticks[0])->m_TimeToExplosion;
  ASSERT_GT(left, 1.0f);
  const std::vector<uint8_t> bytes = SaveToBytes("burningstick");
  ASSERT_FALSE(bytes.empty());

  m_Reloading = true;
  ASSERT_TRUE(LoadInFreshGame("burningstick", bytes));
  level = engine::world::RunningLevel();
  sticks = level->GetObjectsOfClass(&WeaponDynamiteStick::s_RTTI);
  ASSERT_EQ(sticks.size(), 1u) << "the stick in flight is saved with the game";
  auto* stick = dynamic_cast<WeaponDynamiteStick*>(sticks[0]);
  ASSERT_NE(stick, nullptr);
  EXPECT_TRUE(stick->IsBurning());
  EXPECT_NEAR(stick->m_TimeToExplosion, left, 0.05f);
  fs::crashlog::Capture log;
  Seconds(left - 0.3f);
  EXPECT_EQ(log.text().find("explodes at"), std::string::npos) << "not before its fuse has burnt";
  Seconds(0.5);
  EXPECT_NE(log.text().find("WeaponDynamiteStick"), std::string::npos) << "its fuse burns on after the load";
  EXPECT_TRUE(stick->HasExploded());
}


// A lit lamp lying at the feet of a townsman in a fight: his attack's choice
// of something to throw finds it, he takes it into his free hand and throws
// it at his foe, every step kept against a new scenario; broken off while he
// holds it, the grab lets it fall.
TEST_F(FrontierThrowTasksGameTest, ALitLampByHimIsPickedUpIntoTheFreeHandAndThrownAtHisFoe) {
  auto lying = [this](const char* name) {
    auto* made = dynamic_cast<Lamp*>(Module()->CreateObjectUncreated(&Lamp::s_RTTI, name));
    if (!made) return made;
    made->m_sMeshName = "lamp_a.msh";
    made->bLighted = true;
    made->CompleteCreation(true);
    made->SetWorldPosition(kThrowerSpot + vec3(60.0f, 0.0f, -80.0f));
    return made;
  };
  Lamp* lamp = lying("LyingLamp");
  ASSERT_NE(lamp, nullptr);
  const int id = lamp->GetID();
  // His foe of the other side: no friend of his stands by the foe.
  m_Thrower->cConflictSide = EConflictSide::_COUNTER_PLAYER;
  m_Target->cConflictSide = EConflictSide::_PRO_PLAYER;
  m_Brain->SetActiveEnemy(m_Target);
  Frames(2);
  m_Brain->ClearTasks(0);
  IGSObject* chosen = m_Brain->ChooseThrowObject();
  ASSERT_EQ(chosen, static_cast<IGSObject*>(lamp)) << "the lamp at his feet is what he would throw";
  m_Brain->GrabAndThrow(chosen);
  bool grabbed = false;
  bool inLeftHand = false;
  bool keptThrow = false;
  vec3 last = lamp->GetWorldPosition();
  bool released = false;
  for (int frame = 0; frame < 60 * 6 && Alive(id); ++frame) {
    Frames(1);
    if (!Alive(id)) break;
    const Task* current = m_Brain->GetCurrentTask();
    if (dynamic_cast<const TaskGrabObject*>(current)) {
      keptThrow = current->IsKept();
      if (lamp->GetParent() == m_Thrower) {
        grabbed = true;
        inLeftHand = (lamp->GetWorldPosition() - m_Thrower->GetElementWorldPos(m_Thrower->GetLeftHandElement()))
                         .Length() < 1.0f;
      }
    }
    if (grabbed && !lamp->GetParent()) released = true;
    last = lamp->GetWorldPosition();
  }
  EXPECT_TRUE(grabbed) << "he takes it into his hand";
  EXPECT_TRUE(inLeftHand) << "the free one, his right being the weapon hand";
  EXPECT_TRUE(keptThrow) << "the grab is kept";
  EXPECT_TRUE(released) << "and lets it go on the swing";
  const vec3 miss = last - kMark;
  EXPECT_LT(std::sqrt(miss.x * miss.x + miss.z * miss.z), 300.0f) << "it comes down on his foe";

  Lamp* second = lying("SecondLamp");
  ASSERT_NE(second, nullptr);
  auto* grab = Start(new TaskGrabObject(second));
  Frames(1);
  ASSERT_EQ(second->GetParent(), m_Thrower);
  grab->Cancel(0);
  EXPECT_EQ(second->GetParent(), nullptr) << "broken off, the grab lets it fall";
  const float held = second->GetWorldPosition().y;
  Frames(20);
  EXPECT_LT(second->GetWorldPosition().y, held) << "down from his hand";
}

}  // namespace
}  // namespace frontier_test
