// Activities on AI waypoints as a brain runs them: start conditions checked
// every tenth of a second, behaviours skipped or waited for, the plain move
// a waypoint gets when it has none, what motion types do when they start and
// end, their scenario masks, and the targets the target motion types hand over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskCatalogue.h"
#include "games/RoriRUR/Game/Object/Marker.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/LevelScript/Condition.h"
#include "tests/games/RoriRUR/Game/AI/Tasks/AITaskFixture.h"

namespace waypoint_activities_test {

// A behaviour that notes its starts and ends.
class ProbeBehavior : public BrimelBehavior {
 public:
  // The level text creates objects by class name, so the probe needs its own record. GetRTTI must
  // return this one, or the object would report its base class.
  static CRTTIGameScript<ProbeBehavior> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The base runs first and the entry is written afterwards, under the object's name in the level:
  // a probe called "Skipped" logs "Skipped.start".
  void Start(AIController* controller) override {
    BrimelBehavior::Start(controller);
    Log().push_back(std::string(GetName()) + ".start");
  }
  void End(AIController* controller) override {
    BrimelBehavior::End(controller);
    Log().push_back(std::string(GetName()) + ".end");
  }
  // One list shared by all probes, so the order of entries across behaviours is kept. It outlives
  // a test, which is why SetUp empties it.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
};
// The first argument is the name level text uses in object(...). The probe declares no fields of
// its own; cCondition and the skip flag that the levels set come from its bases.
CRTTIGameScript<ProbeBehavior> ProbeBehavior::s_RTTI("WaProbeBehavior", 0x2FB30, &NoRTTIFields, &BrimelBehavior::s_RTTI);

// A condition the test switches; it counts the live ones.
class SwitchCondition : public Condition {
 public:
  static CRTTIGameScript<SwitchCondition> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Live follows construction and destruction alone. SetUp does not reset it, so a test that
  // expects an exact count relies on earlier levels having destroyed their conditions.
  SwitchCondition() { ++Live(); }
  ~SwitchCondition() override { --Live(); }
  // Counts the question before answering it, so tests can measure how often conditions are
  // checked, whatever the answer is.
  bool Test() override {
    ++Asked();
    return Holds();
  }
  // Shared by all switches: one assignment flips each condition in the level at once, so a level
  // cannot have one held and another failed.
  static bool& Holds() {
    static bool holds = false;
    return holds;
  }
  static int& Live() {
    static int live = 0;
    return live;
  }
  static int& Asked() {
    static int asked = 0;
    return asked;
  }
};
CRTTIGameScript<SwitchCondition> SwitchCondition::s_RTTI("WaSwitchCondition", 0x2FB31, &NoRTTIFields,
                                                         &Condition::s_RTTI);

int Count(const std::string& entry) { return ai_task_test::Count(ProbeBehavior::Log(), entry); }

class WaypointActivitiesTest : public ai_task_test::AITaskTest {
 protected:
  // The log, the switch and the counter are statics that survive from test to test, so they are
  // put back here. Conditions start out failing.
  void SetUp() override {
    AITaskTest::SetUp();
    ProbeBehavior::Log().clear();
    SwitchCondition::Holds() = false;
    SwitchCondition::Asked() = 0;
  }
  // A level of `body` (objects in the level's text form) with the walker
  // placed at the origin on the waypoint `start`.
  bool Load(const std::string& body, const char* start = "W1") {
    // These lines declare the helpers, such as object, ref and enum, that the body and the
    // walker's own entry use, so they have to come first in the text.
    std::string text =
        "!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!enum(s, s)\n"
        "!position(v3)\n" +
        body;
    // The walker comes last, after the waypoint its cWaypoint names. A null start leaves the
    // reference out, for tests that start activities by hand.
    text += std::string("object(\"NewAI\", \"Walker\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n") +
            "  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n" +
            (start ? std::string("  ref(\"cWaypoint\", \"") + start + "\")\n" : std::string()) + "}\n";
    // Widens char by char, which is right for ASCII text only.
    const std::wstring wide(text.begin(), text.end());
    // An unchecked cast: it relies on the class named "TestSaveLevel" being a
    // rorirur_test::TestLevel.
    level = static_cast<rorirur_test::TestLevel*>(
        engine::LoadLevelFromText("TestSaveLevel", wide.c_str(), wide.size(), "activities.lvl"));
    if (!level) return false;
    // The game already runs for 0.3 s here. When Load returns, the brain may have started, ended
    // or skipped the first activities, so tests see the state after that and not the very
    // beginning.
    Seconds(0.3f);
    return Brain() != nullptr;
  }
  // Gives null when there is no level, no object of that name, or one of another type, so a test
  // can assert on the result before using it.
  template <typename T>
  T* Object(const char* name) const {
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  const char* CurrentClass() const {
    GameObject* activity = Brain()->GetCurrActivity();
    // The word "none" stands in for a missing activity, so string comparisons never receive a null
    // pointer.
    return activity ? activity->GetRTTI()->GetClassNameA() : "none";
  }
};

TEST_F(WaypointActivitiesTest, AFailedConditionSkipsABehaviourUnstartedButEndsItAndWithoutTheSkipTheAIWaitsForIt) {
  // Both conditions fail at first. Skipped keeps the default, which is to pass over a behaviour
  // whose condition fails; Awaited turns that off, so the AI must stay with it. They run in the
  // order the waypoint lists them.
  ASSERT_TRUE(Load("object(\"WaSwitchCondition\", \"NotYet\")\n"
                   "object(\"WaSwitchCondition\", \"Later\")\n"
                   "object(\"WaProbeBehavior\", \"Skipped\") {\n  ref(\"cCondition\", \"NotYet\")\n}\n"
                   "object(\"WaProbeBehavior\", \"Awaited\") {\n  ref(\"cCondition\", \"Later\")\n"
                   "  bool(\"bFailedConditionSkipsBehavior\", 0)\n}\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"aBehaviors\", \"Skipped\")\n"
                   "  ref(\"aBehaviors\", \"Awaited\")\n}\n"));
  Seconds(0.5f);
  EXPECT_EQ(Count("Skipped.start"), 0) << "its condition never held";
  // End can therefore reach a behaviour that was never started, and an End override must cope with
  // that.
  EXPECT_EQ(Count("Skipped.end"), 1) << "the brain ends whatever it leaves";
  EXPECT_EQ(Count("Awaited.start"), 0);
  EXPECT_EQ(Brain()->GetCurrActivity(), Object<GameObject>("Awaited")) << "it waits at the waypoint";
  EXPECT_EQ(Brain()->GetCurrentBehavior(), Object<GameObject>("Awaited"));
  EXPECT_EQ(Brain()->GetNextActivity(), nullptr) << "the last waypoint, its last behaviour";
  // Asked about every 0.1 s while it waits.
  const int asked = SwitchCondition::Asked();
  Seconds(1.0f);
  // One second at a check every 0.1 s gives about 10 questions; the tolerance of 2 absorbs how
  // frames fall against the interval. Subtracting the earlier count removes the checks made before
  // the wait was measured.
  EXPECT_NEAR(SwitchCondition::Asked() - asked, 10, 2);
  SwitchCondition::Holds() = true;
  // Two check intervals, so at least one check falls after the switch was turned on.
  Seconds(0.2f);
  EXPECT_EQ(Count("Awaited.start"), 1);
  // Taken after the start, so a single further question would break the comparison below.
  const int settled = SwitchCondition::Asked();
  Seconds(0.5f);
  EXPECT_EQ(SwitchCondition::Asked(), settled) << "started once, the checks stop";
  EXPECT_EQ(Count("Awaited.start"), 1);
}

TEST_F(WaypointActivitiesTest, AWaypointWithoutMotionGetsAPlainMoveOnceAndTheAIWalksTheLoopWithIt) {
  // Two waypoints 300 apart that name each other as next, neither with a cMotion.
  ASSERT_TRUE(Load("object(\"Waypoint\", \"W1\") {\n  position([0, 0, 0])\n  ref(\"cNext\", \"W2\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  position([0, 0, 300])\n  ref(\"cNext\", \"W1\")\n}\n"));
  auto* first = Object<Waypoint>("W1");
  auto* second = Object<Waypoint>("W2");
  ASSERT_NE(first, nullptr);
  // The text set no cMotion, so a move found here was put there while Load ran the game.
  auto* move = dynamic_cast<mt_Move*>(first->cMotion);
  ASSERT_NE(move, nullptr) << "made for the waypoint and kept in it";
  EXPECT_EQ(move->cSpeed, EMotionSpeeds::_HIDEOUT_RUN) << "a plain move's defaults";
  EXPECT_FLOAT_EQ(move->GetRadius(), 100.0f);
  EXPECT_TRUE(move->IsWalkingMotion());
  bool sawSecond = false;
  bool backAtFirst = false;
  // Gives up after 120 steps of 0.1 s, which is 12 seconds of game time.
  for (int i = 0; i < 120 && !backAtFirst; ++i) {
    Seconds(0.1f);
    sawSecond = sawSecond || Person("Walker")->GetCurrentWaypoint() == second;
    // The walker begins at W1, so being there counts as a return only once W2 has been its
    // waypoint. That is why sawSecond is updated first.
    backAtFirst = sawSecond && Person("Walker")->GetCurrentWaypoint() == first;
  }
  ASSERT_TRUE(backAtFirst) << "round the loop";
  EXPECT_NE(dynamic_cast<mt_Move*>(second->cMotion), nullptr);
  // Compares pointers: a second visit that built a new move would give a different address.
  EXPECT_EQ(first->cMotion, move) << "the same move on the next visit";
  EXPECT_EQ(Brain()->GetCurrActivity(), move);
  EXPECT_STREQ(CurrentClass(), "mt_Move");
  std::string line;
  Person("Walker")->DescribeState(line);
  EXPECT_NE(line.find(" activity mt_Move started motion-state {"), std::string::npos) << line;
}

TEST_F(WaypointActivitiesTest, ABehaviourGoingWithItsLevelDeletesItsConditionOnceAndLeavesTheFieldNull) {
  // Two separate pairs of behaviour and condition: one is deleted by hand, the other goes with the
  // level. No start waypoint is given, so the walker does not run into them.
  ASSERT_TRUE(Load("object(\"WaSwitchCondition\", \"Owned\")\n"
                   "object(\"WaProbeBehavior\", \"Owner\") {\n  ref(\"cCondition\", \"Owned\")\n}\n"
                   "object(\"WaSwitchCondition\", \"Kept\")\n"
                   "object(\"WaProbeBehavior\", \"Alone\") {\n  ref(\"cCondition\", \"Kept\")\n}\n",
                   nullptr));
  EXPECT_EQ(SwitchCondition::Live(), 2);
  auto* alone = Object<ProbeBehavior>("Alone");
  ASSERT_NE(alone, nullptr);
  // Deletes the behaviour alone. The live count falls from 2 to 1 because its condition Kept goes
  // with it, and the level no longer finds that name either.
  g_pObjectManager->DeleteObject(alone);
  EXPECT_EQ(SwitchCondition::Live(), 1) << "the behaviour took its condition along";
  EXPECT_EQ(level->GetObjectByName("Kept"), nullptr);
  // The level's own teardown meets the other pair in either order.
  engine::UnloadLevel(level);
  // Object() trusts any level pointer that is not null, so the unloaded one must be cleared.
  level = nullptr;
  // Shows both kinds of mistake: a condition left behind would keep the count at 1, one destroyed
  // twice would push it below zero.
  EXPECT_EQ(SwitchCondition::Live(), 0);
}

TEST_F(WaypointActivitiesTest, AMoveForcesItsAnimationOnTheWalkAtStartAndGivesItBackAtItsEnd) {
  // Sneak combines settings that conflict: a fast forced animation with a walking speed, and
  // shooting with a forced walk. Gunner shoots but forces no animation, which makes it the
  // comparison.
  ASSERT_TRUE(Load("object(\"mt_Move\", \"Sneak\") {\n  enum(\"eForcedMoveAnim\", \"EMoveAnim::NORMAL_FAST\")\n"
                   "  enum(\"cSpeed\", \"EMotionSpeeds::_WALK\")\n  bool(\"bCanShoot\", 1)\n"
                   "  bool(\"bCanPlayStopAnim\", 0)\n}\n"
                   "object(\"mt_Move\", \"Gunner\") {\n  bool(\"bCanShoot\", 1)\n}\n",
                   nullptr));
  auto* sneak = Object<mt_Move>("Sneak");
  auto* gunner = Object<mt_Move>("Gunner");
  ASSERT_NE(sneak, nullptr);
  // Holds before any Start, so the speed is already replaced while the object is loaded.
  EXPECT_EQ(sneak->cSpeed, EMotionSpeeds::_RUN) << "a fast forced walk runs whatever the designer set";
  NewAI* walker = Person("Walker");
  // Started directly with the brain, without a waypoint, so the changes seen on the walker come
  // from the move itself.
  sneak->Start(Brain());
  EXPECT_FALSE(sneak->bCanShoot) << "no shooting on a forced walk";
  EXPECT_TRUE(sneak->bSmoothRun) << "it no longer shoots, so it still turns smoothly";
  EXPECT_EQ(walker->GetForcedMoveAnim(), 4);
  EXPECT_FALSE(walker->CanPlayStopAnim());
  // End must undo all that Start set on the walker: the animation goes back to 0, its alarm level
  // to -1, and stop animations are allowed again. Otherwise a later activity would inherit the
  // forced walk.
  sneak->End(Brain());
  EXPECT_EQ(walker->GetForcedMoveAnim(), 0);
  EXPECT_EQ(walker->GetForcedMoveAnimAlarmLevel(), -1);
  EXPECT_TRUE(walker->CanPlayStopAnim());
  // Locked after the first End, when the forced animation is 0, so the second Start has to leave
  // that 0 in place.
  walker->SetForcedMoveLocked(true);
  sneak->Start(Brain());
  EXPECT_EQ(walker->GetForcedMoveAnim(), 0) << "the lock keeps the walk as it is";
  gunner->Start(Brain());
  EXPECT_TRUE(gunner->bCanShoot);
  // Smoothing depends on whether the move can still shoot after Start: Sneak lost its shooting and
  // stays smooth, Gunner keeps shooting and loses the smoothing.
  EXPECT_FALSE(gunner->bSmoothRun) << "a shooting move turns without smoothing";
}

// Each row gives a type's record, scenario numbers that must be in its mask, numbers that must
// not, whether it walks, and its default radius. The lists are samples, not the full mask, and an
// empty list checks nothing.
TEST_F(WaypointActivitiesTest, EachMotionTypeNamesTheScenariosThatServeIt) {
  struct Case {
    CRTTI* record;
    std::vector<int> set;
    std::vector<int> clear;
    bool walking;
    float radius;
  };
  using namespace EditorScenarioIndex;
  const Case cases[] = {
      {&mt_Move::s_RTTI, {kMove, kAttack, kStopAndWait}, {kFly}, true, 100.0f},
      {&mt_Fly::s_RTTI, {kFly, kAttack, kStopAndWait}, {kMove}, true, 200.0f},
      {&mt_Follow::s_RTTI, {kFollow, kAttack}, {kMove, kStopAndWait}, true, 100.0f},
      {&mt_Lead::s_RTTI, {kLead}, {kMove, kAttack}, true, 100.0f},
      {&mt_None::s_RTTI, {kNone}, {kMove}, false, -1.0f},
      {&mt_Appear::s_RTTI, {kAppear}, {}, false, -1.0f},
      {&mt_HorseRide::s_RTTI, {kHorseRide}, {}, true, 150.0f},
      {&mt_GetInGatling::s_RTTI, {kGetInOutGatling}, {}, true, -1.0f},
      {&mt_Boxing::s_RTTI, {kMeleeAttack}, {}, false, 150.0f},
      {&mt_Destroy::s_RTTI, {3, 60, 127}, {kMove, kAttack, kNone, kDrive}, false, -1.0f},
  };
  for (const Case& c : cases) {
    // Built through the class record, as a level would do, so the row also proves that the record
    // creates the right type.
    CRTTIObject* made = c.record->CreateNativeInstance();
    auto* motion = dynamic_cast<MotionType*>(made);
    ASSERT_NE(motion, nullptr) << c.record->GetClassNameA();
    // Asked of the instance through the base class, so each type has to supply its own mask and
    // never null.
    const ScenarioMask* mask = motion->GetScenarioMask();
    ASSERT_NE(mask, nullptr);
    for (int n : c.set) EXPECT_TRUE(mask->Test(n)) << c.record->GetClassNameA() << " " << n;
    for (int n : c.clear) EXPECT_FALSE(mask->Test(n)) << c.record->GetClassNameA() << " " << n;
    EXPECT_EQ(motion->IsWalkingMotion(), c.walking) << c.record->GetClassNameA();
    EXPECT_FLOAT_EQ(motion->GetRadius(), c.radius) << c.record->GetClassNameA();
    EXPECT_TRUE(motion->IsCritical());
    // The test owns what CreateNativeInstance returns and deletes it once the row is done.
    delete made;
  }
  mt_Mount mount;
  EXPECT_STREQ(mount.GetDismountAnimName(), "Horse_N_S_Getoff2");
  mount.m_DismountAnim = EDismountAnim::WithPat;
  EXPECT_STREQ(mount.GetDismountAnimName(), "Horse_N_S_Getoff");
  // A number with no named dismount gets readable fallback text instead of an index outside the
  // known names.
  mount.m_DismountAnim = static_cast<EDismountAnim>(5);
  EXPECT_STREQ(mount.GetDismountAnimName(), "Unknown anim");
  mt_GetInGatling gun;
  // The table expects a default gatling motion to walk; this one flag turns that off for the
  // single object.
  gun.m_Immediate = true;
  EXPECT_FALSE(gun.IsWalkingMotion()) << "an immediate gun is manned where the AI stands";
}

TEST_F(WaypointActivitiesTest, ADestroyWithNoTimeHandsItsTargetsOverAndMovesOnAtOnceAndANegativeTimeNeverEnds) {
  // Hunt sets no fTime and names Outlaw both in cTarget and in aTargets. Siege sets -1, which
  // stands for no end. The waypoints chain Hunt, Siege and Stand, so the current activity tells
  // how far the brain has come.
  ASSERT_TRUE(Load("object(\"NewAI\", \"Outlaw\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n"
                   "  text(\"m_sSkinName\", \"a\")\n  bool(\"bDisappearOnStart\", 0)\n  position([0, 0, 2000])\n}\n"
                   "object(\"mt_Destroy\", \"Hunt\") {\n  ref(\"cTarget\", \"Outlaw\")\n  ref(\"aTargets\", \"Outlaw\")\n}\n"
                   "object(\"mt_Destroy\", \"Siege\") {\n  ref(\"cTarget\", \"Outlaw\")\n  float(\"fTime\", -1)\n}\n"
                   "object(\"mt_Move\", \"Stand\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"cMotion\", \"Hunt\")\n  ref(\"cNext\", \"W2\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  ref(\"cMotion\", \"Siege\")\n  ref(\"cNext\", \"W3\")\n}\n"
                   // Far off: the walk there outlasts the test, so the activity stays.
                   "object(\"Waypoint\", \"W3\") {\n  ref(\"cMotion\", \"Stand\")\n  position([0, 0, 90000])\n}\n"));
  auto* hunt = Object<mt_Destroy>("Hunt");
  auto* siege = Object<mt_Destroy>("Siege");
  ASSERT_NE(hunt, nullptr);
  EXPECT_EQ(hunt->GetResolvedTargets().size(), 1u) << "a target named twice counts once";
  // Hunt and Siege both name Outlaw, yet the brain lists it once, marked as an editor target.
  const auto& targets = Brain()->GetEditorTargets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].id, Person("Outlaw")->GetID());
  EXPECT_TRUE(targets[0].editor);
  // Load ran only 0.3 s, so a Hunt that waited for any noticeable time would still be current
  // here.
  EXPECT_EQ(Brain()->GetCurrActivity(), siege) << "the hunt moved on at once";
  // The negative time is replaced in the field itself, so the usual comparison with elapsed time
  // never runs out.
  EXPECT_EQ(siege->fTime, FLT_MAX);
  Seconds(3.0f);
  EXPECT_EQ(Brain()->GetCurrActivity(), siege) << "a siege only ends when something else moves the AI on";
  // Moves the brain on from outside, which the siege cannot do by itself.
  Brain()->PerformNextWaypointActivity();
  EXPECT_EQ(Brain()->GetCurrActivity(), Object<GameObject>("Stand"));
  // Leaves time for a call left over from the siege to fire. If one did, it would move the brain
  // off Stand, since W3 is too far away for arrival to be the cause.
  Seconds(1.0f);
  EXPECT_EQ(Brain()->GetCurrActivity(), Object<GameObject>("Stand")) << "the siege's own call went with its end";
}

