// The weapon effect components read from small weapon scripts over a few
// effect files: which pairs and sequences they load, their hit, tracer and
// ricochet tables, their sounds, and what the free operations start in the
// engine's effect manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnFX.h"
#include "platform/engine/media/fx_manager.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

// Fixture that adds an effect module to the weapon table, so that components really load the
// effects they name. A test first writes the effect and sound files it needs, then calls
// LoadWithEffects, then looks components up; files written after the load would not be seen by it.
class WpnFXTest : public WeaponsParamsTest {
 protected:
  void SetUp() override {
    WeaponsParamsTest::SetUp();
    effects = std::make_unique<EffectModule>(module);
  }
  void TearDown() override {
    // The table was given a pointer to the effect module and the module was built on the base
    // fixture's module, so they are released in the reverse of the order they were made.
    table.reset();
    effects.reset();
    WeaponsParamsTest::TearDown();
  }
  void WriteEffects(std::initializer_list<const char*> files) {
    // One comment line is enough content, because these tests ask which definitions load and
    // start, not how they look.
    for (const char* file : files) WriteDataFile(std::string("Data/Fx/") + file, "// effect\n");
  }
  void WriteSound(const std::string& path) { WriteDataFile(path, "RIFF"); }
  // The database over the script, with the effect definitions of the module.
  void LoadWithEffects(const std::string& weapons) {
    // The trace script is written even though it defines nothing, since the table reads it beside
    // the weapon script.
    WriteDataFile(WeaponsParams::kTraceScript, "sub main() { }");
    WriteDataFile(WeaponsParams::kWeaponScript, weapons);
    table = std::make_unique<WeaponsParams>(effects.get(), module);
    // A fatal assertion in a helper returns from the helper alone and the calling test goes on,
    // which is one more reason for the null checks there.
    ASSERT_TRUE(table->LoadWeaponsParams()) << log_;
  }
  // Copies the engine's strings into standard ones, so that Has can compare them with std::find.
  // The comparison is exact, including case.
  static std::vector<std::string> Names(const WpnParam& component) {
    qrv::vector<qrv::string> list;
    component.GetResourcesUsed(list);
    std::vector<std::string> out;
    for (const qrv::string& name : list) out.emplace_back(name.c_str());
    return out;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  }
  std::unique_ptr<EffectModule> effects;
};

// The # sign separates names, and there are three slots. Seq has both a sequence and a Comb pair,
// and the sequence wins. Flash has no sequence, so its suffixed pairs are collected; FlashSmoke
// has an emitter but no particle file and is left out.
TEST_F(WpnFXTest, AFireNameTakesItsSequenceAloneElseTheSuffixPairsButNeverThePlainPair) {
  WriteEffects({"Seq_sequence.fx", "SeqComb_emiter.fx", "SeqComb_particle.fx", "Flash_emiter.fx",
                "Flash_particle.fx", "FlashComb_emiter.fx", "FlashComb_particle.fx", "Flashsparks3_emiter.fx",
                "Flashsparks3_particle.fx", "FlashSmoke_emiter.fx", "Smoke_sequence.fx", "Puff_emiter.fx",
                "Puff_particle.fx"});
  LoadWithEffects(R"(sub main() {
    Param("WpnFXFire", "Fire", "") {
      FXFireName("Seq#Flash#Missing#Extra");
      FXFireBarrelName("Smoke#Puff#Flash");
    }
  })");
  const auto* fire = Component<WpnFXFire>("Fire");
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->m_asFXFireName[2], "Missing") << "a fourth name is dropped";
  EXPECT_NE(fire->GetFireFX(0).sequence, 0);
  EXPECT_TRUE(fire->GetFireFX(0).pairs.empty()) << "the sequence stands for every suffix";
  const FxPairList& flash = fire->GetFireFX(1);
  EXPECT_EQ(flash.sequence, 0);
  ASSERT_EQ(flash.pairs.size(), 2u) << "Comb and sparks3; the half smoke and the plain pair are not taken";
  const int combEmitter = effects->fx.LoadEmitterDef("FlashComb_emiter.fx");
  // Pairs keep a fixed order, with Comb ahead of sparks3.
  EXPECT_EQ(flash.pairs[0].emitter, combEmitter);
  EXPECT_TRUE(fire->GetFireFX(2).IsEmpty());
  // A barrel name takes its sequence, else its own plain pair.
  EXPECT_NE(fire->GetBarrelFX(0).sequence, 0);
  ASSERT_EQ(fire->GetBarrelFX(1).pairs.size(), 1u);
  // This is the same Flash that gave two pairs as a fire name. Under the barrel rule the suffixes
  // are not tried and its plain pair, refused above, is the one taken.
  ASSERT_EQ(fire->GetBarrelFX(2).pairs.size(), 1u);
  // Outside the editor the component still names what it loaded.
  const std::vector<std::string> files = Names(*fire);
  for (const char* file : {"Seq_sequence.fx", "FlashComb_emiter.fx", "Flashsparks3_particle.fx", "Puff_emiter.fx"})
    EXPECT_TRUE(Has(files, file)) << file;
  EXPECT_FALSE(Has(files, "FlashSmoke_emiter.fx")) << "half a pair is no resource";
  // The sequence was found first, so the Comb pair of Seq was not loaded and must not be reported
  // as used.
  EXPECT_FALSE(Has(files, "SeqComb_emiter.fx"));
}

