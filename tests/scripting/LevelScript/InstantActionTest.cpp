/*
 * Runs lists of instant actions through real action chains and checks what they leave behind in
 * the script log or on the module's hint display. Each test writes a small level as text, finds
 * its objects by name and starts the chain. The log then gives the order of the runs and the
 * instigator each one saw, while the hint tests read the text, time and kind back from the module.
 * The tests also cover lifetimes: what an instant sees once its instigator is deleted, and what
 * happens to it when its list is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

namespace level_script_test {
namespace {

class InstantActionTest : public LevelScriptTest {};

TEST_F(InstantActionTest, InstantsRunInListOrderInsideTheCallThenTheChainGoesOn) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestInstant\", \"First\")\nobject(\"ScriptTestInstant\", \"Second\")\n"
                        L"object(\"act_InstantActions\", \"Now\") { ref(\"aInstantActions\", \"First\") "
                        L"ref(\"aInstantActions\", \"\") ref(\"aInstantActions\", \"Second\") }\n"
                        L"object(\"act_InstantActions\", \"Empty\")\n"
                        L"object(\"ScriptTestAction\", \"After\")\nobject(\"ScriptTestAction\", \"Rider\")\n"));
  // Empty has no instants at all, so After is reached only if a list with nothing to run still
  // passes the chain on.
  const ActionList list = Actions({Find<Action>("Now"), Find<Action>("Empty"), Find<Action>("After")});
  RunActionChain(list);
  // No frames are run before this check, so both instants and the action after them must have run
  // inside the RunActionChain call.
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"First", "Second", "After"}));
  for (const ScriptEvent& event : ScriptLog()) EXPECT_EQ(event.instigator, nullptr) << event.name;

  // The same list is run a second time, now with an instigator, which each instant and the plain
  // action After must all receive.
  ScriptLog().clear();
  GameObject* rider = Find<GameObject>("Rider");
  RunActionChainWithParam(list, rider);
  ASSERT_EQ(ScriptLog().size(), 3u);
  for (const ScriptEvent& event : ScriptLog()) EXPECT_EQ(event.instigator, rider) << event.name;
}

// A delayed list may run its instants after the racer that set it off was
// deleted; an instant also keeps its instigator after its run.
TEST_F(InstantActionTest, InstantsSeeTheInstigatorOnlyWhileItLives) {
  for (const bool deleteDuringDelay : {false, true}) {
    SCOPED_TRACE(deleteDuringDelay ? "rider deleted during the delay" : "rider deleted after the run");
    ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestInstant\", \"First\")\n"
                          L"object(\"act_InstantActions\", \"Later\") { float(\"fDelay\", 1) "
                          L"ref(\"aInstantActions\", \"First\") }\n"
                          L"object(\"ScriptTestAction\", \"Rider\")\n"));
    GameObject* rider = Find<GameObject>("Rider");
    auto* later = Find<Action>("Later");
    auto* first = Find<InstantAction>("First");
    RunActionChainWithParam(Actions({later}), rider);
    // Stops halfway through the delay of 1, so the deletion below falls before the instant has
    // run. The later Run(1.0) brings the total to 1.5 and passes the delay.
    Run(0.5);
    if (deleteDuringDelay) engine::ObjectManager().DeleteObject(rider);
    Run(1.0);
    ASSERT_EQ(ScriptLogNames(), (std::vector<std::string>{"First"}));
    // After a deletion rider is just an old address, and it is neither read nor compared in that
    // case: the expected value is then null.
    EXPECT_EQ(ScriptLog()[0].instigator, deleteDuringDelay ? nullptr : rider);
    EXPECT_EQ(ScriptLog()[0].instigatorName, deleteDuringDelay ? "" : "Rider");
    if (!deleteDuringDelay) {
      EXPECT_EQ(first->GetInstigator(), rider);
      engine::ObjectManager().DeleteObject(rider);
    }
    // In both rounds the rider is gone by now, so the list and its instant must both have let go
    // of it.
    EXPECT_EQ(later->GetInstigator(), nullptr);
    EXPECT_EQ(first->GetInstigator(), nullptr);
    // Unloaded here because the next round loads a level of its own. Clearing the pointer keeps
    // TearDown from unloading the same level again.
    engine::UnloadLevel(level);
    level = nullptr;
    ScriptLog().clear();
  }
}

TEST_F(InstantActionTest, TheListActionOwnsItsInstants) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestInstant\", \"First\")\n"
                        L"object(\"act_InstantActions\", \"Now\") { ref(\"aInstantActions\", \"First\") }\n"));
  engine::ObjectManager().DeleteObject(Find<Action>("Now"));
  EXPECT_EQ(level->GetObjectByName("First"), nullptr);
}

TEST_F(InstantActionTest, HintsShowAndHideOnTheModuleUnlessAnotherHintTookOver) {
  ASSERT_TRUE(LoadLevel(L"object(\"InstantHint\", \"Hint\")\n"
                        L"object(\"act_InstantActions\", \"Now\") { ref(\"aInstantActions\", \"Hint\") }\n",
                        "BrimelModule"));
  auto* module = dynamic_cast<BrimelModule*>(level);
  auto* hint = Find<InstantHint>("Hint");
  ASSERT_TRUE(module && hint);
  // Each row starts with shownBefore on display, applies the hint and expects shownAfter. Hiding
  // the brake hint while the throttle hint is up changes nothing, as the text on display is not
  // its own.
  const struct Case {
    EInstantHint action;
    const char* text;
    float time;
    const char* shownBefore;
    const char* shownAfter;
  } cases[] = {
      {EInstantHint::Show, "&Hint_Throttle&", 5.0f, "", "&Hint_Throttle&"},
      {EInstantHint::Show, "&Hint_Brake&", -3.0f, "&Hint_Throttle&", "&Hint_Brake&"},
      {EInstantHint::Show, "", 5.0f, "&Hint_Throttle&", ""},
      {EInstantHint::Hide, "&Hint_Brake&", 0.0f, "&Hint_Throttle&", "&Hint_Throttle&"},
      {EInstantHint::Hide, "&Hint_Throttle&", 0.0f, "&Hint_Throttle&", ""},
      {EInstantHint::Hide, "", 0.0f, "&Hint_Throttle&", ""},
      {EInstantHint::None, "&Hint_Brake&", 2.0f, "&Hint_Throttle&", "&Hint_Throttle&"},
  };
  for (const Case& c : cases) {
    // Puts up the starting hint with time 1 and kind 0. The time and kind checked after a Show
    // therefore come from the instant and not from this call.
    module->ShowHint(c.shownBefore, 1.0f, 0, nullptr);
    hint->m_Action = c.action;
    hint->m_HintText = c.text;
    hint->m_HintTime = c.time;
    hint->m_Pos = EHintPos::RightUpLower;
    RunActionChain(Actions({Find<Action>("Now")}));
    EXPECT_EQ(module->GetHintText(), c.shownAfter) << static_cast<int>(c.action) << " " << c.text;
    if (c.action == EInstantHint::Show && *c.text) {
      // A negative time is stored as 0, so -3 reads back as 0 while 5 stays 5.
      EXPECT_EQ(module->GetHintTimeLeft(), c.time < 0 ? 0.0f : c.time);
      // The position RightUpLower set above reaches the module as kind 5.
      EXPECT_EQ(module->GetHintKind(), 5);
    }
  }
}

// This level is not loaded as a BrimelModule, so the hint has no place to appear. After must still
// run, which shows that the list ends normally.
TEST_F(InstantActionTest, HintsOutsideAHintModuleDoNothing) {
  ASSERT_TRUE(LoadLevel(L"object(\"InstantHint\", \"Hint\") { enum(\"m_Action\", \"EInstantHint::Show\") "
                        L"text(\"m_HintText\", \"&Hint&\") }\n"
                        L"object(\"act_InstantActions\", \"Now\") { ref(\"aInstantActions\", \"Hint\") }\n"
                        L"object(\"ScriptTestAction\", \"After\")\n"));
  RunActionChain(Actions({Find<Action>("Now"), Find<Action>("After")}));
  EXPECT_EQ(ScriptLogNames(), (std::vector<std::string>{"After"}));
}

}  // namespace
}  // namespace level_script_test
