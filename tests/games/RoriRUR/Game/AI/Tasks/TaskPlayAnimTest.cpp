// The animation tasks on a standing body's brain: how long a play lasts with
// its count, start offset, stretch and early end, plays that end at once or
// wait for a stop, and random plays that go through every object of a cycle
// before one comes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFireSeqAnim.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

// Uses a level of its own, with a performer mesh whose clips have known lengths, and starts each
// task with a waiting probe behind it.
class TaskPlayAnimTest : public AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    ASSERT_TRUE(LoadPerformer());
    ai = Person("Walker");
    brain = Brain();
    ASSERT_TRUE(ai && brain);
  }
  bool LoadPerformer() {
    // Counter is made from a class defined further down that counts physics changes. Both bodies
    // share one mesh, so the same clips play on either.
    std::wstring text =
        L"!object(s, s)\n!bool(s, i)\n!int(s, i)\n!text(s, s)\n"
        L"object(\"NewAI\", \"Walker\") {\n  text(\"m_sMeshName\", \"ai_performer.msh\")\n"
        L"  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n}\n"
        L"object(\"AITestPhysicsCounter\", \"Counter\") {\n  text(\"m_sMeshName\", \"ai_performer.msh\")\n"
        L"  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n}\n";
    // Each object is named after its clip, so the name that finds it is also the name the body
    // reports while playing it.
    for (const wchar_t* idle : {L"C_IDLE_A", L"C_IDLE_B", L"C_IDLE_C"})
      text += std::wstring(L"object(\"AnimObjectInst\", \"") + idle + L"\") {\n  text(\"sAnimName\", \"" + idle +
              L"\")\n}\n";
    // Has no clip name; it serves only as a stop object that can be deleted.
    text += L"object(\"AnimObjectInst\", \"Marker\") {\n}\n";
    level = static_cast<rorirur_test::TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "performer.lvl"));
    if (!level) return false;
    Seconds(0.2f);
    return true;
  }
  void Run(Task* task) {
    brain->AddTask(task);
    brain->AddTask(Probe("Next"));
    brain->PerformNextTask();
  }
  bool Ended() const { return Count(log, "Next.perform") == 1; }
  AnimObject* Anim(const char* name) const { return dynamic_cast<AnimObject*>(level->GetObjectByName(name)); }
  NewAI* ai = nullptr;
  AIController* brain = nullptr;
};

// Slot 1 of a body without a set is its mesh's "A_STAND1": half a second.
constexpr int kHalfSecondSlot = 1;

TEST_F(TaskPlayAnimTest, ThePlayLastsItsCountFromTheOffsetStretchedOrEndedEarly) {
  struct Case {
    const char* clip;
    int slot;  // -1: by the clip's name
    int count;
    int flags;
    float offset;
    float factor;
    float length;
    float timer;
    float speedShare;
  };
  // C_ONE lasts 1 s: three plays less the 0.4 s offset give 2.6 s, and kEndEarly brings that to
  // 2.0. The half-second clip ended early keeps a timer of 0.1 s. Two plays of it with factor 2
  // last 2 s at half speed. For the slot, a length of 2 s stretches half a second to a quarter of
  // the speed, while a length of 0.4 s, shorter than the clip, changes nothing: two plays take 1
  // s.
  const Case cases[] = {
      {"C_ONE", -1, 3, 0, 0.4f, 1.0f, -1.0f, 2.6f, 1.0f},
      {"C_ONE", -1, 3, TaskPlayAnim::kEndEarly, 0.4f, 1.0f, -1.0f, 2.0f, 1.0f},
      {"C_HALF", -1, 1, TaskPlayAnim::kEndEarly, 0.0f, 1.0f, -1.0f, 0.1f, 1.0f},
      {"C_HALF", -1, 2, 0, 0.0f, 2.0f, -1.0f, 2.0f, 0.5f},
      {"A_STAND1", kHalfSecondSlot, 1, 0, 0.0f, 1.0f, 2.0f, 2.0f, 0.25f},
      {"A_STAND1", kHalfSecondSlot, 2, 0, 0.0f, 1.0f, 0.4f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " x" + std::to_string(c.count) + " flags " + std::to_string(c.flags));
    // The previous case's probe is still the current task; PerformNextTask in Run moves on from
    // it, so only the log needs clearing.
    log.clear();
    // The constructor by clip name takes no length, so rows without a slot leave that at -1.
    TaskPlayAnim* play = c.slot < 0 ? new TaskPlayAnim(c.clip, c.count, c.flags, c.factor)
                                    : new TaskPlayAnim(c.slot, c.count, c.flags, c.length, c.factor);
    play->SetStartOffset(c.offset);
    Run(play);
    EXPECT_STREQ(ai->GetAnimName(), c.clip);
    EXPECT_NEAR(brain->GetTaskTimerDuration(), c.timer, 1e-4f);
    EXPECT_NEAR(ai->GetAnimSpeed(), c.speedShare, 1e-4f) << "of the clip's own rate";
    // Steps to just before the timer and then just past it: for 2.6 s the checks fall at 2.55 s
    // and 2.65 s.
    Seconds(c.timer - 0.05f);
    EXPECT_FALSE(Ended()) << "still playing just before its timer";
    Seconds(0.1f);
    EXPECT_TRUE(Ended()) << "ended by its timer";
  }
}