// One base name fills three sets from the files that continue it. All four files start with
// "Bang_", so the first set must leave out the left and right ones: it holds 1 file, not 4. Only
// the right side has two files, which ties index 2 to it.
TEST_F(WpnFXTest, TheShotSoundOfAFirearmCarriesFartherThanABlowsAndSplitsIntoThreeSets) {
  for (const char* file : {"Data/Sounds/gun/Bang_1.wav", "Data/Sounds/gun/Bang_left_1.wav",
                           "Data/Sounds/gun/Bang_right_1.wav", "Data/Sounds/gun/Bang_right_2.wav"})
    WriteSound(file);
  LoadWithEffects(R"(sub main() {
    Param("WpnFXFire", "Fire", "") { SBAttack("Data/Sounds/gun/Bang_"); }
    Param("WpnFXFire", "Silent", "") { SBAttack(""); }
    Param("WpnFXMelee", "Blow", "") { SBAttack("Data/Sounds/gun/Bang_"); }
  })");
  // Silent has no files but keeps the firearm's 1500: the distance belongs to the kind and does
  // not depend on a sound being found. The blow uses the same files at 250.
  const struct Case {
    const char* name;
    float range;
    size_t files[3];
  } cases[] = {{"Fire", 1500.0f, {1, 1, 2}}, {"Silent", 1500.0f, {0, 0, 0}}, {"Blow", 250.0f, {1, 1, 2}}};
  for (const Case& c : cases) {
    auto* hit = Component<WpnFXHit>(c.name);
    ASSERT_NE(hit, nullptr) << c.name;
    for (int i = 0; i < 3; ++i) {
      const SoundFileSetRef& sound = hit->m_cSBAttack[i];
      EXPECT_FLOAT_EQ(sound.GetDistance(), c.range) << c.name << " " << i;
      // A sound may have no set at all, and that counts as zero files.
      EXPECT_EQ(sound.GetSet() ? sound.GetSet()->files.size() : 0u, c.files[i]) << c.name << " " << i;
    }
    // Addresses are compared: the attack sound is the first of the three sets itself, not a copy.
    EXPECT_EQ(&hit->GetAttackSound(), &hit->m_cSBAttack[0]);
  }
  EXPECT_TRUE(Has(Names(*Component<WpnFXHit>("Fire")), "Data/Sounds/gun/Bang_right_2.wav"));
}

