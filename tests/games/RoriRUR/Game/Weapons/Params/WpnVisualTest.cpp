// The weapon look components as the weapon script gives them: each kind's
// defaults, the keys it reads, the skin lines a weapon's resources carry
// and the fuse effects an explosive finds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "tests/games/RoriRUR/Game/Weapons/Params/WeaponsParamsFixture.h"

namespace rorirur_test {
namespace {

// A reference may hold no set, so the base name is read only after that check, and an empty string
// stands for no sound.
std::string Base(const SoundFileSetRef& sound) { return sound.GetSet() ? sound.GetSet()->base : std::string(); }

// Four looks show the defaults of their kinds. Read gives most keys a proper value, and its
// lower-case meshfilename must not replace knife.msh. Mistyped passes a text where a number
// belongs and leaves an argument out.
TEST_F(WeaponsParamsTest, LookKindsKeepTheirDefaultsAndReadTheirKeysByteForByte) {
  Load(R"(sub main() {
    Param("WpnVisual", "Plain", "") { }
    Param("WpnVisualFire", "Fire", "") { }
    Param("WpnVisualRifle", "Rifle", "") { MeshFileName("rifle.msh"); }
    Param("WpnVisualStationary", "Gatling", "") { }
    Param("WpnVisual", "Read", "") {
      MeshFileName("knife.msh");
      IconTextureName("Knife");
      RotateAxis([1.0, 0.0, 0.0]);
      RotateAttack(36.0);
      Animated(true);
      ShowHudInfo(true);
      FirePowerInfo(70);
      RangeInfo(20);
      meshfilename("ignored.msh");
    }
    Param("WpnVisual", "Mistyped", "") {
      SoundZTranslation("high");
      MeshFileName();
      BurnWithFireFX(true);
    }
  })");
  ASSERT_TRUE(loadedWeapons) << log_;
  const struct Case {
    const char* name;
    const char* mesh;
    const char* icon;
    // One expected text serves both the ammunition skin and the hand skin without ammunition,
    // because in each of these looks the two are equal: empty for the plain kind, Default for the
    // firearm kinds.
    const char* skin;
    bool animated;
    float soundZ;
  } cases[] = {{"Plain", "bbox.msh", "", "", false, 50.0f},
               {"Fire", "bbox.msh", "", "Default", true, 50.0f},
               {"Rifle", "rifle.msh", "", "Default", true, 50.0f},
               {"Gatling", "Sig550.msh", "Gun_AssaulRifle", "Default", true, 50.0f},
               {"Read", "knife.msh", "Knife", "", true, 50.0f},
               // A mistyped value reads as zero; a missing one keeps the default.
               {"Mistyped", "bbox.msh", "", "", false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WpnVisual* visual = Component<WpnVisual>(c.name);
    ASSERT_NE(visual, nullptr);
    EXPECT_STREQ(visual->GetMeshFileName().c_str(), c.mesh);
    EXPECT_STREQ(visual->GetIconTextureName().c_str(), c.icon);
    EXPECT_EQ(visual->m_AmmoSkin, c.skin);
    EXPECT_EQ(visual->m_NoAmmoHandSkin, c.skin);
    EXPECT_EQ(visual->IsAnimated(), c.animated);
    // The text given for the number reads as 0, which can be told from the default because the
    // default is 50.
    EXPECT_FLOAT_EQ(visual->GetSoundZTranslation(), c.soundZ);
    // No body here sets the quality icon, so each kind must show the default of 1.
    EXPECT_EQ(visual->GetQualityIcon(), 1);
  }
  const WpnVisual* read = Component<WpnVisual>("Read");
  EXPECT_EQ(read->m_vRotateAxis, vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(read->m_fRotateAttack, 36.0f);
  EXPECT_TRUE(read->m_ShowHudInfo);
  EXPECT_EQ(read->m_FirePowerInfo, 70);
  EXPECT_EQ(read->m_RangeInfo, 20);
  // Read sets the fire power and the range but not the rate of fire, which therefore stays 0
  // although the display of this information is switched on.
  EXPECT_EQ(read->m_RateOfFireInfo, 0);
  EXPECT_EQ(Component<WpnVisual>("Plain")->m_vRotateAxis, vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(Component<WpnVisual>("Plain")->m_sFXEmergencyName, "EmergencySmoke");
  EXPECT_TRUE(Component<WpnVisual>("Mistyped")->GetBurnWithFireFX());
  // The damage effect classes are not in the game: every kind answers none.
  EXPECT_EQ(Component<WpnVisual>("Rifle")->GetDamageFX(), nullptr);
}

// Values from 0 to 4 are kept and larger ones become 4. Read as unsigned, -1 is the largest number
// there is, so it also ends at 4 and not at 0.
TEST_F(WeaponsParamsTest, TheQualityIconIsTakenUnsignedAndLimitedToFour) {
  Load(R"(sub main() {
    Param("WpnVisual", "Q9", "") { QualityIcon(9); }
    Param("WpnVisual", "Q0", "") { QualityIcon(0); }
    Param("WpnVisual", "Qm1", "") { QualityIcon(-1); }
    Param("WpnVisual", "Q3", "") { QualityIcon(3); }
  })");
  const std::pair<const char*, int> cases[] = {{"Q9", 4}, {"Q0", 0}, {"Qm1", 4}, {"Q3", 3}};
  for (const auto& [name, icon] : cases) {
    ASSERT_NE(Component<WpnVisual>(name), nullptr) << name;
    EXPECT_EQ(Component<WpnVisual>(name)->GetQualityIcon(), icon) << name;
  }
}

// Plain shows the sounds the rifle kind brings along, and Quiet shows what an empty text, a full
// path and a bare name do to them.
TEST_F(WeaponsParamsTest, ARifleKeepsItsDrawSoundsUnlessTheScriptNamesOthers) {
  Load(R"(sub main() {
    Param("WpnVisualRifle", "Plain", "") { MeshFileName("r.msh"); }
    Param("WpnVisualRifle", "Quiet", "") {
      SBPutAway("");
      SBPullOut("Data/Sounds/weapon/Colt/Colt_Draw");
      SBStartNormal("Crank");
    }
  })");
  const WpnVisual* plain = Component<WpnVisual>("Plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Base(plain->m_cSBPullOut), "Ostrel_Pull Out");
  // The default carries a distance along with the file name, and both are part of what a rifle has
  // without any sound key.
  EXPECT_FLOAT_EQ(plain->m_cSBPullOut.GetDistance(), 150.0f);
  EXPECT_EQ(Base(plain->m_cSBPutAway), "Ostrel_PutAway");
  // The kind gives no default for this sound, so the reference holds no set at all, and code that
  // reads it has to allow for null.
  EXPECT_TRUE(plain->m_cSBStartAlt.GetSet() == nullptr);
  const WpnVisual* quiet = Component<WpnVisual>("Quiet");
  ASSERT_NE(quiet, nullptr);
  EXPECT_EQ(Base(quiet->m_cSBPutAway), "Ostrel_PutAway") << "an empty text keeps the set";
  EXPECT_EQ(Base(quiet->m_cSBPullOut), "Colt_Draw");
  EXPECT_NE(quiet->m_cSBStartNormal.GetSet(), nullptr) << "a text without a folder names a single file";
}

// The skins A and a differ only in letter case and count as one, written as it was first met.
// TwoSkins keeps both names, followed by the default and null lines, and a look without skins
// lists just those two.
TEST_F(WeaponsParamsTest, AWeaponsResourcesNameItsMeshWithEachSkinOnce) {
  Load(R"(sub main() {
    Param("WpnVisual", "SameSkin", "") { MeshFileName("a.msh"); NoAmmoSkin("A"); NoAmmoHandSkin("a"); }
    Param("WpnVisual", "TwoSkins", "") { MeshFileName("b.msh"); NoAmmoSkin("A"); NoAmmoHandSkin("B"); }
    Param("WpnVisual", "NoSkin", "") { MeshFileName("c.msh"); }
    Weapon("", "Gun", "") { WpnVisualName("TwoSkins"); }
  })");
  const struct Case {
    const char* name;
    // The lines are compared as a whole list, so a repeated line, a missing one or another order
    // fails the test.
    std::vector<std::string> lines;
  } cases[] = {{"SameSkin", {"a.msh;skins=A", "a.msh;skins=null"}},
               {"TwoSkins", {"b.msh;skins=A", "b.msh;skins=B", "b.msh;skins=default", "b.msh;skins=null"}},
               {"NoSkin", {"c.msh;skins=default", "c.msh;skins=null"}}};
  for (const Case& c : cases) {
    const WpnVisual* visual = Component<WpnVisual>(c.name);
    ASSERT_NE(visual, nullptr) << c.name;
    std::vector<std::string> lines;
    // Each look names its own mesh, so the fallback mesh passed here must not show up in any line.
    visual->AddResources(lines, "fallback.msh");
    EXPECT_EQ(lines, c.lines) << c.name;
  }
  // A weapon's resources open with its look's lines.
  std::vector<std::string> resources;
  // Gun takes its look by name from the same script, so the weapon's list must match the second
  // case, that of TwoSkins, line for line.
  table->GetWeaponResources("Gun", resources);
  EXPECT_EQ(resources, cases[1].lines);
}

// A module with the level's effect definitions, so set-up loads effects.
class EffectModule : public IWpnParamModule {
 public:
  // The level is only borrowed and must outlive this object.
  explicit EffectModule(WpnTestLevel* level) : level_(level) {}
  FXDefsManager* GetFXDefsManager() override { return &fx; }
  WpnParam* GetParamOfClass(CRTTI* record) override { return level_->GetParamOfClass(record); }
  WpnParam* FindParam(const char* name) override { return level_->FindParam(name); }
  FXDefsManager fx;