TEST_F(WaypointActivitiesTest, AMeleeAttackStartsWithTheMostAttractiveOfItsTargetsAndAHeldPositionFreesWithItsHolder) {
  // Three identical AIs at the same spot, so attractiveness is the only thing set differently
  // between them.
  std::string people;
  for (const char* name : {"Plain", "Bright", "Middling"})
    people += std::string("object(\"NewAI\", \"") + name +
              "\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n  text(\"m_sSkinName\", \"a\")\n"
              "  bool(\"bDisappearOnStart\", 0)\n  position([0, 0, 3000])\n}\n";
  // Brawl lists its targets as Plain, Bright, Middling. Bright is not first, so a list left in the
  // designer's order would fail the checks below.
  ASSERT_TRUE(Load(people +
                       "object(\"mt_MeleeAttack\", \"Brawl\") {\n  ref(\"aTargets\", \"Plain\")\n"
                       "  ref(\"aTargets\", \"Bright\")\n  ref(\"aTargets\", \"Middling\")\n}\n"
                       "object(\"Marker\", \"Spot1\")\nobject(\"Marker\", \"Spot2\")\nobject(\"Marker\", \"Elsewhere\")\n"
                       "object(\"mt_Move\", \"Gather\") {\n  ref(\"m_Positions\", \"Spot1\")\n"
                       "  ref(\"m_Positions\", \"Spot2\")\n}\n",
                   nullptr));
  // Set before Start, which orders the members by these values: 90, 50, 10 gives Bright, Middling,
  // Plain.
  Person("Plain")->m_fAttractiveness = 10.0f;
  Person("Bright")->m_fAttractiveness = 90.0f;
  Person("Middling")->m_fAttractiveness = 50.0f;
  auto* brawl = Object<mt_MeleeAttack>("Brawl");
  ASSERT_NE(brawl, nullptr);
  brawl->Start(Brain());
  ASSERT_EQ(brawl->GetMembers().size(), 3u);
  EXPECT_EQ(dynamic_cast<NewAI*>(brawl->GetMembers()[0]), Person("Bright"));
  EXPECT_EQ(dynamic_cast<NewAI*>(brawl->GetMembers()[1]), Person("Middling"));
  EXPECT_EQ(Brain()->GetEditorTargets().size(), 3u);
  EXPECT_EQ(brawl->ChooseTarget(Person("Plain")), Person("Plain")) << "a member asked for is taken";
  // Walker is not among the members, so the request falls back to the first in the order.
  EXPECT_EQ(brawl->ChooseTarget(Person("Walker")), Person("Bright")) << "else the most attractive";

  auto* gather = Object<mt_Move>("Gather");
  auto* spot = Object<Marker>("Spot1");
  ASSERT_NE(gather, nullptr);
  EXPECT_TRUE(gather->IsPositionFree(spot));
  // IsPositionFree answers false both for a held marker and for one the move does not list, so
  // false alone does not mean someone stands there.
  EXPECT_FALSE(gather->IsPositionFree(Object<Marker>("Elsewhere"))) << "not one of its positions";
  // Holding one marker leaves the others alone: Spot2 is still free afterwards.
  ASSERT_TRUE(gather->HoldPosition(spot, Person("Plain")));
  EXPECT_FALSE(gather->IsPositionFree(spot));
  EXPECT_TRUE(gather->IsPositionFree(Object<Marker>("Spot2")));
  // Nobody releases the position explicitly; the holder's death alone must make it free again.
  Person("Plain")->Die();
  EXPECT_TRUE(gather->IsPositionFree(spot)) << "a dead holder holds nothing";
}

}  // namespace waypoint_activities_test