// The limit is inclusive, so with 0.5 a shot 0.5 ago still plays and one 0.6 ago does not. A
// component that sets no limit plays however long ago the shot was, as the 30.0 row shows.
TEST_F(WpnFXTest, TheReloadPuffPlaysOnlyWhileTheShotBeforeIsRecentEnough) {
  WriteEffects({"Reload_sequence.fx", "Spin_sequence.fx"});
  LoadWithEffects(R"(sub main() {
    Param("WpnFXFire", "Always", "") { FXReloadSeqName("Reload"); FXRepeteSeqName("Spin"); }
    Param("WpnFXFire", "Recent", "") { FXReloadSeqName("Reload"); FXReloadSeqMaxShootDelay(0.5); }
  })");
  const struct Case {
    const char* name;
    float since;
    bool plays;
  } cases[] = {{"Always", 0.0f, true}, {"Always", 30.0f, true}, {"Recent", 0.5f, true}, {"Recent", 0.6f, false}};
  IFXManager& fx = engine::FXManager();
  for (const Case& c : cases) {
    const auto* fire = Component<WpnFXFire>(c.name);
    ASSERT_NE(fire, nullptr);
    const int sequence = fire->GetReloadFX().sequence;
    ASSERT_NE(sequence, 0);
    // The effect manager is shared, both components name the same sequence, and instances from
    // earlier rows may still be there. Only the difference over one call says whether that call
    // started something.
    const int before = fx.CountInstancesOf(sequence);
    FxPlacement where;
    where.position = vec3(10.0f, 0.0f, 5.0f);
    fire->PlayReloadFX(&fx, c.since, where);
    EXPECT_EQ(fx.CountInstancesOf(sequence) - before, c.plays ? 1 : 0) << c.name << " at " << c.since;
  }
  const auto* always = Component<WpnFXFire>("Always");
  const int spin = always->GetRepeatFX().sequence;
  const int before = fx.CountInstancesOf(spin);
  // The repeat effect takes no time since the last shot, so no delay can hold it back.
  always->PlayRepeatFX(&fx, FxPlacement());
  EXPECT_EQ(fx.CountInstancesOf(spin) - before, 1);
}

