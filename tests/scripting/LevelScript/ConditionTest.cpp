#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelScriptFixture.h"
#include "foundation/Random.h"
#include "platform/filesystem/crash_log.h"

namespace level_script_test {
namespace {

class ConditionTest : public LevelScriptTest {};

TEST_F(ConditionTest, NegationAppliesToTheWholeChainAndAFalseTestSkipsIt) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestCondition\", \"Own\") { ref(\"m_And\", \"Next\") }\n"
                        L"object(\"ScriptTestCondition\", \"Next\")\n"
                        L"object(\"ScriptTestCondition\", \"Alone\")\n"));
  auto* own = Find<ScriptTestCondition>("Own");
  auto* next = Find<ScriptTestCondition>("Next");
  auto* alone = Find<ScriptTestCondition>("Alone");
  // The result is (test and chained answer), turned round when negate is set. For test true,
  // negate true and a chained answer of false, that is false turned into true. The chained
  // condition is asked only when the own test holds, even if negation will make the result true.
  const struct Case {
    bool chained, test, negate, andAnswer, result, andAsked;
  } cases[] = {
      {false, false, false, false, false, false}, {false, true, false, false, true, false},
      {false, false, true, false, true, false},   {false, true, true, false, false, false},
      {true, true, false, true, true, true},      {true, true, false, false, false, true},
      {true, false, false, true, false, false},   {true, false, true, true, true, false},
      {true, true, true, false, true, true},      {true, true, true, true, false, true},
  };
  for (const Case& c : cases) {
    // Own leads on to Next through m_And and Alone has no link, so the unchained cases must ignore
    // the answer set on Next.
    ScriptTestCondition* asked = c.chained ? own : alone;
    asked->bAnswer = c.test;
    asked->bNegate = c.negate;
    next->bAnswer = c.andAnswer;
    // Cleared before each question, so a count of 1 means this Evaluate asked Next exactly once.
    next->tests = 0;
    EXPECT_EQ(asked->Evaluate(nullptr), c.result) << c.chained << c.test << c.negate << c.andAnswer;
    EXPECT_EQ(next->tests == 1, c.andAsked) << c.chained << c.test << c.negate << c.andAnswer;
    next->tests = 0;
    EXPECT_EQ(asked->EvaluateQuiet(), c.result) << "quiet " << c.chained << c.test << c.negate;
  }
}

TEST_F(ConditionTest, OnlyTheCallerSeesItsContext) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TRUE\", \"Own\") { ref(\"m_And\", \"Next\") }\nobject(\"cnd_TRUE\", \"Next\")\n"));
  auto* own = Find<Condition>("Own");
  auto* next = Find<Condition>("Next");
  // Both conditions answer true, so Next really is asked through m_And. Its context stays null
  // because the chain does not pass the caller on, not because it was never reached.
  EXPECT_TRUE(own->Evaluate(next));
  EXPECT_EQ(own->GetContext(), next);
  EXPECT_EQ(next->GetContext(), nullptr);
  own->EvaluateQuiet();
  EXPECT_EQ(own->GetContext(), next) << "a quiet question leaves the context";
}