 private:
  WpnTestLevel* level_;
};

// The files are chosen so that each rule shows: the smoke has both halves, the fire and the
// emergency smoke have only the emitter, and LitFuse has a sequence next to a complete pair of
// sparks.
TEST_F(WeaponsParamsTest, TheFuseTakesItsSequenceAloneElseEverySuffixPairThatLoads) {
  for (const char* file :
       {"Data/Fx/DynamiteStickSmoke_emiter.fx", "Data/Fx/DynamiteStickSmoke_particle.fx",
        "Data/Fx/DynamiteStickFire_emiter.fx", "Data/Fx/LitFuse_sequence.fx", "Data/Fx/LitFuseSparks_emiter.fx",
        "Data/Fx/LitFuseSparks_particle.fx", "Data/Fx/EmergencySmoke_emiter.fx"}) {
    WriteDataFile(file, "// effect\n");
  }
  WriteDataFile(WeaponsParams::kTraceScript, "sub main() { }");
  WriteDataFile(WeaponsParams::kWeaponScript, R"(sub main() {
    Param("WpnVisualExplosive", "Pairs", "") { }
    Param("WpnVisualExplosive", "Sequence", "") { FXFuseFireName("LitFuse"); FuseShift([1.0, 2.0, 3.0]); }
  })");
  // The table is built by hand here because it has to be given this module, which can answer for
  // effects. That is also why both scripts are written to disk first.
  EffectModule effects(module);
  table = std::make_unique<WeaponsParams>(&effects, module);
  ASSERT_TRUE(table->LoadWeaponsParams()) << log_;
  const auto* pairs = Component<WpnVisualExplosive>("Pairs");
  ASSERT_NE(pairs, nullptr);
  // Zero is the handle for no effect. Pairs has no sequence file for its default name, so the
  // set-up goes on to look for pairs.
  EXPECT_EQ(pairs->GetFuseSequence(), 0);
  // The fire is dropped because its particle file is missing. An emitter alone does not make a
  // pair, so one entry is left and not two.
  ASSERT_EQ(pairs->GetFusePairs().size(), 1u) << "only the smoke has both files";
  EXPECT_NE(pairs->GetFusePairs()[0].emitter, 0);
  EXPECT_EQ(pairs->m_vFuseShift, vec3(0.0f, 10.0f, 0.0f));
  // The emergency smoke lacks its particle file: neither half is kept.
  EXPECT_FALSE(pairs->GetEmergencyFX().Loaded());
  // The emitter file exists, so a handle of 0 shows that the loaded half was given up when the
  // other half failed.
  EXPECT_EQ(pairs->GetEmergencyFX().emitter, 0);
  const auto* sequence = Component<WpnVisualExplosive>("Sequence");
  ASSERT_NE(sequence, nullptr);
  EXPECT_NE(sequence->GetFuseSequence(), 0);
  // The sparks have both files and would make a pair, but once the sequence is found the pairs are
  // not taken.
  EXPECT_TRUE(sequence->GetFusePairs().empty()) << "a sequence stands for every pair";
  EXPECT_EQ(sequence->m_vFuseShift, vec3(1.0f, 2.0f, 3.0f));
  // The table is a member of the fixture and would outlive the local effects module it was given,
  // so it is destroyed while that module still exists.
  table.reset();
}

}  // namespace
}  // namespace rorirur_test
