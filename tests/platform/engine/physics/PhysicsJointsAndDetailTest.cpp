// A joint from one binding's body to another's goes when the other's
// bodies go, and the joint's owner hears which one; a joint its owner took
// away itself, or one to a binding that stays, is nobody's news. And a
// binding's level of detail is measured from its owner's detail source.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/physics/physics_bind.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"

namespace engine_test {
namespace {

class JointOwner : public TestPlaced {
 public:
  void OnODEObjectDestroy(int joint) override { lost.push_back(joint); }
  std::vector<int> lost;
};

// A rider measures its detail where its mount is.
class Rider : public TestPlaced {
 public:
  IControlObject* GetPLODSourceObject() override { return mount ? mount : this; }
  IControlObject* mount = nullptr;
};

class PhysicsBodyJointTest : public PhysicsWorldFixture {
 protected:
  int Join(CPhysicsBind& from, CPhysicsBind& to) { return from.CreateBodyJoint(0, &to, 0, vec3(5, 5, 0)); }
};

TEST_F(PhysicsBodyJointTest, TheHolderHearsOfEachJointThatWentWithTheBodiesItHeld) {
  JointOwner rider;
  auto horse = std::make_unique<TestPlaced>();
  auto post = std::make_unique<TestPlaced>();
  CPhysicsBind& riderBind = Live(rider, vec3(0, 5, 0));
  CPhysicsBind& horseBind = Live(*horse, vec3(10, 5, 0));
  CPhysicsBind& postBind = Live(*post, vec3(20, 5, 0));
  const int foot = Join(riderBind, horseBind);
  const int hand = Join(riderBind, horseBind);
  const int rope = Join(riderBind, postBind);
  ASSERT_NE(foot, 0);
  ASSERT_NE(hand, foot);
  ASSERT_EQ(riderBind.GetBodyJointCount(), 3u);

  // Taken away by the rider itself: no word.
  ASSERT_TRUE(riderBind.DestroyBodyJoint(hand));
  EXPECT_TRUE(rider.lost.empty());

  // The horse goes with its bodies: only the joint to it goes, and it is told.
  horse.reset();
  EXPECT_EQ(rider.lost, std::vector<int>{foot});
  EXPECT_EQ(riderBind.GetBodyJointCount(), 1u);
  vec3 anchor;
  EXPECT_FALSE(riderBind.GetJointAnchor(foot, anchor));
  EXPECT_TRUE(riderBind.GetJointAnchor(rope, anchor));
  Frames(5);  // a step with the partner gone reads nothing of it

  post.reset();
  EXPECT_EQ(rider.lost, (std::vector<int>{foot, rope}));
  EXPECT_EQ(riderBind.GetBodyJointCount(), 0u);
}

TEST_F(PhysicsBodyJointTest, AHolderThatGoesFirstIsForgottenByThePartner) {
  auto horse = std::make_unique<TestPlaced>();
  CPhysicsBind& horseBind = Live(*horse, vec3(10, 5, 0));
  {
    JointOwner gone;
    ASSERT_NE(Join(Live(gone, vec3(0, 5, 0)), horseBind), 0);
  }
  JointOwner rider;
  const int foot = Join(Live(rider, vec3(0, 5, 0)), horseBind);
  ASSERT_NE(foot, 0);
  // Only the holder still there hears of it (a remembered dead one would
  // be read here).
  horse.reset();
  EXPECT_EQ(rider.lost, std::vector<int>{foot});
}

TEST_F(PhysicsBodyJointTest, TheDetailLevelGoesByTheSourcesDistanceFromTheViewerAndIsFullWithNoViewer) {
  Rider rider;
  TestPlaced mount;
  CPhysicsBind& bind = Live(rider, vec3(0, 0, 0));
  Place(mount, vec3(0, 0, 0));
  EXPECT_EQ(bind.GetDetailLevel(), 0) << "no one watches";
  auto* camera = new TestCamera;
  camera->SetLevel(level);
  const int view = level->AddView("Main", camera, 0, 0, 1, 1);
  bind.SetDetailDistances(1000.0f, 4000.0f, IOdePhysicsBind::kDefaultDetailThird);
  struct Case {
    float riderX, mountX;
    bool mounted;
    int level;
  };
  for (const Case& c : {Case{500, 0, false, 0}, Case{1000, 0, false, 0}, Case{1001, 0, false, 1},
                        Case{4000, 0, false, 1}, Case{4001, 0, false, 2}, Case{5000, 500, true, 0},
                        Case{0, 2500, true, 1}, Case{0, 9000, true, 2}}) {
    rider.SetLocalPosition(vec3(c.riderX, 0, 0));
    mount.SetLocalPosition(vec3(c.mountX, 0, 0));
    rider.mount = c.mounted ? &mount : nullptr;
    EXPECT_EQ(bind.GetDetailLevel(), c.level) << c.riderX << " " << c.mountX << " " << c.mounted;
  }
  level->RemoveView(view);
  delete camera;
}

}  // namespace
}  // namespace engine_test