TEST_F(ConditionTest, CombinatorsAskEveryElementAndTakeHolesAsTrue) {
  ASSERT_TRUE(LoadLevel(L"object(\"ScriptTestCondition\", \"Yes\") { bool(\"bAnswer\", 1) }\n"
                        L"object(\"ScriptTestCondition\", \"No\")\n"
                        L"object(\"cnd_AND\", \"AndEmpty\")\n"
                        L"object(\"cnd_AND\", \"AndHoles\") { ref(\"aAND\", \"\") ref(\"aAND\", \"\") }\n"
                        L"object(\"cnd_AND\", \"AndMixed\") { ref(\"aAND\", \"No\") ref(\"aAND\", \"Yes\") }\n"
                        L"object(\"cnd_AND\", \"AndHoleYes\") { ref(\"aAND\", \"\") ref(\"aAND\", \"Yes\") }\n"
                        L"object(\"cnd_OR\", \"OrEmpty\")\n"
                        L"object(\"cnd_OR\", \"OrHoles\") { ref(\"aOR\", \"\") }\n"
                        L"object(\"cnd_OR\", \"OrMixed\") { ref(\"aOR\", \"Yes\") ref(\"aOR\", \"No\") }\n"
                        L"object(\"cnd_OR\", \"OrNone\") { ref(\"aOR\", \"No\") ref(\"aOR\", \"No\") }\n"
                        L"object(\"cnd_OR\", \"OrHoleNo\") { ref(\"aOR\", \"No\") ref(\"aOR\", \"\") }\n"));
  auto* yes = Find<ScriptTestCondition>("Yes");
  auto* no = Find<ScriptTestCondition>("No");
  // The counts show that no list stops early: AndMixed meets No first and still asks Yes, and
  // OrMixed meets Yes first and still asks No. OrNone lists the same condition twice and so asks
  // it twice. An empty OR is true, like an empty AND, and a hole is enough to make an OR true.
  const struct Case {
    const char* name;
    bool result;
    int yesTests, noTests;
  } cases[] = {{"AndEmpty", true, 0, 0}, {"AndHoles", true, 0, 0}, {"AndMixed", false, 1, 1},
               {"AndHoleYes", true, 1, 0}, {"OrEmpty", true, 0, 0}, {"OrHoles", true, 0, 0},
               {"OrMixed", true, 1, 1},  {"OrNone", false, 0, 2},  {"OrHoleNo", true, 0, 1}};
  for (const Case& c : cases) {
    // Yes and No are shared by the lists, so their counts start again for each one.
    yes->tests = no->tests = 0;
    EXPECT_EQ(Find<Condition>(c.name)->Evaluate(nullptr), c.result) << c.name;
    EXPECT_EQ(yes->tests, c.yesTests) << c.name;
    EXPECT_EQ(no->tests, c.noTests) << c.name;
  }
}

TEST_F(ConditionTest, TimePassedIsStrictlyLaterRestartsAndAnswersQuietlyWithoutStarting) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TimePassed\", \"Five\") { float(\"fInterval\", 5) }\n"
                        L"object(\"cnd_TimePassed\", \"Again\") { float(\"fInterval\", 1) "
                        L"bool(\"bRestartAfterTimePassed\", 1) }\n"
                        L"object(\"cnd_TimePassed\", \"Reset\") { float(\"fInterval\", 2) }\n"
                        L"object(\"cnd_TimePassed\", \"Watched\") { float(\"fInterval\", 1) }\n"
                        L"object(\"cnd_AND\", \"Both\") { ref(\"aAND\", \"Watched\") }\n"));
  auto* five = Find<cnd_TimePassed>("Five");
  auto* again = Find<cnd_TimePassed>("Again");
  auto* reset = Find<cnd_TimePassed>("Reset");
  auto* watched = Find<cnd_TimePassed>("Watched");

  EXPECT_FALSE(five->TestQuiet());
  EXPECT_FALSE(five->IsStarted()) << "a quiet question never starts it";
  EXPECT_FALSE(five->Test()) << "the first test starts it";
  EXPECT_TRUE(five->IsStarted());
  EXPECT_FALSE(again->Test());
  // Restart sets this timer going at once, without a first test, so its two seconds count from
  // here.
  reset->Restart();
  // A quiet question through a combinator still starts the timers inside it.
  EXPECT_FALSE(Find<Condition>("Both")->EvaluateQuiet());
  EXPECT_TRUE(watched->IsStarted());

  Run(1.0);
  EXPECT_FALSE(again->Test()) << "exactly the interval is not more than it";
  // One step of 0.25 s takes the elapsed time to 1.25, the first moment that is more than the
  // interval of 1.
  Run(kStep);
  // The quiet question has to come first, because the plain test after it stops the timer again.
  EXPECT_TRUE(again->TestQuiet());
  EXPECT_TRUE(again->Test());
  EXPECT_FALSE(again->IsStarted()) << "restarts after answering true";
  // Having answered true, the timer stands still until somebody asks. This test starts a new
  // interval and therefore answers false.
  EXPECT_FALSE(again->Test());
  EXPECT_TRUE(again->IsStarted());

  Run(1.0);  // 2.25 s since Reset restarted
  EXPECT_TRUE(reset->Test());
  EXPECT_FALSE(five->Test());
  // 1.0 + 0.25 + 1.0 + 2.75 brings Five to exactly its interval of 5, which is not yet enough.
  Run(2.75);  // 5.0 s
  EXPECT_FALSE(five->Test());
  Run(kStep);
  EXPECT_TRUE(five->TestQuiet());
  EXPECT_TRUE(five->Test());
  EXPECT_TRUE(five->Test()) << "without restarting it stays true";
  five->Restart();
  EXPECT_FALSE(five->Test()) << "a restart waits a full interval again";
}