// Hit effects are spread over four tables by surface name: plain materials in 0, the _W names in
// 1, leaves in 2 and wet leaves in 3. A table gets its full size once an entry for it loads, and
// its unused slots stay empty.
TEST_F(WpnFXTest, HitTracerAndRicochetTablesAreIndexedBySurfaceAndSkipWhatLiesOutside) {
  WriteEffects({"Dust_emiter.fx", "Dust_particle.fx", "Dust2_emiter.fx", "Dust2_particle.fx", "Wet_emiter.fx",
                "Wet_particle.fx", "Leaf_emiter.fx", "Leaf_particle.fx", "Mark_trace.fx"});
  // A line starting with ! declares a command and its argument types, and the lines below use it.
  // SRF_Lava is declared and used correctly, so it is refused for having no index and not for its
  // syntax.
  WriteDataFile("Data/FX/Weapon/Hit/Hits.scr", R"(!SRF_Ground(s)
!SRF_Destroyable(s)
!SRF_Wood_W(s)
!SRF_LEAF_NEEDLE(s)
!SRF_Lava(s)
SRF_Ground("Dust")
SRF_Destroyable("Dust")
SRF_Wood_W("Wet")
SRF_LEAF_NEEDLE("Leaf")
SRF_Lava("Dust")
)");
  WriteDataFile("Data/FX/Weapon/Hit/Marks.scr", "!SRF_Metal(s)\nSRF_Metal(\"Mark\")\n");
  for (const char* file : {"Data/Sounds/ric/Ping.wav", "Data/Sounds/ric/Thud.wav", "Data/Sounds/single.wav"})
    WriteSound(file);
  // The arguments are surface index, folder, file base, mode, volume and distance. The rows with
  // 20 and -1 use files that exist, so their index is the sole reason for them to load nothing.
  WriteDataFile("Data/FX/Weapon/Hit/Rics.scr", R"(!RicSound(i, s, s, i, f, f)
RicSound(16, "Data/Sounds/ric", "Ping", 1, 0.5, 900.0)
ricsound(11, "Data/Sounds/ric", "Thud", 3, 1.0, 100.0)
RicSound(19, "Data/Sounds/single", "", 0, 1.0, 50.0)
RicSound(20, "Data/Sounds/ric", "Ping", 0, 1.0, 900.0)
RicSound(-1, "Data/Sounds/ric", "Ping", 0, 1.0, 900.0)
)");
  LoadWithEffects(R"(sub main() {
    Param("WpnFXFire", "Fire", "") { FXHitScript("Hits.scr"); FXTraceScript("Marks.scr"); SBRicochetScript("Rics.scr"); }
    Param("WpnFXThrow", "Throw", "") { FXHitScript("Hits.scr"); }
    Param("WpnFXThrow", "MarkedThrow", "") { FXTraceScript("Marks.scr"); }
    Param("WpnFXFire", "Bare", "") { FXHitScript("None.scr"); FXTraceScript(""); SBRicochetScript("None.scr"); }
  })");
  auto* fire = Component<WpnFXFire>("Fire");
  ASSERT_NE(fire, nullptr);
  const std::vector<FxPairList>& plain = fire->GetHitFX(0);
  ASSERT_EQ(plain.size(), 20u);
  // Dust2 is never named in the script; the loader finds the numbered variant beside the plain
  // pair and adds it to the same slot.
  EXPECT_EQ(plain[6].pairs.size(), 2u) << "Dust and its variant 2";
  EXPECT_EQ(plain[19].pairs.size(), 2u) << "the destroyable entry after the materials";
  int loaded = 0;
  for (const FxPairList& list : plain) loaded += list.IsEmpty() ? 0 : 1;
  // Ground at 6 and the destroyable entry at 19 are the two; the _W and leaf surfaces went to
  // their own tables and must not show up here.
  EXPECT_EQ(loaded, 2) << "a surface the table has no index for loads nothing";
  ASSERT_EQ(fire->GetHitFX(1).size(), 20u);
  EXPECT_EQ(fire->GetHitFX(1)[11].pairs.size(), 1u);
  ASSERT_EQ(fire->GetHitFX(2).size(), 3u);
  EXPECT_EQ(fire->GetHitFX(2)[2].pairs.size(), 1u);
  EXPECT_TRUE(fire->GetHitFX(3).empty()) << "no wet leaves: the table is never made";
  ASSERT_EQ(fire->GetTraceFX().size(), 20u);
  // SRF_Metal maps to 16, the same index the ricochet script uses for Ping. The check below rules
  // out that both sides are merely the 0 of a failed load.
  EXPECT_EQ(fire->GetTraceFX()[16], effects->fx.LoadTraceDef("Mark_trace.fx"));
  EXPECT_NE(fire->GetTraceFX()[16], 0);
  // Ricochets: index 20 and -1 load nothing, a mode below 2 is 0, an empty
  // base names the folder's text as one file.
  ASSERT_EQ(fire->GetRicochetSounds().size(), 20u);
  const SoundFileSetRef& ping = fire->GetRicochetSound(16);
  ASSERT_FALSE(ping.IsEmpty());
  // The script gives mode 1 here, which falls under the lowest mode kept, while the 3 given for
  // surface 11 passes unchanged.
  EXPECT_EQ(ping.GetMode(), 0);
  EXPECT_FLOAT_EQ(ping.GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(ping.GetDistance(), 900.0f);
  EXPECT_EQ(fire->GetRicochetSound(11).GetMode(), 3) << "the keyword is taken in any case";
  EXPECT_FALSE(fire->GetRicochetSound(19).IsEmpty());
  EXPECT_TRUE(fire->GetRicochetSound(0).IsEmpty());
  // The table has 20 entries, so 20 is one past its end; the getter answers with an empty sound
  // and does not read there.
  EXPECT_TRUE(fire->GetRicochetSound(20).IsEmpty());
  // The thrown stick reads no tracer script of its own and draws no blood.
  auto* thrown = Component<WpnFXThrow>("Throw");
  ASSERT_NE(thrown, nullptr);
  EXPECT_TRUE(thrown->m_sFXTraceScript.empty());
  EXPECT_TRUE(thrown->GetTraceFX().empty());
  EXPECT_FALSE(thrown->m_bDropBlood);
  EXPECT_EQ(thrown->GetHitFX(0).size(), 20u);
  const auto* marked = Component<WpnFXThrow>("MarkedThrow");
  ASSERT_EQ(marked->GetTraceFX().size(), 20u) << "a trace script the weapon script names is read";
  EXPECT_NE(marked->GetTraceFX()[16], 0);
  // Missing scripts leave every table empty and the component usable.
  auto* bare = Component<WpnFXFire>("Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->GetHitFX(0).empty());
  EXPECT_TRUE(bare->GetTraceFX().empty());
  EXPECT_TRUE(bare->GetRicochetSound(16).IsEmpty());
  EXPECT_TRUE(bare->GetFireFX(0).IsEmpty());
}

// The group name sorts components by role and not by exact class: both gun kinds share WpnFXFire,
// and the throw and the blow share WpnFXHit. Except for Blast and Broken, the bodies are empty, so
// most values below are defaults.
TEST_F(WpnFXTest, EachKindStartsWithItsOwnDefaultsAndGroup) {
  LoadWithEffects(R"(sub main() {
    Param("WpnFXStationaryFire", "Mounted", "") { }
    Param("WpnFXGatlingFire", "Gatling", "") { }
    Param("WpnFXThrow", "Throw", "") { }
    Param("WpnFXMelee", "Melee", "") { }
    Param("WpnFXExplosion", "Blast", "") { UseDynLight(false); ExplosionLightColor([1.0, 0.5, 0.25]); }
    Param("WpnFXMissile", "Missile", "") { }
    Param("WpnFXStationaryDamage", "Broken", "") { SBDamage("Data/Sounds/x/Crack"); ElementsToHideNames("A#B#C"); }
  })");
  const struct Case {
    const char* name;
    const char* group;
    bool fire;
  } cases[] = {{"Mounted", "WpnFXFire", true},  {"Gatling", "WpnFXFire", true},       {"Throw", "WpnFXHit", false},
               {"Melee", "WpnFXHit", false},    {"Blast", "WpnFXExplosion", false}, {"Missile", "WpnFXMissile", false},
               {"Broken", "WpnFXDamage", false}};
  for (const Case& c : cases) {
    WpnParam* component = table->FindParam(c.name);
    ASSERT_NE(component, nullptr) << c.name;
    EXPECT_STREQ(component->GetParamGroupName().c_str(), c.group) << c.name;
    // Explosion, missile and damage effects are no WpnFXHit, so the cast gives null and the &&
    // below turns that into false without a call.
    auto* hit = dynamic_cast<WpnFXHit*>(component);
    EXPECT_EQ(hit && hit->IsFireFX(), c.fire) << c.name;
  }
  const auto* mounted = Component<WpnFXStationaryFire>("Mounted");
  EXPECT_EQ(mounted->m_asFXFireName[1], "BTAssaultRifle");
  EXPECT_EQ(mounted->m_sBarrelElementName, "BarrelL");
  // No sound file is written in this test, yet the set exists. It keeps the file base without its
  // folder, as "Crack" from "Data/Sounds/x/Crack" shows further down.
  EXPECT_EQ(mounted->m_cSBAttack[0].GetSet()->base, "Sig550_");
  // The mounted gun replaces the 1500 of the plain fire effect by its own 500, so the kind's
  // constructor has the last word on the distance.
  EXPECT_FLOAT_EQ(mounted->m_cSBAttack[0].GetDistance(), 500.0f);
  EXPECT_FLOAT_EQ(mounted->m_cSBAttackNoAmmo.GetDistance(), 150.0f);
  EXPECT_FLOAT_EQ(mounted->m_cSBWhistle.GetDistance(), 200.0f);
  const auto* gatling = Component<WpnFXGatlingFire>("Gatling");
  EXPECT_EQ(gatling->m_cSBAttack[0].GetSet()->base, "Gatling_");
  EXPECT_EQ(gatling->m_cSBAttackNoAmmo.GetSet()->base, "Gatling_Empty");
  // A kind without a default for a sound has a null set, unlike a set that found no files, so
  // GetSet needs a check before use.
  EXPECT_EQ(gatling->m_cSBAttackBegin[0].GetSet(), nullptr);
  EXPECT_FLOAT_EQ(gatling->m_fShotLightScale, 300.0f);
  const auto* melee = Component<WpnFXMelee>("Melee");
  EXPECT_EQ(melee->m_sSBRicochetScript, "WpnRicochetMelee.scr");
  EXPECT_TRUE(melee->m_bDropBlood);
  EXPECT_FALSE(melee->m_bTraceGasoline);
  const auto* blast = Component<WpnFXExplosion>("Blast");
  EXPECT_FALSE(blast->m_bUseDynLight);
  EXPECT_EQ(blast->m_vExplosionLightColor, vec3(1.0f, 0.5f, 0.25f));
  EXPECT_FLOAT_EQ(blast->m_cSBExplosion.GetDistance(), 1600.0f);
  EXPECT_EQ(blast->m_sFXExplosionInsideName, "INTDynamiteExplosion");
  const auto* missile = Component<WpnFXMissile>("Missile");
  EXPECT_EQ(missile->m_cSBMissileAttached.GetSet()->base, "rocket_engine");
  EXPECT_EQ(missile->m_sMissileFXElementName, "Engine");
  const auto* broken = Component<WpnFXStationaryDamage>("Broken");
  EXPECT_EQ(broken->m_sFXDamageName, "AssaultRifleBlow");
  EXPECT_EQ(broken->m_cSBDamage.GetSet()->base, "Crack");
  EXPECT_FLOAT_EQ(broken->m_cSBDamage.GetDistance(), 1500.0f);
  EXPECT_EQ(broken->m_asElementsToHideNames, (std::vector<std::string>{"A", "B", "C"}));
}

