// The attack components as the weapon script gives them: each kind's
// defaults and keys, the throw a throwing attack makes, the rumble an attack
// queues on the pad and the melee lines a blow copies from the trace script.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

// Each kind appears twice, once with an empty body for its defaults and once with keys. The second
// set mixes keys of the kind itself, such as MaxMomentum, with common ones such as Rate and
// Automatic, and both have to arrive through the same reader.
TEST_F(WeaponsParamsTest, AttackKindsKeepTheirDefaultsAndHandOtherKeysToTheCommonOnes) {
  // Rate(30.0) also fixes the delay checked near the end: 60 / 30 = 2, so the rate counts attacks
  // per minute.
  Load(R"(sub main() {
    Param("WpnAttack", "Plain", "") { }
    Param("WpnAttackThrow", "Throw", "") { }
    Param("WpnAttackMelee", "Melee", "") { }
    Param("WpnAttackExplode", "Blast", "") { }
    Param("WpnAttackThrow", "ReadThrow", "") { Rate(30.0); Range(10.0); MaxMomentum(500.0); DamageType(4); }
    Param("WpnAttackMelee", "ReadMelee", "") { Damage(55.0); Radius(12.0); Automatic(true); HitDir(2); }
    Param("WpnAttackExplode", "ReadBlast", "") { Radius(300.0); Damage("much"); NoDelayMode(11); }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  // The rows read as defaults first, then overrides. ReadThrow replaces the throw's range of 2000
  // by 10, while ReadMelee sets no range and keeps the melee default of 100. A no-delay mode of -1
  // is what remains when no key sets one.
  const struct Case {
    const char* name;
    float rate;
    float range;
    int noDelayMode;
    bool automatic;
  } cases[] = {{"Plain", 10.0f, 0.0f, -1, false},      {"Throw", 10.0f, 2000.0f, -1, false},
               {"Melee", 10.0f, 100.0f, -1, false},    {"Blast", 10.0f, 0.0f, -1, false},
               {"ReadThrow", 30.0f, 10.0f, -1, false}, {"ReadMelee", 10.0f, 100.0f, -1, true},
               {"ReadBlast", 10.0f, 0.0f, 11, false}};
  for (const Case& c : cases) {
    // The component's name is attached to every failure in this pass, which is why the checks
    // below carry no message of their own.
    SCOPED_TRACE(c.name);
    const WpnAttack* attack = Component<WpnAttack>(c.name);
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->m_fRate, c.rate);
    EXPECT_FLOAT_EQ(attack->m_fRange, c.range);
    EXPECT_EQ(attack->m_eNoDelayMode, c.noDelayMode);
    EXPECT_EQ(attack->m_bAutomatic, c.automatic);
    EXPECT_FLOAT_EQ(attack->m_fAccuracySpringTime, 1.0f);
    EXPECT_EQ(attack->GetMissileCount(), 1);
  }
  const auto* thrown = Component<WpnAttackThrow>("ReadThrow");
  ASSERT_NE(thrown, nullptr);
  EXPECT_TRUE(thrown->IsThrowAttack());
  EXPECT_FALSE(thrown->IsMeleeAttack());
  EXPECT_FLOAT_EQ(thrown->m_fMaxMomentum, 500.0f);
  EXPECT_EQ(thrown->m_eDamageType, 4);
  EXPECT_FLOAT_EQ(Component<WpnAttackThrow>("Throw")->m_fDirY, 0.25f);
  EXPECT_EQ(Component<WpnAttackThrow>("Throw")->m_eDamageType, 1);
  const auto* melee = Component<WpnAttackMelee>("ReadMelee");
  ASSERT_NE(melee, nullptr);
  EXPECT_TRUE(melee->IsMeleeAttack());
  EXPECT_FLOAT_EQ(melee->m_fDamage, 55.0f);
  EXPECT_FLOAT_EQ(melee->m_fDamageToPawn, 100.0f);
  EXPECT_EQ(melee->m_iHitDir, 2);
  EXPECT_TRUE(melee->IsSecondFlagSet());
  const auto* blast = Component<WpnAttackExplode>("ReadBlast");
  ASSERT_NE(blast, nullptr);
  EXPECT_FLOAT_EQ(blast->m_fRadius, 300.0f);
  // The Blast component, with no Damage key, keeps 150. Zero here shows that a string where a
  // number is expected still overwrites the default and is not skipped.
  EXPECT_FLOAT_EQ(blast->m_fDamage, 0.0f) << "a mistyped value reads as zero";
  EXPECT_EQ(blast->m_eDamageType, 3);
  EXPECT_FLOAT_EQ(Component<WpnAttackExplode>("Blast")->m_fDamage, 150.0f);
  // Rate 0 waits for ever; the effect classes are not in the game.
  EXPECT_FLOAT_EQ(Component<WpnAttack>("ReadThrow")->GetAttackDelay(), 2.0f);
  EXPECT_EQ(blast->GetExplosionFX(), nullptr);
  EXPECT_EQ(melee->GetHitFX(), nullptr);
}

