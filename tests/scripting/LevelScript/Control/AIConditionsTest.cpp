// The latch, the synchronisation of AI groups on the level clock, the enemy
// memory of an AI, and team points read from script text.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ControlTestClasses.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Control/AIConditions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

using control_test::AIDouble;
using control_test::AIGroupDouble;

class AIConditionsTest : public LevelScriptTest {
 protected:
  // Each call can move a latch, so the results stand in call order and a second run on the same
  // condition does not start afresh.
  std::vector<bool> Evaluations(Condition* condition, int count) {
    std::vector<bool> results;
    for (int i = 0; i < count; ++i) results.push_back(condition->Evaluate(nullptr));
    return results;
  }
};

TEST_F(AIConditionsTest, OnceIsFalseAtItsFirstEvaluationAndTogglesWithReset) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_Once\", \"First\") {\n  bool(\"bNegate\", 1)\n}\n"
                        L"object(\"cnd_Once\", \"Toggle\") {\n  bool(\"m_Reset\", 1)\n}\n"));
  // bNegate inverts each answer: the raw ones are false, true, true. Without m_Reset the latch
  // stays set after the first evaluation.
  EXPECT_EQ(Evaluations(Find<Condition>("First"), 3), (std::vector<bool>{true, false, false}));
  auto* toggle = Find<cnd_Once>("Toggle");
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    // EvaluateQuiet tells what the next Evaluate will answer without moving the latch. After an
    // evaluation that gave false it says true, and the next evaluation does give true.
    const bool quiet = toggle->EvaluateQuiet();
    EXPECT_EQ(toggle->EvaluateQuiet(), quiet) << "a quiet look changes nothing";
    seen.push_back(toggle->Evaluate(nullptr));
    EXPECT_EQ(toggle->EvaluateQuiet(), seen.back() ? false : true) << "after evaluation " << i;
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

class SynchronizedTest : public AIConditionsTest {
 protected:
  void SetUp() override {
    AIConditionsTest::SetUp();
    ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"A\")\nobject(\"AIDouble\", \"B\")\nobject(\"AIDouble\", \"C\")\n"
                          L"object(\"AIGroupDouble\", \"Squad\")\nobject(\"ModelObject\", \"Step\")\n"
                          L"object(\"cnd_Synchronized\", \"Sync\") {\n  ref(\"m_Group\", \"Squad\")\n"
                          L"  ref(\"m_Targets\", \"C\")\n}\n"));
    sync = Find<cnd_Synchronized>("Sync");
    step = level->GetObjectByName("Step");
    a = Find<AIDouble>("A");
    b = Find<AIDouble>("B");
    c = Find<AIDouble>("C");
    // The members are a plain vector and no level field, so the level text cannot fill them.
    // Together with C from m_Targets the condition waits for three AIs from two sources.
    Find<AIGroupDouble>("Squad")->members = {a, b};
  }
  cnd_Synchronized* sync = nullptr;
  IGSObject* step = nullptr;
  AIDouble *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SynchronizedTest, AMemberElsewhereHoldsTheGroupBackUntilTheWaitTimesOut) {
  // Arming at 10 s shows that the wait counts from Arm: counted from the level's start it would be
  // over before the first evaluation.
  Run(10.0);
  sync->Arm(step);
  const double armed = Now();
  a->step = b->step = step;  // C stands elsewhere
  Run(4.75);
  EXPECT_FALSE(sync->Evaluate(nullptr));
  Run(0.25);
  // 4.75 s and 0.25 s must land on 5.0 exactly, as the evaluation below tests that the limit
  // itself already counts as timed out.
  ASSERT_DOUBLE_EQ(Now() - armed, 5.0);
  EXPECT_TRUE(sync->Evaluate(nullptr));
  EXPECT_FALSE(sync->IsSynchronized()) << "given up, not synchronised";
}

TEST_F(SynchronizedTest, AllMembersAtTheStepWaitTheCommonPauseTogether) {
  sync->m_TimeToWaitAsSynchronized = 2.0f;
  // 0 switches the timeout off, so 20 s with C elsewhere still give false, where the default would
  // have given up after 5 s.
  sync->m_MaxTimeToWaitForSynchro = 0.0f;
  Run(1.0);
  sync->Arm(step);
  a->step = b->step = step;
  Run(20.0);
  EXPECT_FALSE(sync->Evaluate(nullptr)) << "without a timeout only the members decide";
  c->step = step;
  // The pause counts from this evaluation, the first to find all three at the step, and not from
  // Arm or the arrival of A and B. 1.75 s later is too early, 2.0 s later holds.
  EXPECT_FALSE(sync->Evaluate(nullptr)) << "found at the step, the pause begins";
  EXPECT_TRUE(sync->IsSynchronized());
  Run(1.75);
  EXPECT_FALSE(sync->Evaluate(nullptr));
  Run(0.25);
  EXPECT_TRUE(sync->Evaluate(nullptr));
}