TEST_F(TaskPlayAnimTest, AnEndAtStartOrAMissingClipEndsInTheSameFrame) {
  // No frame is stepped in this test, so each of the three ends must happen inside Run.
  Run(new TaskPlayAnim("C_LONG", 1, TaskPlayAnim::kEndAtStart, 1.0f));
  EXPECT_STREQ(ai->GetAnimName(), "C_LONG") << "the clip plays on";
  EXPECT_TRUE(Ended()) << "a 5 s clip with option 8 ends at once";
  log.clear();
  Run(new TaskPlayAnim("C_NONE", 1, 0, 1.0f));
  EXPECT_TRUE(Ended()) << "a clip the mesh lacks plays nothing";
  log.clear();
  Run(new TaskPlayAnim("C_ONE", 0, 0, 1.0f));
  EXPECT_TRUE(Ended()) << "count 0 plays nothing";
}

TEST_F(TaskPlayAnimTest, ALoopWaitsForANoticeACancelOrItsStopObject) {
  // A count of -1 makes the clip loop, which leaves the task without an end of its own.
  Run(new TaskPlayAnim("C_LOOP", -1, 0, 1.0f));
  Seconds(3.0f);
  EXPECT_FALSE(Ended()) << "a loop without option 4 waits";
  EXPECT_STREQ(ai->GetAnimName(), "C_LOOP");
  brain->NotifyTask(AIController::kNoticeTaskTimePassed);
  EXPECT_TRUE(Ended());

  log.clear();
  Run(new TaskPlayAnim("C_LOOP", -1, TaskPlayAnim::kEndWhenLoopStarts, 1.0f));
  EXPECT_TRUE(Ended()) << "option 4 ends once the loop started";
  EXPECT_STREQ(ai->GetAnimName(), "C_LOOP");

  log.clear();
  Run(new TaskPlayAnim("C_LOOP", Anim("Marker"), 0));
  Seconds(1.0f);
  EXPECT_FALSE(Ended());
  // The task finds out about the deletion in the frames that follow, so a short time is stepped
  // before the check.
  engine::ObjectManager().DeleteObject(Anim("Marker"));
  Seconds(0.15f);
  EXPECT_TRUE(Ended()) << "its stop object went";

  log.clear();
  ai->SetDefaultMorphTime(0.3f);
  Run(new TaskPlayAnim("C_LOOP", -1, TaskPlayAnim::kZeroMorphTime, 1.0f));
  EXPECT_FLOAT_EQ(ai->GetDefaultMorphTime(), 0.3f) << "the loop starts unblended, then the morph time is back";
  // Changed while the loop plays, to tell the two values apart: the cancel must put back the 0.3
  // kept at the start, not leave this 0.7.
  ai->SetDefaultMorphTime(0.7f);
  brain->ClearTasks(0);
  // ClearTasks drops the queued probe along with the loop, so Next is never performed.
  EXPECT_FALSE(Ended());
  EXPECT_FLOAT_EQ(ai->GetDefaultMorphTime(), 0.3f) << "a cancel gives the kept morph time back";
}

TEST_F(TaskPlayAnimTest, RandomPlaysGoThroughEveryObjectOfACycleBeforeOneRepeats) {
  const std::vector<AnimObject*> idles = {Anim("C_IDLE_A"), Anim("C_IDLE_B"), Anim("C_IDLE_C")};
  // A wrong name would put a null in the list, so this is checked before the task gets it.
  ASSERT_EQ(std::count(idles.begin(), idles.end(), nullptr), 0);
  Run(new TaskPlayRandomAnims(idles));
  // Each idle lasts half a second: the middle of each play shows which.
  std::vector<std::string> played;
  // Samples fall at 0.25 s, 0.75 s, 1.25 s and so on, a quarter of a second away from each change
  // of clip.
  Seconds(0.25f);
  for (int play = 0; play < 9; ++play) {
    played.push_back(ai->GetAnimName());
    Seconds(0.5f);
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    // Plays 0 to 2, 3 to 5 and 6 to 8 form the cycles. A set of three names means none came twice
    // within a cycle; the order inside a cycle is left open.
    const std::set<std::string> names(played.begin() + cycle * 3, played.begin() + cycle * 3 + 3);
    EXPECT_EQ(names, (std::set<std::string>{"C_IDLE_A", "C_IDLE_B", "C_IDLE_C"})) << "cycle " << cycle;
  }
  EXPECT_FALSE(Ended()) << "random plays never end by themselves";
  brain->ClearTasks(0);
}

}  // namespace
}  // namespace ai_task_test

