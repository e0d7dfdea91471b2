// A loose pine made in the booted Frontier as a level makes its objects and
// set leaning as a push would: it creaks once as it leans, sounds as it
// falls and lands locked where it fell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "games/RoriRUR/Game/Props/Physics/DynamicTree.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_falling_tree_test {
namespace {

// Boots Frontier and runs 60 frames before each test, so a test places its pine in a level that is
// already running. The fatal assert in SetUp keeps gtest from entering the test body when the boot
// fails.
class FrontierFallingTreeGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    ASSERT_NE(BootWithLevel("Frontier"), nullptr);
    Frames(60);
  }
  // Makes an object of type T in the running level and returns null if the module gives none of
  // that type. Position, mesh, mass and joint are filled in while the object is still uncreated;
  // CompleteCreation and InitObject follow in that order. The jointed flag matters only for a
  // DynamicTree.
  template <typename T>
  T* Place(const char* name, const vec3& at, bool jointed) {
    auto* object = dynamic_cast<T*>(Module()->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    object->SetLocalPosition(at);
    // Decided at compile time, so a T without these tree fields still builds.
    if constexpr (std::is_same_v<T, DynamicTree>) {
      object->m_sMeshName = qrv::string("frontier_dynamic_pine.msh");
      object->m_fMass = 40.0f;
      if (jointed) {
        // A universal joint pins the body at its anchor and lets it turn there, so the pine tips
        // over instead of sliding off. The limits reach equally far both ways.
        object->m_eJointType = EODESingleJointType::UNIVERSAL;
        object->m_eJointAxis = EODESingleJointAxis::X;
        object->m_fJointLowLimit = -95.0f;
        object->m_fJointHighLimit = 95.0f;
      }
    }
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    return object;
  }
};

TEST_F(FrontierFallingTreeGameTest, ALeaningPineCreaksOnceSoundsAsItFallsAndLiesLockedWhereItLanded) {
  DynamicTree* tree = Place<DynamicTree>("TestPine", vec3(0.0f, 0.0f, 60000.0f), true);
  ASSERT_NE(tree, nullptr);
  Frames(30);
  EXPECT_FALSE(tree->HasCreaked()) << "standing, it is silent";
  EXPECT_LT(tree->GetTilt(), 1.0f);
  // ODE does not step a sleeping body, and the pine may have come to rest in the 30 frames before,
  // so it is woken before it gets its spin.
  tree->OdePhysicsBind()->Wake();
  tree->OdePhysicsBind()->SetBodyAngularVelocity(0, vec3(0.3f, 0.0f, 0.0f));
  // Stops on the landing frame, or after 480 frames if it never lands.
  for (int i = 0; i < 60 * 8 && !tree->HasLanded(); ++i) Frames(1);
  ASSERT_TRUE(tree->HasLanded()) << "tilt " << tree->GetTilt();
  EXPECT_EQ(tree->GetCreaks(), 1);
  EXPECT_GE(tree->GetFallingSounds(), 1);
  EXPECT_EQ(tree->GetGroundHits(), 1);
  EXPECT_GT(tree->GetTilt(), DynamicTree::kLandedAngle - 1.0f);
  // Taken at landing, so any creep or roll in the next 120 frames shows up as a difference.
  const vec3 lies = tree->GetWorldPosition();
  const float tilt = tree->GetTilt();
  Frames(120);
  EXPECT_EQ(tree->GetGroundHits(), 1) << "it hits the ground once";
  EXPECT_FALSE(tree->OdePhysicsBind()->IsEnabled()) << "locked where it fell";
  EXPECT_NEAR(tree->GetTilt(), tilt, 0.01f);
  EXPECT_LT((tree->GetWorldPosition() - lies).Length(), 0.01f);
  std::string line;
  tree->DescribeState(line);
  EXPECT_NE(line.find("fallen creaks=1"), std::string::npos) << line;
}

// The pine the level stands by the stable's bend, on the recorded ride over
// the mine: standing until the mine goes up, down and still a few seconds on.
class FrontierStablePineGameTest : public ai_test::OvalRaceFixture {
 protected:
  // Leaves the boot to the test, which has to set levelSwitch first.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
  }
};

TEST_F(FrontierStablePineGameTest, TheMinesBlastBringsThePineByTheStablesBendDown) {
  levelSwitch = "-input=Data/Recordings/mine_run.rec -play -level";
  ASSERT_NE(BootWithLevel("Frontier"), nullptr);
  auto* tree = dynamic_cast<DynamicTree*>(Module()->GetObjectByName("StableBendPine"));
  ASSERT_NE(tree, nullptr);
  while (static_cast<int>(engine::FrameLoop().GetFrameCount()) < 1200) Frames(1);
  // The wait runs to the frame loop's own count of 1200, so frames already spent in the boot are
  // included.
  EXPECT_LT(tree->GetTilt(), 1.0f) << "it stands until the blast";
  EXPECT_EQ(tree->GetCreaks(), 0);
  const vec3 foot = tree->GetWorldPosition();
  // Takes the count on to about 1500, by when the pine must be down.
  Frames(300);
  ASSERT_TRUE(tree->HasLanded()) << "tilt " << tree->GetTilt();
  EXPECT_EQ(tree->GetCreaks(), 1);
  EXPECT_GE(tree->GetFallingSounds(), 1);
  EXPECT_EQ(tree->GetGroundHits(), 1);
  // A pine flung away by the blast would fail here even if it had landed.
  EXPECT_LT((tree->GetWorldPosition() - foot).Length(), 50.0f) << "it fell over on its roots";
  std::string line;
  tree->DescribeState(line);
  EXPECT_NE(line.find("fallen creaks=1"), std::string::npos) << line;
}

}  // namespace
}  // namespace frontier_falling_tree_test
