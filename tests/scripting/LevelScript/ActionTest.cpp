#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LevelScriptFixture.h"
#include "platform/engine/core/scheduler.h"

namespace level_script_test {
namespace {

using Timeline = std::vector<std::pair<std::string, double>>;

class ActionTest : public LevelScriptTest {
 protected:
  // Runs the level's "Chain" one second into the level and gives what the
  // stand-ins did within the next `seconds`, timed from the run.
  Timeline RunChain(const std::wstring& body, double seconds = 5.0) {
    // A failed setup comes back as a timeline with one entry that names the problem. An empty
    // timeline would not do, because it is the right answer for a chain with an empty list.
    if (!LoadLevel(body)) return {{"level failed to load", 0.0}};
    auto* chain = Find<ActionChain>("Chain");
    if (!chain) return {{"no chain", 0.0}};
    // Logged times are absolute, so the start is read after this second and subtracted from each
    // of them. With a start of 1.0, an action logged at 3.0 appears as 2.0.
    Run(1.0);
    const double start = Now();
    chain->Run();
    Run(seconds);
    Timeline timeline;
    for (const ScriptEvent& event : ScriptLog()) timeline.emplace_back(event.name, event.time - start);
    return timeline;
  }
};

TEST_F(ActionTest, ChainTimingFollowsDelaysConditionsAndWaits) {
  // Put in front of the bodies that need a condition answering false.
  const std::wstring no = L"object(\"ScriptTestCondition\", \"No\") { bool(\"bAnswer\", 0) }\n";
  // Delays and waits treat a false condition differently. An action with a waiting delay of 1
  // loses only its work, so B still comes at 1.0. An act_Wait whose condition fails drops its
  // delay too, so B comes at 0.0. Where B is expected twice, the first comes from the chain going
  // on and the second from the end of the work one second later.
  const struct Case {
    const char* what;
    std::wstring body;
    Timeline expected;
  } cases[] = {
      {"a hole in the list is skipped; a delay alone holds only its own work",
       L"object(\"ScriptTestAction\", \"A\") { float(\"fDelay\", 2) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"A\") ref(\"aChain\", \"\") ref(\"aChain\", \"B\") }\n",
       {{"B", 0.0}, {"A", 2.0}}},
      {"a delay that waits holds the rest of the list too",
       L"object(\"ScriptTestAction\", \"A\") { float(\"fDelay\", 2) bool(\"bDelayWaits\", 1) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"A\") ref(\"aChain\", \"B\") }\n",
       {{"A", 2.0}, {"B", 2.0}}},
      {"a false condition skips the work and never the chain",
       no + L"object(\"ScriptTestAction\", \"A\") { ref(\"cCondition\", \"No\") bool(\"bDelayWaits\", 1) "
            L"float(\"fDelay\", 1) }\n"
            L"object(\"ScriptTestAction\", \"B\")\n"
            L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"A\") ref(\"aChain\", \"B\") }\n",
       {{"B", 1.0}}},
      {"a wait holds what follows",
       L"object(\"ScriptTestAction\", \"A\")\n"
       L"object(\"act_Wait\", \"Wait\") { float(\"fDelay\", 1) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"A\") ref(\"aChain\", \"Wait\") ref(\"aChain\", \"B\") }\n",
       {{"A", 0.0}, {"B", 1.0}}},
      {"a wait whose condition fails lets the chain on at once",
       no + L"object(\"ScriptTestAction\", \"A\")\n"
            L"object(\"act_Wait\", \"Wait\") { float(\"fDelay\", 1) ref(\"cCondition\", \"No\") }\n"
            L"object(\"ScriptTestAction\", \"B\")\n"
            L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"A\") ref(\"aChain\", \"Wait\") "
            L"ref(\"aChain\", \"B\") }\n",
       {{"A", 0.0}, {"B", 0.0}}},
      {"a waiting action hands over when its work ends",
       L"object(\"ScriptTestWaitAction\", \"Fade\") { bool(\"bWait\", 1) float(\"fWorkTime\", 1.5) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Fade\") ref(\"aChain\", \"B\") }\n",
       {{"Fade", 0.0}, {"B", 1.5}}},
      {"a waiting action whose work ends at once (negative time) hands over at once",
       L"object(\"ScriptTestWaitAction\", \"Fade\") { bool(\"bWait\", 1) float(\"fWorkTime\", -1) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Fade\") ref(\"aChain\", \"B\") }\n",
       {{"Fade", 0.0}, {"B", 0.0}}},
      {"a waiting action whose condition fails hands over at once",
       no + L"object(\"ScriptTestWaitAction\", \"Fade\") { bool(\"bWait\", 1) float(\"fWorkTime\", 3) "
            L"ref(\"cCondition\", \"No\") }\n"
            L"object(\"ScriptTestAction\", \"B\")\n"
            L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Fade\") ref(\"aChain\", \"B\") }\n",
       {{"B", 0.0}}},
      {"without bWait the chain goes on at once, and the end of the work hands over again",
       L"object(\"ScriptTestWaitAction\", \"Fade\") { float(\"fWorkTime\", 1) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Fade\") ref(\"aChain\", \"B\") }\n",
       {{"Fade", 0.0}, {"B", 0.0}, {"B", 1.0}}},
      {"a delayed waiting action starts its work after its delay",
       L"object(\"ScriptTestWaitAction\", \"Fade\") { bool(\"bWait\", 1) float(\"fDelay\", 0.5) "
       L"float(\"fWorkTime\", 1) }\n"
       L"object(\"ScriptTestAction\", \"B\")\n"
       L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Fade\") ref(\"aChain\", \"B\") }\n",
       {{"Fade", 0.5}, {"B", 1.5}}},
      {"an empty list does nothing", L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"\") }\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Times are compared exactly. This works because the delays used are whole or half seconds,
    // which a double holds without rounding.
    EXPECT_EQ(RunChain(c.body), c.expected);
    // Each body names its objects afresh, and most use the same names, so the old level has to go
    // before the next is loaded. The pointer is cleared because it would otherwise still name the
    // unloaded level.
    engine::UnloadLevel(level);
    level = nullptr;
    // RunChain reads the whole log, so events left here would show up in the next case's timeline.
    ScriptLog().clear();
  }
}

TEST_F(ActionTest, ListsLinkTheirActionsAndTheLastRunListWins) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"A\")\nobject(\"ScriptTestAction\", \"B\")\n"
                        L"object(\"ScriptTestAction\", \"C\")\n"));
  auto* a = Find<Action>("A");
  auto* b = Find<Action>("B");
  auto* c = Find<Action>("C");
  // A list with nothing but holes counts as nothing to run: the call answers false and logs
  // nothing.
  EXPECT_FALSE(RunActionChain(Actions({nullptr, nullptr})));
  EXPECT_TRUE(ScriptLog().empty());