namespace ai_task_test {

// Counts the physics changes a task asks of it.
class AITestPhysicsCounter : public NewAI {
 public:
  static CRTTIGameScript<AITestPhysicsCounter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts the call and still passes it on, so the physics type really changes and can be compared
  // afterwards.
  void ChangePhysicsType(int type) override {
    ++changes;
    NewAI::ChangePhysicsType(type);
  }
  int changes = 0;
};
// LoadPerformer's level text creates the Counter by this name, so the two strings must match.
CRTTIGameScript<AITestPhysicsCounter> AITestPhysicsCounter::s_RTTI("AITestPhysicsCounter", 0x2E7A3, &NoRTTIFields,
                                                                   &NewAI::s_RTTI);

namespace {

// The performer faces +z from the origin: its local frame is the world's.
class TaskPlayAnimWithOffsetTest : public TaskPlayAnimTest {
 protected:
  // Drops the height, so that landings are compared on the ground plane only.
  vec3 Horizontal(const vec3& v) const { return vec3(v.x, 0.0f, v.z); }
};

TEST_F(TaskPlayAnimWithOffsetTest, WithoutWindowEventsTheTargetIsSpreadOverTheWholePlay) {
  const vec3 start = ai->GetWorldPosition();
  auto* step = new TaskPlayAnimWithOffset("C_STEP", 1, 0, 1.0f);
  step->SetTargetOffset(ai->GetForwardVector() * 300.0f);
  Run(step);
  // The target is 300 ahead and the clip itself carries the body 100, so 200 are missing; spread
  // over 1 s that is a correction of 200 a second.
  EXPECT_NEAR(step->GetTranslationCorrection().z, 200.0f, 0.5f) << "200 missing over the whole second";
  EXPECT_TRUE(step->IsMoveWindowOpen());
  Seconds(0.5f);
  // Half of the clip's own 100 plus half of the 200 added. The tolerance covers about one frame,
  // in which the body moves 5.
  EXPECT_NEAR((ai->GetWorldPosition() - start).Length(), 150.0f, 6.0f) << "half way at half time";
  Seconds(0.6f);
  ASSERT_TRUE(Ended());
  EXPECT_NEAR((Horizontal(ai->GetWorldPosition()) - Horizontal(start + ai->GetForwardVector() * 300.0f)).Length(),
              0.0f, 1.0f)
      << "lands on the target";
}

TEST_F(TaskPlayAnimWithOffsetTest, AStartPastTheWindowsOpeningShortensItAndTheRestLandsOnTheTarget) {
  const vec3 start = ai->GetWorldPosition();
  const vec3 target = ai->GetForwardVector() * 400.0f;
  auto* leap = new TaskPlayAnimWithOffset("C_LEAP", 1, 0, 1.0f);
  // The offset and the target are both set before Run, because the correction is worked out when
  // the task is performed.
  leap->SetStartOffset(0.4f);
  leap->SetTargetOffset(target);
  Run(leap);
  // From 0.4 s the clip carries 90 forward; 310 are missing over 0.4 s.
  EXPECT_NEAR(leap->GetTranslationCorrection().z, 775.0f, 1.0f);
  EXPECT_TRUE(leap->IsMoveWindowOpen()) << "opened before the play starts";
  // Started at 0.4 s, the clip is now at 0.9 s, 0.1 s past the closing of the window and 0.1 s
  // before its end.
  Seconds(0.5f);
  EXPECT_FALSE(leap->IsMoveWindowOpen()) << "closed at 0.8 s of the clip";
  const vec3 atClose = ai->GetWorldPosition();
  Seconds(0.2f);
  EXPECT_TRUE(Ended());
  EXPECT_NEAR((Horizontal(ai->GetWorldPosition()) - Horizontal(start + target)).Length(), 0.0f, 1.0f);
  // The clip moves 90 in its last 0.6 s, so 150 a second; the remaining 0.1 s adds 15 with no
  // correction on top.
  EXPECT_NEAR((ai->GetWorldPosition() - atClose).z, 15.0f, 1.0f) << "past the window, 0.1 s of the clip's own move";
}

TEST_F(TaskPlayAnimWithOffsetTest, APhysicsTypeAlreadyWantedIsNotTouchedAndAnotherIsGivenBack) {
  auto* counter = dynamic_cast<AITestPhysicsCounter*>(Person("Counter"));
  ASSERT_NE(counter, nullptr);
  // Run, Ended and the checks work through these members, so pointing them at the counting body
  // moves the whole test onto it.
  ai = counter;
  brain = Brain("Counter");
  ASSERT_NE(brain, nullptr);
  const int own = counter->GetPhysicsType();
  // Changes made while the level was loading do not belong to the task, so the count starts over
  // here.
  counter->changes = 0;
  auto* same = new TaskPlayAnimWithOffset("C_STEP", 1, 0, 1.0f);
  same->SetPhysicsTypeDuring(own);
  Run(same);
  Seconds(1.2f);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(counter->changes, 0) << "neither at the start nor at the stop";

  log.clear();
  // Must differ from the body's own type, whichever that is, or the task would have nothing to
  // change.
  const int other = own == 0 ? NewAI::kWalkerPhysicsType : 0;
  auto* changed = new TaskPlayAnimWithOffset("C_STEP", 1, 0, 1.0f);
  changed->SetPhysicsTypeDuring(other);
  Run(changed);
  // One change at the start; the second one counted below is the return to the body's own type.
  EXPECT_EQ(counter->changes, 1);
  Seconds(1.2f);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(counter->changes, 2);
  EXPECT_EQ(counter->GetPhysicsType(), own) << "given back at the stop";
}

// A clip task queued before a save is built again from its record: its time
// factor must come back with it, or a slowed clip plays at its full pace.
TEST_F(TaskPlayAnimTest, AClipTaskSavedBeforeItStartsKeepsItsTimeFactorAfterTheLoad) {
  // Lives on the stack and is never given to a brain, so the record holds a task that has not
  // started.
  TaskPlayAnim queued("C_LONG", 1, 0, 0.75f);
  Task* loaded = LoadRecord(SaveRecord(&queued));
  ASSERT_NE(dynamic_cast<TaskPlayAnim*>(loaded), nullptr);
  Run(loaded);
  // Three quarters of 5 s is 3.75 s, so the clip runs at 1/0.75, about 1.33 times its rate. The
  // checks at 3.6 s and 3.9 s lie on either side of that end.
  EXPECT_NEAR(ai->GetAnimSpeed(), 1.0f / 0.75f, 0.001f) << "the 5 s clip played in three quarters of its time";
  Seconds(3.6f);
  EXPECT_FALSE(Ended());
  Seconds(0.3f);
  EXPECT_TRUE(Ended()) << "3.75 s, not the clip's 5";
}

// The fire clip by name, as a slot of a set would play it.
class NamedFireSeq : public TaskFireSeqAnim {
 public:
  // The slot is -1, so the clip comes from the name set here and the body needs no animation set.
  NamedFireSeq() : TaskFireSeqAnim(-1, false, false) { m_Name = InternName("C_FIRE"); }
};

TEST_F(TaskPlayAnimWithOffsetTest, AFireSequenceEndsAtItsFirstShotWhenTheEnemyWasLastSeenLongAgo) {
  NewAI* enemy = Person("Counter");
  ASSERT_NE(enemy, nullptr);
  enemy->cConflictSide = EConflictSide::_COUNTER_ALL;
  brain->AddEnemyFlagged(enemy, true);
  brain->SetActiveEnemy(enemy);
  EnemyInfo* record = brain->GetEnemyInfo(enemy);
  ASSERT_NE(record, nullptr);
  // Written after the enemy was added and made active, so neither of those calls can overwrite it.
  record->m_fLastSeenTime = Task::LevelTimeOf(*brain) - 11.0f;
  auto* fire = new NamedFireSeq();
  Run(fire);
  std::string described;
  fire->GetDescription(described);
  EXPECT_EQ(described, "FireSeqAnim");
  // The first shot event of the clip falls between the two checks, at 0.2 s and 0.4 s.
  Seconds(0.2f);
  EXPECT_FALSE(Ended()) << "before the first shot event";
  Seconds(0.2f);
  EXPECT_TRUE(Ended()) << "the enemy was lost 11 s ago: the first shot event ends it";
  EXPECT_EQ(ai->GetCurrentAnimIndex(), 0) << "with the neutral stand";
}

}  // namespace
}  // namespace ai_task_test