TEST_F(ConditionTest, OnlyATimerWithARandomPartDrawsFromTheSharedStream) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TimePassed\", \"Fixed\") { float(\"fInterval\", 4) }\n"
                        L"object(\"cnd_TimePassed\", \"Drawn\") { float(\"fInterval\", 4) "
                        L"float(\"fIntervalRandomAdd\", 2) }\n"));
  // The fixed timer goes first, so one saved state serves both checks. Drawing for it would shift
  // the random numbers of everyone else who uses the stream.
  const uint64_t before = rnd::GetState();
  Find<cnd_TimePassed>("Fixed")->Restart();
  EXPECT_EQ(rnd::GetState(), before) << "a fixed interval leaves the shared stream as it was";
  // The random part is drawn when the timer restarts, so no test or passing of time is needed to
  // see the stream move.
  Find<cnd_TimePassed>("Drawn")->Restart();
  EXPECT_NE(rnd::GetState(), before);
}

TEST_F(ConditionTest, AnExpressionHoldsExactlyForANonZeroNumber) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_Expression\", \"Expr\")\n"));
  auto* expression = Find<cnd_Expression>("Expr");
  // Text that cannot be worked out counts as false rather than as an error: an unknown word, an
  // open bracket, two numbers in a row, a division by zero or no text at all. The sign and size of
  // a number do not matter, so -3 and 0.5 both hold.
  const struct Case {
    const char* text;
    bool result;
  } cases[] = {{"2>1", true},     {"1>2", false},      {"0", false},   {"abc", false}, {"", false},
               {"0.5", true},     {"(1+2)*3 == 9", true}, {"1/0", false}, {"(1", false},  {"!0 && 2<=2", true},
               {"-3", true},      {"1 2", false},      {"0 || 0", false}};
  for (const Case& c : cases) {
    // The same object gets a new text each time, so an answer kept from the previous text would
    // show up here.
    expression->sExpression = c.text;
    EXPECT_EQ(expression->Evaluate(nullptr), c.result) << c.text;
  }
}

// Level data may wire a condition into its own evaluation; the loop must
// end, be reported once, and leave the editor walk and destruction sound.
TEST_F(ConditionTest, ALoopInTheConditionsAnswersFalseAndEnds) {
  ASSERT_TRUE(LoadLevel(L"object(\"cnd_TRUE\", \"A\") { ref(\"m_And\", \"B\") }\n"
                        L"object(\"cnd_TRUE\", \"B\") { ref(\"m_And\", \"A\") }\n"
                        L"object(\"cnd_AND\", \"Self\") { ref(\"aAND\", \"Self\") }\n"
                        L"object(\"cnd_OR\", \"Round\") { ref(\"aOR\", \"Back\") }\n"
                        L"object(\"cnd_TRUE\", \"Back\") { ref(\"m_And\", \"Round\") }\n"
                        L"object(\"ScriptTestAction\", \"Act\") { ref(\"cCondition\", \"A\") }\n"));
  // Collects the lines written to the crash log. It is cleared before each question, so the count
  // of 1 applies to each Evaluate and each quiet question separately.
  fs::crashlog::Capture capture;
  // Three shapes of loop: a ring through m_And, a list that contains itself, and a ring that runs
  // through a list and m_And in turn. Their members would otherwise all answer true, so false can
  // come only from the loop being cut.
  const char* looped[] = {"A", "Self", "Round"};
  for (const char* name : looped) {
    capture.clear();
    EXPECT_FALSE(Find<Condition>(name)->Evaluate(nullptr)) << name;
    EXPECT_EQ(capture.lines().size(), 1u) << name;
    capture.clear();
    EXPECT_FALSE(Find<Condition>(name)->EvaluateQuiet()) << name;
    EXPECT_EQ(capture.lines().size(), 1u) << name;
  }
  // The editor walk meets the same ring. It has to come to an end and still report the constant
  // condition it found on the way.
  EXPECT_EQ(Find<Action>("Act")->GetStatusEditor(nullptr), 1);
  EXPECT_EQ(Condition::GetTreeStatusEditor(Find<Condition>("Round")), 1);
  // Each owns the next through m_And: deleting one ends at the other.
  engine::ObjectManager().DeleteObject(Find<Action>("Act"));
  // The action owns A through its condition and A owns B, so deleting the action takes both,
  // although B points back to A.
  EXPECT_EQ(level->GetObjectByName("A"), nullptr);
  EXPECT_EQ(level->GetObjectByName("B"), nullptr);
}

}  // namespace
}  // namespace level_script_test
