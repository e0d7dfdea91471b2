// The animation tasks on a standing body's brain: how long a play lasts with
// its count, start offset, stretch and early end, plays that end at once or
// wait for a stop, and random plays that go through every object of a cycle
// before one comes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskPlayAnim.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace ai_task_test {
namespace {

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
    std::wstring text =
        L"!object(s, s)\n!bool(s, i)\n!int(s, i)\n!text(s, s)\n"
        L"object(\"NewAI\", \"Walker\") {\n  text(\"m_sMeshName\", \"ai_performer.msh\")\n"
        L"  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n}\n";
    for (const wchar_t* idle : {L"C_IDLE_A", L"C_IDLE_B", L"C_IDLE_C"})
      text += std::wstring(L"object(\"AnimObjectInst\", \"") + idle + L"\") {\n  text(\"sAnimName\", \"" + idle +
              L"\")\n}\n";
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
    log.clear();
    TaskPlayAnim* play = c.slot < 0 ? new TaskPlayAnim(c.clip, c.count, c.flags, c.factor)
                                    : new TaskPlayAnim(c.slot, c.count, c.flags, c.length, c.factor);
    play->SetStartOffset(c.offset);
    Run(play);
    EXPECT_STREQ(ai->GetAnimName(), c.clip);
    EXPECT_NEAR(brain->GetTaskTimerDuration(), c.timer, 1e-4f);
    EXPECT_NEAR(ai->GetAnimSpeed(), c.speedShare, 1e-4f) << "of the clip's own rate";
    Seconds(c.timer - 0.05f);
    EXPECT_FALSE(Ended()) << "still playing just before its timer";
    Seconds(0.1f);
    EXPECT_TRUE(Ended()) << "ended by its timer";
  }
}

TEST_F(TaskPlayAnimTest, AnEndAtStartOrAMissingClipEndsInTheSameFrame) {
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
  engine::ObjectManager().DeleteObject(Anim("Marker"));
  Seconds(0.15f);
  EXPECT_TRUE(Ended()) << "its stop object went";

  log.clear();
  ai->SetDefaultMorphTime(0.3f);
  Run(new TaskPlayAnim("C_LOOP", -1, TaskPlayAnim::kZeroMorphTime, 1.0f));
  EXPECT_FLOAT_EQ(ai->GetDefaultMorphTime(), 0.3f) << "the loop starts unblended, then the morph time is back";
  ai->SetDefaultMorphTime(0.7f);
  brain->ClearTasks(0);
  EXPECT_FALSE(Ended());
  EXPECT_FLOAT_EQ(ai->GetDefaultMorphTime(), 0.3f) << "a cancel gives the kept morph time back";
}

TEST_F(TaskPlayAnimTest, RandomPlaysGoThroughEveryObjectOfACycleBeforeOneRepeats) {
  const std::vector<AnimObject*> idles = {Anim("C_IDLE_A"), Anim("C_IDLE_B"), Anim("C_IDLE_C")};
  ASSERT_EQ(std::count(idles.begin(), idles.end(), nullptr), 0);
  Run(new TaskPlayRandomAnims(idles));
  // Each idle lasts half a second: the middle of each play shows which.
  std::vector<std::string> played;
  Seconds(0.25f);
  for (int play = 0; play < 9; ++play) {
    played.push_back(ai->GetAnimName());
    Seconds(0.5f);
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    const std::set<std::string> names(played.begin() + cycle * 3, played.begin() + cycle * 3 + 3);
    EXPECT_EQ(names, (std::set<std::string>{"C_IDLE_A", "C_IDLE_B", "C_IDLE_C"})) << "cycle " << cycle;
  }
  EXPECT_FALSE(Ended()) << "random plays never end by themselves";
  brain->ClearTasks(0);
}

}  // namespace
}  // namespace ai_task_test