TEST_F(SynchronizedTest, DeadAndInactiveMembersNeverHoldTheGroupBack) {
  sync->m_MaxTimeToWaitForSynchro = 0.0f;
  sync->Arm(step);
  a->step = step;
  // B and C keep a null step, so either would block the result if it still counted. With the
  // timeout off, A at the step is what makes it true.
  b->dead = true;
  c->DeactivateOnModule();
  EXPECT_TRUE(sync->Evaluate(nullptr));
}

// The latch, the armed step and the enemy's AI come back from a save into
// the same level loaded anew.
TEST_F(SynchronizedTest, LatchesAndTheArmedStepSurviveASave) {
  ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"AI\")\nobject(\"ModelObject\", \"Step\")\n"
                        L"object(\"cnd_Once\", \"Once\")\nobject(\"cnd_Synchronized\", \"Sync\") {\n"
                        L"  ref(\"m_Targets\", \"AI\")\n  float(\"m_MaxTimeToWaitForSynchro\", 0)\n}\n"
                        L"object(\"cnd_HasNoActiveEnemy\", \"Calm\") {\n  ref(\"cTarget\", \"AI\")\n}\n"));
  ILevel* first = level;
  // This sets the latch, so the quiet look after the load must give true.
  Find<Condition>("Once")->Evaluate(nullptr);
  Run(2.0);
  Find<cnd_Synchronized>("Sync")->Arm(level->GetObjectByName("Step"));
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(first, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // Object references resolve by id: the fresh level numbers its objects as
  // the first did.
  const int firstId = first->GetID();
  // The old level goes before the id counter is set back, and the new load follows at once: an
  // object created in between would take firstId and shift the ids after it, and saved references
  // would miss their objects.
  engine::UnloadLevel(first);
  level = nullptr;
  engine::ObjectManager().SetNextIDValue(firstId);
  // Calm names no cTarget this time, so the pointer checked below can come from the save alone.
  ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"AI\")\nobject(\"ModelObject\", \"Step\")\n"
                        L"object(\"cnd_Once\", \"Once\")\nobject(\"cnd_Synchronized\", \"Sync\") {\n"
                        L"  ref(\"m_Targets\", \"AI\")\n  float(\"m_MaxTimeToWaitForSynchro\", 0)\n}\n"
                        L"object(\"cnd_HasNoActiveEnemy\", \"Calm\")\n"));
  ASSERT_EQ(level->GetID(), firstId);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // The controller is a singleton: a save manager left set here would reach into later tests.
  SgController::GetInstance().SetSaveManager(nullptr);
  auto* ai = Find<AIDouble>("AI");
  EXPECT_TRUE(Find<cnd_Once>("Once")->EvaluateQuiet());
  EXPECT_EQ(Find<cnd_HasNoActiveEnemy>("Calm")->cTarget, static_cast<INewAI*>(ai));
  auto* fresh = Find<cnd_Synchronized>("Sync");
  // False already shows that the arming came back, since a condition never armed holds at once.
  EXPECT_FALSE(fresh->Evaluate(nullptr)) << "the AI stands at no step";
  ai->step = level->GetObjectByName("Step");
  EXPECT_TRUE(fresh->Evaluate(nullptr)) << "armed for the saved step";
}

TEST_F(SynchronizedTest, NeverArmedItHoldsAtOnceUnlessWaitingIsOff) {
  // Without an Arm call there is no step to wait for, so the condition holds although no AI stands
  // at a step and no time has passed.
  EXPECT_TRUE(sync->Evaluate(nullptr));
}