// The first argument of ComputeThrow is the mass, then come the direction and the thrower's
// velocity. Speed is momentum divided by mass, so the momentum limits have a meaning only for a
// mass above zero.
TEST_F(WeaponsParamsTest, AThrowLeavesWithItsMomentumBoundedAndNothingLeavesWithoutMass) {
  Load(R"(sub main() {
    Param("WpnAttackThrow", "Throw", "") { LinSpeed(2000.0); MaxMomentum(500.0); DirY(0.0); OwnerSpeedCoeff(0.5); }
    Param("WpnAttackThrow", "Lob", "") { LinSpeed(10.0); MinMomentum(300.0); DirY(1.0); OwnerSpeedCoeff(0.0); }
  })");
  const auto* thrown = Component<WpnAttackThrow>("Throw");
  const auto* lob = Component<WpnAttackThrow>("Lob");
  ASSERT_NE(thrown, nullptr);
  ASSERT_NE(lob, nullptr);
  // With no mass there is no speed to derive from a momentum, and the result says so through its
  // thrown flag instead of holding an infinite velocity.
  EXPECT_FALSE(thrown->ComputeThrow(0.0f, vec3(1.0f, 0.0f, 0.0f), vec3()).thrown);
  // 2 x 2000 is far above the limit: 500 / 2 along the throw, plus half the
  // thrower's velocity.
  const auto fast = thrown->ComputeThrow(2.0f, vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(fast.thrown);
  EXPECT_FLOAT_EQ(fast.linear.x, 250.0f);
  EXPECT_FLOAT_EQ(fast.linear.y, 0.0f);
  // The thrower's share, 0.5 x 100, is added after the limit is applied: 2 x sqrt(250 x 250 + 50 x
  // 50) is about 510, above the 500 of MaxMomentum.
  EXPECT_FLOAT_EQ(fast.linear.z, 50.0f);
  // Raised to the lower bound and lifted by 45 degrees.
  const auto slow = lob->ComputeThrow(3.0f, vec3(1.0f, 0.0f, 0.0f), vec3(5.0f, 5.0f, 5.0f));
  ASSERT_TRUE(slow.thrown);
  // 3 x 10 = 30 is raised to 300, and 300 / 3 gives a speed of 100. DirY(1.0) turns the direction
  // into (1, 1, 0), whose unit length leaves about 70.7 on each axis; a tolerance is used because
  // of the square roots.
  EXPECT_NEAR(slow.linear.x, 100.0f / std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(slow.linear.y, 100.0f / std::sqrt(2.0f), 1e-3f);
  // OwnerSpeedCoeff(0.0) removes the thrower's velocity of 5 on every axis, and z shows it most
  // plainly because the throw adds nothing there.
  EXPECT_FLOAT_EQ(slow.linear.z, 0.0f);
}

TEST_F(WeaponsParamsTest, AnAttacksRumbleQueuesOneEffectPerMotorOnlyWithADuration) {
  input_test::TestSettings settings;
  // The global points at a local object from here on, so it is cleared at the end before that
  // object goes out of scope.
  g_pSettings = &settings;
  settings.Init();
  settings.GetInputSettings()->SetPadPreset(1);
  auto* pad = dynamic_cast<CForceFeedbackManager*>(level->CreateObject(&CForceFeedbackManager::s_RTTI, true, "FF"));
  ASSERT_NE(pad, nullptr);
  Load(R"(sub main() {
    Param("WpnAttack", "Kick", "") { FFSpeedLeft(0.8); FFSpeedRight(0.0); FFDuration(0.2); FFFadeTime(0.1); }
    Param("WpnAttack", "NoTime", "") { FFSpeedLeft(0.8); FFSpeedRight(0.5); FFDuration(0.0); }
  })");
  // Both attacks play on the same pad, so the one without a duration has to go first: the empty
  // queue is proof only while nothing else has been added.
  Component<WpnAttack>("NoTime")->PlayAttackRumble(pad);
  EXPECT_TRUE(pad->GetEffects().empty());
  Component<WpnAttack>("Kick")->PlayAttackRumble(pad);
  // The right motor's strength is 0, yet it gets its own entry. The duration alone decides whether
  // anything is queued, and then both motors are, left before right.
  ASSERT_EQ(pad->GetEffects().size(), 2u);
  const ForceFeedbackEffect& left = pad->GetEffects()[0];
  const ForceFeedbackEffect& right = pad->GetEffects()[1];
  EXPECT_EQ(left.motor, 0);
  EXPECT_FLOAT_EQ(left.strength, 0.8f);
  EXPECT_FLOAT_EQ(left.duration, 0.2f);
  // The script gives no key for the fade level, so 0.2 is a default; it merely equals the duration
  // above.
  EXPECT_FLOAT_EQ(left.fadeLevel, 0.2f);
  EXPECT_FLOAT_EQ(left.fadeTime, 0.1f);
  EXPECT_EQ(right.motor, 1);
  EXPECT_FLOAT_EQ(right.strength, 0.0f);
  pad->SetOwner(nullptr);
  g_pSettings = nullptr;
}

