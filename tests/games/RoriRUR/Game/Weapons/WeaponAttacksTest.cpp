/*
 * Drives one gun through its attack timing, rotating element, ammunition skin, sounds, death and
 * text dump, with time moved on by real engine frames. The fixture loads a small level from text,
 * finds the gun in it and keeps pointers to the module's attack and visual parameters. The tests
 * change those parameters directly and the gun reads them when it next acts. One test swaps in a
 * level without the weapon module, and the last hands the gun to an armed pawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "WeaponTestFixture.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAttack.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnVisual.h"
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"

namespace rorirur_test {
namespace {

// A gun placed by a level of the weapon module, run by the engine's frames.
class WeaponAttacksTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The lines starting with an exclamation mark declare the argument types of the calls below
    // them. The gun's block is empty, so its fields keep their defaults.
    const std::wstring text =
        L"!object(s, s)\n!module(s)\nmodule(\"WpnTestLevel\")\nobject(\"WpnTestAttackGun\", \"Gun\") {\n}\n";
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("WpnTestLevel", text.c_str(), text.size(), "w.lvl"));
    ASSERT_NE(level, nullptr);
    module = dynamic_cast<WpnTestLevel*>(level);
    gun = dynamic_cast<WpnTestAttackGun*>(level->GetObjectByName("Gun"));
    ASSERT_NE(gun, nullptr);
    attack = dynamic_cast<WpnAttack*>(module->GetParamOfClass(&WpnAttack::s_RTTI));
    visual = dynamic_cast<WpnVisual*>(module->GetParamOfClass(&WpnVisual::s_RTTI));
    ASSERT_NE(attack, nullptr);
    ASSERT_NE(visual, nullptr);
    // The rate counts attacks per minute: 60 / 600 gives the 0.1 s that the timing tests below
    // reckon with.
    attack->m_fRate = 600.0f;
  }
  // Runs a single frame of the given length, not a row of short ones. The tests on owed time
  // depend on this, because a frame that begins with the timer run out treats it differently.
  void Step(double seconds) {
    engine::FrameLoop().SetStep(seconds);
    engine::FrameLoop().RunFrames(1, nullptr);
  }
  // Makes a test controller the gun's holder, so its kind, time multiplier and skip flag decide
  // how the next attacks are timed.
  void Hold(WpnTestController& holder) { gun->SetController(&holder); }

  WpnTestLevel* module = nullptr;
  WpnTestAttackGun* gun = nullptr;
  WpnAttack* attack = nullptr;
  WpnVisual* visual = nullptr;
};

TEST_F(WeaponAttacksTest, ARateOf600PacesAttacksATenthOfASecondApartUnlessForced) {
  ASSERT_TRUE(gun->CanStartAttack(false, 0, false));
  gun->StartAttack(false, 0, false);
  EXPECT_NEAR(gun->GetAttackTimer(), 0.1f, 1e-6f);
  EXPECT_EQ(gun->GetLastAttackIndex(), 0);
  // The second attack of the same frame waits, unless forced.
  EXPECT_FALSE(gun->CanStartAttack(false, 0, false));
  // The last argument forces the start: it passes over the running timer, but not over an attack
  // that does not exist.
  EXPECT_TRUE(gun->CanStartAttack(false, 0, true));
  // StartAttack makes the same check itself, so this unforced call is refused and the timer stays
  // at 0.1 instead of growing to 0.2.
  gun->StartAttack(false, 0, false);
  EXPECT_NEAR(gun->GetAttackTimer(), 0.1f, 1e-6f) << "a refused attack adds no time";
  // No attack stands at index 2: even forced it cannot start.
  EXPECT_FALSE(gun->CanStartAttack(false, 2, true));
  EXPECT_FALSE(gun->HasAttack(false, 2));
  Step(0.1);
  EXPECT_TRUE(gun->CanStartAttack(false, 0, false));
}

TEST_F(WeaponAttacksTest, TheTimerDropsWhatIsLeftAndKeepsAtMostOneStepOwed) {
  // An AI holder does not wait out the timer, so an attack meets it wherever it stands.
  WpnTestController ai(2);
  Hold(ai);
  gun->StartAttack(false, 0, false);
  Step(0.07);
  EXPECT_NEAR(gun->GetRawAttackTimer(), 0.03f, 1e-5f);
  gun->StartAttack(false, 0, false);
  EXPECT_NEAR(gun->GetRawAttackTimer(), 0.1f, 1e-5f) << "the 0.03 left is dropped";
  // 0.1 - 0.11 leaves -0.01. A timer below zero is time owed to the gun, and the next attack takes
  // it off its own wait, so frame lengths do not slow the rate of fire.
  Step(0.11);
  EXPECT_NEAR(gun->GetRawAttackTimer(), -0.01f, 1e-5f);
  gun->StartAttack(false, 0, false);
  EXPECT_NEAR(gun->GetRawAttackTimer(), 0.09f, 1e-5f) << "the 0.01 owed is kept";
  Step(0.14);
  EXPECT_NEAR(gun->GetRawAttackTimer(), -0.05f, 1e-5f);
  // The plain getter stops at zero, and only the raw one shows the time owed.
  EXPECT_FLOAT_EQ(gun->GetAttackTimer(), 0.0f);
  // At -0.05 a 0.02 s frame leaves -0.02, not -0.07.
  Step(0.02);
  // A frame that starts with the timer already run out sets it to minus that frame's length. An
  // idle gun therefore cannot save up time for a burst of attacks.
  EXPECT_NEAR(gun->GetRawAttackTimer(), -0.02f, 1e-5f);
  EXPECT_EQ(ai.attacks.size(), 3u) << "the controller hears of every attack";
}

TEST_F(WeaponAttacksTest, TheControllerScalesAttackTimesOrSkipsThem) {
  WpnTestController player(1);
  player.multiplier = 2.0f;
  Hold(player);
  gun->StartAttack(false, 0, false);
  EXPECT_NEAR(gun->GetAttackTimer(), 0.2f, 1e-6f);
  // Runs the 0.2 s out, so the next unforced start is not refused.
  Step(1.0);
  player.skipsTime = true;
  gun->StartAttack(false, 0, false);
  EXPECT_FLOAT_EQ(gun->GetAttackTimer(), 0.0f);
  // A silent start keeps the last attack as it was.
  gun->StartAttack(true, 1, true);
  // The silent start named the other kind and index 1, yet the record still holds the first
  // attack. The third argument means silent in StartAttack but forced in CanStartAttack.
  EXPECT_FALSE(gun->GetLastAttackKind());
  EXPECT_EQ(gun->GetLastAttackIndex(), 0);
}

TEST_F(WeaponAttacksTest, AnAttackThatFollowsItsNoDelayIndexStartsAtOnceForAPlayerLikeController) {
  WpnTestController player(1);
  Hold(player);
  // The 0 matches the index of the attack started next, so attack 1 of the same kind gets no delay
  // although the timer still stands at 0.1.
  attack->m_eNoDelayMode = 0;
  gun->StartAttack(false, 0, false);
  EXPECT_FLOAT_EQ(gun->GetAttackDelay(false, 1), 0.0f);
  EXPECT_TRUE(gun->CanStartAttack(false, 1, false));
  // Another kind, or another controller kind, waits.
  EXPECT_FALSE(gun->CanStartAttack(true, 1, false));
  // No frame has passed, so the timer is still running and the holder's kind is what turns the
  // answer to false.
  WpnTestController armed(0);
  Hold(armed);
  EXPECT_FALSE(gun->CanStartAttack(false, 1, false));
}

TEST_F(WeaponAttacksTest, TheRotatingElementTurnsAndWrapsPast180) {
  visual->m_fRotateAttack = 30.0f;
  // The angle stays above -180 and goes up to 180 inclusive: 180 is kept, while 180 + 30 = 210
  // becomes 210 - 360 = -150.
  const float expected[] = {30, 60, 90, 120, 150, 180, -150};
  for (float angle : expected) {
    gun->RotateOnAttack();
    EXPECT_FLOAT_EQ(gun->GetRotatingAngle(), angle);
  }
  visual->m_fRotateReload = 60.0f;
  gun->RotateOnReload();
  EXPECT_FLOAT_EQ(gun->GetRotatingAngle(), -90.0f);
  // Takes off the same 60 that the reload added, from -90 back to -150.
  gun->RotateBackOnReload();
  EXPECT_FLOAT_EQ(gun->GetRotatingAngle(), -150.0f);
}

TEST_F(WeaponAttacksTest, AWeaponWithoutAmmunitionShowsItsEmptySkinOnlyWhenTheMeshHasIt) {
  visual->m_sMeshFileName = "item.msh";
  gun->ApplyMesh();
  ASSERT_STREQ(gun->GetMeshName(), "item.msh");
  EXPECT_EQ(gun->GetTotalAmmo(), 0);
  struct Case {
    const char* worldSkin;
    const char* handSkin;
    bool inHand;
    const char* shown;
  };
  // The world skin counts for a gun lying in the world and the hand skin for one in the hand.
  // Letter case does not matter in the match, and a skin the mesh lacks leaves the current one in
  // place.
  for (const Case& c : {Case{"Open", "missing", false, "open"}, Case{"missing", "OPEN", true, "open"},
                        Case{"missing", "missing", false, "before"}}) {
    // Reset for each case, or the last one would still show "open" from the case before it.
    gun->SetSkinName("before");
    visual->m_NoAmmoSkin = c.worldSkin;
    visual->m_NoAmmoHandSkin = c.handSkin;
    if (c.inHand) {
      gun->PullOut();
    } else {
      gun->PlaceInWorld(false);
    }
    EXPECT_STREQ(gun->GetSkinName(), c.shown) << c.worldSkin << "/" << c.handSkin;
  }
}

TEST_F(WeaponAttacksTest, SoundSetsPlayTheControllerKindsVariantIn2DElseTheDefaultAttached) {
  // Each set holds a single file, so the name a controller receives tells which set was chosen.
  const auto setOf = [](const char* file) {
    auto* set = new SoundFileSet;
    set->files = {file};
    SoundFileSetRef ref;
    ref.SetSet(set);
    return ref;
  };
  SoundFileSetRef fallback = setOf("default_shot.wav");
  SoundFileSetRef kind1 = setOf("player_shot.wav");
  SoundFileSetRef kind2;
  WpnTestController player(1);
  Hold(player);
  gun->PlaySoundSet(fallback, kind1, kind2);
  WpnTestController ai(2);
  Hold(ai);
  gun->PlaySoundSet(fallback, kind1, kind2);  // no AI variant: the default
  EXPECT_EQ(player.sounds2D, std::vector<std::string>{"player_shot.wav"});
  EXPECT_TRUE(player.sounds.empty());
  EXPECT_EQ(ai.sounds, std::vector<std::string>{"default_shot.wav"});
  EXPECT_TRUE(ai.sounds2D.empty());
  // Muted, nothing plays at all.
  const bool was = Weapon::SetSoundsMuted(true);
  gun->PlaySoundSet(fallback, kind1, kind2);
  // The mute is shared by all weapons, so the earlier value is put back for the tests that follow.
  Weapon::SetSoundsMuted(was);
  EXPECT_EQ(ai.sounds.size(), 1u);
}

TEST_F(WeaponAttacksTest, ADyingWeaponDiesAtTheEndOfTheFrameAndIsAnihilatedASecondLater) {
  gun->Die();
  EXPECT_FALSE(gun->IsDead()) << "death waits for the frame's calls";
  Step(1.0 / 60.0);
  EXPECT_TRUE(gun->IsDead());
  // Forcing passes over the timer but not over death.
  EXPECT_FALSE(gun->CanStartAttack(false, 0, true));
  EXPECT_STRNE(gun->GetMeshName(), "nomesh.msh");
  // The mesh outlasts the death by a second and is then replaced by the empty one.
  Step(1.0);
  // Outside a network game a level's weapon survives as an empty husk.
  EXPECT_STREQ(gun->GetMeshName(), "nomesh.msh");
}

TEST_F(WeaponAttacksTest, TheDumpSaysWhereTheWeaponIsWhatDefinesItAndItsTimer) {
  gun->StartAttack(false, 0, false);
  std::string line;
  gun->DescribeState(line);
  EXPECT_EQ(line, "world def=defaults holder=none ammo=0/0 timer=0.100");
}

TEST_F(WeaponAttacksTest, AWeaponOutsideAnyModuleAnswersNeutrallyAndNeverAttacks) {
  // The gun, module and parameter pointers of the fixture came from this level, so only the new
  // weapon may be used from here on.
  engine::UnloadLevel(level);
  level = MakeLevel();
  auto* loose = Make<WpnTestAttackGun>("Loose");
  loose->OnCreate();
  EXPECT_EQ(loose->GetAttack(false, 0), nullptr);
  EXPECT_FALSE(loose->CanStartAttack(false, 0, true));
  loose->StartAttack(false, 0, false);
  loose->AttackNow();
  loose->RotateOnAttack();
  loose->UpdateAmmoSkin();
  loose->PullOut();
  EXPECT_FLOAT_EQ(loose->GetAttackTimer(), 0.0f);
  EXPECT_FLOAT_EQ(loose->GetRotatingAngle(), 0.0f);
  EXPECT_EQ(loose->GetHandStateMachineClass(), -1);
  EXPECT_FALSE(loose->IsBurst(false, 0));
  EXPECT_EQ(loose->AddAmmo(0, 5), 0);
  // Without a holder the state is 2, the same number the tests above give their AI controller.
  EXPECT_EQ(loose->GetControllerKindState(), 2);
  std::string line;
  loose->DescribeState(line);
  EXPECT_EQ(line, "world def=defaults holder=none ammo=0/0 timer=0.000");
}

}  // namespace
}  // namespace rorirur_test

namespace rorirur_test {
namespace {

TEST_F(WeaponAttacksTest, AnArmedPawnDrawsAndHolstersTheWeaponAsItsControllerOfKind0) {
  auto* rider = Make<PawnArmed>("Rider");
  rider->OnCreate();
  ASSERT_TRUE(gun->TakeInto(rider, -1, -1, false, false));
  // The cast gives the pawn's address as a controller, the type the gun stores, so like is
  // compared with like.
  EXPECT_EQ(gun->GetController(), static_cast<IWeaponController*>(rider));
  EXPECT_EQ(gun->GetController()->GetWeaponControllerKind(), 0);
  std::string line;
  gun->DescribeState(line);
  // Searching backwards from position 0 can match only at the start, so the ammunition and timer
  // at the end of the line are left open.
  EXPECT_EQ(line.rfind("hidden def=defaults holder=Rider", 0), 0u) << line;
  rider->PutWeaponInHand(gun, 0);
  EXPECT_TRUE(gun->IsInHand());
  line.clear();
  gun->DescribeState(line);
  EXPECT_EQ(line.rfind("hand0 def=defaults holder=Rider", 0), 0u) << line;
  // Sets the last attack index to 0, so the -1 after holstering shows a real change.
  gun->StartAttack(false, 0, false);
  rider->PutWeaponInHand(nullptr, 0);
  EXPECT_FALSE(gun->IsInHand());
  EXPECT_EQ(gun->GetLastAttackIndex(), -1) << "holstering forgets the last attack";
  gun->Drop(false);
  EXPECT_EQ(gun->GetController(), nullptr);
}

}  // namespace
}  // namespace rorirur_test
