// The conditions on placed objects: the timed visibility modes on the level
// clock, the attachment walk, health, destroyed share and death of groups,
// and the sensor latch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestClasses.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Sensor.h"
#include "scripting/LevelScript/Control/ObjectStateConditions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

using control_test::AIDouble;

class SensorDouble : public GameObject, public IEnterLeave {
 public:
  static CRTTIGameScript<SensorDouble> s_RTTI;
  static void RegisterFields() { RTTIFields<SensorDouble>(s_RTTI).Interface(IEnterLeave::s_RTTI); }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The double returns the flags as they stand and clears neither when read, so a test decides how
  // long they hold.
  bool HasEntered() const override { return entered; }
  bool HasLeft() const override { return left; }
  bool entered = false, left = false;
};
CRTTIGameScript<SensorDouble> SensorDouble::s_RTTI("SensorDouble", 0x2F9D3, &SensorDouble::RegisterFields,
                                                   &GameObject::s_RTTI);

class ObjectStateConditionsTest : public LevelScriptTest {
 protected:
  // An AI watching a model through a visibility condition of the given fields.
  cnd_ObjectVisibleByAI* LoadWatch(const std::wstring& fields) {
    // The given fields land inside the braces of the Seen object, so each must be a complete line
    // of level text. An empty string leaves the defaults.
    if (!LoadLevel(L"object(\"AIDouble\", \"AI\")\nobject(\"ModelObject\", \"Crate\")\n"
                   L"object(\"cnd_ObjectVisibleByAI\", \"Seen\") {\n  ref(\"cTarget\", \"Crate\")\n"
                   L"  ref(\"cLookingAI\", \"AI\")\n" +
                   fields + L"}\n")) {
      // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is
      // passed on as null and the caller asserts on it.
      return nullptr;
    }
    // Taken after the load, so that the times given to At do not include it.
    start = Now();
    return Find<cnd_ObjectVisibleByAI>("Seen");
  }
  // Steps to `at` seconds after the load and answers the condition there.
  bool At(double at) {
    // Run takes a duration while at is a point in time, so the time already passed is subtracted.
    // Calls within a test must therefore go forward in time.
    Run(at - (Now() - start));
    return Find<Condition>("Seen")->Evaluate(nullptr);
  }
  double start = 0.0;
};

TEST_F(ObjectStateConditionsTest, LookOnceHoldsWhileTheLastSightingIsWithinTheInterval) {
  // Never seen: the initial sighting time 0 counts, so the interval runs from
  // the level's start.
  cnd_ObjectVisibleByAI* seen = LoadWatch(L"  float(\"fInterval\", 5)\n  enum(\"m_Type\", \"cnd_ObjectVisibleByPlayer::LOOK_ONCE\")\n");
  ASSERT_NE(seen, nullptr);
  // This is the reading of Now at which the level's clock stood at 0. The initial sighting time is
  // on the level clock and At counts from the load, so the two must lie close together for the
  // times below to fit.
  const double levelStart = start - level->GetTime();
  ASSERT_LE(levelStart, 0.5) << "the level clock starts with the level";
  EXPECT_TRUE(seen->IsTracking());
  EXPECT_TRUE(At(4.5));
  // Exactly 5 s after time 0 is still within the interval; 5.75 is past it.
  EXPECT_TRUE(At(5.0));
  EXPECT_FALSE(At(5.75));
  auto* ai = Find<AIDouble>("AI");
  ai->sees = true;
  EXPECT_TRUE(At(6.5)) << "one sighting is enough";
  ai->sees = false;
  // The last sighting was at about 6.5, so 11.0 is 4.5 s later and still inside the 5 s, while
  // 12.0 is 5.5 s later and outside.
  EXPECT_TRUE(At(11.0));
  EXPECT_FALSE(At(12.0));
  EXPECT_FLOAT_EQ(ai->lastRange, -1.0f) << "the AI's own sight range";
}

