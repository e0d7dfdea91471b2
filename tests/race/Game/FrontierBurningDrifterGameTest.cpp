// The drifter west of the corral booted as the program boots the Frontier:
// the level's camp fire flares up under him, he catches fire at one part and
// it spreads over his body, he rolls on the ground and dies there; a quick
// save while he burns brings the fire back on him, part by part.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_burning_test {
namespace {

class FrontierBurningDrifterGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static NewAIHuman* Drifter() { return Find<NewAIHuman>("CorralDrifter"); }
  static int BurningParts(const NewAIHuman& ai) {
    int burning = 0;
    for (int i = 0; i < ai.GetBurningElementCount(); ++i) burning += ai.GetBurningElement(i)->IsBurning();
    return burning;
  }
  // The parts' fires and the body's own, as the dump lists them below him.
  static int FiresOn(const NewAIHuman& ai) {
    int fires = 0;
    for (const IControlObject* child : ai.GetChildren()) fires += dynamic_cast<const FireEmitterCore*>(child) != nullptr;
    return fires;
  }
  // Steps until the drifter burns at `parts` parts or more; false when he
  // did not within the frames.
  bool StepUntilBurning(int parts, int frames) {
    for (int i = 0; i < frames; ++i) {
      const NewAIHuman* ai = Drifter();
      if (ai && ai->IsBurning() && BurningParts(*ai) >= parts) return true;
      Frames(1);
    }
    return false;
  }
  static std::string DrifterLine() {
    const std::string line = Lines("NewAIHuman")["CorralDrifter"];
    const size_t at = line.find(" pos=");
    return at == std::string::npos ? line : line.substr(at);
  }
};

TEST_F(FrontierBurningDrifterGameTest, TheCampFireSetsHimAlightTheFireSpreadsHeRollsAndDies) {
  BootFrontier();
  NewAIHuman* ai = Drifter();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->GetBurningElementCount(), 0) << "no parts before the first fire";
  ASSERT_TRUE(StepUntilBurning(1, 60 * 30)) << "the camp fire never set him alight";
  ASSERT_EQ(ai->GetBurningElementCount(), NewAIHuman::kBurningParts);
  EXPECT_GE(ai->GetWallowStart(), 0.0f) << "a roll is due";
  EXPECT_TRUE(Has(Lines("NewAIHuman")["CorralDrifter"], " burning=")) << "the dump lists his burning parts";
  // His skeleton has no "bip01 spine": that part heats and passes the fire
  // on, but no fire shows on it.
  const BurningElement* spine = ai->GetBurningElement(0);
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(spine->GetElement(), -1);
  bool wallowed = false, spineBurned = false, spread = false;
  for (int i = 0; i < 60 * 20 && !ai->IsDead(); ++i) {
    Frames(1);
    spineBurned |= spine->IsBurning();
    EXPECT_EQ(spine->GetEffect(), nullptr);
    spread |= BurningParts(*ai) >= 3;
    if (ai->IsWallowing()) {
      wallowed = true;
      EXPECT_TRUE(ai->DiesAfterWallow());
      EXPECT_TRUE(Has(Lines("NewAIHuman")["CorralDrifter"], " wallowing"));
      // Rolling in the flames, the fire hurts him no more.
      const float health = ai->fHealth;
      ai->TakeFireDamage(50.0f, static_cast<int>(EDamageType::FIRE));
      EXPECT_EQ(ai->fHealth, health);
    }
  }
  EXPECT_TRUE(spread) << "the fire went from part to part";
  EXPECT_TRUE(spineBurned);
  EXPECT_TRUE(wallowed);
  ASSERT_TRUE(ai->IsDead()) << "the roll's end is his death";
  EXPECT_FALSE(ai->IsWallowing());
  Frames(90);
  // A second after his death the body is put out, and it does not burn again.
  EXPECT_FALSE(ai->IsBurning());
  EXPECT_TRUE(ai->IsFireOut());
  EXPECT_EQ(BurningParts(*ai), 0);
  ai->IgniteAt(ai->GetWorldPosition());
  EXPECT_FALSE(ai->IsBurning());
  EXPECT_TRUE(Has(Lines("NewAIHuman")["CorralDrifter"], " body removed by ")) << "the body goes in time";
}

