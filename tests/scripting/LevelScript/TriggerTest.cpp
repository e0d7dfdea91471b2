/*
 * Loads small levels written as text, advances time with Run and judges both trigger classes by
 * the shared script log, the test conditions' counters and the scheduler's pending count. Time
 * moves in frames of kStep, a quarter second, so expected counts follow from frames as well as
 * from the intervals in the level. Enabling acts at once, while a trigger that is enabled from the
 * start waits for the first frame. Log and level outlast a pass of a loop, so tests with several
 * cases unload the level and clear the log before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "platform/engine/core/scheduler.h"

namespace level_script_test {
namespace {

class TriggerTest : public LevelScriptTest {
 protected:
  static size_t Runs(const char* name) {
    size_t runs = 0;
    // Counts entries by name over the whole log, so the result is a total since the log was last
    // cleared.
    for (const ScriptEvent& event : ScriptLog()) runs += event.name == name ? 1 : 0;
    return runs;
  }
};

TEST_F(TriggerTest, RunBudgetsDecideHowOftenTheListRuns) {
  const struct Case {
    int times;
    bool answer;
    int runs;  // -1: one at every check
    // A run uses up one of the budget, a false answer none: {3, true} ends at 0 and {2, false}
    // stays at 2. The budget -1 is not counted down.
    int timesLeft;
  } cases[] = {{1, true, 1, 0}, {3, true, 3, 0}, {-1, true, -1, -1}, {0, true, 0, 0}, {2, false, 0, 2}};
  for (const Case& c : cases) {
    const std::wstring body =
        L"object(\"ScriptTestCondition\", \"When\") { bool(\"bAnswer\", " + std::to_wstring(c.answer) +
        L") }\nobject(\"ScriptTestAction\", \"Act\")\n"
        L"object(\"Trigger\", \"T\") { ref(\"cCondition\", \"When\") ref(\"aActions\", \"Act\") "
        L"float(\"fCheckInterval\", 0.1) int(\"nTimes\", " +
        std::to_wstring(c.times) + L") }\n";
    ASSERT_TRUE(LoadLevel(body));
    auto* trigger = Find<Trigger>("T");
    auto* when = Find<ScriptTestCondition>("When");
    // Level scripting starts its work from the timer, never inside the load.
    EXPECT_TRUE(ScriptLog().empty());
    Run(2.0);
    const int runs = static_cast<int>(Runs("Act"));
    if (c.runs < 0) {
      // Its 0.1 s is shorter than the 0.25 s frame: one check a frame.
      EXPECT_EQ(when->tests, 8) << "checked in each frame of the two seconds";
      EXPECT_EQ(runs, when->tests);
    } else {
      EXPECT_EQ(runs, c.runs) << c.times;
    }
    EXPECT_EQ(trigger->nTimes, c.timesLeft) << c.times;
    // A spent Trigger still reports itself enabled, unlike a TriggerCyclic, which is disabled
    // after its end list.
    EXPECT_TRUE(trigger->IsEnabled()) << c.times;
    if (c.timesLeft == 0) {
      const int checks = when->tests;
      Run(1.0);
      EXPECT_EQ(when->tests, checks) << c.times << ": spent, no more checks";
    }
    // The trigger and condition pointers of this pass must not be used after this call.
    engine::UnloadLevel(level);
    level = nullptr;
    ScriptLog().clear();
  }
}

TEST_F(TriggerTest, AnIntervalBelowAFrameChecksOnceAFrameWhateverItsLength) {
  // 0.0003 s against a 0.25 s frame: the catch-up of a timer would look 833
  // times a frame; a check sees the same world each time, so it looks once.
  const std::wstring triggers[] = {
      L"object(\"Trigger\", \"T\") { ref(\"cCondition\", \"When\") ref(\"aActions\", \"Act\") "
      L"float(\"fCheckInterval\", 0.0003) int(\"nTimes\", -1) }\n",
      // Its cycles far off, so only the end condition's checks are counted.
      L"object(\"TriggerCyclic\", \"T\") { ref(\"cEndCondition\", \"When\") ref(\"aCyclicActions\", \"Act\") "
      L"float(\"fCheckInterval\", 0.0003) float(\"fMinCycleTime\", 1000) float(\"fMaxCycleTime\", 1000) }\n",
  };
  for (const std::wstring& trigger : triggers) {
    // Narrows the text character by character, which works because the level text is plain ASCII.
    SCOPED_TRACE(std::string(trigger.begin(), trigger.end()));
    ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestCondition\", \"When\") { bool(\"bAnswer\", 0) }\n"
                          L"object(\"ScriptTestAction\", \"Act\")\n" + trigger));
    auto* when = Find<ScriptTestCondition>("When");
    Run(kStep);
    // Leaves the starting frame out of the count, so the next ten frames are measured alone.
    const int first = when->tests;
    Run(10 * kStep);
    EXPECT_EQ(when->tests - first, 10) << "one check in each of ten frames";
    engine::UnloadLevel(level);
    level = nullptr;
    ScriptLog().clear();
  }
}

TEST_F(TriggerTest, ADisabledTriggerIdlesUntilEnabledAndChecksAtOnceThen) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestCondition\", \"When\") { bool(\"bAnswer\", 1) }\n"
                        L"object(\"ScriptTestAction\", \"Act\")\n"
                        L"object(\"Trigger\", \"T\") { ref(\"cCondition\", \"When\") ref(\"aActions\", \"Act\") "
                        L"int(\"nTimes\", -1) bool(\"bEnabled\", 0) }\n"));
  auto* trigger = Find<Trigger>("T");
  auto* when = Find<ScriptTestCondition>("When");
  Run(2.0);
  EXPECT_EQ(Runs("Act"), 0u);
  EXPECT_EQ(when->tests, 0);

  trigger->Enable();
  EXPECT_EQ(Runs("Act"), 1u) << "the check at the enabling already runs the list";
  // The condition is restarted as part of enabling, so conditions that measure time begin afresh.
  EXPECT_EQ(when->restarts, 1);
  // A second enabling adds no second periodic check.
  const size_t pending = engine::Scheduler().GetPendingCount();
  trigger->Enable();
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), pending);
  ScriptLog().clear();
  // Stops half a frame short of a second: 0.875 s still takes four frames of 0.25 s, and rounding
  // cannot add a fifth.
  Run(1.0 - kStep / 2);
  EXPECT_EQ(Runs("Act"), 4u) << "once in each of the four frames, each longer than the 0.1 s interval";

  trigger->Disable();
  EXPECT_FALSE(trigger->IsEnabled());
  ScriptLog().clear();
  Run(1.0);
  EXPECT_EQ(Runs("Act"), 0u) << "disabled while its condition holds: no more runs";
  trigger->Enable();
  EXPECT_EQ(Runs("Act"), 1u);
  EXPECT_TRUE(trigger->IsEnabled());
}

TEST_F(TriggerTest, ATriggerThatSpendsItsRunAtTheEnablingSchedulesNoChecks) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Act\")\n"
                        L"object(\"Trigger\", \"T\") { ref(\"aActions\", \"Act\") bool(\"bEnabled\", 0) }\n"));
  // The level gives neither a condition nor nTimes. The list runs without a condition, and this
  // one run uses up the budget, so no later check is needed.
  Find<Trigger>("T")->Enable();
  EXPECT_EQ(Runs("Act"), 1u);
  EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
}

TEST_F(TriggerTest, OffTheAuthorityATriggerStaysIdle) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Act\")\n"
                        L"object(\"Trigger\", \"T\") { ref(\"aActions\", \"Act\") int(\"nTimes\", -1) }\n"));
  auto* trigger = Find<Trigger>("T");
  // Gives the trigger a role other than the authority. The timed check, a direct Check() and
  // Disable() are then each expected to do nothing.
  trigger->SetRole(2);
  Run(1.0);
  trigger->Check();
  trigger->Disable();
  EXPECT_EQ(Runs("Act"), 0u);
  EXPECT_TRUE(trigger->IsEnabled()) << "a client's disable changes nothing";
  trigger->SetRole(IGSObject::kRoleAuthority);
  trigger->Enable();
  EXPECT_EQ(Runs("Act"), 1u);
}

TEST_F(TriggerTest, ACyclicTriggerRunsItsCyclesThenItsEndListOnce) {
  const struct Case {
    int cycles;
    size_t cyclicRuns;
  } cases[] = {{3, 3}, {0, 0}, {1, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Cycle\")\nobject(\"ScriptTestAction\", \"End\")\n"
                          L"object(\"TriggerCyclic\", \"T\") { ref(\"aCyclicActions\", \"Cycle\") "
                          L"ref(\"aEndActions\", \"End\") float(\"fMinCycleTime\", 1) float(\"fMaxCycleTime\", 1) "
                          L"int(\"nCyclicTimes\", " +
                          std::to_wstring(c.cycles) + L") }\n"));
    auto* trigger = Find<TriggerCyclic>("T");
    const double loaded = Now();
    Run(10.0);
    EXPECT_EQ(Runs("Cycle"), c.cyclicRuns) << c.cycles;
    // Must stop the test on failure, because the next check reads the last log entry, which an
    // empty log does not have.
    ASSERT_EQ(Runs("End"), 1u) << c.cycles;
    // Enabled at the first frame, one cycle a second; the end comes at the cycle after the last.
    EXPECT_DOUBLE_EQ(ScriptLog().back().time - loaded, kStep + 1.0 * static_cast<double>(c.cycles + 1)) << c.cycles;
    EXPECT_FALSE(trigger->IsEnabled());
    EXPECT_EQ(engine::Scheduler().GetPendingCount(), 0u);
    engine::UnloadLevel(level);
    level = nullptr;
    ScriptLog().clear();
  }
}

TEST_F(TriggerTest, ACyclicTriggerEndsAtTheCheckAfterItsEndConditionHolds) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Cycle\")\nobject(\"ScriptTestAction\", \"End\")\n"
                        L"object(\"ScriptTestCondition\", \"Done\")\n"
                        L"object(\"TriggerCyclic\", \"T\") { ref(\"aCyclicActions\", \"Cycle\") "
                        L"ref(\"aEndActions\", \"End\") ref(\"cEndCondition\", \"Done\") float(\"fCheckInterval\", 0.5) "
                        L"float(\"fMinCycleTime\", 2) float(\"fMaxCycleTime\", 2) }\n"));
  auto* trigger = Find<TriggerCyclic>("T");
  auto* done = Find<ScriptTestCondition>("Done");
  // With no nCyclicTimes in the level the count is -1, so the end condition has to finish this
  // trigger.
  EXPECT_EQ(trigger->GetCyclesLeft(), -1);
  Run(2.5);
  // Enabled at 0.25 s with a cycle of 2 s, it runs once at 2.25 s, inside the 2.5 s.
  EXPECT_EQ(Runs("Cycle"), 1u);
  EXPECT_EQ(done->restarts, 1);
  done->bAnswer = true;
  // As long as one check interval, and over before the second cycle would be due at 4.25 s.
  Run(0.5);
  EXPECT_EQ(Runs("End"), 1u);
  EXPECT_FALSE(trigger->IsEnabled());
  Run(5.0);
  EXPECT_EQ(Runs("Cycle"), 1u);
  EXPECT_EQ(Runs("End"), 1u);

  // Enabled again it counts afresh; enabling twice stacks no second cycle.
  done->bAnswer = false;
  // Has to be set before Enable(), which takes the number of cycles over into its own counter.
  trigger->nCyclicTimes = 2;
  trigger->Enable();
  trigger->Enable();
  EXPECT_EQ(trigger->GetCyclesLeft(), 2);
  Run(3.0);
  // The total includes the cycle from before. One new cycle falls into these 3 s; a second stacked
  // timer would have added another.
  EXPECT_EQ(Runs("Cycle"), 2u);
  Run(10.0);
  // The second new cycle uses up the count, and the cycle after it brings the end list, for the
  // second time in this test.
  EXPECT_EQ(Runs("Cycle"), 3u);
  EXPECT_EQ(Runs("End"), 2u);
}

}  // namespace
}  // namespace level_script_test
