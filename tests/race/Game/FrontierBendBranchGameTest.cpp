// A springy branch on its hinge in the booted Frontier, made as the level
// makes its objects: whipped round, its bones bend with the swing, it
// whistles as it cuts the air, and the townsman it strikes hard is hurt at
// the frame's end, once in the branch's life.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/Props/Physics/BendBranch.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_branch_test {
namespace {

class FrontierBendBranchGameTest : public frontier_test::FrontierGameFixture {
 protected:
  BendBranch* PlaceBranch(const vec3& at) {
    auto* branch = dynamic_cast<BendBranch*>(Module()->CreateObjectUncreated(&BendBranch::s_RTTI, "TestBranch"));
    if (!branch) return nullptr;
    branch->SetLocalPosition(at);
    branch->CompleteCreation(true);
    branch->InitObject(nullptr);
    return branch;
  }
  // The bone's turn about its own z from its rest pose, degrees.
  static float BoneTurn(BendBranch* branch, int bone) {
    const mtx43 local = branch->GetElementLocalMatrix(branch->GetBoneElement(bone));
    return std::atan2(local.m[0][1], local.m[0][0]) * 57.29578f;
  }
  // A swing about the hinge at `root`: the body turns and its centre moves with the turn.
  static void Whip(BendBranch* branch, const vec3& root, float spin) {
    IOdePhysicsBind* bind = branch->OdePhysicsBind();
    bind->Enable(true);
    bind->Wake();
    const vec3 w(0.0f, spin, 0.0f);
    const vec3 r = bind->GetBodyPosition(0) - root;
    bind->SetBodyAngularVelocity(0, w);
    bind->SetBodyVelocity(0, vec3(w.y * r.z, 0.0f, -w.y * r.x));
  }
};

TEST_F(FrontierBendBranchGameTest, AWhippedBranchBendsWhistlesAndHurtsTheManItStrikesOnce) {
  BootFrontier(600);
  const vec3 root(0.0f, 100.0f, 60000.0f);
  BendBranch* branch = PlaceBranch(root);
  ASSERT_NE(branch, nullptr);
  for (int bone = 0; bone < BendBranch::kBones; ++bone) ASSERT_GE(branch->GetBoneElement(bone), 0) << bone;
  ASSERT_EQ(branch->OdePhysicsBind()->GetWorldJointType(), SWorldJoint::kHinge);
  Frames(10);
  EXPECT_EQ(branch->GetWhistles(), 0) << "at rest it is silent";

  // Swung slowly it bends, each bone 70 % of the hinge's turn, the root
  // bone against the others; too slow to whistle.
  Whip(branch, root, 0.5f);
  Frames(20);
  const float angle = branch->GetAngle();
  ASSERT_GT(std::fabs(angle), 5.0f);
  EXPECT_NEAR(BoneTurn(branch, 0), -0.7f * angle, 0.5f);
  EXPECT_NEAR(BoneTurn(branch, 1), 0.7f * angle, 0.5f);
  EXPECT_NEAR(BoneTurn(branch, 2), 0.7f * angle, 0.5f);
  EXPECT_EQ(branch->GetWhistles(), 0) << "no whistle below 800 cm/s";

  // A townsman stands in the swing of its tip.
  NewAIHuman* man = Find<NewAIHuman>("Courier");
  ASSERT_NE(man, nullptr);
  man->Freeze();
  man->SetWorldPosition(vec3(root.x + 30.0f, 0.0f, root.z + 170.0f));
  const float health = man->fHealth;
  Whip(branch, root, -12.0f);
  int whistles = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // At most one whistle in 0.2 s: 12 frames.
    EXPECT_LE(branch->GetWhistles() - whistles, 1);
    if (branch->GetWhistles() > whistles) {
      EXPECT_GT(branch->GetLastWhistleVolume(), 0.0f);
      EXPECT_LE(branch->GetLastWhistleVolume(), 1.0f);
    }
    whistles = branch->GetWhistles();
  }
  EXPECT_GE(branch->GetWhistles(), 1) << "it whistled as it whipped round";
  ASSERT_TRUE(branch->HasDoneDamage()) << "the swing struck him";
  EXPECT_LT(man->fHealth, health);
  EXPECT_TRUE(Has(Lines("BendBranch").at("TestBranch"), " damage=")) << Lines("BendBranch").at("TestBranch");

  // It hurts once in its life: the next man it strikes takes nothing.
  man->SetWorldPosition(vec3(root.x + 2000.0f, 0.0f, root.z));
  NewAIHuman* next = Find<NewAIHuman>("Banker");
  ASSERT_NE(next, nullptr);
  next->Freeze();
  next->SetWorldPosition(vec3(root.x + 30.0f, 0.0f, root.z - 170.0f));
  const float before = next->fHealth;
  const float dealt = man->fHealth;
  const int hits = branch->GetHardHits();
  Whip(branch, root, 12.0f);
  Frames(30);
  EXPECT_GT(branch->GetHardHits(), hits) << "the swing struck him too";
  EXPECT_FLOAT_EQ(next->fHealth, before);
  EXPECT_FLOAT_EQ(man->fHealth, dealt);
}

}  // namespace
}  // namespace frontier_branch_test
