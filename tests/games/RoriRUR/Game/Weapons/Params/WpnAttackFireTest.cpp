// The firearm attacks read from small weapon scripts: damage by distance,
// the menu ratings, each kind's defaults and hit effect, the links to the
// blast and missile components, and the missile behaviour script.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Weapons/Params/WpnAttackFire.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

// The first three components have empty bodies, so their expected numbers come from class
// defaults. Plain gives 10 up to 1000 and 0 from 4000 on; 2500 is halfway, so 10 - 10 x 1500 /
// 3000 = 5. Gatling at 3500 is likewise midway between 280 at 1000 and 250 at 6000, which makes
// 265.
TEST_F(WeaponsParamsTest, FireDamageFallsInAStraightLineBetweenItsTwoRanges) {
  Load(R"(sub main() {
    Param("WpnAttackFire", "Plain", "") { }
    Param("WpnAttackGatlingFire", "Gatling", "") { }
    Param("WpnAttackStationaryFire", "Mounted", "") { }
    Param("WpnAttackFire", "Flat", "") { Damage(20.0); MinDamage(20.0); RangeMaxDamage(100.0); RangeMinDamage(100.0); }
  })");
  // Flat puts both ranges at 100, so the span to divide by is zero. Its two damages are both 20,
  // and 20 has to come out at the range itself and beyond it; a NaN from 0 / 0 would compare equal
  // to no expected value.
  const struct Case {
    const char* name;
    float distance;
    float damage;
  } cases[] = {{"Plain", 500.0f, 10.0f},      {"Plain", 1000.0f, 10.0f},    {"Plain", 2500.0f, 5.0f},
               {"Plain", 4000.0f, 0.0f},      {"Plain", 90000.0f, 0.0f},    {"Gatling", 1000.0f, 280.0f},
               {"Gatling", 3500.0f, 265.0f},  {"Gatling", 6000.0f, 250.0f}, {"Mounted", 16500.0f, 65.0f},
               {"Flat", 100.0f, 20.0f},       {"Flat", 150.0f, 20.0f}};
  for (const Case& c : cases) {
    // Looking up by WpnAttackFire also finds the gatling and mounted kinds, since they convert to
    // it. The fatal check below ends the whole test and not just this case, so the damage call
    // never runs on null.
    const auto* attack = Component<WpnAttackFire>(c.name);
    ASSERT_NE(attack, nullptr) << c.name;
    EXPECT_FLOAT_EQ(attack->GetDamageAtDistance(c.distance), c.damage) << c.name << " at " << c.distance;
  }
}

// Power averages three damages, multiplies by 0.4545 and by the scale, and drops the fraction. For
// Slow the middle term 36.7 is what the line from 66 at 1000 to 0 at 10000 gives at 5000: 66 x
// 5000 / 9000.
TEST_F(WeaponsParamsTest, TheMenuRatingsOfAFirearmAreCappedAtAHundred) {
  Load(R"(sub main() {
    Param("WpnAttackFire", "Slow", "") { Rate(90.0); Damage(66.0); MinDamage(0.0); RangeMaxDamage(1000.0); RangeMinDamage(10000.0); }
    Param("WpnAttackStationaryFire", "Fast", "") { }
    Param("WpnAttackGatlingFire", "Heavy", "") { }
  })");
  // Slow shows the order of the steps. 15.6 becomes 15, so the result is truncated and not
  // rounded, and at scale 2 it becomes 31 because 31.1 is cut after scaling; doubling the
  // truncated 15 would give 30. Fast reaches the cap by its rate alone, while Heavy passes 100 in
  // both ratings.
  const struct Case {
    const char* name;
    float scale;
    int power;
    int rate;
  } cases[] = {// (66 + 36.7 + 0) / 3 x 0.4545 = 15.6; 90 / 3 = 30
               {"Slow", 1.0f, 15, 30},
               {"Slow", 2.0f, 31, 60},
               // 600 / 3 = 200 and (80 + 80 + 80) / 3 x 0.4545 = 36.4
               {"Fast", 1.0f, 36, 100},
               // (280 + 250 + 250) / 3 x 0.4545 = 118
               {"Heavy", 1.0f, 100, 100}};
  for (const Case& c : cases) {
    const auto* attack = Component<WpnAttackFire>(c.name);
    ASSERT_NE(attack, nullptr) << c.name;
    EXPECT_EQ(attack->GetFirePowerInfo(c.scale), c.power) << c.name << " x" << c.scale;
    EXPECT_EQ(attack->GetRateOfFireInfo(c.scale), c.rate) << c.name << " x" << c.scale;
  }
}