TEST_F(ObjectStateConditionsTest, LookWholeTimeNeedsEveryCheckSeenForTheInterval) {
  cnd_ObjectVisibleByAI* seen = LoadWatch(L"  float(\"fInterval\", 3)\n  float(\"m_CheckInterval\", 0.5)\n");
  ASSERT_NE(seen, nullptr);
  auto* ai = Find<AIDouble>("AI");
  EXPECT_FALSE(At(1.0)) << "unseen";
  // The last unseen check was at 1.0, so the 3 s are full at 4.0: 3.5 is too early. The added
  // kStep lets the check due at 4.0 run before the condition is asked.
  ai->sees = true;  // from the check at 1.5 on; the last unseen one was at 1.0
  EXPECT_FALSE(At(3.5));
  EXPECT_TRUE(At(4.0 + kStep));
  ai->sees = false;
  EXPECT_FALSE(At(4.5 + kStep));
  ai->sees = true;
  // Sight returned just after the check at 4.5, so that check is the last unseen one. At 7.0 only
  // 2.5 s have passed; the check at 7.5 completes the 3 s.
  EXPECT_FALSE(At(7.0)) << "the unseen check at 4.5 counts from there";
  EXPECT_TRUE(At(7.5 + kStep));
}

// A load restarts the timer on the loading level's clock and goes on from
// the saved times and result.
TEST_F(ObjectStateConditionsTest, ALoadRestartsTheTimerWithTheSavedTimes) {
  ASSERT_NE(LoadWatch(L"  float(\"fInterval\", 3)\n"), nullptr);
  Find<AIDouble>("AI")->sees = true;
  ASSERT_TRUE(At(3.0 + kStep));
  Find<AIDouble>("AI")->sees = false;
  ASSERT_FALSE(At(3.5 + kStep)) << "unseen at 3.5";
  // The unseen check ran one step before this moment. Its time is kept on the level clock, as the
  // new level has a clock of its own to be compared with it.
  const double unseen = level->GetTime() - kStep;
  const std::vector<uint8_t> record = control_test::SaveRecord(*Find<GameObject>("Seen"));

  // The same level again, the AI seeing from its load on: without the saved
  // times its condition would hold 3 s after its start.
  ILevel* first = level;
  cnd_ObjectVisibleByAI* fresh = LoadWatch(L"  float(\"fInterval\", 3)\n");
  ASSERT_NE(fresh, nullptr);
  // Find searches the current level, so this makes sure that what follows works on the new objects
  // and not on those that were saved.
  ASSERT_NE(level, first);
  Find<AIDouble>("AI")->sees = true;
  control_test::LoadRecord(*fresh, record);
  EXPECT_TRUE(fresh->IsTracking());
  EXPECT_FALSE(fresh->Evaluate(nullptr)) << "the saved result";
  // Runs to 2.75 s after the saved unseen check, about 6.25 on the new level's clock. A condition
  // that had lost the saved times would have held since about 3 s, so false shows they were kept.
  // The next 0.5 s reach 3.25 and pass the interval.
  Run(unseen + 2.75 - level->GetTime());
  EXPECT_FALSE(fresh->Evaluate(nullptr)) << "the saved unseen check still counts";
  Run(0.5);
  EXPECT_TRUE(fresh->Evaluate(nullptr)) << "the timer runs again after the load";
}

TEST_F(ObjectStateConditionsTest, WithoutAnIntervalNoTimerRunsAndEveryTestLooksAgain) {
  // Without fInterval nothing is remembered between tests: the answers below follow the AI's sight
  // at once, with no Run in between.
  cnd_ObjectVisibleByAI* seen = LoadWatch(L"");
  ASSERT_NE(seen, nullptr);
  EXPECT_FALSE(seen->IsTracking());
  auto* ai = Find<AIDouble>("AI");
  EXPECT_FALSE(seen->Evaluate(nullptr));
  ai->sees = true;
  EXPECT_TRUE(seen->Evaluate(nullptr));
  // sees stays true here, so the false answer comes from the missing controller alone.
  ai->hasController = false;
  EXPECT_FALSE(seen->Evaluate(nullptr)) << "an AI without a brain sees nothing";
}

TEST_F(ObjectStateConditionsTest, ThePlayerSeesNothingOnALevelWithoutAPlayer) {
  ASSERT_TRUE(LoadLevel(L"object(\"ModelObject\", \"Crate\")\n"
                        L"object(\"cnd_ObjectVisibleByPlayer\", \"Seen\") {\n  ref(\"cTarget\", \"Crate\")\n}\n",
                        "BrimelModuleSingle"));
  EXPECT_FALSE(Find<Condition>("Seen")->Evaluate(nullptr));
}