// The second script passed to Load is the trace script. A blow finds its list by its own name with
// case respected: the block for "knife" is neither added to Knife's two lines nor put in their
// place.
TEST_F(WeaponsParamsTest, AMeleeBlowCopiesTheTraceListOfItsOwnName) {
  Load(R"(sub main() {
    Param("WpnAttackMelee", "Knife", "") { }
    Param("WpnAttackMelee", "Club", "") { }
  })",
       R"(sub main() {
    TracesDefinition("Knife") { Trace([0.0, 0.0, 2.0], [0.0, 0.0, 24.0]); Trace([1.0, 0.0, 0.0]); }
    TracesDefinition("knife") { Trace([9.0, 9.0, 9.0], [9.0, 9.0, 9.0]); }
  })");
  const auto* knife = Component<WpnAttackMelee>("Knife");
  ASSERT_NE(knife, nullptr);
  ASSERT_EQ(knife->GetTraces().size(), 2u);
  EXPECT_EQ(knife->GetTraces()[0].to, vec3(0.0f, 0.0f, 24.0f));
  EXPECT_EQ(knife->GetTraces()[1].to, vec3()) << "a one-point line runs to the weapon's origin";
  ASSERT_NE(Component<WpnAttackMelee>("Club"), nullptr);
  // A blow with no definition of its name is still loaded and just has no lines.
  EXPECT_TRUE(Component<WpnAttackMelee>("Club")->GetTraces().empty());
}

}  // namespace
}  // namespace rorirur_test