  EXPECT_TRUE(RunActionChain(Actions({a, nullptr, b})));
  // The link is kept in the action itself and passes over the hole, so A leads straight to B.
  EXPECT_EQ(a->GetNext(), b);
  EXPECT_EQ(b->GetNext(), nullptr);
  // No time has to pass for this: actions without a delay do their work inside RunActionChain.
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"A", "B"}));

  // A sits in a second list: it follows the list that ran last.
  EXPECT_TRUE(RunActionChain(Actions({c, a})));
  EXPECT_EQ(c->GetNext(), a);
  // Being last in the new list clears the link to B that the first run left. Otherwise this run
  // would have gone on into B.
  EXPECT_EQ(a->GetNext(), nullptr);
}

TEST_F(ActionTest, TheInstigatorStaysUntilTheNextRunWithOne) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"A\")\nobject(\"ScriptTestAction\", \"B\")\n"
                        L"object(\"ScriptTestAction\", \"Quad\")\nobject(\"ScriptTestAction\", \"Rider\")\n"));
  // The hole between the two actions shows that the instigator is carried past an empty entry to
  // the next action.
  const ActionList list = Actions({Find<Action>("A"), nullptr, Find<Action>("B")});
  // Quad and Rider are script actions too, but they are in no list here. They serve only as
  // objects to hand in as instigator.
  GameObject* quad = Find<GameObject>("Quad");
  GameObject* rider = Find<GameObject>("Rider");
  RunActionChain(list);
  RunActionChainWithParam(list, quad);
  RunActionChain(list);
  ASSERT_EQ(ScriptLog().size(), 6u);
  // Three runs of two actions give six events. The first run has no instigator, the second brings
  // the quad, and the third names none, so both actions still report the quad.
  const GameObject* expected[] = {nullptr, nullptr, quad, quad, quad, quad};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ScriptLog()[i].instigator, expected[i]) << i;
  RunActionChainWithParam(list, rider);
  EXPECT_EQ(ScriptLog().back().instigator, rider);
}