// Keys in the weapon script match by exact case. Read therefore ends with the lower-case
// damage(99.0) and ammoidx(7) ignored, even though they come last, while the correctly spelled
// keys of the fire attack and of its common base both arrive.
TEST_F(WeaponsParamsTest, FirearmKindsKeepTheirDefaultsAndReadTheirKeysByteForByte) {
  Load(R"(sub main() {
    Param("WpnAttackFire", "Read", "") {
      MinDamage(3.0); Kindle(false); AmmoIdx(2); Speed(900.0); GravityCoeff(0.5); MissileScale([2.0, 2.0, 4.0]);
      MissileMeshFileName("arrow.msh"); MissileRendering(false); DeactivateNoiseType(4); Rate(120.0);
      damage(99.0); ammoidx(7);
    }
    Param("WpnAttackRifleFire", "Rifle", "") { }
    Param("WpnAttackStationaryFireAlt", "Alt", "") { }
    Param("WpnAttackGatlingFire", "Gatling", "") { }
  })");
  const auto* read = Component<WpnAttackFire>("Read");
  ASSERT_NE(read, nullptr);
  // The script holds no correctly spelled Damage key for this component, so 10 is the class
  // default. A reader that ignored case would leave 99 here, and 7 in the ammunition index below.
  EXPECT_FLOAT_EQ(read->m_fDamage, 10.0f) << "\"damage\" is not a key";
  EXPECT_EQ(read->m_iAmmoIdx, 2);
  EXPECT_FLOAT_EQ(read->m_fMinDamage, 3.0f);
  EXPECT_FALSE(read->m_bKindle);
  EXPECT_FLOAT_EQ(read->GetMissileSpeed(), 900.0f);
  EXPECT_FLOAT_EQ(read->m_fGravityCoeff, 0.5f);
  EXPECT_EQ(read->m_vMissileScale, vec3(2.0f, 2.0f, 4.0f));
  EXPECT_EQ(read->m_sMissileMeshFileName, "arrow.msh");
  EXPECT_FALSE(read->m_bMissileRendering);
  EXPECT_EQ(read->m_eDeactivateNoiseType, 4);
  EXPECT_FLOAT_EQ(read->m_fRate, 120.0f) << "the common keys still reach the attack";
  // Range is not in the script either: reading many other keys must leave an unnamed field at its
  // default.
  EXPECT_FLOAT_EQ(read->m_fRange, 5000.0f);
  EXPECT_TRUE(read->IsFireAttack());
  EXPECT_STREQ(read->GetParamGroupName().c_str(), "WpnAttackFire");

  const auto* rifle = Component<WpnAttackRifleFire>("Rifle");
  EXPECT_FLOAT_EQ(rifle->m_fSpeed, 30000.0f);
  EXPECT_EQ(rifle->m_iAmmoIdx, 0);
  EXPECT_EQ(rifle->m_vMissileScale, vec3(1.0f, 1.0f, 10.0f));
  EXPECT_FLOAT_EQ(rifle->m_fFFSpeedLeft, 1.0f);
  EXPECT_FLOAT_EQ(rifle->m_fFireNoise, 8000.0f);
  // The Alt kind mixes two sets of defaults, the mounted gun's range and the rifle's missile
  // speed, with its own rate and burst flag. A change to either of the other kinds can therefore
  // move the values checked here.
  const auto* alt = Component<WpnAttackStationaryFireAlt>("Alt");
  EXPECT_FLOAT_EQ(alt->m_fRate, 100.0f);
  EXPECT_FALSE(alt->m_bBurst);
  EXPECT_FLOAT_EQ(alt->m_fRange, 20000.0f) << "the mounted gun's range";
  EXPECT_FLOAT_EQ(alt->m_fDamage, 80.0f);
  EXPECT_FLOAT_EQ(alt->m_fMaxHorzRecoil, 2.0f);
  EXPECT_FLOAT_EQ(alt->m_fSpeed, 30000.0f) << "the rifle's missile";
  const auto* gatling = Component<WpnAttackGatlingFire>("Gatling");
  EXPECT_TRUE(gatling->m_bAutomatic);
  EXPECT_FLOAT_EQ(gatling->m_fRange, 12000.0f);
  EXPECT_FLOAT_EQ(gatling->m_fPhysicsEffectRatio, 0.25f);

  // Each kind's hit effect is the module's default of its own fire class.
  const struct Case {
    const char* name;
    CRTTI* fx;
  } cases[] = {{"Read", nullptr},
               {"Rifle", &WpnFXRifleFire::s_RTTI},
               {"Alt", &WpnFXStationaryFire::s_RTTI},
               {"Gatling", &WpnFXGatlingFire::s_RTTI}};
  for (const Case& c : cases) {
    // The plain fire attack has no default effect, so GetFireFX may return null and the comparison
    // below has to allow for it. Comparing descriptor addresses asks for the exact effect class,
    // which the WpnFXFire pointer alone would not tell.
    const WpnFXFire* fire = Component<WpnAttackFire>(c.name)->GetFireFX();
    EXPECT_EQ(fire ? fire->GetRTTI() : nullptr, c.fx) << c.name;
  }
}

