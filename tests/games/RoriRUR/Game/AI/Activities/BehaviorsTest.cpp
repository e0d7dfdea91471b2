// Behaviours on AI waypoints as the brain starts and ends them: one random
// play serving two AIs, the editor's checks of the attack, the node the
// attack starts from, the shooting angle, the duel's draws, hiding for a
// time and waiting for an enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Activities/Behaviors.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskMovement.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/AI/Scenarios/Scenario.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Condition.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace behaviors_test {

// A condition the test switches.
class BhSwitchCondition : public Condition {
 public:
  // Carries the class name under which the level texts below create the condition.
  static CRTTIGameScript<BhSwitchCondition> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return Holds(); }
  // One value for all conditions of this class, so a test can switch them without looking them up
  // in the level.
  static bool& Holds() {
    static bool holds = false;
    return holds;
  }
};
CRTTIGameScript<BhSwitchCondition> BhSwitchCondition::s_RTTI("BhSwitchCondition", 0x2FC51, &NoRTTIFields,
                                                             &Condition::s_RTTI);

namespace {

// Runs behaviours in small levels written as text. Load builds the level, Seconds and Frames let
// it run, and Object and Activity look at the result by name.
class BehaviorsTest : public ai_task_test::AITaskTest {
 protected:
  void SetUp() override {
    AITaskTest::SetUp();
    // The value is static and outlives a test; left on, it would end the next test's activities at
    // their first check.
    BhSwitchCondition::Holds() = false;
    // Reports gather in one validator for the whole engine. The attack test compares the complete
    // list, so older entries would break it.
    engine::GetValidator().Clear();
  }
  void TearDown() override {
    engine::GetValidator().Clear();
    AITaskTest::TearDown();
  }
  // `body` in the level's text form, then AIs of `kind` each on its waypoint.
  bool Load(const std::string& body, const std::vector<std::pair<std::string, std::string>>& people,
            const char* kind = "NewAI", const char* mesh = "ai_townsman.msh") {
    // These first lines declare the words of the text form with their argument types; the body and
    // the people may use only words declared here.
    std::string text =
        "!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!enum(s, s)\n"
        "!position(v3)\n!forward(v3)\n" +
        body;
    // An empty waypoint name leaves the cWaypoint line out, which gives an AI without a waypoint.
    // Each person faces along +z.
    for (const auto& [name, waypoint] : people)
      text += "object(\"" + std::string(kind) + "\", \"" + name + "\") {\n  text(\"m_sMeshName\", \"" + mesh +
              "\")\n  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n  forward([0, 0, 1])\n" +
              (waypoint.empty() ? std::string() : "  ref(\"cWaypoint\", \"" + waypoint + "\")\n") + "}\n";
    // Widens character by character, which is right for plain ASCII only, so keep the level texts
    // to that.
    const std::wstring wide(text.begin(), text.end());
    // Replaces the fixture's level, so pointers taken from an earlier one have to be fetched again
    // after a second Load.
    level = static_cast<rorirur_test::TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", wide.c_str(), wide.size(), "behaviors.lvl"));
    if (!level) return false;
    // Lets the AIs start up, so a test finds brains and first activities in place. Game time is
    // therefore already running when Load returns.
    Seconds(0.3f);
    return true;
  }
  template <typename T>
  T* Object(const char* name) const {
    // Null without a level and also for an object of another type, so a wrong name or class shows
    // up in the caller's ASSERT.
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  // Null may mean no brain as well as no activity; a check that the activity is not a given one
  // passes in both cases.
  GameObject* Activity(const char* person) const { return Brain(person) ? Brain(person)->GetCurrActivity() : nullptr; }
};

TEST_F(BehaviorsTest, TwoAIsSharingOneRandomPlayBothGoOnInTheSameCheck) {
  // Both waypoints refer to the same Idles object, which runs until Done holds. W1 goes on with
  // Brief, which has no end condition.
  ASSERT_TRUE(Load("object(\"BhSwitchCondition\", \"Done\")\n"
                   "object(\"bhv_PlayRandomAnim\", \"Idles\") {\n  ref(\"cEndCondition\", \"Done\")\n}\n"
                   "object(\"bhv_PlayRandomAnim\", \"Brief\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"aBehaviors\", \"Idles\")\n  ref(\"aBehaviors\", \"Brief\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  position([0, 0, 0])\n  ref(\"aBehaviors\", \"Idles\")\n}\n",
                   {{"Walker", "W1"}, {"Second", "W2"}}));
  auto* idles = Object<bhv_PlayRandomAnim>("Idles");
  ASSERT_NE(idles, nullptr);
  // The two AIs take up the play in their own time, so up to 6 seconds are allowed for both to be
  // in.
  for (int i = 0; i < 60 && idles->GetPerformers().size() < 2; ++i) Seconds(0.1f);
  ASSERT_EQ(idles->GetPerformers().size(), 2u) << "one object serves both";
  EXPECT_EQ(Activity("Walker"), idles);
  EXPECT_EQ(Activity("Second"), idles);
  BhSwitchCondition::Holds() = true;
  // Frame by frame: the one check that ends it ends it for both.
  for (int frame = 0; frame < 12 && !idles->GetPerformers().empty(); ++frame) Frames(1);
  EXPECT_TRUE(idles->GetPerformers().empty());
  EXPECT_NE(Activity("Walker"), idles);
  EXPECT_NE(Activity("Second"), idles);
  // Without an end condition the next one ends at its first check.
  auto* brief = Object<bhv_PlayRandomAnim>("Brief");
  EXPECT_EQ(Activity("Walker"), brief);
  Seconds(0.15f);
  EXPECT_NE(Activity("Walker"), brief);
  EXPECT_TRUE(brief->GetPerformers().empty());
}

TEST_F(BehaviorsTest, AnAttackWithoutNodeIsReportedAndStartsFromANodeAtTheAI) {
  // Attack has an end condition that stays false, which keeps it running while the test looks at
  // the fight. Bare has neither a node nor an end condition, to draw both reports.
  ASSERT_TRUE(Load("object(\"BhSwitchCondition\", \"Never\")\n"
                   "object(\"bhv_EditorAttack\", \"Attack\") {\n  ref(\"cEndCondition\", \"Never\")\n}\n"
                   "object(\"bhv_EditorAttack\", \"Bare\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  position([200, 0, 100])\n  ref(\"aBehaviors\", \"Attack\")\n}\n",
                   {{"Walker", "W1"}}));
  auto* attack = Object<bhv_EditorAttack>("Attack");
  auto* bare = Object<bhv_EditorAttack>("Bare");
  ASSERT_TRUE(attack && bare);
  EXPECT_FALSE(attack->IsCritical()) << "the AI reacts while it attacks";
  EXPECT_EQ(attack->GetStatusEditor(""), 2);
  EXPECT_EQ(attack->GetStatusEditor("cFirstFightNode"), 0);
  // The order matters for the list below: Bare gives two reports, then Attack gives one.
  bare->Validate();
  attack->Validate();
  const auto& reports = engine::GetValidator().GetReports();
  std::vector<std::string> messages;
  for (const auto& report : reports) messages.push_back(report.message + " / " + report.condition);
  EXPECT_EQ(messages, (std::vector<std::string>{"Undefined first FightNode / !cFirstFightNode && !bChooseNearestNode",
                                                "No end condition / !cEndCondition",
                                                "Undefined first FightNode / !cFirstFightNode && !bChooseNearestNode"}));
  // Choosing the nearest node makes a first node unnecessary, so the status falls from 2 to 0. It
  // is switched off again because the fight below has to start without either.
  attack->bChooseNearestNode = true;
  EXPECT_EQ(attack->GetStatusEditor(""), 0);
  attack->bChooseNearestNode = false;

  Seconds(3.0f);
  ASSERT_EQ(Activity("Walker"), attack);
  FightData* fight = Brain()->GetFightData();
  ASSERT_NE(fight, nullptr);
  auto* node = dynamic_cast<FightNode*>(fight->GetFightNode());
  ASSERT_NE(node, nullptr);
  // A distance and not equality, because the node stays where the attack began while the AI may
  // move on during these seconds.
  EXPECT_LT((node->GetWorldPosition() - Person("Walker")->GetWorldPosition()).Length(), 150.0f)
      << "a node where the AI stood when the attack started";
  EXPECT_EQ(fight->m_InitialNode, node) << "and the attack's first";
  EXPECT_EQ(node->GetReservedFor(), Person("Walker"));
}

TEST_F(BehaviorsTest, ShootingIsLimitedTo70DegreesOffTheFacingUnlessTheAIMayShootAnywhere) {
  ASSERT_TRUE(Load("object(\"bhv_ShootAt\", \"Shoot\")\n", {{"Shooter", ""}}, "NewAIHuman", "ai_human.msh"));
  auto* shoot = Object<bhv_ShootAt>("Shoot");
  NewAI* shooter = Person("Shooter");
  ASSERT_TRUE(shoot && shooter && Brain("Shooter"));
  auto* human = dynamic_cast<NewAIHumanData*>(shooter->GetAIData());
  ASSERT_NE(human, nullptr);
  // -1 is the answer whenever shooting isn't possible, here for want of a target.
  EXPECT_EQ(shoot->GetShootAngleLimit(Brain("Shooter")), -1) << "no target";
  auto* target = dynamic_cast<ControlObject*>(level->GetObjectByName("Shoot"));
  ASSERT_EQ(target, nullptr);
  ASSERT_TRUE(Load("object(\"bhv_ShootAt\", \"Shoot\") {\n  ref(\"cTarget\", \"Post\")\n}\n"
                   "object(\"ControlObject\", \"Post\")\n",
                   {{"Shooter", ""}}, "NewAIHuman", "ai_human.msh"));
  // The second Load made new objects, so the behaviour, the shooter and his data are all fetched
  // again before use.
  shoot = Object<bhv_ShootAt>("Shoot");
  shooter = Person("Shooter");
  human = dynamic_cast<NewAIHumanData*>(shooter->GetAIData());
  auto* post = Object<ControlObject>("Post");
  ASSERT_TRUE(shoot && shooter && human && post);
  EXPECT_EQ(shoot->GetLookTarget(Brain("Shooter")), post);
  const vec3 at = shooter->GetWorldPosition();
  const vec3 forward = shooter->GetForwardVector();
  // A quarter turn in the ground plane: (x, z) becomes (z, -x), so facing (0, 0, 1) gives (1, 0,
  // 0) as the side direction.
  const vec3 right(forward.z, 0.0f, -forward.x);
  // The angle is counted from the shooter's facing, positive towards the side vector above. The
  // limit is 70 where he may shoot and -1 where he may not.
  struct Case {
    float degrees;
    bool free;
    int limit;
  };
  // -69 lies just inside the limit and 80 outside. The same 180 degrees goes from -1 to 70 once
  // the AI is free, so freedom lifts the check but not the number answered.
  for (const Case& c : {Case{0, false, 70}, Case{60, false, 70}, Case{-69, false, 70}, Case{80, false, -1},
                        Case{-100, false, -1}, Case{180, false, -1}, Case{180, true, 70}}) {
    // One radian is 57.29578 degrees.
    const float r = c.degrees / 57.29578f;
    // Puts the target on a circle of 500 units around the shooter, so only the angle changes
    // between cases: at 60 degrees it stands 250 ahead and about 433 to the side.
    post->SetWorldPosition(at + (forward * std::cos(r) + right * std::sin(r)) * 500.0f);
    human->AngleFree = c.free;
    EXPECT_EQ(shoot->GetShootAngleLimit(Brain("Shooter")), c.limit) << c.degrees << " degrees, free " << c.free;
  }
}

TEST_F(BehaviorsTest, DuelDrawsStayInTheirRangesAndAreTheSameForTheSameDuel) {
  auto draws = [this](std::vector<float>& trick, std::vector<float>& delay) {
    // Loading anew gives a new duel with the same name and values. Drawing twice from one duel
    // would go on in its stream instead of repeating it.
    EXPECT_TRUE(Load("object(\"bhv_Duel\", \"Duel\") {\n  float(\"fStartDelayMax\", 1.5)\n}\n", {}));
    auto* duel = Object<bhv_Duel>("Duel");
    ASSERT_NE(duel, nullptr);
    // Trick time and delay are drawn in turn, in the same way in both runs, since the order of the
    // draws is part of what has to repeat.
    for (int i = 0; i < 200; ++i) {
      trick.push_back(duel->GetTrickTime());
      delay.push_back(duel->GetStartDelay());
    }
  };
  std::vector<float> trick, delay, again, againDelay;
  draws(trick, delay);
  draws(again, againDelay);
  EXPECT_EQ(trick, again) << "its own stream, seeded by the duel";
  const auto [low, high] = std::minmax_element(trick.begin(), trick.end());
  EXPECT_GE(*low, 2.0f);
  EXPECT_LE(*high, 3.5f);
  // Spread evenly over 2.0 to 3.5, about 27 of 200 draws would fall below 2.2 and as many above
  // 3.3, so both ends are reached with plenty to spare.
  EXPECT_LT(*low, 2.2f) << "the draws cover the range";
  EXPECT_GT(*high, 3.3f);
  const auto [first, last] = std::minmax_element(delay.begin(), delay.end());
  // The level text sets only the maximum, 1.5; the lower bound of 0 is the behaviour's own.
  EXPECT_GE(*first, 0.0f);
  EXPECT_LE(*last, 1.5f);
}

TEST_F(BehaviorsTest, HidingEndsAfterItsTimeAndWaitingEndsWithAnEnemy) {
  ASSERT_TRUE(Load("object(\"bhv_Hide\", \"Hide\") {\n  float(\"fTime\", 1.5)\n}\n"
                   "object(\"bhv_WaitForEnemy\", \"Wait\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"aBehaviors\", \"Hide\")\n  ref(\"aBehaviors\", \"Wait\")\n}\n",
                   {{"Walker", "W1"}, {"Other", ""}}));
  auto* hide = Object<bhv_Hide>("Hide");
  auto* wait = Object<bhv_WaitForEnemy>("Wait");
  ASSERT_TRUE(hide && wait);
  EXPECT_EQ(wait->GetScenarioMask(), nullptr) << "no scenario carries the wait";
  // Stepping by single frames catches the hiding as it starts. The times below depend on that: 1.4
  // s is still short of the 1.5 s in fTime, and 1.6 s is past it.
  for (int frame = 0; frame < 300 && Activity("Walker") != hide; ++frame) Frames(1);
  ASSERT_EQ(Activity("Walker"), hide);
  Seconds(1.4f);
  EXPECT_EQ(Activity("Walker"), hide);
  Seconds(0.2f);
  ASSERT_EQ(Activity("Walker"), wait) << "hidden for 1.5 s, now "
                                      << (Activity("Walker") ? Activity("Walker")->GetRTTI()->GetClassNameA() : "none");
  Seconds(1.0f);
  EXPECT_EQ(Activity("Walker"), wait) << "no enemy yet";
  // Other has no waypoint and does nothing in this test but serve as the enemy that ends the wait.
  Brain()->SetActiveEnemy(Person("Other"));
  Seconds(0.25f);
  EXPECT_NE(Activity("Walker"), wait) << "checked every 0.2 s";
}

// The gunman of a duel stands ready and draws when its start comes: a start
// already past waits nothing, one to come waits until then; then the draw,
// and he holds. An activity without an end condition is over at once.
TEST_F(BehaviorsTest, ADuelWaitsForItsStartDrawsAndHoldsAndOneWithoutAnEndIsOverAtOnce) {
  // The start delay is written as both minimum and maximum, so the random draw has only one
  // possible result and the wait can be checked.
  struct Case {
    float startDelay;
    float wait;  // game time of the draw
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{100.0f, 100.0f}}) {
    SCOPED_TRACE(c.startDelay);
    const std::string delay = std::to_string(c.startDelay);
    ASSERT_TRUE(Load("object(\"BhSwitchCondition\", \"Never\")\n"
                     "object(\"bhv_Duel\", \"Duel\") {\n  ref(\"cEndCondition\", \"Never\")\n"
                     "  float(\"fStartDelayMin\", " + delay + ")\n  float(\"fStartDelayMax\", " + delay + ")\n}\n"
                     "object(\"Waypoint\", \"W1\") {\n  position([0, 0, 0])\n  ref(\"aBehaviors\", \"Duel\")\n}\n",
                     {{"Gunman", "W1"}}, "NewAIHuman", "ai_human.msh"));
    Seconds(0.5f);
    AIController* brain = Brain("Gunman");
    ASSERT_TRUE(brain);
    ASSERT_NE(brain->GetCurrScenario(), nullptr);
    EXPECT_STREQ(brain->GetCurrScenario()->GetScenarioClassName(), "EditorDuel");
    const float now = static_cast<float>(brain->GetTime());
    // The batch: the draw's wait, the draw, the hold.
    std::vector<const Task*> queued;
    // The running task isn't taken from the list but asked for separately, and goes first so that
    // the tasks stand in the order they run.
    if (brain->GetCurrentTask()) queued.push_back(brain->GetCurrentTask());
    for (int i = 0; i < brain->GetTasks().Size(); ++i) queued.push_back(brain->GetTasks().At(i));
    const TaskWait* draw = nullptr;
    bool starts = false;
    for (const Task* task : queued) {
      if (dynamic_cast<const TaskStartDuel*>(task)) starts = true;
      // Takes the first wait that no TaskStartDuel precedes. With the start still to come this is
      // the wait for the draw; with a start already past the draw is gone from the queue, and the
      // first wait found is the hold.
      if (auto* wait = dynamic_cast<const TaskWait*>(task); wait && !starts && !draw) draw = wait;
    }
    ASSERT_NE(draw, nullptr);
    if (c.wait == 0.0f) {
      EXPECT_FALSE(starts) << "a start already past: drawn at once";
      // More than 34 days of game time, so in practice the hold lasts until something else ends
      // the duel.
      EXPECT_GT(draw->m_WaitTime, 3.0e6f) << "and now he holds";
    } else {
      EXPECT_TRUE(starts) << "the draw waits its turn";
      // The wait runs from the batch, made at some moment since the level
      // began: up to the start, no later than it from now.
      EXPECT_GE(draw->m_WaitTime, c.wait - now - 0.05f);
      EXPECT_LE(draw->m_WaitTime, c.wait);
    }
    engine::UnloadLevel(level);
    // Object and Activity go through this pointer, so it must not be left on the unloaded level.
    level = nullptr;
  }
  ASSERT_TRUE(Load("object(\"bhv_Duel\", \"Duel\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  position([0, 0, 0])\n  ref(\"aBehaviors\", \"Duel\")\n}\n",
                   {{"Gunman", "W1"}}, "NewAIHuman", "ai_human.msh"));
  Seconds(1.0f);
  // The duel is looked up in the new level. Nothing follows it on W1, so the gunman may have no
  // activity at all, which passes too.
  EXPECT_NE(Activity("Gunman"), Object<bhv_Duel>("Duel")) << "no end condition: the duel activity is done";
}

}  // namespace
}  // namespace behaviors_test