namespace waypoint_activities_test {

// The stop test asked at each waypoint of one level: the first rule that
// decides gives the answer.
TEST_F(WaypointActivitiesTest, TheStopTestHaltsWhereTheDesignerAsksAndWalksThroughTheRest) {
  // W4 to W7 cannot be reached from W1 by cNext. They exist to be set by hand, each one isolating
  // a single rule of the stop test.
  ASSERT_TRUE(Load("object(\"mt_Move\", \"Plain\")\n"
                   "object(\"mt_Move\", \"Halt\") {\n  bool(\"bForceStop\", 1)\n}\n"
                   "object(\"mt_Move\", \"Through\") {\n  bool(\"bForceDontStop\", 1)\n}\n"
                   "object(\"mt_None\", \"Stand\")\n"
                   "object(\"WaProbeBehavior\", \"Look\")\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"cMotion\", \"Plain\")\n  ref(\"cNext\", \"W2\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  ref(\"cMotion\", \"Plain\")\n  ref(\"cNext\", \"W3\")\n}\n"
                   "object(\"Waypoint\", \"W3\") {\n  ref(\"cMotion\", \"Stand\")\n}\n"
                   "object(\"Waypoint\", \"W4\") {\n  ref(\"cMotion\", \"Halt\")\n  ref(\"cNext\", \"W1\")\n}\n"
                   "object(\"Waypoint\", \"W5\") {\n  ref(\"cMotion\", \"Through\")\n}\n"
                   "object(\"Waypoint\", \"W6\") {\n  ref(\"cMotion\", \"Plain\")\n  ref(\"aBehaviors\", \"Look\")\n"
                   "  ref(\"cNext\", \"W1\")\n}\n"
                   "object(\"Waypoint\", \"W7\") {\n  ref(\"cMotion\", \"Plain\")\n  ref(\"cNext\", \"W7\")\n}\n"));
  struct Case {
    const char* waypoint;
    bool stops;
    const char* why;
  };
  // W4 and W5 show the order of the rules: the designer's forced answers come before any look at
  // the path. W4 would walk on to W1, yet stops; W5 has no next, yet does not. W2 stops because W3
  // holds an mt_None, which is not a walking motion.
  const Case cases[] = {
      {"W1", false, "the next waypoint is walked to as well"},
      {"W2", true, "the next one's motion does not walk"},
      {"W3", true, "the end of the path"},
      {"W4", true, "forced to stop, though the next is walked to"},
      {"W5", false, "forced not to stop, though the path ends"},
      {"W6", true, "a behaviour waits there"},
      {"W7", true, "its own next is no next"},
  };
  NewAI* walker = Person("Walker");
  for (const Case& c : cases) {
    // Only the waypoint changes and no time passes, so the answer depends on the waypoint's own
    // settings and its next, not on where the walker stands.
    walker->SetCurrentWaypoint(Object<Waypoint>(c.waypoint));
    EXPECT_EQ(Brain()->ShouldStopAtWaypoint(), c.stops) << c.waypoint << ": " << c.why;
  }
  walker->SetCurrentWaypoint(nullptr);
  EXPECT_TRUE(Brain()->ShouldStopAtWaypoint()) << "no waypoint at all";
}

// A walk through a waypoint keeps its pace and turns no corner on the
// spot; the waypoint the designer stops it at brakes it to a stand.
TEST_F(WaypointActivitiesTest, AWalkThroughAWaypointKeepsItsPaceAndTheForcedStopHaltsIt) {
  // The path runs 600 along Z and then 600 along X, so W2 is a right-angle corner, where a halt or
  // a turn on the spot would be most likely. Only W3 asks for a stop.
  ASSERT_TRUE(Load("object(\"mt_Move\", \"Walk\") {\n  enum(\"cSpeed\", \"EMotionSpeeds::_WALK\")\n}\n"
                   "object(\"mt_Move\", \"Halt\") {\n  enum(\"cSpeed\", \"EMotionSpeeds::_WALK\")\n"
                   "  bool(\"bForceStop\", 1)\n}\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"cMotion\", \"Walk\")\n  position([0, 0, 0])\n"
                   "  ref(\"cNext\", \"W2\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  ref(\"cMotion\", \"Walk\")\n  position([0, 0, 600])\n"
                   "  ref(\"cNext\", \"W3\")\n}\n"
                   "object(\"Waypoint\", \"W3\") {\n  ref(\"cMotion\", \"Halt\")\n  position([600, 0, 600])\n}\n"));
  NewAI* walker = Person("Walker");
  auto* second = Object<Waypoint>("W2");
  auto* third = Object<Waypoint>("W3");
  // Starts far above any real speed, so the first sample near W2 replaces it.
  float slowestNearSecond = 1e9f;
  bool turnedOnTheSpot = false;
  bool reachedThird = false;
  // At most 1200 steps of a single frame, so a brake or a turning task that lasts only a few
  // frames is still caught.
  for (int i = 0; i < 60 * 20 && !reachedThird; ++i) {
    Frames(1);
    const float toSecond = walker->GetHorizontalDistance(second->GetWaypointPosition());
    // Samples the speed only within 120 units of W2. Braking to a stop there would pull the
    // minimum close to zero, below the 40 that is asked for.
    if (toSecond < 120.0f) slowestNearSecond = std::min(slowestNearSecond, walker->GetKeptSpeed());
    std::string tasks;
    Brain()->DescribeTasks(tasks);
    // Once set it stays set, so a turn seen in any single frame fails the test at the end.
    turnedOnTheSpot = turnedOnTheSpot || tasks.find("TaskTurnAtPos") != std::string::npos;
    // Arrived, the path's end leaves it without a waypoint.
    reachedThird = walker->GetHorizontalDistance(third->GetWaypointPosition()) < 60.0f &&
                   walker->GetDestination() == vec3() && !walker->GetCurrentWaypoint();
  }
  ASSERT_TRUE(reachedThird);
  EXPECT_GT(slowestNearSecond, 40.0f) << "no braking to a walking stop at a waypoint it passes";
  EXPECT_FALSE(turnedOnTheSpot) << "the only halt is the last waypoint, which has no next to face";
  // Leaves time for the braking to finish before the speed is read.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(walker->GetKeptSpeed(), 0.0f) << "halted at the forced stop";
}

// A standing motion ends itself: the walk closes and the brain moves on.
TEST_F(WaypointActivitiesTest, AStandingMotionEndsItsActivityAndAStaleEndOnlyFinishes) {
  ASSERT_TRUE(Load("object(\"mt_None\", \"Stand\")\n"
                   "object(\"mt_Move\", \"Walk\") {\n  enum(\"cSpeed\", \"EMotionSpeeds::_WALK\")\n}\n"
                   "object(\"Waypoint\", \"W1\") {\n  ref(\"cMotion\", \"Stand\")\n  ref(\"cNext\", \"W2\")\n}\n"
                   "object(\"Waypoint\", \"W2\") {\n  ref(\"cMotion\", \"Walk\")\n  position([0, 0, 400])\n}\n"));
  // W1's mt_None has no duration to wait out, so half a second is enough to be on the way to W2.
  Seconds(0.5f);
  EXPECT_EQ(Person("Walker")->GetCurrentWaypoint(), Object<Waypoint>("W2")) << "the stand ended at once";
  EXPECT_EQ(Brain()->GetCurrActivity(), Object<GameObject>("Walk"));
  // An end queued for an activity that is no longer current changes nothing.
  GameObject* walk = Brain()->GetCurrActivity();
  // Empties the queue, so that the task appended next is the one PerformNextTask takes.
  Brain()->ClearTasks(0);
  // The end task names the activity it is meant for. Stand is no longer current, so the task has
  // to finish without moving the brain on. The brain takes over the new task; the test does not
  // delete it.
  Brain()->AppendTask(new TaskEditorActivityEnd(Object<GameObject>("Stand")));
  ASSERT_TRUE(Brain()->PerformNextTask());
  EXPECT_EQ(dynamic_cast<TaskEditorActivityEnd*>(Brain()->GetCurrentTask()), nullptr) << "it ended in its Perform";
  // Lets a delayed effect appear before checking that the activity and the waypoint are still the
  // same.
  Seconds(0.2f);
  EXPECT_EQ(Brain()->GetCurrActivity(), walk);
  EXPECT_EQ(Person("Walker")->GetCurrentWaypoint(), Object<Waypoint>("W2"));
  // One for the current activity ends it: W2 is the last, so nothing follows.
  Brain()->ClearTasks(0);
  // Now the named activity is the current one, so the same kind of task does end it. W2 has no
  // cNext, which leaves the brain without an activity and the walker without a waypoint.
  Brain()->AppendTask(new TaskEditorActivityEnd(walk));
  ASSERT_TRUE(Brain()->PerformNextTask());
  EXPECT_EQ(Brain()->GetCurrActivity(), nullptr);
  EXPECT_EQ(Person("Walker")->GetCurrentWaypoint(), nullptr);
}

}  // namespace waypoint_activities_test