// The racer that set a chain off may be deleted while a delay or a wait still
// holds the rest of it: what runs later sees no instigator, never the dead one.
TEST_F(ActionTest, DelayedWorkSeesTheInstigatorOnlyWhileItLives) {
  using Seen = std::vector<std::pair<std::string, std::string>>;
  const struct Case {
    const char* what;
    bool deleteRider;
    Seen expected;
  } cases[] = {
      {"a live rider is handed through the whole chain", false,
       {{"Now", "Rider"}, {"Delayed", "Rider"}, {"Held", "Rider"}, {"After", "Rider"}}},
      {"a rider deleted during the delay is seen by nothing that runs later", true,
       {{"Now", "Rider"}, {"Delayed", ""}, {"Held", ""}, {"After", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestAction\", \"Now\")\n"
                          L"object(\"ScriptTestAction\", \"Delayed\") { float(\"fDelay\", 1) bool(\"bDelayWaits\", 1) }\n"
                          L"object(\"ScriptTestAction\", \"Held\")\n"
                          L"object(\"act_Wait\", \"Wait\") { float(\"fDelay\", 1) }\n"
                          L"object(\"ScriptTestAction\", \"After\")\nobject(\"ScriptTestAction\", \"Rider\")\n"));
    GameObject* rider = Find<GameObject>("Rider");
    // Now works at once, Delayed and Held after 1 second, and After at 2 seconds, once the wait
    // has passed. The rider goes in only here, at the start, and has to reach the last action
    // through all of that.
    RunActionChainWithParam(Actions({Find<Action>("Now"), Find<Action>("Delayed"), Find<Action>("Held"),
                                     Find<Action>("Wait"), Find<Action>("After")}),
                            rider);
    Run(0.5);
    // At 0.5 seconds Now has already logged the rider and Delayed is still pending, so the
    // deletion falls between the first action and all the others.
    if (c.deleteRider) engine::ObjectManager().DeleteObject(rider);
    Run(3.0);
    Seen seen;
    for (const ScriptEvent& event : ScriptLog()) {
      seen.emplace_back(event.name, event.instigatorName);
      // The pointer is only compared with null. In the second case the rider that Now saw no
      // longer exists at this point, so the name stored with the event has to tell who it was.
      EXPECT_EQ(event.instigator == nullptr, event.instigatorName.empty()) << event.name;
    }
    EXPECT_EQ(seen, c.expected);
    engine::UnloadLevel(level);
    level = nullptr;
    ScriptLog().clear();
  }
}

TEST_F(ActionTest, AWaitingActionWithoutAnEndHoldsItsChainUntilFinished) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestWaitAction\", \"Talk\") { bool(\"bWait\", 1) }\n"
                        L"object(\"ScriptTestAction\", \"B\")\n"
                        L"object(\"ActionChain\", \"Chain\") { ref(\"aChain\", \"Talk\") ref(\"aChain\", \"B\") }\n"));
  Find<ActionChain>("Chain")->Run();
  // Talk is given no work time, so nothing schedules its end, and ten seconds go by without B.
  Run(10.0);
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"Talk"}));
  // The engine's timer calls it by name when a subclass scheduled the end.
  Find<ActionWait>("Talk")->FindMethod("ActionFinished")->Invoke(Find<ActionWait>("Talk"));
  // Finishing hands over at once: B is logged with no further time passing.
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"Talk", "B"}));
}