// Links are given by component name in the script and resolved to typed pointers. Crossed names
// two components that do exist but swaps their kinds, and Unknown names one that does not; both
// cases have to end in null and not in a pointer of the wrong type.
TEST_F(WeaponsParamsTest, AFireAttackFindsTheBlastAndMissileItNamesAndNothingElse) {
  Load(R"(sub main() {
    Param("WpnAttackExplode", "Blast", "") { }
    Param("WpnFXMissile", "Trail", "") { }
    Param("WpnFXRifleFire", "Muzzle", "") { }
    Param("WpnAttackFire", "Rocket", "") { WpnAttackExplode("Blast"); FXMissileClass("Trail"); WpnFXHit("Muzzle"); }
    Param("WpnAttackFire", "Crossed", "") { WpnAttackExplode("Trail"); FXMissileClass("Blast"); }
    Param("WpnAttackFire", "Unknown", "") { WpnAttackExplode("Nobody"); }
  })");
  const auto* rocket = Component<WpnAttackFire>("Rocket");
  ASSERT_NE(rocket, nullptr);
  // Pointers are compared, so the link must lead to the table's own component and not to a copy of
  // it.
  EXPECT_EQ(rocket->GetExplodeAttack(), Component<WpnAttackExplode>("Blast"));
  EXPECT_EQ(rocket->GetMissileFX(), Component<WpnFXMissile>("Trail"));
  EXPECT_EQ(rocket->GetFireFX(), Component<WpnFXFire>("Muzzle"));
  for (const char* name : {"Crossed", "Unknown"}) {
    const auto* attack = Component<WpnAttackFire>(name);
    ASSERT_NE(attack, nullptr) << name;
    EXPECT_EQ(attack->GetExplodeAttack(), nullptr) << name << ": a component of the wrong kind is no link";
    EXPECT_EQ(attack->GetMissileFX(), nullptr) << name;
  }
}

// Unlike the weapon script's keys, the commands here are taken in any case, as the surface(4) row
// shows. Each value is judged alone: Reaction(7) is refused and leaves kStop, yet the
// SpeedChange(0.5) beside it in the same block is still taken. Commands outside a Surface block
// change nothing.
TEST_F(WeaponsParamsTest, TheMissileBehaviourScriptSetsOnlyTheSurfacesAndValuesItNamesRight) {
  // The surface column is where the table is probed, which need not be the surface the script
  // names. Surface(25) is probed at 19 and Surface(-1) at 0, so an index pulled to the nearest of
  // these entries would show up there as a changed reaction.
  const struct Case {
    const char* script;
    int surface;
    int reaction;
    float speedChange;
  } cases[] = {
      {"", 3, WpnAttackFire::kStop, 0.9f},
      {R"(Surface(25) { Reaction(1); })", 19, WpnAttackFire::kStop, 0.9f},
      {R"(Surface(-1) { Reaction(1); })", 0, WpnAttackFire::kStop, 0.9f},
      {R"(Surface(3) { Reaction(7); SpeedChange(0.5); })", 3, WpnAttackFire::kStop, 0.5f},
      {R"(surface(4) { REACTION(1); speedchange(0.25); })", 4, WpnAttackFire::kPierce, 0.25f},
      {R"(Surface(16) { Reaction(0); } Surface(17) { Reaction(3); })", 17, WpnAttackFire::kFlyOn, 0.9f},
      {R"(Reaction(0); SpeedChange(0.1);)", 0, WpnAttackFire::kStop, 0.9f},
  };
  for (const Case& c : cases) {
    // The behaviour file is rewritten and the weapon table loaded again for each row, so that
    // nothing set by one script is left over in the next.
    WriteDataFile("Bullet.scr", std::string("sub main() { ") + c.script + " }");
    Load(R"(sub main() { Param("WpnAttackFire", "Shot", "") { MissileBehavScr("Bullet.scr"); } })");
    const auto* shot = Component<WpnAttackFire>("Shot");
    ASSERT_NE(shot, nullptr) << c.script;
    shot = dynamic_cast<WpnAttackFire*>(table->FindParam("Shot"));
    // Without effect definitions set-up reads nothing: read it as a shot would.
    const_cast<WpnAttackFire*>(shot)->LoadMissileBehaviour();
    const WpnAttackFire::SurfaceReaction& entry = shot->GetSurfaceReaction(c.surface);
    EXPECT_EQ(entry.reaction, c.reaction) << c.script;
    EXPECT_FLOAT_EQ(entry.speedChange, c.speedChange) << c.script;
    int changed = 0;
    for (int i = 0; i < WpnAttackFire::kSurfaces; ++i) {
      const WpnAttackFire::SurfaceReaction& other = shot->GetSurfaceReaction(i);
      // The || binds tighter than the ?:, so a surface counts once even if both its values differ.
      // The limit of 2 below comes from the row that names surfaces 16 and 17.
      changed += other.reaction != WpnAttackFire::kStop || other.speedChange != 0.9f ? 1 : 0;
    }
    EXPECT_LE(changed, 2) << c.script << ": only the surfaces named change";
  }
}

