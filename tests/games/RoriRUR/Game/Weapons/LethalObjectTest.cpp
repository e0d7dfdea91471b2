// The lethal zone's switch and collision set-up and the damage it gives what
// touches it; the fake target's hiding; the duel starter's action chain.
#include "games/RoriRUR/Game/Weapons/LethalObject.h"

#include <gtest/gtest.h>

#include <vector>

#include "games/RoriRUR/Game/Weapons/TargetObjects.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// Keeps every hit it takes.
class DamageVictim : public ControlObject {
 public:
  static CRTTIGameScript<DamageVictim> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  struct Hit {
    float amount;
    int type;
    IGSObject* attacker;
    int element;
  };
  // Stores the hit without calling the base class, so even a huge amount leaves the victim able to
  // take the next one.
  void OnTakeDamage(float amount, int type, IGSObject* attacker, const vec3&, const vec3&, int element) override {
    hits.push_back({amount, type, attacker, element});
  }
  std::vector<Hit> hits;
};
CRTTIGameScript<DamageVictim> DamageVictim::s_RTTI("TestDamageVictim", 0x2FC04, &NoRTTIFields, &ControlObject::s_RTTI);

class CountingAction : public Action {
 public:
  static CRTTIGameScript<CountingAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  // Counts runs only. It cannot show which action ran first, so order has to be checked another
  // way.
  int runs = 0;
};
CRTTIGameScript<CountingAction> CountingAction::s_RTTI("TestCountingAction", 0x2FC05, &NoRTTIFields, &Action::s_RTTI);

namespace {

class LethalObjectTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // Creates an object in two stages so that setup can fill in its fields before CompleteCreation
  // and InitObject run; start-up code then sees the values the test chose. Returns null if the
  // object cannot be made or is of another class, so callers assert on the result.
  template <typename T, typename Setup>
  T* Place(const char* name, Setup&& setup) {
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    setup(*object);
    object->CompleteCreation(false);
    object->InitObject(nullptr);
    return object;
  }
};

TEST_F(LethalObjectTest, TheZoneStartsAsItsFieldsSayAndHidingKeepsItsCollision) {
  // All four combinations are run because the two fields must act independently: the first decides
  // collision and activity on the module, the second only rendering.
  const struct Case {
    bool enabledOnStart;
    bool hide;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const Case& c : cases) {
    // The bools print as digits, so an enabled, visible zone is traced as "10".
    SCOPED_TRACE(std::to_string(c.enabledOnStart) + std::to_string(c.hide));
    LethalObject* zone = Place<LethalObject>("Zone", [&](LethalObject& z) {
      z.bEnabledOnStart = c.enabledOnStart;
      z.bHide = c.hide;
    });
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsLethal());
    EXPECT_EQ(zone->IsEnabled(), c.enabledOnStart);
    EXPECT_EQ(zone->IsFlagSet(kControlFlagCollision | 32), c.enabledOnStart);
    EXPECT_EQ(zone->IsActiveOnModule(), c.enabledOnStart);
    EXPECT_EQ(zone->IsRenderingEnabled(), !c.hide);
    // From here on the expected values are the same in all four cases.
    EXPECT_TRUE(zone->IsFlagSet(0x100000));
    EXPECT_FALSE(zone->IsFlagSet(8));
    EXPECT_EQ(zone->GetCollType(), 1);
    EXPECT_EQ(zone->GetCollFlags() & 0x10000000u, 0x10000000u);
    // Each round places a zone under the same name, so this one is removed before the next is
    // made.
    zone->DeleteThis();
  }
}