TEST_F(ActionTest, ADestroyedActionCancelsItsPendingWorkAndDeletesItsCondition) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TRUE\", \"Yes\")\n"
                        L"object(\"ScriptTestAction\", \"A\") { float(\"fDelay\", 1) ref(\"cCondition\", \"Yes\") }\n"));
  auto* a = Find<Action>("A");
  RunActionChain(Actions({a}));
  // Without this check the empty log at the end would prove nothing, since work that was never
  // scheduled cannot run either.
  ASSERT_GT(engine::Scheduler().GetPendingCount(), 0u);
  engine::ObjectManager().DeleteObject(a);
  // The action owns its condition, so deleting the action removes the condition from the level as
  // well.
  EXPECT_EQ(level->GetObjectByName("Yes"), nullptr);
  // Two seconds go past the moment, one second after the run, at which the deleted action was due.
  Run(2.0);
  EXPECT_TRUE(ScriptLog().empty());
}

TEST_F(ActionTest, ChainsRunOnlyWhenTheirConditionHolds) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestCondition\", \"Gate\")\nobject(\"ScriptTestAction\", \"A\")\n"
                        L"object(\"ActionChain\", \"Chain\") { ref(\"cCondition\", \"Gate\") ref(\"aChain\", \"A\") }\n"));
  auto* chain = Find<ActionChain>("Chain");
  chain->Run();
  EXPECT_TRUE(ScriptLog().empty());
  Find<ScriptTestCondition>("Gate")->bAnswer = true;
  // The gate is asked again on each run, so the refusal of the first run does not stick to the
  // chain.
  chain->Run();
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"A"}));
}

TEST_F(ActionTest, TheEditorMarksNegativeDelaysAndConstantConditions) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TRUE\", \"Always\")\n"
                        L"object(\"ScriptTestCondition\", \"Inner\") { ref(\"m_And\", \"Always\") }\n"
                        L"object(\"cnd_AND\", \"All\") { ref(\"aAND\", \"\") ref(\"aAND\", \"Inner\") }\n"
                        L"object(\"ScriptTestAction\", \"Tree\") { ref(\"cCondition\", \"All\") }\n"
                        L"object(\"ScriptTestAction\", \"Early\") { float(\"fDelay\", -1) }\n"
                        L"object(\"cnd_TRUE\", \"Also\")\n"
                        L"object(\"ScriptTestAction\", \"Both\") { float(\"fDelay\", -1) ref(\"cCondition\", \"Also\") }\n"
                        L"object(\"ScriptTestAction\", \"Plain\")\n"));
  // A null field asks about the action as a whole. Status 1 marks a constant condition, 2 a
  // negative delay and 0 nothing to mark. When both apply, as in Both, the whole action shows 2
  // while its condition still shows 1. In Tree the constant sits deep: the walk goes from All past
  // an empty entry to Inner and along m_And to Always.
  const struct Case {
    const char* action;
    const char* field;
    int status;
  } cases[] = {{"Tree", nullptr, 1}, {"Tree", "cCondition", 1}, {"Tree", "fDelay", 0},  {"Early", nullptr, 2},
               {"Early", "fDelay", 2}, {"Early", "cCondition", 0}, {"Both", nullptr, 2}, {"Both", "cCondition", 1},
               {"Plain", nullptr, 0},  {"Plain", "bDelayWaits", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Find<Action>(c.action)->GetStatusEditor(c.field), c.status)
        << c.action << " " << (c.field ? c.field : "(whole)");
  }
}

}  // namespace
}  // namespace level_script_test