// With an effect module given to the table, loading the weapon script also reads the behaviour
// script, so no explicit LoadMissileBehaviour call is needed. The prefix Streak is completed to an
// emitter file and a particle file.
TEST_F(WeaponsParamsTest, TheBehaviourScriptNamesTheBulletTrailThatSetUpLoads) {
  for (const char* file : {"Data/Fx/Streak_emiter.fx", "Data/Fx/Streak_particle.fx"}) WriteDataFile(file, "// fx\n");
  WriteDataFile("Bullet.scr", R"(sub main() { bullettrailfxnameprefix("Streak"); MinSpeedToStartSpeedRatio(0.25); })");
  WriteDataFile(WeaponsParams::kTraceScript, "sub main() { }");
  WriteDataFile(WeaponsParams::kWeaponScript, R"(sub main() {
    Param("WpnAttackFire", "Shot", "") { MissileBehavScr("Bullet.scr"); }
    Param("WpnAttackFire", "Missing", "") { MissileBehavScr("Nowhere.scr"); }
    Param("WpnAttackFire", "Unnamed", "") { }
  })");
  EffectModule effects(module);
  table = std::make_unique<WeaponsParams>(&effects, module);
  ASSERT_TRUE(table->LoadWeaponsParams()) << log_;
  const auto* shot = Component<WpnAttackFire>("Shot");
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(shot->GetTrailFX(), nullptr);
  EXPECT_EQ(shot->GetTrailFX()->m_sName, "Streak");
  // Asking for the same file again has to return the id the trail already holds. An id of 0 means
  // that nothing was loaded.
  EXPECT_EQ(shot->GetTrailFX()->m_Emitter, effects.fx.LoadEmitterDef("Streak_emiter.fx"));
  EXPECT_NE(shot->GetTrailFX()->m_Particle, 0);
  EXPECT_FLOAT_EQ(shot->GetMinSpeedToStartSpeedRatio(), 0.25f);
  qrv::vector<qrv::string> resources;
  shot->GetResourcesUsed(resources);
  // The trail's two files are the whole list, emitter first and particle second.
  ASSERT_EQ(resources.size(), 2u);
  EXPECT_STREQ(resources[1].c_str(), "Streak_particle.fx");
  // A script that is not there leaves every default and no trail.
  const auto* missing = Component<WpnAttackFire>("Missing");
  ASSERT_NE(missing, nullptr);
  // GetTrailFX still returns an object when the script could not be read; the zero emitter id is
  // what marks it as unloaded.
  EXPECT_EQ(missing->GetTrailFX()->m_Emitter, 0);
  EXPECT_FLOAT_EQ(missing->GetMinSpeedToStartSpeedRatio(), 0.0f);
  EXPECT_EQ(missing->GetSurfaceReaction(5).reaction, WpnAttackFire::kStop);
  EXPECT_NE(log_.find("Nowhere.scr"), std::string::npos) << "a named script that is not there is told";
  // An attack that names no script asks for none.
  ASSERT_NE(Component<WpnAttackFire>("Unnamed"), nullptr);
  EXPECT_EQ(log_.find("''"), std::string::npos) << log_;
  // The table belongs to the fixture and would outlive the local effect module whose address it
  // was given, so it has to go first.
  table.reset();
}

}  // namespace
}  // namespace rorirur_test