TEST_F(ObjectStateConditionsTest, AttachmentWalksUpThroughIntermediatesUnlessOnlyTheDirectParentCounts) {
  ASSERT_TRUE(LoadLevel(L"!parent(s)\nobject(\"ModelObject\", \"Cart\")\n"
                        L"object(\"ModelObject\", \"Hook\") {\n  parent(\"Cart\")\n}\n"
                        L"object(\"ModelObject\", \"Lamp\") {\n  parent(\"Hook\")\n}\n"
                        L"object(\"cnd_IsAttachedTo\", \"Any\") {\n  ref(\"cTarget\", \"Lamp\")\n  ref(\"cParent\", \"Cart\")\n}\n"
                        L"object(\"cnd_IsAttachedTo\", \"Direct\") {\n  ref(\"cTarget\", \"Lamp\")\n  ref(\"cParent\", \"Cart\")\n"
                        L"  bool(\"bDirectRelationOnly\", 1)\n}\n"
                        L"object(\"cnd_IsAttachedTo\", \"Self\") {\n  ref(\"cTarget\", \"Cart\")\n  ref(\"cParent\", \"Cart\")\n}\n"
                        L"object(\"cnd_IsAttachedTo\", \"Hooked\") {\n  ref(\"cTarget\", \"Lamp\")\n  ref(\"cParent\", \"Hook\")\n"
                        L"  bool(\"bDirectRelationOnly\", 1)\n}\n"));
  // The conditions below mean nothing unless the level text really built the chain from Lamp over
  // Hook to Cart, so its first link is checked first.
  ASSERT_EQ(Find<ModelObject>("Lamp")->GetParent(), Find<ModelObject>("Hook"));
  EXPECT_TRUE(Find<Condition>("Any")->Evaluate(nullptr));
  // Lamp's direct parent is Hook, so with bDirectRelationOnly the walk does not go on to Cart,
  // which Any reaches in two steps.
  EXPECT_FALSE(Find<Condition>("Direct")->Evaluate(nullptr));
  EXPECT_FALSE(Find<Condition>("Self")->Evaluate(nullptr)) << "no object is its own parent";
  EXPECT_TRUE(Find<Condition>("Hooked")->Evaluate(nullptr));
}

TEST_F(ObjectStateConditionsTest, HealthComparesTheActorsCurrentHealth) {
  // Equality has a tolerance: 0.0005 apart still counts as equal, 0.002 apart does not. The _LESS
  // and _GREATER rows with 50 against 50 show that both are strict.
  struct Case {
    const wchar_t* relation;
    float health;
    float level;
    bool expected;
  } cases[] = {
      {L"ERelation::_EQUAL", 50.0005f, 50.0f, true},  {L"ERelation::_EQUAL", 50.002f, 50.0f, false},
      {L"ERelation::_LESS", 49.0f, 50.0f, true},      {L"ERelation::_LESS", 50.0f, 50.0f, false},
      {L"ERelation::_GREATER", 51.0f, 50.0f, true},   {L"ERelation::_GREATER", 50.0f, 50.0f, false},
  };
  for (const Case& c : cases) {
    level = nullptr;
    ASSERT_TRUE(LoadLevel(std::wstring(L"object(\"Actor\", \"Box\")\nobject(\"cnd_ObjectsHealth\", \"Health\") {\n"
                                       L"  ref(\"cTarget\", \"Box\")\n  float(\"fHealthLevel\", ") +
                          std::to_wstring(c.level) + L")\n  enum(\"cRelation\", \"" + c.relation + L"\")\n}\n"));
    // The health is set after the load, so the condition must read it when evaluated and cannot
    // rely on a value taken earlier.
    Find<Actor>("Box")->fHealth = c.health;
    EXPECT_EQ(Find<Condition>("Health")->Evaluate(nullptr), c.expected) << c.health << " against " << c.level;
  }
}