TEST_F(FrontierBurningDrifterGameTest, ASecondFireOnABurningManHeatsOnlyThePartNearestToIt) {
  BootFrontier();
  ASSERT_TRUE(StepUntilBurning(1, 60 * 30));
  NewAIHuman* ai = Drifter();
  // The part farthest from the first: nearest to where the second fire
  // lands is the right forearm, which no fire has reached yet.
  const BurningElement* forearm = ai->GetBurningElement(5);
  ASSERT_NE(forearm, nullptr);
  ASSERT_GE(forearm->GetElement(), 0);
  if (forearm->IsBurning()) GTEST_SKIP() << "the fire reached the forearm first";
  float heat[NewAIHuman::kBurningParts];
  for (int i = 0; i < NewAIHuman::kBurningParts; ++i) heat[i] = ai->GetBurningElement(i)->GetHeat();
  const float wallow = ai->GetWallowStart();
  const vec3 at = ai->GetElementWorldPos(forearm->GetElement());
  ai->IgniteAt(at);
  for (int i = 0; i < NewAIHuman::kBurningParts; ++i)
    EXPECT_FLOAT_EQ(ai->GetBurningElement(i)->GetHeat(), i == 5 ? heat[i] + 0.4f : heat[i]) << "part " << i;
  EXPECT_EQ(ai->GetWallowStart(), wallow) << "the roll stays when it was";
}

TEST_F(FrontierBurningDrifterGameTest, AManWhoNeverRollsBurnsWithoutWallowing) {
  BootFrontier(60);
  NewAIHuman* ai = Find<NewAIHuman>("StableHand");
  ASSERT_NE(ai, nullptr);
  ai->fTimeToWallowAfterStartBurning = -1.0f;
  ai->IgniteAt(ai->GetWorldPosition());
  ASSERT_TRUE(ai->IsBurning());
  for (int i = 0; i < 60 * 8; ++i) {
    Frames(1);
    ASSERT_FALSE(ai->IsWallowing());
    ASSERT_LT(ai->GetWallowStart(), 0.0f);
  }
  EXPECT_FALSE(ai->DiesAfterWallow());
  // The fire put out, he does not catch fire again.
  ai->StopBurning();
  ai->IgniteAt(ai->GetWorldPosition());
  EXPECT_FALSE(ai->IsBurning());
}

TEST_F(FrontierBurningDrifterGameTest, AQuickSaveWhileHeBurnsLoadsHisFireAndHeBurnsOnToHisDeath) {
  BootFrontier();
  ASSERT_TRUE(StepUntilBurning(2, 60 * 30));
  NewAIHuman* ai = Drifter();
  ASSERT_FALSE(ai->IsDead());
  const std::string saved = DrifterLine();
  const int fires = FiresOn(*ai);
  float heat[NewAIHuman::kBurningParts], intensity[NewAIHuman::kBurningParts];
  bool effect[NewAIHuman::kBurningParts];
  for (int i = 0; i < NewAIHuman::kBurningParts; ++i) {
    heat[i] = ai->GetBurningElement(i)->GetHeat();
    intensity[i] = ai->GetBurningElement(i)->GetIntensity();
    effect[i] = ai->GetBurningElement(i)->GetEffect() != nullptr;
  }
  const std::vector<uint8_t> bytes = SaveToBytes("burning");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("burning", bytes));
  ai = Drifter();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(DrifterLine(), saved);
  EXPECT_TRUE(ai->IsBurning());
  EXPECT_EQ(FiresOn(*ai), fires) << "his fires are neither lost nor doubled";
  ASSERT_EQ(ai->GetBurningElementCount(), NewAIHuman::kBurningParts);
  for (int i = 0; i < NewAIHuman::kBurningParts; ++i) {
    const BurningElement* part = ai->GetBurningElement(i);
    EXPECT_EQ(part->GetHeat(), heat[i]) << "part " << i;
    EXPECT_EQ(part->GetIntensity(), intensity[i]) << "part " << i;
    EXPECT_EQ(part->GetEffect() != nullptr, effect[i]) << "part " << i;
    if (part->GetEffect()) {
      EXPECT_EQ(part->GetEffect()->GetParent(), static_cast<IControlObject*>(ai)) << "the saved fire, on him";
    }
  }
  const NewAIHuman* bartender = Find<NewAIHuman>("Bartender");
  ASSERT_NE(bartender, nullptr);
  EXPECT_EQ(bartender->GetBurningElementCount(), 0) << "a man who never burned loads no parts";
  Frames(1);
  for (int i = 0; i < 60 * 20 && !ai->IsDead(); ++i) Frames(1);
  EXPECT_TRUE(ai->IsDead()) << "the loaded fire goes on to his death";
  Frames(90);
  EXPECT_TRUE(ai->IsFireOut());
  EXPECT_LE(FiresOn(*ai), fires + NewAIHuman::kBurningParts);
}