TEST_F(AIConditionsTest, AnEnemySeenWithinTenSecondsIsActive) {
  ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"AI\")\nobject(\"AIDouble\", \"Foe\")\n"
                        L"object(\"cnd_HasNoActiveEnemy\", \"Calm\") {\n  ref(\"cTarget\", \"AI\")\n}\n"
                        L"object(\"cnd_HasNoActiveEnemy\", \"Nobody\")\n"
                        L"object(\"cnd_ActiveAINum\", \"Count\") {\n  int(\"m_Count\", -5)\n}\n"));
  // The clock has to be well past 10.5 s: at about 20 s a sighting 10.5 s ago is stored as about
  // 9.5, while near 0 it would turn negative like the mark for never seen.
  Run(20.0);
  auto* ai = Find<AIDouble>("AI");
  auto* calm = Find<Condition>("Calm");
  const auto now = static_cast<float>(ai->GetTime());
  struct Case {
    bool enemy;
    float seenAgo;  // below 0: never seen
    bool controller;
    bool expected;
  } cases[] = {{true, 9.5f, true, false}, {true, 10.5f, true, true},   {true, -1.0f, true, true},
               {false, 1.0f, true, true}, {true, 1.0f, false, true}};
  for (const Case& c : cases) {
    ai->enemy = c.enemy ? level->GetObjectByName("Foe") : nullptr;
    ai->enemySeen = c.seenAgo < 0.0f ? -1.0f : now - c.seenAgo;
    ai->hasController = c.controller;
    EXPECT_EQ(calm->Evaluate(nullptr), c.expected) << "seen " << c.seenAgo << " s ago";
  }
  EXPECT_TRUE(Find<Condition>("Nobody")->Evaluate(nullptr));
  EXPECT_FALSE(Find<Condition>("Count")->Evaluate(nullptr));
}

TEST_F(AIConditionsTest, TheAlarmLevelOfAnAIWithoutABrainIsCalm) {
  ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"AI\")\n"
                        L"object(\"cnd_AIAlarmLevel\", \"Alarmed\") {\n  ref(\"cTarget\", \"AI\")\n"
                        L"  enum(\"cAlarmLevel\", \"EAlarmLevels::_ALARMED\")\n}\n"
                        L"object(\"cnd_AIAlarmLevel\", \"Calm\") {\n  ref(\"cTarget\", \"AI\")\n}\n"));
  auto* ai = Find<AIDouble>("AI");
  // 2 matches _ALARMED, and Calm, which sets no cAlarmLevel, matches 0. The field stays 2 when the
  // controller goes, but the double then reports 0, so the two answers swap.
  ai->alarm = 2;
  EXPECT_TRUE(Find<Condition>("Alarmed")->Evaluate(nullptr));
  EXPECT_FALSE(Find<Condition>("Calm")->Evaluate(nullptr));
  ai->hasController = false;
  EXPECT_FALSE(Find<Condition>("Alarmed")->Evaluate(nullptr));
  EXPECT_TRUE(Find<Condition>("Calm")->Evaluate(nullptr));
}

// The text is worked out as an expression before it becomes an int, so a comparison that holds
// gives 1. 100000 * 100000 is 10000000000, beyond the int range, and is clamped to INT_MAX instead
// of wrapping.
TEST(TeamPointsText, TheTextsValueTruncatesTowardZeroAndSaturates) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"2.9", 2},     {"-2.9", -2}, {"1 + 1", 2},          {"abc", 0},
               {"", 0},        {"100000 * 100000", INT_MAX}, {"-100000 * 100000", INT_MIN}, {"3 > 2", 1}};
  for (const Case& c : cases) EXPECT_EQ(cndnet_TeamPoints::PointsOf(c.text), c.expected) << c.text;
}

TEST_F(AIConditionsTest, TeamPointsOutsideATeamGameCompareAsNone) {
  ASSERT_TRUE(LoadLevel(L"object(\"cndnet_TeamPoints\", \"Below\") {\n  text(\"sValue\", \"0.5\")\n}\n"
                        L"object(\"cndnet_TeamPoints\", \"Zero\") {\n  text(\"sValue\", \"0.9\")\n"
                        L"  enum(\"cRelation\", \"ERelation::_EQUAL\")\n  enum(\"eTeam\", \"ETeam::RED\")\n}\n"));
  // Both texts truncate to 0, and without a team game mode the points count as 0 too. Below asks 0
  // < 0 and fails; Zero asks 0 == 0 and holds.
  EXPECT_FALSE(Find<Condition>("Below")->Evaluate(nullptr)) << "0 points are not below 0";
  EXPECT_TRUE(Find<Condition>("Zero")->Evaluate(nullptr));
}

}  // namespace
}  // namespace level_script_test