TEST_F(ObjectStateConditionsTest, GroupsCountTheirDeadAndAPercentAboveAllIsClampedToAll) {
  ASSERT_TRUE(LoadLevel(L"object(\"AIDouble\", \"A\")\nobject(\"AIDouble\", \"B\")\nobject(\"ModelObject\", \"Crate\")\n"
                        L"object(\"cnd_PercentDestroyed\", \"Half\") {\n  float(\"fPercent\", 50)\n"
                        L"  ref(\"aTargets\", \"A\")\n  ref(\"aTargets\", \"\")\n  ref(\"aTargets\", \"B\")\n}\n"
                        L"object(\"cnd_PercentDestroyed\", \"Over\") {\n  float(\"fPercent\", 150)\n"
                        L"  ref(\"aTargets\", \"A\")\n  ref(\"aTargets\", \"B\")\n}\n"
                        L"object(\"cnd_PercentDestroyed\", \"Nulls\") {\n  ref(\"aTargets\", \"\")\n}\n"
                        L"object(\"cnd_IsDead\", \"Both\") {\n  ref(\"aTargets\", \"A\")\n  ref(\"aTargets\", \"B\")\n}\n"
                        L"object(\"cnd_IsDead\", \"NoTargets\")\n"));
  auto* a = Find<AIDouble>("A");
  auto* b = Find<AIDouble>("B");
  auto* over = Find<cnd_PercentDestroyed>("Over");
  // Nobody is dead yet, so 0 of 2 is below both 50 and 100 percent.
  EXPECT_FALSE(Find<Condition>("Half")->Evaluate(nullptr));
  EXPECT_FALSE(over->Evaluate(nullptr));
  // 150 percent could not be reached even with all targets dead, so the field itself is brought
  // down to 100.
  EXPECT_FLOAT_EQ(over->fPercent, 100.0f);
  EXPECT_TRUE(Find<Condition>("Nulls")->Evaluate(nullptr)) << "empty entries count nothing";
  // Both leaves cTarget unset and fills the list alone. A null single target counts as dead so
  // that it cannot block such a condition; for the same reason NoTargets, with nothing alive,
  // holds.
  EXPECT_FALSE(Find<Condition>("Both")->Evaluate(nullptr)) << "a null target counts as dead, the AIs live";
  EXPECT_TRUE(Find<Condition>("NoTargets")->Evaluate(nullptr));
  a->dead = true;
  // One dead of two is 50 percent, which meets the threshold exactly. The empty entry in Half's
  // list is not counted, or the share would be one of three.
  EXPECT_TRUE(Find<Condition>("Half")->Evaluate(nullptr));
  EXPECT_FALSE(over->Evaluate(nullptr));
  EXPECT_FALSE(Find<Condition>("Both")->Evaluate(nullptr));
  b->dead = true;
  EXPECT_TRUE(over->Evaluate(nullptr));
  EXPECT_TRUE(Find<Condition>("Both")->Evaluate(nullptr));
}

TEST_F(ObjectStateConditionsTest, ASensorConditionReadsTheLatchedFlagOfItsKind) {
  // In sets no cType and reads the entered flag, which is therefore the default kind.
  ASSERT_TRUE(LoadLevel(L"object(\"SensorDouble\", \"Door\")\n"
                        L"object(\"cnd_Sensor\", \"In\") {\n  ref(\"cTarget\", \"Door\")\n}\n"
                        L"object(\"cnd_Sensor\", \"Out\") {\n  ref(\"cTarget\", \"Door\")\n"
                        L"  enum(\"cType\", \"ESensorCondition::_LEAVE\")\n}\n"
                        L"object(\"cnd_Sensor\", \"Unset\")\n"));
  auto* door = Find<SensorDouble>("Door");
  door->entered = true;
  EXPECT_TRUE(Find<Condition>("In")->Evaluate(nullptr));
  EXPECT_FALSE(Find<Condition>("Out")->Evaluate(nullptr));
  door->left = true;
  // entered is still true as well; each condition looks at its own flag, so one kind does not hide
  // the other.
  EXPECT_TRUE(Find<Condition>("Out")->Evaluate(nullptr));
  // Without a target there is no flag to read, and the condition answers false.
  EXPECT_FALSE(Find<Condition>("Unset")->Evaluate(nullptr));
}

}  // namespace
}  // namespace level_script_test