TEST_F(LethalObjectTest, AnEnabledZoneHurtsWhatItDoesNotSpare) {
  auto* victim = dynamic_cast<DamageVictim*>(level->CreateObject(&DamageVictim::s_RTTI, true, "Rider"));
  auto* other = dynamic_cast<DamageVictim*>(level->CreateObject(&DamageVictim::s_RTTI, true, "Wall"));
  // Left at its defaults, a zone deals 100000 of type 7 with no attacker; the saw shows that both
  // amount and type come from its fields.
  LethalObject* zone = Place<LethalObject>("Zone", [](LethalObject&) {});
  LethalObject* saw = Place<LethalObject>("Saw", [](LethalObject& z) {
    z.fDamage = 25.0f;
    z.cDamageType = EDamageType::KNIFE;
  });
  ASSERT_TRUE(victim && other && zone && saw);
  EXPECT_TRUE(TakeLethalDamage(victim, zone));
  ASSERT_EQ(victim->hits.size(), 1u);
  EXPECT_FLOAT_EQ(victim->hits[0].amount, 100000.0f);
  EXPECT_EQ(victim->hits[0].type, 7);
  EXPECT_EQ(victim->hits[0].attacker, nullptr);
  EXPECT_EQ(victim->hits[0].element, -1);
  EXPECT_TRUE(TakeLethalDamage(victim, saw));
  ASSERT_EQ(victim->hits.size(), 2u);
  EXPECT_FLOAT_EQ(victim->hits[1].amount, 25.0f);
  EXPECT_EQ(victim->hits[1].type, 1);
  // Emptied here so that the check at the end covers all the refused calls that follow.
  victim->hits.clear();
  zone->Disable();
  EXPECT_FALSE(TakeLethalDamage(victim, zone)) << "switched off";
  // Switched on again first, so the next refusal can only come from the list of spared objects.
  zone->Enable();
  zone->m_RejectedObjects.push_back(victim);
  EXPECT_FALSE(TakeLethalDamage(victim, zone)) << "spared";
  EXPECT_TRUE(TakeLethalDamage(other, zone)) << "sparing one spares no other";
  EXPECT_FALSE(TakeLethalDamage(victim, other)) << "not lethal";
  EXPECT_FALSE(TakeLethalDamage(victim, nullptr));
  EXPECT_TRUE(victim->hits.empty());
}

TEST_F(LethalObjectTest, AFakeTargetIsAnInvisibleTargetThatStaysInvisibleWhenItAppears) {
  FakeTarget* plain = Place<FakeTarget>("Target", [](FakeTarget&) {});
  // Only the start-up disappearance is set. Rendering stays disabled by default, which is why
  // Appear later makes the target active but not visible.
  FakeTarget* gone = Place<FakeTarget>("Gone", [](FakeTarget& t) { t.bDisappearOnStart = true; });
  // Clears both defaults to show that the hiding and the missing collision come from these fields
  // and are not fixed in the class.
  FakeTarget* seen = Place<FakeTarget>("Seen", [](FakeTarget& t) {
    t.bDisableRendering = false;
    t.bDisableCollision = false;
  });
  ASSERT_TRUE(plain && gone && seen);
  EXPECT_FALSE(plain->IsRenderingEnabled());
  EXPECT_FALSE(plain->IsFlagSet(kControlFlagCollision));
  EXPECT_TRUE(plain->IsFlagSet(BrimelActor::kAITargetControlFlag)) << "still counts as a target";
  std::string state;
  // The whole text is compared, so any addition to the description has to be reflected here.
  plain->DescribeState(state);
  EXPECT_EQ(state, "target visible=0");
  EXPECT_TRUE(seen->IsRenderingEnabled());
  EXPECT_TRUE(seen->IsFlagSet(kControlFlagCollision));
  EXPECT_FALSE(gone->IsActiveOnModule());
  gone->Appear(nullptr);
  EXPECT_TRUE(gone->IsActiveOnModule());
  EXPECT_FALSE(gone->IsRenderingEnabled());
  plain->Disable();
  EXPECT_FALSE(plain->IsEnabled());
  plain->Enable();
  EXPECT_TRUE(plain->IsEnabled());
}

TEST_F(LethalObjectTest, ADuelStarterRunsItsActionsInOrderSkippingEmptyEntries) {
  auto* first = dynamic_cast<CountingAction*>(level->CreateObject(&CountingAction::s_RTTI, true, "First"));
  auto* second = dynamic_cast<CountingAction*>(level->CreateObject(&CountingAction::s_RTTI, true, "Second"));
  // The null entries stand before the first action and between the two, so neither a leading gap
  // nor an inner one may stop the run or break the chain.
  DuelStarter* starter = Place<DuelStarter>("Starter", [&](DuelStarter& s) {
    s.cAction.push_back(nullptr);
    s.cAction.push_back(first);
    s.cAction.push_back(nullptr);
    s.cAction.push_back(second);
  });
  ASSERT_TRUE(first && second && starter);
  starter->RunActions();
  EXPECT_EQ(first->runs, 1);
  EXPECT_EQ(second->runs, 1);
  // The run counts say nothing about order; this link does. It joins the two actions directly,
  // across the null entry between them.
  EXPECT_EQ(first->GetNext(), second);
}

}  // namespace
}  // namespace rorirur_test