// Dead and gone from the level, he is saved with eyes that look nowhere: the
// loaded body lies as it fell, its eyes as they were, not staring ahead.
TEST_F(FrontierBurningDrifterGameTest, AQuickSaveAfterHisBodyHasGoneLoadsItGoneAndLookingNowhere) {
  BootFrontier();
  ASSERT_TRUE(StepUntilBurning(1, 60 * 30));
  for (int i = 0; i < 60 * 180 && Drifter()->IsActiveOnModule(); ++i) Frames(1);
  NewAIHuman* ai = Drifter();
  ASSERT_TRUE(ai->IsDead());
  ASSERT_FALSE(ai->IsActiveOnModule()) << "his body never went";
  ASSERT_EQ(ai->GetEyesControl(), IModelObject::EEyesControl::kNone);
  const std::string saved = DrifterLine();
  const std::vector<uint8_t> bytes = SaveToBytes("gone");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("gone", bytes));
  ai = Drifter();
  ASSERT_NE(ai, nullptr);
  EXPECT_FALSE(ai->IsActiveOnModule());
  EXPECT_EQ(ai->GetEyesControl(), IModelObject::EEyesControl::kNone);
  EXPECT_EQ(DrifterLine(), saved);
}

// The roll that ends in his death had already timed the next one: dead, he
// rolls no more and no stand plays on him; he lies in the roll's last pose,
// and a quick save of the body loads it lying just so.
TEST_F(FrontierBurningDrifterGameTest, DeadAfterHisRollHeLiesInItsLastPoseAndLoadsSo) {
  BootFrontier();
  ASSERT_TRUE(StepUntilBurning(1, 60 * 30));
  NewAIHuman* ai = Drifter();
  int rollClip = -1;
  for (int i = 0; i < 60 * 20 && !ai->IsDead(); ++i) {
    Frames(1);
    if (ai->IsWallowing() && rollClip < 0) rollClip = ai->GetAnimID(ai->GetAnimName());
  }
  ASSERT_TRUE(ai->IsDead());
  ASSERT_GE(rollClip, 0) << "he never rolled";
  for (int i = 0; i < 60 * 4; ++i) {
    Frames(1);
    ASSERT_FALSE(ai->IsWallowing()) << "the dead body rolled again " << i << " frames after his death";
  }
  const std::string line = DrifterLine();
  EXPECT_TRUE(Has(line, " animation none")) << "no stand plays on the dead: " << line;
  ASSERT_EQ(ai->GetEndedAnim(), rollClip) << "the roll's end holds his pose";
  const float lastFrame = ai->GetAnimFrame(rollClip);
  EXPECT_GT(lastFrame, 0.0f);
  const std::vector<uint8_t> bytes = SaveToBytes("dead_after_roll");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("dead_after_roll", bytes));
  ai = Drifter();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(DrifterLine(), line);
  EXPECT_EQ(ai->GetEndedAnim(), rollClip) << "loaded, he lies in the roll's pose";
  EXPECT_EQ(ai->GetAnimFrame(rollClip), lastFrame);
  Frames(60);
  EXPECT_EQ(ai->GetEndedAnim(), rollClip);
  EXPECT_FALSE(ai->IsWallowing());
}

}  // namespace
}  // namespace frontier_burning_test