// Here the caller chooses the suffixes. The empty suffix stands for the plain pair, so Pop gives
// its plain and its Comb pair, four files in all, and "Nothing" adds nothing. Handles and
// definition ids both use 0 for none.
TEST_F(WpnFXTest, TheFreeOperationsStartTheListAndCollectItsInstances) {
  WriteEffects({"Pop_emiter.fx", "Pop_particle.fx", "PopComb_emiter.fx", "PopComb_particle.fx", "Boom_sequence.fx"});
  FXDefsManager& defs = effects->fx;
  FxPairList pairs;
  LoadFxPairs(pairs, &defs, "Pop", nullptr, nullptr);
  EXPECT_TRUE(pairs.IsEmpty()) << "without a suffix table only a sequence is looked for";
  const std::vector<const char*> suffixes = {"", "Comb", "Nothing"};
  FxResourceList files;
  LoadFxPairs(pairs, &defs, "Pop", &suffixes, &files);
  ASSERT_EQ(pairs.pairs.size(), 2u);
  EXPECT_EQ(files.size(), 4u);
  pairs.pairs.push_back({pairs.pairs[0].emitter, 0});  // half a pair never starts
  FxPairList boom;
  LoadFxSequenceOrPair(&defs, boom, "Boom", nullptr);
  ASSERT_NE(boom.sequence, 0);

  IFXManager& fx = engine::FXManager();
  FxPlacement where;
  where.position = vec3(100.0f, 20.0f, -40.0f);
  where.direction = vec3(1.0f, 0.0f, 0.0f);
  // The vector starts with five unrelated handles. With the flag false the call has to discard
  // them, leaving 3 slots; with true, further down, it keeps what is there and adds one for the
  // sequence, which makes 4.
  std::vector<int> started = {7, 7, 7, 7, 7};
  StartFxPairs(pairs, where, &started, false, &fx);
  ASSERT_EQ(started.size(), 3u) << "refilled to one slot per pair";
  // The half pair still takes a slot, so handle i belongs to pair i even when something before it
  // did not start.
  EXPECT_EQ(started[2], 0);
  for (int i = 0; i < 2; ++i) {
    const IFXManager::SAttached* instance = fx.FindAttached(started[i]);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->emitterId, pairs.pairs[i].emitter);
    EXPECT_EQ(instance->position, where.position);
    EXPECT_EQ(instance->direction, where.direction);
  }
  StartFxPairs(boom, where, &started, true, &fx);
  ASSERT_EQ(started.size(), 4u) << "appended";
  EXPECT_EQ(fx.FindAttached(started[3])->sequenceId, boom.sequence);
  // An absent emitter or sequence id gives handle 0 and starts nothing, so callers may pass what a
  // failed load left them.
  EXPECT_EQ(StartFxPair(&fx, 0, pairs.pairs[0].particle, where), 0);
  EXPECT_EQ(StartFxSequence(0, &fx, where), 0);

  const int before = fx.CountInstancesOf(boom.sequence);
  StartFxPairsScaled(&fx, boom, where.position, where.direction, 0.25f);
  EXPECT_EQ(fx.CountInstancesOf(boom.sequence), before + 1);
  // Instance handles count up: the scaled start makes the one after this.
  const FxPairList popOnly = {{pairs.pairs[0]}, 0};
  std::vector<int> last;
  // This ordinary start is made for its handle: the scaled start returns none, so its instance is
  // looked up as the next number. No other effect may be started between the two calls.
  StartFxPairs(popOnly, where, &last, false, &fx);
  ASSERT_EQ(last.size(), 1u);
  StartFxPairsScaled(&fx, popOnly, vec3(1.0f, 2.0f, 3.0f), where.direction, 0.75f);
  const IFXManager::SAttached* scaled = fx.FindAttached(last[0] + 1);
  ASSERT_NE(scaled, nullptr);
  // The scale reaches the instance as its parameter, and the position is the point passed in, not
  // the one in the placement used before.
  EXPECT_FLOAT_EQ(scaled->parameter, 0.75f);
  EXPECT_EQ(scaled->position, vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(scaled->objectId, 0) << "a world point has no parent";
}

}  // namespace
}  // namespace rorirur_test
